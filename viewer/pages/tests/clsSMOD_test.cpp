/*
 * Runs the sub-model page generator against a small catalogue and checks the page, its error
 * number and the background picture it copies to the work folder. Each test puts a template under
 * SMOD, adds T_SMOD rows and calls run(), which works on the model code in the shared sub_Declare
 * globals. Page, error text and LastPage are then read back. A failed run must still leave
 * LastPage on the page's path and the page itself empty.
 */
#include "clsLevel_test.h"
#include "files.h"

#include <chrono>
#include <thread>

#include "clsSMOD.h"
#include "sub_Quarvel.h"

using leveltest::crlf;
using leveltest::LevelFixture;
namespace fs = std::filesystem;

namespace {

const std::string kPage = "tmpSModels.HTM";

class SubModelPage : public LevelFixture {
public:
    // The background picture and model AB are ready for each test, but no template: a test that
    // needs one puts it itself.
    void SetUp() override
    {
        LevelFixture::SetUp();
        put("Images/vardelin.gif", "GIF89a-vardelin");
        sub_Declare.Position.CODMOD = "AB";
    }

    // Code and label are database values, not strings, so that a row can hold null in either.
    void addSubModel(const std::string &model, const platform::DbValue &code, const platform::DbValue &label)
    {
        sql(*lang, "INSERT INTO T_SMOD (CODMOD, SMOD, LIB) VALUES (?, ?, ?)", {model, code, label});
    }

