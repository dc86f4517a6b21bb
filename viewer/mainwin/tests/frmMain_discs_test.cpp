/*
 * Runs the form's disc checks against fake drives and a small disc folder, and reads the result
 * from the last navigation, the toolbar, sub_Declare and the list of started programs. An accepted
 * disc leads to its page or its program, a refused one to ERR_Cd.HTM in the local folder. The
 * table tests loop inside one fixture, so whatever an earlier row changed is set again before each
 * check.
 */
#include "frmMain_fixture.h"

namespace mainwintest {
namespace {

class DiscChecks : public MainWindowTest {
protected:
    // The base set-up resets sub_Declare, so the disc and language can only be set after it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        sub_Declare.Position.DiscCode = "PR";
        sub_Declare.Position.Language = "FR";
    }
    testsupport::ScopedFakeDrives drives;
};

TEST_F(DiscChecks, PartsDiscLabel)
{
    // A VerifCD value starting with N, in either case, accepts the disc without a label. Otherwise
    // the label must begin with ORVA in any case: "orva_x" passes, "ORV" is too short, and
    // "TRUVA1" begins with other letters. A label of nullopt leaves the drive without an entry,
    // which counts as unreadable.
    struct Case {
        const char *name;
        const char *verif;
        std::optional<std::string> label;
        bool accepted;
    } cases[] = {
        {"ChecksOffReadsNothing", "N", std::nullopt, true},
        {"ChecksOffSmallLetter", "no", std::nullopt, true},
        {"SmallLettersWithMore", "O", "orva_x", true},
        {"ExactWord", "", "ORVA", true},
        {"TooShort", "O", "ORV", false},
        {"OtherDisc", "O", "TRUVA1", false},
        {"Unreadable", "O", std::nullopt, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        sub_Commun::Write_Ini("System", "VerifCD", row.verif);
        drives.probe.labels.clear();
        if (row.label)
            drives.probe.labels[platform::pathFromText(sub_Declare.CDPath)] = *row.label;
        catalogueOpenings = 0;
        // Starts as false so that the true expected below must come from the check, whether the
        // disc is accepted or refused.
        sub_Declare.BackAllowed = false;
        sub_Declare.NavContext = "CATALOGS";
        form->Verif_ORVA();
        page.drain();
        EXPECT_EQ(catalogueOpenings, row.accepted ? 1 : 0);
        EXPECT_TRUE(sub_Declare.BackAllowed);
        // The accepted page lies on the disc, under HtmlDir, while the error page comes from
        // HtmlDir_Local and so does not depend on the disc.
        EXPECT_EQ(lastUrl(), "file://" + (row.accepted ? data("FR/Main.HTM") : local("FR/ERR_Cd.HTM")));
    }
}

// The fixture sets VerifCD to N, so the disc itself is accepted in each row and the start depends
// on the two files alone.
TEST_F(DiscChecks, PriceToolStartsOnlyWithPriceFileAndTool)
{
    struct Case {
        const char *name;
        bool priceFile;
        bool tool;
    } cases[] = {{"Both", true, true}, {"PriceFileOnly", true, false}, {"ToolOnly", false, true}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The folder is emptied for each row; otherwise the tool written for "Both" would still be
        // there in "PriceFileOnly".
        fs::remove_all(program);
        fs::create_directories(program);
        if (row.priceFile)
            testsupport::writeFile(program / "TARV0205.DAT", "x");
        if (row.tool)
            testsupport::writeFile(program / "Stavrix", "x");
        started.clear();
        form->Verif_ORVA();
        page.drain();
        if (row.priceFile && row.tool) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].program, program / "Stavrix");
            EXPECT_TRUE(started[0].args.empty());
            EXPECT_EQ(started[0].workingDir, program);
        } else {
            EXPECT_TRUE(started.empty());
        }
    }
}

