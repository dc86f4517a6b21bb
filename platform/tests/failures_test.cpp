/*
 * Pins down how a deliberately swallowed exception is reported. The category is worked out from
 * the caller's source path, nothing is logged until a rule switches it on, and then the text
 * carries the message and the place of the call. A LogCapture has to exist before the calls it
 * watches, and its optional rule string turns categories on.
 */
#include "failures.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Whole folder names count, and the last one that names a subsystem wins: in
// /home/platform/viewer/mainwin/qt the result is mainwin, because qt names none and platform comes
// earlier. So myplatform does not match, and a bare file name falls back to orva.ignored.
TEST(Swallowed, CategoryIsTheSubsystemOfTheLastSourceFolder)
{
    struct Row {
        const char *file;
        const char *category;
    };
    const Row rows[] = {
        {"/src/viewer/search/frmSearch.cpp", "orva.ignored.search"},
        {"viewer/pagewin/frmPage.cpp", "orva.ignored.pagewin"},
        {"../viewer/pagewin_imaging/ImagingPane.cpp", "orva.ignored.imaging"},
        {"/home/platform/viewer/mainwin/qt/frmMainWindow.cpp", "orva.ignored.mainwin"},
        {"/src/viewer/forward/clsForward.cpp", "orva.ignored.forward"},
        {"/src/platform/qt/widgets/qt_ui.cpp", "orva.ignored.platform"},
        {"/src/price_update/clsStavrix.cpp", "orva.ignored.price"},
        {"/src/myplatform/a.cpp", "orva.ignored"},
        {"frmMain.cpp", "orva.ignored"},
    };
    for (const Row &row : rows)
        EXPECT_STREQ(platform::Swallowed_Category(row.file), row.category) << row.file;
}

TEST(Swallowed, SilentByDefault)
{
    testsupport::LogCapture log;
    platform::Ignore([] { throw std::runtime_error("lost"); });
    platform::Guarded([] { throw std::runtime_error("lost"); });
    EXPECT_TRUE(log.messages().empty());
}

TEST(Swallowed, LoggingRulesShowTheMessageAndItsPlace)
{
    testsupport::LogCapture log("orva.ignored*.debug=true");
    // The call must stay on the very next line, since __LINE__ + 1 is compared with the place
    // logged. The byte E9 in it is cp1252 and is expected back as UTF-8.
    const int ignoreLine = __LINE__ + 1;
    platform::Ignore([] { throw std::runtime_error("caf\xE9 closed"); });
    const int guardedLine = __LINE__ + 1;
    platform::Guarded([] { throw std::runtime_error("no page"); });
    // Nothing is thrown here, so nothing may be logged; that is why three messages are expected
    // from four calls.
    platform::Ignore([] {});
    const int loggedLine = __LINE__ + 1;
    platform::Log_Swallowed("kept default");

    const std::vector<testsupport::LogCapture::Message> logged = log.messages();
    ASSERT_EQ(logged.size(), 3u);
    const struct {
        int line;
        const char *message;
    } expected[] = {{ignoreLine, "caf\u00E9 closed"}, {guardedLine, "no page"}, {loggedLine, "kept default"}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i].category, "orva.ignored.platform");
        const std::string &text = logged[i].text;
        EXPECT_NE(text.find("failures_test.cpp:" + std::to_string(expected[i].line)), std::string::npos) << text;
        EXPECT_NE(text.find(expected[i].message), std::string::npos) << text;
    }
}

} // namespace
