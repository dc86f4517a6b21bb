/*
 * Checks how mounted optical discs are found and labelled, using tables and images written to a
 * scratch folder in place of the system's own. Text in the kernel's mountinfo format goes to the
 * parser directly and, as a file, to a LinuxDriveProbe, which lists mounts and looks up labels.
 * The last test swaps the process-wide probe for a fake and checks that the former one is back
 * once the fake's scope ends.
 */
#include "drives.h"

#include "fake_drives.h"
#include "test_paths.h"

#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Six lines, of which the garbage line must be dropped. The optical sources stand in the order
// sr1, sr0, loop0, so a probe that kept table order would fail the device-order test.
const char *mountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "40 22 11:1 / /media/cdrom1 ro,nosuid master:7 - udf /dev/sr1 ro\n"
    "41 22 11:0 / /media/user/ORVA\\040DISC ro,nosuid shared:9 - iso9660 /dev/sr0 ro,uid=1000\n"
    "42 22 7:0 / /mnt/image ro - iso9660 /dev/loop0 ro\n"
    "garbage line\n"
    "43 22 0:5 / /proc rw - proc proc rw\n";

// A primary volume descriptor with the given volume identifier.
std::string descriptor(const std::string &volumeId)
{
    std::string d(2048, '\0');
    d[0] = 1;
    d.replace(1, 5, "CD001");
    d[6] = 1;
    std::string id = volumeId;
    // Pads a short name with blanks to the field's 32 bytes and cuts a longer one, so the replace
    // below leaves the descriptor at 2048 bytes.
    id.resize(32, ' ');
    d.replace(40, 32, id);
    return d;
}

// A path as the kernel writes it in the mount table.
std::string mountTableField(const fs::path &path)
{
    std::string out;
    for (const char c : path.native()) {
        // Blanks separate the fields of the table, so they are written as octal escapes. The
        // backslash needs one too, or a folder really named with the text \040 would be read back
        // with a blank.
        switch (c) {
        case ' ': out += "\\040"; break;
        case '\t': out += "\\011"; break;
        case '\n': out += "\\012"; break;
        case '\\': out += "\\134"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

TEST(MountInfo, ParsesFieldsAndEscapes)
{
    const auto entries = parseMountInfo(mountInfo);
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2].mountPoint, "/media/user/ORVA DISC");
    EXPECT_EQ(entries[2].fsType, "iso9660");
    EXPECT_EQ(entries[2].source, "/dev/sr0");
    EXPECT_EQ(entries[1].fsType, "udf"); // optional fields of any number before "-"
    const auto odd = parseMountInfo("44 22 7:1 / /mnt/a\\011b\\012c\\134d ro - udf /dev/loop1 ro\n");
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].mountPoint, "/mnt/a\tb\nc\\d");
}

TEST(MountInfo, OpticalMountsInDeviceOrder)
{
    const fs::path dir = testsupport::freshDir("MountInfo");
    testsupport::writeFile(dir / "mountinfo", mountInfo);
    LinuxDriveProbe probe(dir / "mountinfo", dir / "by-label");
    // Sorted by source: loop0, sr0, sr1. The ext4 and proc mounts are left out.
    EXPECT_EQ(probe.opticalMounts(),
              (std::vector<fs::path>{"/mnt/image", "/media/user/ORVA DISC", "/media/cdrom1"}));
    LinuxDriveProbe none(dir / "missing", dir / "by-label");
    EXPECT_TRUE(none.opticalMounts().empty());
}

TEST(VolumeLabel, FromPrimaryVolumeDescriptor)
{
    EXPECT_EQ(isoVolumeId(descriptor("ORVA_2024")), "ORVA_2024");
    EXPECT_EQ(isoVolumeId(descriptor("")), "");
    std::string notIso = descriptor("ORVA");
    // One wrong letter in CD001 is enough for refusal.
    notIso[1] = 'X';
    EXPECT_FALSE(isoVolumeId(notIso));
    EXPECT_FALSE(isoVolumeId("short"));
}

TEST(VolumeLabel, OfMountedImageAndByLabelLink)
{
    const fs::path dir = testsupport::freshDir("VolumeLabel");
    const fs::path image = dir / "disc.iso", other = dir / "other.iso";
    // The descriptor lies in sector 16, so 16 * 2048 = 32768 zero bytes go before it.
    testsupport::writeFile(image, std::string(16 * 2048, '\0') + descriptor("ORVA XP"));
    testsupport::writeFile(other, std::string(16 * 2048, '\0') + descriptor("IGNORED"));
    fs::create_directories(dir / "by-label");
    // The link name writes its blank as \x20, which the label lookup must decode. It points at the
    // image that is the source of /mnt/other, which is how the two are matched.
    fs::create_symlink(other, dir / "by-label" / "ORVA\\x20LINKED");
    testsupport::writeFile(dir / "mountinfo", "50 1 7:0 / /mnt/disc ro - iso9660 " + mountTableField(image) +
                                                  " ro\n51 1 7:1 / /mnt/other ro - udf " + mountTableField(other) +
                                                  " ro\n");
    LinuxDriveProbe probe(dir / "mountinfo", dir / "by-label");

    EXPECT_EQ(probe.volumeLabel("/mnt/disc"), "ORVA XP");
    EXPECT_EQ(probe.volumeLabel("/mnt/disc/"), "ORVA XP");
    EXPECT_EQ(probe.volumeLabel("/mnt/other"), "ORVA LINKED"); // the link wins over the descriptor
    EXPECT_FALSE(probe.volumeLabel("/mnt/disc/sub")); // no mount point
    EXPECT_FALSE(probe.volumeLabel("/mnt/none"));
}

TEST(DriveProbeAccess, FakeInstalledAndRemoved)
{
    // Kept from before the fake is installed, to compare with the probe in force afterwards.
    DriveProbe *linuxProbe = &driveProbe();
    {
        testsupport::ScopedFakeDrives fake;
        fake.probe.mounts = {"/media/cdrom"};
        fake.probe.labels["/media/cdrom"] = "ORVA";
        EXPECT_EQ(driveProbe().opticalMounts(), fake.probe.mounts);
        EXPECT_EQ(driveProbe().volumeLabel("/media/cdrom"), "ORVA");
        EXPECT_FALSE(driveProbe().volumeLabel("/elsewhere"));
    }
    EXPECT_EQ(&driveProbe(), linuxProbe);
}
