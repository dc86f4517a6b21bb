// A user's walk through the drawing page window of each edition, in the real
// program on the staged sample disc: every step waits on what it checks and
// leaves a screenshot under the build tree's artifacts/pagewindow.
#include "frmMainWindow.h"

#include "FrmPageWindow.h"
#include "frmSearchWindow.h"
#include "ImgEditWidget.h"

#include "fake_end.h"
#include "files.h"
#include "folders.h"
#include "qt_text.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"
#include "viewer_windows.h"
#include "walk_pages.h"
#include "walk_stage.h"
#include "wait_until.h"
#include "webengine_browser.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntil;

// Gives the script's result, or an invalid QVariant when none comes back in time. That reads as
// false, as an empty string and as unequal to typed text, so a wait built on it polls again
// instead of failing at once.
QVariant run(QWebEngineView *view, const QString &script)
{
    constexpr int kScriptLimitMs = 20000;
    return platform::runScriptIn(view->page(), script, kScriptLimitMs).value_or(QVariant());
}

// Whether text holds number, its words in order and close together: a
// narrow cell of the printed page wraps a part number at its blank.
bool holdsNumber(const std::string &text, const std::string &number)
{
    // The number must hold at least one word, since words.front() is read straight away. Callers
    // check that the numbers they read are not empty.
    const QStringList words = QString::fromStdString(number).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Tries each place where the first word occurs, as a chance match early in the text may lack
    // the rest. For "7700 123" in a text reading "7700, 9, 7700", line break, "123", both starts
    // are open to a match, the gap deciding.
    for (std::size_t at = text.find(words.front().toStdString()); at != std::string::npos;
         at = text.find(words.front().toStdString(), at + 1)) {
        std::size_t next = at;
        bool all = true;
        for (const QString &word : words) {
            const std::size_t found = text.find(word.toStdString(), next);
            // The gap runs from the end of one word to the start of the next. With "7700" at 0 the
            // next word must begin at 304 or before. As find gives the nearest hit, one too far
            // away rules out this start altogether.
            if (found == std::string::npos || found > next + 300) {
                all = false;
                break;
            }
            // Moving past the word keeps the words in order and stops one stretch of text from
            // serving twice: "12 12" needs two separate hits.
            next = found + std::size_t(word.size());
        }
        if (all)
            return true;
    }
    return false;
}

