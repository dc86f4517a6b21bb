/*
 * Builds the search form on fake controls over the staged sample disc and gives the tests their
 * steps: open a search form, fill and confirm it, list what frame RESULT was sent to. openKind has
 * to come before confirm, because it defines the page that holds btnValid. Both drain the fake
 * browser, so its pending work is done before a test looks at the outcome.
 */
#include "frmSearch_fixture.h"
#include "files.h"

#include "database.h"
#include "folders.h"
#include "frmPage_lines.h"
#include "sub_Commun_busy.h"
#include "sub_Declare.h"

namespace searchtest {

// Keeps a copy of the position as it stands at this call, since later clicks change the global
// one.
void FakePageWindow::Show_Page()
{
    calls.push_back("Show_Page");
    pages.push_back(sub_Declare.Position);
}

void FakePageWindow::Show()
{
    calls.push_back("Show");
    if (onShow)
        onShow();
}

void SearchTest::SetUp()
{
    stage = testsupport::stageDir();
    data = stage / "disc" / "DATA";
    if (!fs::exists(data / "ORVA_ALL.MDB"))
        FAIL() << testsupport::stageMissing();
    orva::resetDeclare();
    resetFrmPageLines();
    sub_Commun::SavedCaption.clear();
    work = testsupport::freshDir("frmSearch." +
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::copy_file(testsupport::pristineProgramDir() / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB");
    platform::setProgramDir(stage / "program");
    auto &d = sub_Declare;
    d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
    d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
    d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    d.HtmlDir = platform::textFromPath(data);
    d.TempDir = platform::textFromPath(work);
    d.WAIT = "Patientez...";
    d.SANS_TITRE = "Sans titre";
    d.Position.Language = "FR";

    // Indexing alone creates the two empty frames; they must exist before Form_Load, as forms are
    // shown in SEARCH and results in RESULT.
    testsupport::FakeDocument frameset;
    frameset.frames["SEARCH"];
    frameset.frames["RESULT"];
    browser.definePage(d.TempDir + "/Recherche.htm", frameset);
    form = std::make_shared<frmSearch>(
        orva::frmSearchControls{toolbar, browser, picture, caption, pointer, host}, page);
    form->Form_Load();
    browser.drain();
}

void SearchTest::TearDown()
{
    // The form goes first, while the globals it works on are still filled.
    form.reset();
    orva::resetDeclare();
    resetFrmPageLines();
    platform::setProgramDir({});
}

void SearchTest::openKind(const std::string &key, const std::vector<std::string> &inputs)
{
    // The page is defined before the click, because the click is what sends the browser to it.
    testsupport::FakeDocument formPage;
    formPage.values["btnValid"] = "";
    for (const std::string &id : inputs)
        formPage.values[id] = "";
    browser.definePage(sub_Declare.TempDir + "/tmpORVA.HTM", formPage);
    form->tbMenu_ButtonClick(key);
    browser.drain();
}

// Inputs not named in values stay empty, as openKind left them. If the form starts no search,
// LastPage is unchanged and the text returned is that of the earlier page.
std::string SearchTest::confirm(const std::map<std::string, std::string> &values)
{
    for (const auto &[id, value] : values)
        EXPECT_TRUE(browser.setElementValue(id, value, "SEARCH")) << id;
    EXPECT_TRUE(browser.clickElement("btnValid", "SEARCH"));
    browser.drain();
    return testsupport::readFile(platform::pathFromText(sub_Declare.LastPage));
}

std::vector<std::string> SearchTest::resultLoads() const
{
    std::vector<std::string> loads;
    for (const auto &n : browser.navigations())
        if (n.frameName == "RESULT")
            loads.push_back(n.url);
    return loads;
}

// Counts without overlap: "aa" occurs once in "aaa". The piece must not be empty, or the position
// would never advance.
int countOf(const std::string &text, const std::string &piece)
{
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

} // namespace searchtest