    std::int32_t run() { return sub_Quarvel::SmodGenerator().GenererPage(""); }
};

TEST_F(SubModelPage, ThreeSubModelsFillTheirSlotsAndEmptySlotsTakeEveryPercentPair)
{
    // Besides the slots that have rows, the template holds ZZ9, which has none, a bare %REF% and
    // doubled percent signs, to pin down what counts as a pair.
    put("SMOD/AB.HTM", crlf("<html><body background=\"%IMAGES%vardelin.gif\">\n"
                            "<h1>%LIBSMOD%</h1><img src=\"%IMAGE%\">\n"
                            "<a href=\"%REFAB1%\">%AB1%</a>\n"
                            "<a href=\"%REFAB2%\">%AB2%</a>\n"
                            "<a href=\"%REFABC1%\">%ABC1%</a>\n"
                            "<a href=\"%REFZZ9%\">%ZZ9%</a>\n"
                            "<a href=\"%REF%\">%%</a> 100%% sure\n"
                            "</body></html>\n"));
    // \xE9 is an accented e in one byte, as in Latin-1, and the next label brings in the
    // characters HTML reserves. Model ABC begins with AB while XAB only ends with it, which probes
    // how the model code is matched.
    addSubModel("AB", "AB1", "Berline \xE9t\xE9");
    addSubModel("AB", "AB2", "Break <2 portes> & \"toit\"");
    addSubModel("ABC", "ABC1", platform::DbValue::null());
    addSubModel("XAB", "XAB1", "not this model");

    ASSERT_EQ(run(), 0);
    EXPECT_EQ(sub_Quarvel::SmodGenerator().ErrorLib, "");
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
    EXPECT_EQ(testsupport::readFile(work / "vardelin.gif"), "GIF89a-vardelin");
    expectGolden(kPage, "smod_three.htm");
}

TEST_F(SubModelPage, ModelPictureIsNamedWhenPresentElseTheNoPicturePicture)
{
    put("SMOD/AB.HTM", crlf("%IMAGE%\n"));
    addSubModel("AB", "AB1", "x");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(portable(page(kPage)), crlf("@DATA@/Images/SMOD/no_pic.gif\n"));

    // The file is stored as ab.gif and the page names AB.GIF, so the picture is found whatever its
    // case and the stored spelling is not what gets written.
    put("Images/SMOD/ab.gif", "GIF");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(portable(page(kPage)), crlf("@DATA@/Images/SMOD/AB.GIF\n"));
}

TEST_F(SubModelPage, ThirtySubModelsFillThePageAndAThirtyFirstEndsTheRun)
{
    std::string tpl;
    for (int i = 0; i < 31; ++i) {
        const std::string code = "S" + std::to_string(i);
        addSubModel("AB", code, "L" + std::to_string(i));
        tpl += "%" + code + "%\n";
    }
    put("SMOD/AB.HTM", crlf(tpl));
    // The template keeps %S30% but its row goes, leaving the 30 rows S0 to S29: the page is full
    // and the last placeholder stays as it is.
    sql(*lang, "DELETE FROM T_SMOD WHERE SMOD = 'S30'");

    ASSERT_EQ(run(), 0);
    const std::string full = page(kPage);
    EXPECT_NE(full.find("S29&nbsp;:&nbsp;L29\r\n"), std::string::npos);
    EXPECT_NE(full.find("%S30%\r\n"), std::string::npos);

    addSubModel("AB", "S30", "L30");
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(sub_Quarvel::SmodGenerator().ErrorLib, "Subscript out of range");
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
    EXPECT_EQ(page(kPage), "") << "the previous model's page must not stay under the page's name";
}

TEST_F(SubModelPage, FailuresGiveTheirNumberAndAnEmptyPage)
{
    struct Case {
        const char *name;
        std::function<void(SubModelPage &)> arrange;
        std::int32_t number;
    };
    // 53 goes with a file that cannot be used, 94 with a null code and 91 with an absent database.
    // MissingTemplate arranges nothing because SetUp puts no template.
    const Case cases[] = {
        {"MissingTemplate", [](SubModelPage &) {}, 53},
        {"MissingBackground", [](SubModelPage &t) { fs::remove(t.data / "Images/vardelin.gif"); }, 53},
        {"ModelCodeLeavingItsFolder",
         [](SubModelPage &t) {
             fs::create_directories(t.data / "x");
             t.put("x/AB.HTM", "outside\r\n");
             sub_Declare.Position.CODMOD = "../x/AB";
         },
         53},
        {"NullSubModelCode", [](SubModelPage &t) { t.addSubModel("AB", platform::DbValue::null(), "x"); }, 94},
        {"NoLanguageDatabase", [](SubModelPage &) { sub_Declare.DbLang.reset(); }, 91},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // gtest sets the fixture up once for the whole test, so each case does it again by hand to
        // start from a fresh catalogue.
        SetUp();
        // An old page and an old LastPage are planted so that the checks below show a failed run
        // replaces both.
        testsupport::writeFile(work / kPage, "an earlier model's page");
        sub_Declare.LastPage = "earlier";
        c.arrange(*this);
        EXPECT_EQ(run(), c.number);
        EXPECT_FALSE(sub_Quarvel::SmodGenerator().ErrorLib.empty());
        EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
        EXPECT_EQ(page(kPage), "");
        TearDown();
    }
}

TEST_F(SubModelPage, BackgroundCopyIsLeftAloneOnlyWhileItAndItsSourceAreUnchanged)
{
    put("SMOD/AB.HTM", crlf("page\n"));
    // A picture changed within the file times' tick is copied every time:
    // let the sample's picture age past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(run(), 0);
    const fs::path copy = work / "vardelin.gif";
    const auto written = fs::last_write_time(copy);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(fs::last_write_time(copy), written) << "an unchanged copy is not written again";

    struct Case {
        const char *name;
        std::function<void(SubModelPage &)> change;
        std::string copied;
    };
    // The cases share one fixture and their order counts: SourceChangedBack undoes the case before
    // it. Every picture text has 15 characters, so a comparison of sizes alone would miss each
    // change of content.
    const Case cases[] = {
        {"CopyChanged", [](SubModelPage &t) { testsupport::writeFile(t.work / "vardelin.gif", "GIF89a-changed!"); },
         "GIF89a-vardelin"},
        {"CopyRemoved", [](SubModelPage &t) { fs::remove(t.work / "vardelin.gif"); }, "GIF89a-vardelin"},
        {"SourceChangedAtTheSameSize", [](SubModelPage &t) { t.put("Images/vardelin.gif", "GIF89a-VARDELIN"); },
         "GIF89a-VARDELIN"},
        {"SourceChangedBack", [](SubModelPage &t) { t.put("Images/vardelin.gif", "GIF89a-vardelin"); },
         "GIF89a-vardelin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(), 0);
        c.change(*this);
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(testsupport::readFile(copy), c.copied);
    }

    // The source is looked for at every run, a copy in place or not.
    ASSERT_EQ(run(), 0);
    fs::remove(data / "Images/vardelin.gif");
    EXPECT_EQ(run(), 53);
}

TEST_F(SubModelPage, TemplateFolderRenamedInCaseDuringTheSessionIsFoundAgain)
{
    put("SMOD/AB.HTM", crlf("first\n"));
    ASSERT_EQ(run(), 0);
    // The first run has already used the folder as SMOD. Where file names are case-sensitive that
    // path is now gone, so a spelling remembered from that run would no longer lead to the
    // template.
    fs::rename(data / "SMOD", data / "smod");
    fs::rename(data / "smod/AB.HTM", data / "smod/ab.htm");
    testsupport::writeFile(data / "smod/ab.htm", crlf("second\n"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(page(kPage), crlf("second\n"));
}

} // namespace