// Starts the viewer for one edition, walks it down to the page links and runs a walk inside the
// modal page window. Progress is read from the global sub_Declare and from the documents in the
// browsers. The usual pattern of a step is markDocuments, then the action, then waitDocument, so
// that what is found was loaded by that action.
class PageWindowWalk : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        // The FAIL below leaves SetUp, and GoogleTest then skips the test body but still runs
        // TearDown. So TearDown has to cope with m_pages and m_window not being set.
        const fs::path program = walkProgramDir(GetParam().form);
        if (program.empty())
            FAIL() << testsupport::stageMissing();
        // Set before the viewer is started, and set back to empty in TearDown, as it is shared by
        // the tests of this process.
        platform::setProgramDir(program);
        // Each walk's screenshots in a folder of its own, of this run only.
        const std::string walk = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name reads "Walk/Edition". The part before the slash names the
        // folder; the edition is already the folder above it.
        const fs::path folder = fs::path("pagewindow") / GetParam().name / walk.substr(0, walk.find('/'));
        // The path is asked for again after the removal, so that m_artifacts is set once the
        // earlier run's content is gone.
        fs::remove_all(testsupport::artifactsDir(folder));
        m_artifacts = testsupport::artifactsDir(folder);
        m_pages.emplace(GetParam().form, program.parent_path());
        startViewer(m_window, GetParam().windows());
        ASSERT_TRUE(m_window) << "the start procedure did not show the window";
    }

    // Takes down whatever SetUp managed to build. The order matters: page windows are detached,
    // then the main window is destroyed, then the globals are cleared.
    void TearDown() override
    {
        // A walk that broke off has recorded a part of its pages, so finish is left out after a
        // failure.
        if (m_pages && !HasFailure())
            m_pages->finish();
        // A fatal assertion can leave a walk between setenv and unsetenv. Without this the next
        // test's prints would still go to this one's PDF.
        unsetenv("ORVA_PRINT_PDF");
        for (const fs::path &file : m_exports)
            fs::remove(file);
        // Qt deletes children together with their parent. Taking the page windows out first means
        // that destroying the main window does not destroy them too.
        if (m_window)
            for (auto *page : m_window->findChildren<orva::FrmPageWindow *>(Qt::FindDirectChildrenOnly))
                page->setParent(nullptr);
        m_window.reset();
        // Cleared once the window is gone, so the next test does not start with a pointer to the
        // destroyed one.
        sub_Routines::Show_Main_Window = nullptr;
        platform::setProgramDir({});
    }

    QWebEngineView *mainView() { return m_window->pageBrowser().view(); }

    // The main page's frame (or the page itself) holds a link beginning with
    // prefix, loaded; then it is clicked.
    bool clickMain(const QString &frame, const QString &prefix)
    {
        // An empty frame name means the page's own document; otherwise the script reaches into the
        // named frame.
        const QString document =
            frame.isEmpty() ? QStringLiteral("document") : QStringLiteral("window.frames['%1'].document").arg(frame);
        // Finding and clicking happen in one script, which returns true after the click, so the
        // polling stops there and the link is clicked once. The catch turns a frame that does not
        // exist yet into false, that is, into another try. The prefix stands between double quotes
        // inside a single-quoted string, so it may hold neither kind.
        const QString script = QStringLiteral("(function(){try{var d=%1;if(d.readyState!=='complete')return false;"
                                              "var a=d.querySelector('a[href^=\"%2\"]');if(!a)return false;"
                                              "a.click();return true;}catch(e){return false;}})()")
                                   .arg(document, prefix);
        return waitUntil([&] { return run(mainView(), script).toBool(); });
    }

    // Down from the catalogue choice to the rubriques of the first sub-group.
    void walkToRubriques()
    {
        // Clicks are held back until the main form has finished loading.
        ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
        ASSERT_TRUE(clickMain({}, QStringLiteral("navigation:CD(FR:PR)")));
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
        ASSERT_TRUE(waitUntil([&] {
            return run(mainView(), QStringLiteral("(function(){var b=document.getElementById('btnValid');"
                                                  "if(!b)return false;b.click();return true;})()"))
                .toBool();
        }));
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; }));
        // The tables steps and levels go together: click i must bring sub_Declare.Level to
        // levels[i]. So the MODEL link in "menu" leads to "SMOD", and the SGROUP link in "droite"
        // leads to "RUB". Each prefix stops at the bracket, so the first link of its kind is taken
        // whatever its argument.
        const std::pair<const char *, const char *> steps[] = {
            {"menu", "navigation:MODEL("}, {"droite", "navigation:CATALOG("},
            {"droite", "navigation:GROUP("}, {"droite", "navigation:SGROUP("}};
        const char *levels[] = {"SMOD", "GRP", "SGRP", "RUB"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(clickMain(QString::fromLatin1(steps[i].first), QString::fromLatin1(steps[i].second)))
                << steps[i].second;
            // Waiting for the level keeps the next click from being made before this one has been
            // handled.
            ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == levels[i]; })) << levels[i];
        }
    }

    // Clicks a rubrique link and runs walk inside the page window's modal
    // show; the window is closed afterwards whatever the walk did.
    void openPage(const std::function<void(orva::FrmPageWindow &)> &walk)
    {
        // Set at the very end of the timer's handler. Together with PageClosed it tells a finished
        // walk from a window that merely closed.
        bool done = false;
        QTimer watch;
        // While the page window is shown modally its own event loop runs, and this timer fires in
        // it. That is how the walk gets to run although the call that showed the window has not
        // returned.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            orva::FrmPageWindow *page = shownPage();
            if (!page)
                return;
            // The walk processes events while it waits. A timer still running would fire during
            // those waits and start the walk a second time.
            watch.stop();
            walk(*page);
            // A walk may have closed the window itself, by Back or the close box. If not, Back is
            // given straight to the form, without waiting for its button, so a walk that failed
            // early still lets the modal show end.
            if (page->isVisible() && !sub_Declare.PageClosed)
                page->form().tbMenu_ButtonClick("btRetour");
            done = true;
        });
        // Started before the click, so the watch is in place whenever the window appears.
        watch.start(50);
        ASSERT_TRUE(clickMain(QStringLiteral("droite"), QStringLiteral("navigation:RUBRIQUE(")));
        // The walk runs while events are being processed here, so the limit of four minutes has to
        // cover a complete walk and not just the closing.
        ASSERT_TRUE(waitUntil([&] { return done && sub_Declare.PageClosed; }, 240000));
        // The closed window must be out of the way before the next openPage, whose timer would
        // otherwise take it for the new one.
        ASSERT_TRUE(waitUntil([] { return shownPage() == nullptr; }));
    }

    static orva::FrmPageWindow *shownPage() { return shownWindow<orva::FrmPageWindow>(); }

    // The page window's browser showing the work file name.
    static QWebEngineView *viewOf(QWidget &window, const char *name)
    {
        // Compares the last part of the URL and ignores case and folder. Hidden browsers are found
        // too, so callers that need a shown one test isVisible themselves.
        for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
            if (view->url().fileName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                return view;
        return nullptr;
    }

    // Marks the documents shown, so that a reload can be told from them.
    static void markDocuments(QWidget &window)
    {
        // The mark lives on the page's window object, which a newly loaded document does not
        // inherit. Set it before the action: set afterwards, it could land on the new document,
        // and waitDocument would then refuse that one until its limit ran out.
        for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
            run(view, QStringLiteral("window.__old=true;"));
    }

    // The browser shows a new document of that name, complete, holding
    // selector, and painted.
    static QWebEngineView *waitDocument(QWidget &window, const char *name, const QString &selector,
                                        int limitMs = 20000)
    {
        // Looked up afresh at each try, as the browser may not show the file yet or another
        // browser may come to show it.
        QWebEngineView *shown = nullptr;
        // The selector is put into a single-quoted script string, so it must use double quotes for
        // its own values, as kPartLink does.
        const QString probe = QStringLiteral("!window.__old&&document.readyState==='complete'&&"
                                             "!!document.querySelector('%1')")
                                  .arg(selector);
        if (!waitUntil([&] {
                shown = viewOf(window, name);
                return shown && shown->isVisible() && run(shown, probe).toBool();
            }, limitMs))
            return nullptr;
        // An animation callback runs before its frame is drawn. Asking for a second one from
        // within the first means that one frame has gone by, so a screenshot does not catch an
        // empty browser.
        run(shown, QStringLiteral("window.__painted=false;requestAnimationFrame(function(){"
                                  "requestAnimationFrame(function(){window.__painted=true;});});"));
        // This second wait has waitUntil's default limit; limitMs covers the loading alone.
        return waitUntil([&] { return run(shown, QStringLiteral("window.__painted===true")).toBool(); })
                   ? shown
                   : nullptr;
    }

    // The drawing shown in the drawing pane: its shown size in pixels.
    static QSize drawing(orva::FrmPageWindow &page)
    {
        // The drawing is shown either by an ImgEditWidget or by a label that scales its picture;
        // whichever the window holds is measured. An empty size means that no drawing is shown
        // yet, which the walks use as their wait condition.
        if (auto *view = page.findChild<orva::ImgEditWidget *>())
            return view->control().hasImage()
                       ? QSize(int(view->control().contentWidth()), int(view->control().contentHeight()))
                       : QSize();
        // A scaling label counts when it holds a picture and is visible, which leaves out labels
        // that serve other ends.
        for (QLabel *label : page.findChildren<QLabel *>())
            if (label->hasScaledContents() && !label->pixmap().isNull() && label->isVisible())
                return label->size();
        return {};
    }

    // The size of the pane the drawing is shown in.
    static QSize drawingPane(orva::FrmPageWindow &page)
    {
        // Counterpart of drawing(): the viewport for the edit widget, the parent widget for the
        // label. No picture is asked for here, so the pane has a size before the drawing is
        // loaded.
        if (auto *view = page.findChild<orva::ImgEditWidget *>())
            return view->viewport()->size();
        for (QLabel *label : page.findChildren<QLabel *>())
            if (label->hasScaledContents() && label->isVisible())
                return label->parentWidget()->size();
        return {};
    }

    // The drawing fits its pane: it lies within it, as wide or as high but
    // for a small margin.
    static bool fitted(orva::FrmPageWindow &page)
    {
        const QSize shown = drawing(page);
        const QSize pane = drawingPane(page);
        // One pixel over is allowed for rounding, and down to nine tenths counts as filling the
        // side. In a pane of 400 by 300 a drawing of 400 by 200 fits, its width lying between 360
        // and 401. One of 350 by 260 does not, as it misses both 360 and 270.
        const auto near = [](int side, int paneSide) { return side <= paneSide + 1 && side >= paneSide * 9 / 10; };
        return !shown.isEmpty() && shown.width() <= pane.width() + 1 && shown.height() <= pane.height() + 1 &&
               (near(shown.width(), pane.width()) || near(shown.height(), pane.height()));
    }

    static void press(orva::FrmPageWindow &page, const char *key)
    {
        QAction *button = page.findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        // Triggering a disabled action does nothing, so a press made too early would be lost
        // without a trace. A failure here leaves press alone; the caller goes on and meets it at
        // its next wait.
        ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); })) << key << " stays disabled";
        button->trigger();
    }

    // The picking list shown by its toolbar button, or nothing; selector
    // names what it holds.
    static QWebEngineView *openPickingList(orva::FrmPageWindow &page,
                                           const QString &selector = QStringLiteral("form[name=\"form3\"]"))
    {
        // Marked before the key is pressed, so that a list left over from an earlier opening is
        // not taken for the new one.
        markDocuments(page);
        press(page, "btPicage");
        return waitDocument(page, "tmpPic.HTM", selector);
    }

    // The page shown: sub-group and page number.
    static std::string pageShown()
    {
        const std::string &rub = sub_Declare.Position.RUB;
        // Keeps the last three characters of RUB, or the whole of it when shorter. SGRP "A1" with
        // RUB "XX012" gives "A1/012".
        return sub_Declare.Position.SGRP + "/" + rub.substr(rub.size() < 3 ? 0 : rub.size() - 3);
    }

    // Types text into the focused field of the view, key by key.
    static void type(QWebEngineView *view, const QString &text)
    {
        // A web view passes its input to an inner widget, its focus proxy; events sent to the view
        // itself may not reach the page. The page handles keys in its own process, so callers poll
        // the field after typing.
        QWidget *target = view->focusProxy() ? view->focusProxy() : view;
        for (const QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &down);
            QApplication::sendEvent(target, &up);
        }
    }

    static QVariant field(QWebEngineView *view, const QString &form, const QString &name)
    {
        // A missing form or field gives null, which equals no typed text, so a wait on the value
        // keeps polling.
        return run(view, QStringLiteral("(function(){var f=document.forms['%1'];return f&&f.elements['%2']?"
                                        "f.elements['%2'].value:null;})()")
                             .arg(form, name));
    }

    void screenshot(QWidget &window, const std::string &name)
    {
        // Lets pending layout and paint events through before the window is grabbed.
        QCoreApplication::processEvents();
        window.grab().save(QString::fromStdString((m_artifacts / (name + ".png")).string()));
        m_pages->record(name);
    }

    // A key whose window gives it no effect: it is a placeholder, and a
    // click on it leaves page and position as they were.
    void expectPlaceholder(orva::FrmPageWindow &page, const char *key)
    {
        QAction *button = page.findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->isVisible()) << key << " is drawn";
        // A copy, since the click could change the global position that it is compared with.
        const orva::NavPosition before = sub_Declare.Position;
        markDocuments(page);
        // Goes to the form's handler by key name. press() would wait for the action to be enabled,
        // which a placeholder need not be.
        page.form().tbMenu_ButtonClick(key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(sub_Declare.Position.RUB, before.RUB);
        // The mark set above is still there, so the document is the same one and was not loaded
        // again.
        EXPECT_TRUE(run(viewOf(page, "tmpPage.HTM"), QStringLiteral("window.__old===true")).toBool())
            << key << " reloaded the part list";
    }

    // A link of the picking list clicked, once the list is shown.
    static void clickList(QWebEngineView *list, const QString &href)
    {
        // Matches the complete href, unlike clickMain, which matches a beginning. There is no
        // polling: the caller must have waited for the list.
        ASSERT_TRUE(run(list, QStringLiteral("(function(){var a=document.querySelector('a[href=\"%1\"]');"
                                             "if(!a)return false;a.click();return true;})()")
                                  .arg(href))
                        .toBool())
            << href.toStdString();
    }

    void walkOpenedPage(orva::FrmPageWindow &page);
    void walkReopenedPage(orva::FrmPageWindow &page);
    void walkEveryKey(orva::FrmPageWindow &page);
    void walkPickingListButtons(orva::FrmPageWindow &page);

    // Owned by the test. The page windows found among its direct children are detached before it
    // is destroyed.
    std::unique_ptr<orva::FrmMainWindow> m_window;
    fs::path m_artifacts;
    // Empty until SetUp knows the edition's form and program folder, and still empty if the stage
    // is missing.
    std::optional<WalkPages> m_pages;
    // Files written outside the artifacts folder. They are entered before the export runs, so
    // TearDown removes them after a failed walk as well.
    std::vector<fs::path> m_exports;
    // Set by walkOpenedPage and compared in walkReopenedPage, so the two must run in that order on
    // the same fixture.
    QSize m_drawingAtOpen;
};

