/*
 * Drives the search window in the real web engine and checks what its pages and result files then
 * hold. The fixture points the global sub_Declare at the staged sample disc and at a work folder,
 * and a test then builds a window, calls Form_Load, shows it and clicks a toolbar key, which
 * brings a form into frame SEARCH. Results are read from the page on disk or from the browser.
 * Page loads and scripts are asynchronous, so results are polled with waitUntil instead of being
 * read straight after a click.
 */
#include "frmSearchWindow.h"
#include "files.h"
#include "qt_text.h"

#include "database.h"
#include "folders.h"
#include "frmPage_lines.h"
#include "sub_Declare.h"
#include "test_paths.h"
#include "wait_until.h"
#include "webengine_browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QAction>
#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::waitUntil;

namespace fs = std::filesystem;

// The search window on the real engine, over the staged sample disc.
class SearchWindowEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stage = testsupport::stageDir();
        data = stage / "disc" / "DATA";
        // FAIL returns from SetUp at once, so without the staged disc the test body is skipped;
        // TearDown still runs.
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            FAIL() << testsupport::stageMissing();
        // sub_Declare is global and outlives a test, so it is reset before it is filled and
        // nothing from an earlier test carries over.
        orva::resetDeclare();
        resetFrmPageLines();
        work = testsupport::freshDir("SearchWindowEngine");
        platform::setProgramDir(stage / "program");
        auto &d = sub_Declare;
        d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        // The work database is opened writable, so the test gets its own copy of the pristine
        // file; the two disc databases are opened read-only and are used in place.
        fs::copy_file(testsupport::pristineProgramDir() / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB");
        d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
        d.WAIT = "Patientez...";
        d.Position.Language = "FR";
    }
    void TearDown() override
    {
        orva::resetDeclare();
        platform::setProgramDir({});
    }

    fs::path data;
    fs::path work;
};

TEST_F(SearchWindowEngine, HarnessFormButtonRunsTheSearch)
{
    orva::FrmSearchWindow window;
    window.form()->Form_Load();
    // QDialog::show returns at once, which leaves the test free to click and poll; a modal exec
    // would block here until the window closed.
    window.QDialog::show();
    EXPECT_EQ(platform::fromQString(window.windowTitle()), "Recherche ORVA");
    window.form()->tbMenu_ButtonClick("btFais");
    ASSERT_TRUE(window.browser().setElementValue("NUMFAIS", "F036", "SEARCH"));
    // runJavaScript does not wait for its script: the click and the search it starts happen while
    // waitUntil polls below.
    window.browser().view()->page()->runJavaScript(
        QStringLiteral("frames['SEARCH'].document.getElementById('btnValid').click();"));
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::readFile(work / "tmpORVA.HTM").find("770011&nbsp;") != std::string::npos;
    }));
    // The next navigation of frame SEARCH would be cancelled and would clear this flag, so finding
    // it still set shows that none has come since the search.
    EXPECT_TRUE(window.form()->CancelSearchNav);
    EXPECT_EQ(platform::fromQString(window.windowTitle()), "Recherche ORVA");
    // The form stays as the user left it.
    EXPECT_EQ(window.browser().elementValue("NUMFAIS", "SEARCH"), "F036");
}

// One search of each kind on the sample disc, and what its result page shows.
struct SearchCase {
    const char *kind;
    std::vector<std::pair<std::string, std::string>> values;
    std::string shown; // in the result page written
    const char *next;  // a toolbar button clicked afterwards
};

