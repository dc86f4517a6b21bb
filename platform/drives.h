#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Optical drives and volume labels.
namespace platform {

// One line of /proc/self/mountinfo.
struct MountEntry {
    std::string mountPoint; // octal escapes (\040) decoded
    std::string fsType;
    std::string source;     // the device, e.g. /dev/sr0
};

class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    // Mount points of mounted optical media (iso9660, udf), in a fixed order.
    virtual std::vector<std::filesystem::path> opticalMounts() = 0;
    // The volume label of the filesystem mounted at root; nullopt when root is
    // no mount point or its label cannot be read. An empty label is "".
    virtual std::optional<std::string> volumeLabel(const std::filesystem::path &root) = 0;
};

// Answers from /proc/self/mountinfo, /dev/disk/by-label and the ISO 9660
// primary volume descriptor of the device. The three locations can be moved
// for tests.
class LinuxDriveProbe : public DriveProbe {
public:
    LinuxDriveProbe(std::filesystem::path mountInfo = "/proc/self/mountinfo",
                    std::filesystem::path byLabel = "/dev/disk/by-label");
    std::vector<std::filesystem::path> opticalMounts() override;
    std::optional<std::string> volumeLabel(const std::filesystem::path &root) override;

private:
    std::vector<MountEntry> mounts() const;
    std::optional<std::string> labelFromLinks(const std::filesystem::path &device) const;

    std::filesystem::path m_mountInfo;
    std::filesystem::path m_byLabel;
};

// The entries of a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// True for the filesystem types of optical media.
bool isOpticalFsType(std::string_view fsType);

// The volume identifier of an ISO 9660 primary volume descriptor (the 2048
// bytes of sector 16), trailing blanks removed; nullopt when the bytes are no
// such descriptor.
std::optional<std::string> isoVolumeId(std::string_view descriptor);

// Reads sector 16 of device (or image file) and takes its volume identifier.
std::optional<std::string> readIsoVolumeId(const std::filesystem::path &device);

// The probe in use: a LinuxDriveProbe unless a test installed another.
DriveProbe &driveProbe();
// Installs probe (not owned); nullptr goes back to the Linux probe.
void setDriveProbe(DriveProbe *probe);

} // namespace platform