// The "i" makes the match ignore case. The prefix has 14 characters, which the print step cuts off
// with slice(14,-1) along with the closing bracket: "navigation:PR(7700%20123)" gives
// "7700%20123", decoded to "7700 123". Prefix and slice must change together.
const QString kPartLink = QStringLiteral("a[href^=\"NAVIGATION:PR(\" i]");

// One long run in which later steps live on what earlier ones left: three parts picked, a quantity
// and a customer typed, then saved, exported and printed. It leaves the window open, zoomed in and
// with three parts in the list, which is what walkReopenedPage checks against.
void PageWindowWalk::walkOpenedPage(orva::FrmPageWindow &page)
{
    auto &d = sub_Declare;
    // Opened: header, part list and drawing painted.
    ASSERT_NE(waitDocument(page, "tmpEntPage.HTM", QStringLiteral("body *")), nullptr);
    QWebEngineView *parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !drawing(page).isEmpty(); })) << "no drawing";
    m_drawingAtOpen = drawing(page);
    screenshot(page, "01-opened");

    // Next across a sub-group boundary, then back over it.
    const std::string firstSgrp = d.Position.SGRP;
    // Stops at the first page of another sub-group, or after 40 presses. Each step waits for its
    // own part list, so the position read by the loop belongs to the page just shown.
    for (int step = 0; step < 40 && d.Position.SGRP == firstSgrp; ++step) {
        markDocuments(page);
        press(page, "btPgeNext");
        ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr) << "step " << step;
    }
    ASSERT_NE(d.Position.SGRP, firstSgrp) << "no sub-group boundary reached";
    screenshot(page, "02-next-subgroup");
    markDocuments(page);
    press(page, "btPgePrev");
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    // The loop stopped on the first page past the boundary, so a single step back must cross it
    // again.
    EXPECT_EQ(d.Position.SGRP, firstSgrp);
    screenshot(page, "03-previous-subgroup");

    // The shortcut panel, and one of its links.
    press(page, "btRaccourci");
    QWebEngineView *panel = waitDocument(page, "tmpRaccourci.HTM", QStringLiteral("a[href*=\"RUBRIQUE(\"]"));
    ASSERT_NE(panel, nullptr);
    screenshot(page, "04-shortcut-panel");
    const std::string rub = d.Position.RUB;
    markDocuments(page);
    // Takes the first link that does not name the current RUB, as following a link to the same
    // page would prove nothing.
    ASSERT_TRUE(run(panel, QStringLiteral("(function(){var l=document.querySelectorAll('a[href*=\"RUBRIQUE(\"]');"
                                          "for(var i=0;i<l.length;i++)if(l[i].href.indexOf('%1')<0){l[i].click();"
                                          "return true;}return false;})()")
                               .arg(QString::fromStdString(rub)))
                    .toBool());
    parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    EXPECT_NE(d.Position.RUB, rub);
    // The same key that opened the panel puts it away again.
    press(page, "btRaccourci");
    screenshot(page, "05-shortcut-followed");

    // Three parts into the picking list, then the list.
    d.PicageLast = -1;
    // PicageLast is the index of the last entry: -1 for an empty list, 2 once three parts are in.
    for (int i = 0; i < 3; ++i)
        run(parts, QStringLiteral("document.querySelectorAll('%1')[%2].click();true").arg(kPartLink).arg(i));
    // The clicks are handled after the scripts have returned, so the count is waited for.
    ASSERT_TRUE(waitUntil([&] { return d.PicageLast == 2; })) << d.PicageLast;
    QWebEngineView *list = openPickingList(page);
    ASSERT_NE(list, nullptr);
    screenshot(page, "06-picking-list");

    // Typed keys reach the fields, the zoom keys among them, and not the
    // drawing's zoom.
    const QSize before = drawing(page);
    // Two focuses are needed: the browser's among the widgets, and the field's inside the page.
    // Selecting the field's content makes the typed text replace the old value instead of adding
    // to it.
    list->setFocus();
    run(list, QStringLiteral("var e=document.forms['form1'].elements['c0'];e.focus();e.select();true"));
    type(list, QStringLiteral("7"));
    ASSERT_TRUE(waitUntil([&] { return field(list, QStringLiteral("form1"), QStringLiteral("c0")) == QStringLiteral("7"); }))
        << field(list, QStringLiteral("form1"), QStringLiteral("c0")).toString().toStdString();
    // The customer names the export file: one per edition, as they may run
    // at the same time.
    const std::string customer = std::string("Ets+Walk-") + GetParam().name;
    run(list, QStringLiteral("var e=document.forms['frmInfos'].elements['T1'];e.focus();e.select();true"));
    type(list, QString::fromStdString(customer));
    ASSERT_TRUE(waitUntil([&] {
        return field(list, QStringLiteral("frmInfos"), QStringLiteral("T1")).toString().toStdString() == customer;
    })) << field(list, QStringLiteral("frmInfos"), QStringLiteral("T1")).toString().toStdString();
    // The customer name holds "+" and "-". Further down a "+" sent to the page window zooms the
    // drawing, so an unchanged size shows that these keys stayed in the field.
    EXPECT_EQ(drawing(page), before);
    screenshot(page, "07-quantity-typed");

    // Saved: the list keeps the quantity and the customer.
    markDocuments(page);
    ASSERT_TRUE(run(list, QStringLiteral("document.querySelector('a[href=\"navigation:PIC_SAVE\"]').click();true"))
                    .toBool());
    // The part list coming back tells that the save has been handled; quantity and customer are
    // read after that.
    parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    // Field c0 belongs to the first entry, hence index 0.
    EXPECT_EQ(d.Picage[0].Qty, 7);
    EXPECT_EQ(d.Nom, customer);
    // Copied from the saved list, to be looked for in the export and in the printed list.
    std::vector<std::string> numbers;
    for (int i = 0; i <= d.PicageLast; ++i)
        numbers.push_back(d.Picage[i].NUMPR);
    screenshot(page, "08-saved");

    // Exported to the customer's file in the program folder.
    const fs::path exported = platform::programDir() / (customer + ".TXT");
    // A file left by an earlier run would otherwise pass for this export.
    fs::remove(exported);
    m_exports.push_back(exported);
    list = openPickingList(page);
    ASSERT_NE(list, nullptr);
    markDocuments(page);
    run(list, QStringLiteral("document.querySelector('a[href=\"navigation:PIC_EXP\"]').click();true"));
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    const std::string text = testsupport::readFile(exported);
    // The semicolons on both sides ask for a whole field: "123" is not found in ";51234;".
    for (const std::string &number : numbers)
        EXPECT_NE(text.find(";" + number + ";"), std::string::npos) << number;
    screenshot(page, "09-exported");

    // The list printed with prices, to a PDF, then the drawing page shown.
    const fs::path listPdf = m_artifacts / "picking-list.pdf";
    // Set before the click, as it names the PDF the print goes to. It stays set until the page
    // print puts its own path in its place.
    setenv("ORVA_PRINT_PDF", listPdf.c_str(), 1);
    list = openPickingList(page);
    ASSERT_NE(list, nullptr);
    markDocuments(page);
    run(list, QStringLiteral("document.querySelector('a[href=\"navigation:PIC_PRINT_P\"]').click();true"));
    parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    const std::string listText = pdfText(listPdf);
    for (const std::string &number : numbers)
        EXPECT_NE(listText.find(number), std::string::npos) << number << " not in " << listPdf;
    screenshot(page, "10-list-printed");

    // The page printed, to a PDF holding its part numbers.
    const QString pageNumbers = run(parts, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('%1'),"
                                                          "function(a){return decodeURIComponent(a.getAttribute("
                                                          "'href').slice(14,-1));}).slice(0,3).join('\\n')")
                                               .arg(kPartLink))
                                    .toString();
    // Splitting an empty text gives one empty number, and holdsNumber needs at least one word, so
    // the walk stops here if no links were read.
    ASSERT_FALSE(pageNumbers.isEmpty());
    const fs::path pagePdf = m_artifacts / "page.pdf";
    setenv("ORVA_PRINT_PDF", pagePdf.c_str(), 1);
    press(page, "btPrint");
    // A file can exist before anything is written to it, so its size is waited for as well.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(pagePdf) && fs::file_size(pagePdf) > 0; }, 60000));
    const std::string pageText = pdfText(pagePdf);
    // Compared word by word, as a number may be broken over two lines in the printed cell. The
    // list's PDF above is searched for the plain number.
    for (const QString &number : pageNumbers.split(QLatin1Char('\n')))
        EXPECT_TRUE(holdsNumber(pageText, number.toStdString())) << number.toStdString() << " not in " << pagePdf;
    unsetenv("ORVA_PRINT_PDF");
    screenshot(page, "11-page-printed");

    // The bar between drawing and part list dragged 60 pixels right.
    orva::SplitterWidget *inner = nullptr;
    // Picks out the splitter whose bar is not horizontal, the one that moves sideways.
    for (auto *splitter : page.findChildren<orva::SplitterWidget *>())
        if (!splitter->model().HorizontalBar())
            inner = splitter;
    ASSERT_NE(inner, nullptr);
    QWidget *bar = inner->findChild<QWidget *>(QStringLiteral("imgSplitter"));
    ASSERT_NE(bar, nullptr);
    // The position is taken twice, from the model and from the part list on screen, so the drop
    // must show in both.
    const int left = inner->model().Splitterleft();
    const int partsLeft = parts->mapTo(&page, QPoint()).x();
    const QPointF grab(bar->width() / 2.0, bar->height() / 2.0);
    // The events go straight to the bar, in its own coordinates. The last argument gives the
    // buttons down once the event has happened, so the release passes none.
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPointF(60, 0), Qt::LeftButton);
    auto *ghost = inner->findChild<QWidget *>(QStringLiteral("picSplitter"));
    // While dragging, a ghost bar is shown; it has to be hidden again after the release.
    ASSERT_TRUE(ghost && ghost->isVisible());
    screenshot(page, "12-splitter-dragging");
    mouse(QEvent::MouseButtonRelease, grab + QPointF(60, 0), Qt::NoButton);
    // The layout follows the release, so it is waited for. Of the 60 pixels dragged, more than 40
    // are enough.
    ASSERT_TRUE(waitUntil([&] { return parts->mapTo(&page, QPoint()).x() > partsLeft + 40; }));
    // The model counts in a finer unit than the screen: 60 pixels must move it by more than 600,
    // that is, by over ten units a pixel.
    EXPECT_GT(inner->model().Splitterleft(), left + 600);
    EXPECT_FALSE(ghost->isVisible());
    // Nothing was marked before the drop, so this holds whether the part list was reloaded or
    // kept. It asks for a complete, painted document.
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    screenshot(page, "13-splitter-dropped");

    // Zoomed in before the window is closed.
    QKeyEvent plus(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("+"));
    // The keys go to the page window itself this time, not to a browser, and so they do reach the
    // zoom.
    page.setFocus();
    QApplication::sendEvent(&page, &plus);
    QApplication::sendEvent(&page, &plus);
    ASSERT_TRUE(waitUntil([&] { return drawing(page) != m_drawingAtOpen; }));
    screenshot(page, "14-zoomed");
}

