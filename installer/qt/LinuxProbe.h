#pragma once

#include "MachineProbe.h"

#include <filesystem>

// The probe of the running system. Its version record is one fixed answer,
// whatever the kernel's release: the NT family, 5.0 build 2195, which offers
// the standard edition (the one that shows the TIFF drawings directly) with the
// imaging setup left to the TIFF plugin's presence. The configuration text names
// the system as it is: os-release's PRETTY_NAME and the kernel's release. The
// three prerequisites are the libraries the viewer stands on: Qt's TIFF image
// plugin (imaging control), Qt WebEngine (HTML viewer) and SQLite (data access
// engine). The installed viewer's version is the last item of [System] Version
// of the install folder's ORVA.INI.
class LinuxProbe : public MachineProbe {
public:
    // kernelRelease empty: uname's; osRelease empty: /etc/os-release, else
    // /usr/lib/os-release.
    explicit LinuxProbe(std::filesystem::path installFolder, std::string kernelRelease = {},
                        std::filesystem::path osRelease = {});

    std::optional<OsVersionRecord> osVersion() override;
    std::int32_t processorType() override;
    bool fileExists(ComponentFile file) override;
    std::string fileVersion(ComponentFile file) override;
    std::string systemName() override;

private:
    std::filesystem::path m_installFolder;
    std::string m_kernelRelease;
    std::filesystem::path m_osRelease;
};
