#pragma once

#include "drives.h"

#include <map>
#include <string>
#include <vector>

// A drive probe answering what a test sets up.
namespace testsupport {

class FakeDriveProbe : public platform::DriveProbe {
public:
    std::vector<std::filesystem::path> opticalMounts() override { return mounts; }
    std::optional<std::string> volumeLabel(const std::filesystem::path &root) override;

    std::vector<std::filesystem::path> mounts;
    // Labels by root; a root not listed has no readable label.
    std::map<std::filesystem::path, std::string> labels;
};

// Installs a FakeDriveProbe for its lifetime.
class ScopedFakeDrives {
public:
    ScopedFakeDrives() { platform::setDriveProbe(&probe); }
    ~ScopedFakeDrives() { platform::setDriveProbe(nullptr); }
    ScopedFakeDrives(const ScopedFakeDrives &) = delete;
    ScopedFakeDrives &operator=(const ScopedFakeDrives &) = delete;

    FakeDriveProbe probe;
};

} // namespace testsupport