// Needs walkOpenedPage to have run before, and the old window's documents to have been marked
// since, so that the waits below accept the new window's documents alone.
void PageWindowWalk::walkReopenedPage(orva::FrmPageWindow &page)
{
    ASSERT_NE(waitDocument(page, "tmpEntPage.HTM", QStringLiteral("body *")), nullptr);
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !drawing(page).isEmpty(); })) << "no drawing";
    // A new load: the page's drawing as at the first opening, not the zoom
    // it was closed with; the picking list outlived the window.
    EXPECT_TRUE(waitUntil([&] { return drawing(page) == m_drawingAtOpen; }))
        << drawing(page).width() << "x" << drawing(page).height();
    // Index 2 stands for the three parts picked in the first window. The list is kept in
    // sub_Declare, not in the window.
    EXPECT_EQ(sub_Declare.PicageLast, 2);
    EXPECT_FALSE(page.toolbar().pressed("btPicage"));
    screenshot(page, "15-reopened");
}

// Every key of the toolbar, each where the window gives it an effect, in
// key order; Back last, as it closes the window.
void PageWindowWalk::walkEveryKey(orva::FrmPageWindow &page)
{
    auto &d = sub_Declare;
    QWebEngineView *parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !drawing(page).isEmpty(); })) << "no drawing";
    // The size and the page at the start are what the zoom keys and the two paging keys are
    // measured against.
    const QSize opened = drawing(page);
    const std::string first = pageShown();
    const fs::path pdf = m_artifacts / "keys-page.pdf";
    const QString anyList = QStringLiteral("form[name=\"frmInfos\"]");
    // Numbers the screenshots. The checks hold it by reference, so a shot taken inside one carries
    // the number that the loop uses afterwards: "28-btRaccourci-shown", then "28-btRaccourci".
    int step = 20;
    // The order carries meaning: zooming out starts from the size that zooming in left, and the
    // previous-page key undoes the next-page key before it.
    const struct {
        const char *key;
        std::function<void()> pressAndCheck;
    } keys[] = {
        {"btHLP", [&] { expectPlaceholder(page, "btHLP"); }},
        {"btHome", [&] { expectPlaceholder(page, "btHome"); }},
        {"btCars", [&] { expectPlaceholder(page, "btCars"); }},
        // The search window over this one; its Quit gives the page back.
        {"btSearch",
         [&] {
             // Becomes true at the end of the handler below, which shows that it ran through to
             // Quit.
             bool back = false;
             markDocuments(page);
             // The first function opens the search window, the second works in it while it is
             // shown modally. Quit has to be triggered there for the page window to get control
             // back.
             const bool shown = inModal<orva::FrmSearchWindow>(
                 [&] { press(page, "btSearch"); },
                 [&](orva::FrmSearchWindow &search) {
                     EXPECT_TRUE(waitUntil([&] { return search.browser().documentUrl().find("Rech_none") !=
                                                        std::string::npos; }));
                     QCoreApplication::processEvents();
                     // Grabbed directly, as screenshot() would also enter the picture in m_pages.
                     search.grab().save(platform::qStringFromPath(m_artifacts / "21-search-over-page.png"));
                     // Opened from a page, the part-number search is off.
                     EXPECT_FALSE(search.findChild<QAction *>(QStringLiteral("btNumPR"))->isEnabled());
                     search.findChild<QAction *>(QStringLiteral("btQuit"))->trigger();
                     back = true;
                 },
                 3000);
             ASSERT_TRUE(shown) << "Search showed no search window";
             EXPECT_TRUE(back);
             EXPECT_TRUE(page.isVisible());
             EXPECT_FALSE(d.PageClosed);
             // Both browsers are shown again with the pages they held, not
             // reloaded, so that values typed into the picking list survive.
             for (const char *name : {"tmpPage.HTM", "tmpEntPage.HTM"}) {
                 QWebEngineView *view = viewOf(page, name);
                 ASSERT_NE(view, nullptr) << name << " is gone after the search";
                 EXPECT_TRUE(view->isVisible()) << name;
                 EXPECT_TRUE(run(view, QStringLiteral("window.__old===true")).toBool()) << name << " was reloaded";
             }
         }},
        {"btZoomP",
         [&] {
             press(page, "btZoomP");
             EXPECT_TRUE(waitUntil([&] { return drawing(page).width() > opened.width(); }))
                 << drawing(page).width() << " after zoom in, before " << opened.width();
         }},
        {"btZoomM",
         [&] {
             // Taken now and not at the start, so the comparison is with the zoomed-in drawing.
             const QSize in = drawing(page);
             press(page, "btZoomM");
             press(page, "btZoomM");
             EXPECT_TRUE(waitUntil([&] { return drawing(page).width() < in.width(); }))
                 << drawing(page).width() << " after zoom out, before " << in.width();
         }},
        {"btZoomEch",
         [&] {
             press(page, "btZoomEch");
             EXPECT_TRUE(waitUntil([&] { return fitted(page); }))
                 << drawing(page).width() << "x" << drawing(page).height() << " in a pane of "
                 << drawingPane(page).width() << "x" << drawingPane(page).height();
         }},
        {"btPrint",
         [&] {
             // Removed first, or a PDF from an earlier print would satisfy the wait below at once.
             fs::remove(pdf);
             setenv("ORVA_PRINT_PDF", pdf.c_str(), 1);
             press(page, "btPrint");
             EXPECT_TRUE(waitUntil([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 60000));
             unsetenv("ORVA_PRINT_PDF");
             EXPECT_FALSE(pdfText(pdf).empty());
         }},
        {"btRaccourci",
         [&] {
             press(page, "btRaccourci");
             EXPECT_NE(waitDocument(page, "tmpRaccourci.HTM", QStringLiteral("a[href*=\"RUBRIQUE(\"]")), nullptr);
             EXPECT_TRUE(page.toolbar().pressed("btRaccourci"));
             screenshot(page, std::to_string(step) + "-btRaccourci-shown");
             press(page, "btRaccourci");
             EXPECT_TRUE(waitUntil([&] {
                 // The panel counts as put away whether its browser is gone or merely hidden.
                 QWebEngineView *panel = viewOf(page, "tmpRaccourci.HTM");
                 return !panel || !panel->isVisible();
             }));
             EXPECT_FALSE(page.toolbar().pressed("btRaccourci"));
         }},
        {"btPicage",
         [&] {
             ASSERT_NE(openPickingList(page, anyList), nullptr);
             EXPECT_TRUE(page.toolbar().pressed("btPicage"));
             screenshot(page, std::to_string(step) + "-btPicage-list");
             markDocuments(page);
             // Pressed a second time, the key returns from the list to the part list, which is
             // loaded anew, hence the marks.
             press(page, "btPicage");
             EXPECT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
             EXPECT_FALSE(page.toolbar().pressed("btPicage"));
         }},
        {"btPgeNext",
         [&] {
             markDocuments(page);
             press(page, "btPgeNext");
             EXPECT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
             EXPECT_NE(pageShown(), first);
         }},
        {"btPgePrev",
         [&] {
             markDocuments(page);
             press(page, "btPgePrev");
             EXPECT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
             EXPECT_EQ(pageShown(), first);
         }},
        {"btRetour",
         [&] {
             // Back hides the window but the object is still there, so its visibility can be read
             // afterwards.
             press(page, "btRetour");
             EXPECT_TRUE(waitUntil([&] { return d.PageClosed && !page.isVisible(); }));
             EXPECT_EQ(d.Level, "MOD");
             EXPECT_EQ(d.NavContext, "MOD");
         }},
    };
    // An ASSERT inside a check leaves that check alone, so the remaining keys are still tried.
    // SCOPED_TRACE adds the key's name to their failure messages.
    for (const auto &key : keys) {
        SCOPED_TRACE(key.key);
        key.pressAndCheck();
        // After Back the window is no longer visible and there is nothing to grab.
        if (page.isVisible())
            screenshot(page, std::to_string(step++) + "-" + key.key);
    }
}