TEST_F(DiscChecks, StartPageDiscs)
{
    struct Case {
        const char *name;
        // A pointer to member lets one loop run different checks; it is called on the form with
        // ->*.
        void (frmMain::*check)();
        std::vector<std::string> present;
        std::string startPage; // empty: the error page
        // StartPage keeps the last candidate tried, even when none exists. In "ThirdOfFour" the
        // search stops at MOLTAR3A.HTM although MOLTAR4A.HTM is present too; in "NoneOfFour" it
        // runs on to MOLTAR4A.HTM.
        std::string lastTried;
    } cases[] = {
        {"SettingsPage", &frmMain::Verif_TRUVA, {"index.html"}, "index.html", "index.html"},
        {"SettingsPageMissing", &frmMain::Verif_NOSKE, {}, "", "index.html"},
        {"Tolmi", &frmMain::Verif_PIRL, {"TOLMI.htm"}, "TOLMI.htm", "TOLMI.htm"},
        {"ThirdOfFour", &frmMain::Verif_KOLT, {"MOLTAR3A.HTM", "MOLTAR4A.HTM"}, "MOLTAR3A.HTM", "MOLTAR3A.HTM"},
        {"NoneOfFour", &frmMain::Verif_KOLT, {}, "", "MOLTAR4A.HTM"},
        {"Virnel", &frmMain::Verif_ZEMI, {"VIRNEL1A.HTM"}, "VIRNEL1A.HTM", "VIRNEL1A.HTM"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(platform::pathFromText(sub_Declare.CDPath));
        for (const std::string &name : row.present)
            testsupport::writeFile(platform::pathFromText(sub_Declare.CDPath) / name, "<html></html>");
        sub_Declare.Level = "ASK_CD";
        sub_Declare.NavContext = "CATALOGS";
        // BackAllowed starts with the value expected at the end, but both buttons start with the
        // opposite one, so the buttons have to be switched in each row.
        sub_Declare.BackAllowed = !row.startPage.empty();
        toolbar.on["btRetour"] = toolbar.on["btPrint"] = row.startPage.empty();
        (form.get()->*row.check)();
        page.drain();
        EXPECT_EQ(sub_Declare.Position.StartPage, sub_Declare.CDPath + "/" + row.lastTried);
        const bool found = !row.startPage.empty();
        EXPECT_EQ(toolbar.on["btRetour"], found);
        EXPECT_EQ(toolbar.on["btPrint"], found);
        EXPECT_EQ(sub_Declare.BackAllowed, found);
        if (found) {
            EXPECT_EQ(sub_Declare.Level, "ASK_CD");
            EXPECT_EQ(sub_Declare.NavContext, "");
            EXPECT_EQ(page.documentUrl(), "file://" + sub_Declare.Position.StartPage);
        } else {
            EXPECT_EQ(lastUrl(), "file://" + local("FR/ERR_Cd.HTM"));
        }
    }
}

TEST_F(DiscChecks, ToolingDiscAlwaysGivesTheErrorPage)
{
    sub_Declare.NavContext = "CATALOGS";
    // No drain is needed after this call, because the check handles the error page's events before
    // it returns.
    form->Verif_KALDO();
    // The error page's own load has been read already.
    EXPECT_EQ(sub_Declare.NavContext, "ERR_CD2");
    EXPECT_EQ(lastUrl(), "file://" + local("FR/ERR_Cd.HTM"));
}

TEST_F(DiscChecks, OwnProgramDiscStartsItAndEndsWithoutCleanUp)
{
    testsupport::writeFile(platform::pathFromText(sub_Declare.CDPath) / "tavelon", "x");
    testsupport::writeFile(platform::pathFromText(sub_Declare.TempDir) / "tmpORVA.HTM", "x");
    // Turns the end of the process into a ProcessEnded exception and keeps the exit code, so the
    // test can go on and look at what was left behind.
    testsupport::EndRecorder end;
    EXPECT_THROW(form->Verif_DRAVELK(), testsupport::ProcessEnded);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, platform::pathFromText(sub_Declare.CDPath) / "tavelon");
    EXPECT_TRUE(started[0].args.empty());
    EXPECT_EQ(started[0].workingDir, platform::pathFromText(sub_Declare.CDPath));
    EXPECT_EQ(end.codes, std::vector<int>{0});
    // The temporary page is still there, which shows that this way out skips the clean-up.
    EXPECT_TRUE(fs::exists(platform::pathFromText(sub_Declare.TempDir) / "tmpORVA.HTM"));
}

TEST_F(DiscChecks, OwnProgramMissingGivesTheErrorPage)
{
    form->Verif_DRAVELK();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(lastUrl(), "file://" + local("FR/ERR_Cd.HTM"));
    // This refusal leaves BackAllowed off, whereas a refusal by Verif_ORVA turns it on.
    EXPECT_FALSE(sub_Declare.BackAllowed);
}

TEST_F(DiscChecks, TableNamesEachDiscsPageAndCheck)
{
    const orva::DiscRow *parts = orva::Find_Disc("PR");
    ASSERT_NE(parts, nullptr);
    EXPECT_STREQ(parts->askPage, "Ask_ORVA.HTM");
    for (const char *code : {"PR", "ACC", "OUT", "NOS", "DRA", "PIR", "KOL", "ZEM"}) {
        SCOPED_TRACE(code);
        const orva::DiscRow *row = orva::Find_Disc(code);
        ASSERT_NE(row, nullptr);
        // A row names its check as text, so the form must have a procedure registered under that
        // name.
        EXPECT_TRUE(form->hasProcedure(row->procedure));
        // The page name is built from the row's word: "Ask_" + "ORVA" + ".HTM" for PR.
        EXPECT_EQ(std::string(row->askPage), std::string("Ask_") + row->word + ".HTM");
    }
    // Disc codes are matched with their case, unlike procedure names.
    EXPECT_EQ(orva::Find_Disc("pr"), nullptr);
}

} // namespace
} // namespace mainwintest
