/*
 * Checks how COpSysInfo turns a version record into a platform name, a version text and flags. The
 * records are built from fixed numbers and handed to the constructor, and the answers are read
 * through the getters. The expected values pin the present behaviour, including version 6.1
 * reading as Windows XP while 6.0 and 10.0 read as Windows 2000.
 */
#include "COpSysInfo.h"
#include "installer_fakes.h"

#include <gtest/gtest.h>

namespace {

using installertest::osRecord;

struct OsCase {
    const char *name;
    OsVersionRecord record;
    const char *platform;
    const char *version;
    bool xp, win9x;
};

TEST(COpSysInfo, NamesTheSystemByItsVersionRecord)
{
    // The last case pins the build number to a signed 16-bit reading: 0x00018000 loses its upper
    // half, and the 0x8000 that is left reads as -32768. Win32s has no platform name, so its
    // version text starts with a blank.
    const OsCase cases[] = {
        {"Windows2000", osRecord(2, 5, 0, 2195), "Windows 2000", "Windows 2000 v5.0, Build 2195", false, false},
        {"WindowsXP", osRecord(2, 5, 1, 2600), "Windows XP", "Windows XP v5.1, Build 2600", true, false},
        {"Server2003", osRecord(2, 5, 2, 3790), "Windows XP", "Windows XP v5.2, Build 3790", true, false},
        {"Version61", osRecord(2, 6, 1, 7601), "Windows XP", "Windows XP v6.1, Build 7601", true, false},
        {"Version60ReadsAs2000", osRecord(2, 6, 0, 6002), "Windows 2000", "Windows 2000 v6.0, Build 6002", false, false},
        {"Version100ReadsAs2000", osRecord(2, 10, 0, 19045), "Windows 2000", "Windows 2000 v10.0, Build 19045", false, false},
        {"NT4", osRecord(2, 4, 0, 1381), "Windows NT", "Windows NT v4.0, Build 1381", false, false},
        {"Windows95", osRecord(1, 4, 0, 950), "Windows 95", "Windows 95 v4.0, Build 950", false, true},
        {"Windows98", osRecord(1, 4, 10, 1998), "Windows 98", "Windows 98 v4.10, Build 1998", false, true},
        {"WindowsMe", osRecord(1, 4, 90, 3000), "Windows Me", "Windows Me v4.90, Build 3000", false, true},
        {"Win32s", osRecord(0, 3, 10, 0), "", " v3.10, Build 0", false, false},
        {"BuildHighBitIsSigned", osRecord(2, 5, 0, 0x0001'8000), "Windows 2000", "Windows 2000 v5.0, Build -32768", false, false},
    };
    for (const OsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const COpSysInfo info(c.record);
        EXPECT_EQ(info.Platform(), c.platform);
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(info.IsWinXP(), c.xp);
        EXPECT_EQ(info.IsWin9x(), c.win9x);
    }
}

TEST(COpSysInfo, ServicePackTextIsCutAtNulAndTrimmed)
{
    // The explicit length 22 carries the NUL and the text after it into the string. Without it the
    // literal would end at the NUL and the cut would go untested.
    const COpSysInfo info(osRecord(2, 5, 1, 2600, std::string("  Service Pack 2 \0junk", 22)));
    EXPECT_EQ(info.CSDVersion(), "Service Pack 2");
    EXPECT_EQ(COpSysInfo(osRecord(2, 5, 1, 2600, std::string("\0Service", 8))).CSDVersion(), "");
}

TEST(COpSysInfo, ProductTypeAndSuites)
{
    OsVersionRecord r = osRecord(2, 5, 0, 2195);
    // Type 0 has a name of its own, while 4, past the named types, gives an empty text.
    const std::pair<std::uint8_t, const char *> names[] = {{0, "Unknown"}, {1, "NT Workstation"}, {2, "Domain Controller"},
                                                           {3, "NT Server"}, {4, ""}};
    for (const auto &[type, name] : names) {
        r.wProductType = type;
        EXPECT_EQ(COpSysInfo(r).ProductTypeName(), name);
    }
    // The mask is 18, two bits set. The two getters expected to be false show that a mask that is
    // merely non-zero is not enough.
    r.wSuiteMask = 2 | 16;
    const COpSysInfo info(r);
    EXPECT_TRUE(info.HasAS());
    EXPECT_TRUE(info.HasTS());
    EXPECT_FALSE(info.HasSBS());
    EXPECT_FALSE(info.HasDC());
}

} // namespace