// Every button of the picking list, with three parts in it.
void PageWindowWalk::walkPickingListButtons(orva::FrmPageWindow &page)
{
    auto &d = sub_Declare;
    QWebEngineView *parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    // Empties the list by its index, so the three clicks below make up its whole content.
    d.PicageLast = -1;
    for (int i = 0; i < 3; ++i)
        run(parts, QStringLiteral("document.querySelectorAll('%1')[%2].click();true").arg(kPartLink).arg(i));
    ASSERT_TRUE(waitUntil([&] { return d.PicageLast == 2; })) << d.PicageLast;
    // Copied before the first entry is deleted: after KILL:0 this number must have moved up to
    // index 0.
    const std::string second = d.Picage[1].NUMPR;
    const fs::path pdf = m_artifacts / "keys-list-without-prices.pdf";
    // Each button: what it shows next (the part list or the list again),
    // and what the list then holds.
    const struct {
        // Each row gives the link to click, the document that must follow and a check of the list.
        // The rows build on one another: PicageLast stays at 2 through Cancel, falls to 1 after
        // KILL:0 and ends at -1 after PIC_NEW.
        const char *href;
        const char *next;
        std::function<void()> check;
    } buttons[] = {
        {"navigation:PIC_CANCEL", "tmpPage.HTM", [&] { EXPECT_EQ(d.PicageLast, 2); }},
        {"navigation:PIC_PRINT_NP", "tmpPage.HTM",
         [&] {
             const std::string text = pdfText(pdf);
             EXPECT_NE(text.find(second), std::string::npos) << second << " not in " << pdf;
             unsetenv("ORVA_PRINT_PDF");
         }},
        {"KILL:0", "tmpPic.HTM",
         [&] {
             EXPECT_EQ(d.PicageLast, 1);
             EXPECT_EQ(d.Picage[0].NUMPR, second);
         }},
        {"navigation:PIC_NEW", "tmpPic.HTM", [&] { EXPECT_EQ(d.PicageLast, -1); }},
    };
    int step = 40;
    for (const auto &button : buttons) {
        SCOPED_TRACE(button.href);
        // The print row needs a fresh file and the variable set before its link is clicked; its
        // check reads the file and unsets the variable.
        if (std::string(button.href).find("PRINT") != std::string::npos) {
            fs::remove(pdf);
            setenv("ORVA_PRINT_PDF", pdf.c_str(), 1);
        }
        QWebEngineView *list = viewOf(page, "tmpPic.HTM");
        // After KILL:0 the list is still shown, and pressing the key then would close it. So the
        // list is opened only when no browser shows it or the key is up.
        if (!list || !list->isVisible() || !page.toolbar().pressed("btPicage"))
            list = openPickingList(page, QStringLiteral("form[name=\"frmInfos\"]"));
        ASSERT_NE(list, nullptr);
        // Needed even after openPickingList: the list just loaded carries no mark, and KILL:0
        // answers with a document of the same name. Unmarked, the old list would pass for the new
        // one.
        markDocuments(page);
        clickList(list, QString::fromLatin1(button.href));
        const bool listAgain = std::string(button.next) == "tmpPic.HTM";
        EXPECT_NE(waitDocument(page, button.next,
                               listAgain ? QStringLiteral("form[name=\"frmInfos\"]") : kPartLink),
                  nullptr);
        // The key stays down just as long as the list is shown.
        EXPECT_EQ(page.toolbar().pressed("btPicage"), listAgain);
        button.check();
        const std::string name = button.href;
        // The name is the part after the colon: "40-PIC_CANCEL" for the first row, "42-0" for
        // KILL:0.
        screenshot(page, std::to_string(step++) + "-" + name.substr(name.find(':') + 1));
    }
    // The part list again.
    markDocuments(page);
    // PIC_NEW leaves the list open, so this press closes it. walkEveryKey, which follows on the
    // same window, starts from a part list.
    press(page, "btPicage");
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
}

