/*
 * Answers which optical media are mounted and what a mounted volume is called. Both questions
 * start by reading the mount table anew, so a disc changed between two calls is noticed and
 * nothing is cached. A label is sought first among the links in the label folder, which are
 * compared by the device they lead to, and only then in the descriptor on the device itself. File
 * system errors come back as empty lists or nullopt. The one state shared between callers is the
 * pointer to an installed replacement probe.
 */
#include "drives.h"

#include "vbstring.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t isoSectorSize = 2048;
// Byte 32768; sectors 0 to 15 lie before it.
constexpr off_t isoDescriptorOffset = 16 * 2048;

// Undoes the kernel's octal escapes (\040 for a blank) in mountinfo fields.
std::string decodeOctal(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // All three digits must be present, otherwise the backslash is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() &&
            std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            // For example \134 gives 1 * 64 + 3 * 8 + 4 = 92, a backslash. It goes straight to the
            // output, so it cannot start another escape.
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Undoes udev's \xHH escapes in /dev/disk/by-label names.
std::string decodeHex(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // \x20 gives 2 * 16 + 0 = 32, a blank. An incomplete escape is kept literally.
        if (s.substr(i, 2) == "\\x" && i + 3 < s.size() && hexDigit(s[i + 2]) >= 0 && hexDigit(s[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 2]) * 16 + hexDigit(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The views point into line, so they are valid only while its buffer is unchanged. Runs of blanks
// give no empty words.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Brings two spellings of a folder to one form, so "/mnt/cd/" and a symlink to /mnt/cd both
// compare equal to "/mnt/cd". When the file system cannot be asked, only the text is tidied. The
// root "/" keeps its slash.
fs::path normalized(const fs::path &p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    if (ec)
        c = p.lexically_normal();
    std::string s = c.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const auto w = words(line);
        // A varying number of optional fields stands before the "-", so its position has to be
        // searched for. The search starts after the six fixed fields, where a "-" could be a
        // value; the min keeps the start inside a short line.
        const auto dash = std::find(w.begin() + std::min<std::ptrdiff_t>(6, static_cast<std::ptrdiff_t>(w.size())),
                                    w.end(), std::string_view("-"));
        // The type and the source must both follow the dash, which makes three words counting the
        // dash.
        if (w.size() < 6 || dash == w.end() || w.end() - dash < 3)
            continue;
        entries.push_back({decodeOctal(w[4]), std::string(dash[1]), decodeOctal(dash[2])});
    }
    return entries;
}

bool isOpticalFsType(std::string_view fsType)
{
    return fsType == "iso9660" || fsType == "udf";
}

std::optional<std::string> isoVolumeId(std::string_view d)
{
    // 72 is the end of the identifier field read below: offset 40 plus 32 bytes.
    if (d.size() < 72 || d[0] != 1 || d.substr(1, 5) != "CD001" || d[6] != 1)
        return std::nullopt;
    std::string id(d.substr(40, 32));
    // Padding by NUL bytes is removed too. A field of nothing but padding becomes "", which is a
    // label, unlike nullopt.
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0'))
        id.pop_back();
    return id;
}

std::optional<std::string> readIsoVolumeId(const fs::path &device)
{
    const int fd = open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string sector(isoSectorSize, '\0');
    const ssize_t n = pread(fd, sector.data(), sector.size(), isoDescriptorOffset);
    close(fd);
    // The signed comparison catches both a failed read (-1) and a device or image that ends before
    // the sector does.
    if (n < static_cast<ssize_t>(isoSectorSize))
        return std::nullopt;
    return isoVolumeId(sector);
}

LinuxDriveProbe::LinuxDriveProbe(fs::path mountInfo, fs::path byLabel)
    : m_mountInfo(std::move(mountInfo)), m_byLabel(std::move(byLabel))
{
}

// A table that cannot be opened reads as empty text and so gives no mounts.
std::vector<MountEntry> LinuxDriveProbe::mounts() const
{
    std::ifstream in(m_mountInfo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return parseMountInfo(s.str());
}

std::vector<fs::path> LinuxDriveProbe::opticalMounts()
{
    std::vector<MountEntry> optical;
    for (MountEntry &e : mounts())
        if (isOpticalFsType(e.fsType))
            optical.push_back(std::move(e));
    // Sorting makes the result independent of the mount order. The comparison is by text, so
    // /dev/sr10 comes before /dev/sr2.
    std::sort(optical.begin(), optical.end(), [](const MountEntry &a, const MountEntry &b) {
        return a.source != b.source ? a.source < b.source : a.mountPoint < b.mountPoint;
    });
    std::vector<fs::path> out;
    // Several media mounted over one another share a mount point, which is listed once.
    for (const MountEntry &e : optical)
        if (std::find(out.begin(), out.end(), fs::path(e.mountPoint)) == out.end())
            out.emplace_back(e.mountPoint);
    return out;
}

std::optional<std::string> LinuxDriveProbe::labelFromLinks(const fs::path &device) const
{
    std::error_code ec;
    // Links are matched by what they resolve to, since the device name itself may be a symlink.
    const fs::path target = fs::canonical(device, ec);
    if (ec)
        return std::nullopt;
    for (fs::directory_iterator it(m_byLabel, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A separate error code keeps one dangling link from ending the whole search.
        std::error_code linkEc;
        if (fs::canonical(it->path(), linkEc) == target && !linkEc)
            return decodeHex(it->path().filename().string());
    }
    return std::nullopt;
}

std::optional<std::string> LinuxDriveProbe::volumeLabel(const fs::path &root)
{
    const fs::path wanted = normalized(root);
    std::optional<MountEntry> found;
    for (MountEntry &e : mounts())
        if (normalized(e.mountPoint) == wanted)
            found = std::move(e); // the last mount on a point is the visible one
    if (!found)
        return std::nullopt;
    // The link is tried first because it needs no read access to the device.
    if (auto label = labelFromLinks(found->source))
        return label;
    return readIsoVolumeId(found->source);
}

namespace {
DriveProbe *installedProbe = nullptr;
}

DriveProbe &driveProbe()
{
    // Built on the first call, even when another probe is installed.
    static LinuxDriveProbe linuxProbe;
    return installedProbe ? *installedProbe : linuxProbe;
}

void setDriveProbe(DriveProbe *probe)
{
    installedProbe = probe;
}

} // namespace platform
