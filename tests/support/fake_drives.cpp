/*
 * Looks up volume labels in a map the test fills, reading no real drive.
 */
#include "fake_drives.h"

namespace testsupport {

std::optional<std::string> FakeDriveProbe::volumeLabel(const std::filesystem::path &root)
{
    const auto it = labels.find(root);
    if (it == labels.end())
        return std::nullopt;
    return it->second;
}

} // namespace testsupport