// Every toolbar key and every picking-list button, each with its effect;
// Quit at the end ends the program.
TEST_P(PageWindowWalk, EveryKeyAndPickingListButton)
{
    // A fixed size, so panes and screenshots do not depend on the size the window starts with.
    m_window->resize(1000, 700);
    walkToRubriques();
    // An ASSERT in a helper returns from that helper alone. Without this test the walk would go on
    // from the wrong place.
    if (HasFatalFailure())
        return;
    // The list's buttons come first, as walkEveryKey ends with Back and so closes the window.
    openPage([this](orva::FrmPageWindow &page) {
        walkPickingListButtons(page);
        walkEveryKey(page);
    });
    if (HasFatalFailure())
        return;
    // The close box unloads the window; the level stays the page's.
    openPage([](orva::FrmPageWindow &page) {
        ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
        // The cast picks QWidget's own close(), which sends a close event as the close box does.
        // PageClosed is then set, so openPage does not press Back as well.
        static_cast<QWidget &>(page).close();
        EXPECT_TRUE(waitUntil([&] { return sub_Declare.PageClosed && !page.isVisible(); }, 5000));
        EXPECT_EQ(sub_Declare.Level, "PAGE");
    });
    if (HasFatalFailure())
        return;
    openPage([](orva::FrmPageWindow &page) {
        ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
        // Must be alive while Quit is pressed, as it records the exit codes. One code, 0, is
        // expected.
        testsupport::EndRecorder end(false);
        press(page, "btQuit");
        EXPECT_EQ(end.codes, std::vector<int>{0});
        // Quit also has to clear the page's work file out of the temporary folder.
        EXPECT_FALSE(fs::exists(platform::pathFromText(sub_Declare.TempDir) / "tmpPage.HTM"));
    });
}

TEST_P(PageWindowWalk, OpenStepPickPrintDragCloseReopen)
{
    m_window->resize(1000, 700);
    walkToRubriques();
    if (HasFatalFailure())
        return;
    openPage([this](orva::FrmPageWindow &page) { walkOpenedPage(page); });
    if (HasFatalFailure())
        return;
    // walkOpenedPage leaves the window open, so openPage closed it by Back, which sets the level
    // to MOD. The close box would have left it at PAGE.
    EXPECT_EQ(sub_Declare.Level, "MOD");
    // The closed window keeps its browsers: what they showed is not the
    // reopened window's page.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *page = qobject_cast<orva::FrmPageWindow *>(widget))
            markDocuments(*page);
    openPage([this](orva::FrmPageWindow &page) { walkReopenedPage(page); });
}

// The edition's name becomes the part of the test name after the slash, which SetUp cuts off.
// GoogleTest asks for unique names made of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Editions, PageWindowWalk, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition> &info) { return std::string(info.param.name); });

} // namespace
