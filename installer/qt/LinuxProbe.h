#pragma once

#include "MachineProbe.h"

#include <filesystem>

// The probe of the running system. The system stands for the NT family, its
// kernel release for the version and os-release for the service-pack text;
// the three prerequisites are the libraries the viewer stands on: Qt's TIFF
// image plugin (imaging control), Qt WebEngine (HTML viewer) and SQLite (data
// access engine). The installed viewer's version is the last item of [System]
// Version of the install folder's ORVA.INI.
class LinuxProbe : public MachineProbe {
public:
    explicit LinuxProbe(std::filesystem::path installFolder);

    std::optional<OsVersionRecord> osVersion() override;
    std::int32_t processorType() override;
    bool fileExists(ComponentFile file) override;
    std::string fileVersion(ComponentFile file) override;

private:
    std::filesystem::path m_installFolder;
};