const SearchCase kSearches[] = {
    {"btFais", {{"NUMPR", ""}, {"NUMFAIS", "F036"}}, "770011&nbsp;", "btAbr"},
    {"btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}}, "JB1&nbsp;", "btLexIcon"},
    {"btTabi", {{"SMOD", "R211"}, {"MINE", "*"}, {"PAYS", "FR"}}, "B571&nbsp;", "btFais"},
    {"btRempl", {{"NUMPR", "773012"}}, "LEX-1&nbsp;", "btPrix"},
    {"btNumPR", {{"NUMPR", "7710 10"}}, "PG(R211 1 1A0001)", "btRempl"},
    {"btPrix", {{"NUMPR", "770199"}}, "770199&nbsp;", "btQuit"},
};

// Runs a script in the main page and waits up to 20 seconds for its value. When none comes, the
// caller gets an invalid QVariant, whose toString is empty.
QVariant run(QWebEngineView *view, const QString &script)
{
    constexpr int kScriptLimitMs = 20000;
    return platform::runScriptIn(view->page(), script, kScriptLimitMs).value_or(QVariant());
}

// Looks up LastPage and reads the file afresh on each call, so waitUntil can poll it while the
// search is still at work.
bool resultShows(const std::string &piece)
{
    return testsupport::readFile(platform::pathFromText(sub_Declare.LastPage)).find(piece) != std::string::npos;
}

// A toolbar click made at once after a search that shows a result page
// returns without waiting out the browser's limit.
TEST_F(SearchWindowEngine, ClickAtOnceAfterASearchDoesNotWaitOutTheLimit)
{
    constexpr int kWellUnderLimitMs = 5000;
    for (const SearchCase &c : kSearches) {
        SCOPED_TRACE(std::string(c.kind) + " then " + c.next);
        orva::FrmSearchWindow window;
        window.form()->Form_Load();
        window.QDialog::show();
        window.form()->tbMenu_ButtonClick(c.kind);
        for (const auto &[id, value] : c.values)
            ASSERT_TRUE(window.browser().setElementValue(id, value, "SEARCH")) << id;
        window.browser().view()->page()->runJavaScript(
            QStringLiteral("frames['SEARCH'].document.getElementById('btnValid').click();"));
        // The file can hold the expected row before the browser has finished showing it, so the
        // click below may land in the middle of that load.
        ASSERT_TRUE(waitUntil([&] { return resultShows(c.shown); }));
        // The clock covers the toolbar click alone; the time the search took does not count.
        QElapsedTimer clock;
        clock.start();
        window.form()->tbMenu_ButtonClick(c.next);
        EXPECT_LT(clock.elapsed(), kWellUnderLimitMs);
    }
}

// A key clicked while the window's first page, or the page of a key before,
// is still loading acts at once and shows its own page: the pages here hold
// the engine's reading for a second.
TEST_F(SearchWindowEngine, KeyClickedWhileAPageLoadsShowsItsPage)
{
    constexpr int kWellUnderLimitMs = 5000;
    const fs::path disc = work / "disc";
    // The script spins for 1000 ms while the page is being read, which keeps the browser busy long
    // enough for a click in the middle of the load.
    const std::string held = "<html><body><script>var t=Date.now();while(Date.now()-t<1000){}</script></body></html>";
    testsupport::writeFile(disc / "Rech_none.htm", held);
    testsupport::writeFile(disc / "FR" / "Abr.htm", held);
    testsupport::writeFile(disc / "FR" / "Lexicon.htm", "<html><body>lexicon</body></html>");
    // The first page and the pages of the two keys now come from this small disc and no longer
    // from the sample disc.
    sub_Declare.HtmlDir = platform::textFromPath(disc);
    const std::string firstPage = "file://" + platform::textFromPath(disc / "Rech_none.htm");
    const std::string abr = "file://" + platform::textFromPath(disc / "FR" / "Abr.htm");
    const std::string lexicon = "file://" + platform::textFromPath(disc / "FR" / "Lexicon.htm");

    const struct {
        const char *before; // the key whose page is loading; none: the first page
        std::string loading;
        const char *key;
        std::string shown; // empty: the window closed
    } cases[] = {
        {nullptr, firstPage, "btQuit", ""},      {nullptr, firstPage, "btLexIcon", lexicon},
        {nullptr, firstPage, "btAbr", abr},      {"btAbr", abr, "btQuit", ""},
        {"btAbr", abr, "btLexIcon", lexicon},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "first page") + " then " + c.key);
        orva::FrmSearchWindow window;
        window.form()->Form_Load();
        window.QDialog::show();
        if (c.before)
            window.form()->tbMenu_ButtonClick(c.before);
        // The click has to fall inside the one-second hold: the wait ends once the browser reports
        // the address of the held page, and busy() then confirms that the load is not over.
        ASSERT_TRUE(waitUntil([&] { return window.browser().documentUrl() == c.loading; }, kWellUnderLimitMs, 1));
        ASSERT_TRUE(window.browser().busy());
        QElapsedTimer clock;
        clock.start();
        window.form()->tbMenu_ButtonClick(c.key);
        EXPECT_LT(clock.elapsed(), kWellUnderLimitMs);
        // btQuit has to end the load as well as close the window: the browser is left idle on
        // about:blank.
        if (c.shown.empty()) {
            EXPECT_FALSE(window.isVisible());
            EXPECT_FALSE(window.browser().busy());
            EXPECT_EQ(window.browser().documentUrl(), "about:blank");
            continue;
        }
        // After the other keys the browser must settle on the page of the key clicked, not on the
        // one whose load was interrupted.
        EXPECT_TRUE(waitUntil([&] { return !window.browser().busy(); }, kWellUnderLimitMs));
        EXPECT_EQ(window.browser().documentUrl(), c.shown);
    }
}

// Enter in any text box of a search form runs the search, as the button does.
TEST_F(SearchWindowEngine, EnterInATextBoxRunsTheSearch)
{
    // Each box gets a window of its own: btTabi, for example, gives three rounds, for SMOD, MINE
    // and PAYS, less those whose input is not a text box.
    for (const SearchCase &c : kSearches)
        for (const auto &[box, unused] : c.values) {
            orva::FrmSearchWindow window;
            window.form()->Form_Load();
            window.QDialog::show();
            window.activateWindow();
            window.form()->tbMenu_ButtonClick(c.kind);
            QWebEngineView *view = window.browser().view();
            const QVariant kind = run(view, QStringLiteral("frames['SEARCH'].document.getElementById('%1').type")
                                                .arg(QString::fromStdString(box)));
            if (kind.toString() != QStringLiteral("text"))
                continue;
            SCOPED_TRACE(std::string(c.kind) + " " + box);
            // All the boxes are filled, not just the one that gets Enter, because the expected row
            // depends on the whole set of values.
            for (const auto &[id, value] : c.values)
                ASSERT_TRUE(window.browser().setElementValue(id, value, "SEARCH")) << id;
            // Focus is given at three levels, the Qt view, then the frame, then the box, since a
            // key goes to the element focused inside the focused frame.
            view->setFocus();
            run(view, QStringLiteral("frames['SEARCH'].focus();frames['SEARCH'].document.getElementById('%1').focus();")
                          .arg(QString::fromStdString(box)));
            // The view takes its keyboard input through a focus proxy, so the events are sent to
            // that widget when there is one.
            QWidget *target = view->focusProxy() ? view->focusProxy() : view;
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(target, &down);
            QCoreApplication::sendEvent(target, &up);
            EXPECT_TRUE(waitUntil([&] { return resultShows(c.shown); }));
        }
}

} // namespace
