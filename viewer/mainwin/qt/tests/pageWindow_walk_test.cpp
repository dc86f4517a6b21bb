// A user's walk through the drawing page window of each edition, in the real
// program on the staged sample disc: every step waits on what it checks and
// leaves a screenshot under the build tree's artifacts/pagewindow.
#include "frmMainWindow.h"

#include "FrmPageWindow.h"
#include "ImgEditWidget.h"

#include "folders.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"
#include "viewer_windows.h"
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
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntil;

// Gives an invalid QVariant when the script brings no result within the limit. Its toBool() is
// false and its toString() is empty, so callers that poll through waitUntil read a slow or failed
// script as "not yet" and ask again.
QVariant run(QWebEngineView *view, const QString &script)
{
    constexpr int kScriptLimitMs = 20000;
    return platform::runScriptIn(view->page(), script, kScriptLimitMs).value_or(QVariant());
}

// The text of a PDF file, through Ghostscript.
std::string pdfText(const fs::path &pdf)
{
    // The txtwrite device with the output file "-" sends the text to standard output, and -q keeps
    // Ghostscript's own banner out of it.
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                    QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-"),
                                    QString::fromStdString(pdf.string())});
    // A timeout or a program that cannot start yields empty text, so a later search for a part
    // number fails the test instead of passing unnoticed.
    if (!gs.waitForFinished(30000))
        return {};
    return gs.readAllStandardOutput().toStdString();
}

// Whether text holds number, its words in order and close together: a
// narrow cell of the printed page wraps a part number at its blank.
bool holdsNumber(const std::string &text, const std::string &number)
{
    // number must hold at least one word, because the search starts from words.front().
    const QStringList words = QString::fromStdString(number).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Each occurrence of the first word is tried as a start. For "1234 56" in a text with "1234"
    // at 10 and "56" at 40, the first word moves next to 14, and 40 is within 14 + 300, so the
    // number is held. Had "56" stood at 400, the search would go on from the next "1234".
    for (std::size_t at = text.find(words.front().toStdString()); at != std::string::npos;
         at = text.find(words.front().toStdString(), at + 1)) {
        std::size_t next = at;
        bool all = true;
        for (const QString &word : words) {
            // Words are matched as plain substrings, and the gap of up to 300 characters is
            // measured anew from the end of each word. That leaves room for the neighbouring
            // cells' text, which the extraction may put between two lines of a wrapped cell.
            const std::size_t found = text.find(word.toStdString(), next);
            if (found == std::string::npos || found > next + 300) {
                all = false;
                break;
            }
            next = found + std::size_t(word.size());
        }
        if (all)
            return true;
    }
    return false;
}

// One parameter of the test. The name is also used for the artifacts folder, the customer typed
// into the picking list and the test's suffix, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires of parameter names. The function is called in SetUp, once
// for each test.
struct Edition {
    const char *name;
    orva::ViewerWindows (*windows)();
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failure would print the struct
// as raw bytes.
void PrintTo(const Edition &edition, std::ostream *out)
{
    *out << edition.name;
}

// Fixture that owns the running main window and the state carried between the two openings of the
// page window. The helpers use ASSERT macros, which leave only the helper itself, so a caller that
// must stop has to look at HasFatalFailure().
class PageWindowWalk : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        // The program folder has to be set before the viewer starts. Without a staged disc the
        // test is skipped while m_window is still null, and TearDown runs all the same.
        const fs::path program = walkProgramDir();
        if (program.empty())
            GTEST_SKIP() << "no staged sample disc in " << testsupport::stageDir();
        platform::setProgramDir(program);
        // Results of an earlier run go first, so the screenshots and PDFs found afterwards all
        // come from this one.
        fs::remove_all(testsupport::artifactsDir("pagewindow") / GetParam().name);
        m_artifacts = testsupport::artifactsDir(fs::path("pagewindow") / GetParam().name);
        startViewer(m_window, GetParam().windows());
        ASSERT_TRUE(m_window) << "the start procedure did not show the window";
    }

    void TearDown() override
    {
        // The walk clears this itself near its end, but a failed assertion can leave it earlier,
        // and the setting would then reach the next test in the same process.
        unsetenv("ORVA_PRINT_PDF");
        for (const fs::path &file : m_exports)
            fs::remove(file);
        // The page windows are detached before the main window is destroyed, since a QObject
        // deletes its children along with itself.
        if (m_window)
            for (auto *page : m_window->findChildren<orva::FrmPageWindow *>(Qt::FindDirectChildrenOnly))
                page->setParent(nullptr);
        m_window.reset();
        // Process-wide state is put back last, once the window is gone, because the next edition's
        // test can run in the same process.
        sub_Routines::Show_Main_Window = nullptr;
        platform::setProgramDir({});
    }

    QWebEngineView *mainView() { return m_window->pageBrowser().view(); }

    // The main page's frame (or the page itself) holds a link beginning with
    // prefix, loaded; then it is clicked.
    bool clickMain(const QString &frame, const QString &prefix)
    {
        // An empty frame means the top document. With "menu" the script looks in
        // window.frames['menu'].document.
        const QString document =
            frame.isEmpty() ? QStringLiteral("document") : QStringLiteral("window.frames['%1'].document").arg(frame);
        // A frame that does not exist yet makes the script throw, and the catch turns that into
        // false, the same answer as for a document still loading or a missing link. The poll ends
        // at the first true, so the link is clicked once. The prefix stands inside both kinds of
        // quotes and must hold neither.
        const QString script = QStringLiteral("(function(){try{var d=%1;if(d.readyState!=='complete')return false;"
                                              "var a=d.querySelector('a[href^=\"%2\"]');if(!a)return false;"
                                              "a.click();return true;}catch(e){return false;}})()")
                                   .arg(document, prefix);
        return waitUntil([&] { return run(mainView(), script).toBool(); });
    }

    // Down from the catalogue choice to the rubriques of the first sub-group.
    void walkToRubriques()
    {
        ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
        ASSERT_TRUE(clickMain({}, QStringLiteral("navigation:CD(FR:PR)")));
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
        // NavContext can change before the new page is ready, so the button is looked for until it
        // exists and is clicked in the same script.
        ASSERT_TRUE(waitUntil([&] {
            return run(mainView(), QStringLiteral("(function(){var b=document.getElementById('btnValid');"
                                                  "if(!b)return false;b.click();return true;})()"))
                .toBool();
        }));
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; }));
        // Entry i of steps leads to entry i of levels: clicking "navigation:GROUP(" in the frame
        // "droite", for instance, must bring Level to "SGRP". Waiting for the level keeps the next
        // click from landing on links of the page being left.
        const std::pair<const char *, const char *> steps[] = {
            {"menu", "navigation:MODEL("}, {"droite", "navigation:CATALOG("},
            {"droite", "navigation:GROUP("}, {"droite", "navigation:SGROUP("}};
        const char *levels[] = {"SMOD", "GRP", "SGRP", "RUB"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(clickMain(QString::fromLatin1(steps[i].first), QString::fromLatin1(steps[i].second)))
                << steps[i].second;
            ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == levels[i]; })) << levels[i];
        }
    }

    // Clicks a rubrique link and runs walk inside the page window's modal
    // show; the window is closed afterwards whatever the walk did.
    void openPage(const std::function<void(orva::FrmPageWindow &)> &walk)
    {
        // The timer's callback refers to this flag and to walk, both of which outlive it: the
        // timer is a local of this function and takes its connection with it on return.
        bool done = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            orva::FrmPageWindow *page = shownPage();
            if (!page)
                return;
            // Stopped before the walk starts, because the walk processes events while it waits and
            // another tick would start it a second time inside itself.
            watch.stop();
            walk(*page);
            // A failed assertion returns from the walk with the window still open. The Back button
            // is pressed here in that case too, otherwise the modal show would never end; a walk
            // that closed the window itself is left alone.
            if (page->isVisible() && !sub_Declare.PageClosed)
                page->form().tbMenu_ButtonClick("btRetour");
            done = true;
        });
        watch.start(50);
        ASSERT_TRUE(clickMain(QStringLiteral("droite"), QStringLiteral("navigation:RUBRIQUE(")));
        // The limit of four minutes covers the whole walk, not just the opening.
        ASSERT_TRUE(waitUntil([&] { return done && sub_Declare.PageClosed; }, 240000));
        ASSERT_TRUE(waitUntil([] { return shownPage() == nullptr; }));
    }

    // A closed page window may live on as a hidden top-level widget, so being visible is what
    // tells the current one from its predecessors.
    static orva::FrmPageWindow *shownPage()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *page = qobject_cast<orva::FrmPageWindow *>(widget); page && page->isVisible())
                return page;
        return nullptr;
    }

    // The page window's browser showing the work file name.
    static QWebEngineView *viewOf(QWidget &window, const char *name)
    {
        // The browsers are told apart by the file name in their URL, whatever its case. The first
        // match is returned, or null while none has loaded that file.
        for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
            if (view->url().fileName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                return view;
        return nullptr;
    }

    // Marks the documents shown, so that a reload can be told from them.
    static void markDocuments(QWidget &window)
    {
        // The mark is a property of the page's global object, which a newly loaded document does
        // not inherit. It must be set before the action that causes the reload, or the new
        // document could be marked as well.
        for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
            run(view, QStringLiteral("window.__old=true;"));
    }

    // The browser shows a new document of that name, complete, holding
    // selector, and painted.
    static QWebEngineView *waitDocument(QWidget &window, const char *name, const QString &selector)
    {
        // selector is placed between single quotes in the script, so it may hold double quotes
        // only.
        QWebEngineView *shown = nullptr;
        const QString probe = QStringLiteral("!window.__old&&document.readyState==='complete'&&"
                                             "!!document.querySelector('%1')")
                                  .arg(selector);
        if (!waitUntil([&] {
                // Looked up afresh on each poll, since the file may turn up in another browser
                // than the one found before.
                shown = viewOf(window, name);
                return shown && shown->isVisible() && run(shown, probe).toBool();
            }))
            return nullptr;
        // A frame callback runs just before its frame is painted. The second one, asked for from
        // within the first, therefore runs only after a frame with the new document has been
        // produced, which the screenshots depend on.
        run(shown, QStringLiteral("window.__painted=false;requestAnimationFrame(function(){"
                                  "requestAnimationFrame(function(){window.__painted=true;});});"));
        return waitUntil([&] { return run(shown, QStringLiteral("window.__painted===true")).toBool(); })
                   ? shown
                   : nullptr;
    }

    // The drawing shown in the drawing pane: its shown size in pixels.
    static QSize drawing(orva::FrmPageWindow &page)
    {
        // A window with an ImgEditWidget reports the size of the image content, which follows the
        // zoom. In a window without one, the drawing is a visible label with a scaled pixmap, and
        // the label's own size is the shown size. Without a drawing the QSize is empty, which
        // callers poll for.
        if (auto *view = page.findChild<orva::ImgEditWidget *>())
            return view->control().hasImage()
                       ? QSize(int(view->control().contentWidth()), int(view->control().contentHeight()))
                       : QSize();
        for (QLabel *label : page.findChildren<QLabel *>())
            if (label->hasScaledContents() && !label->pixmap().isNull() && label->isVisible())
                return label->size();
        return {};
    }

    static void press(orva::FrmPageWindow &page, const char *key)
    {
        QAction *button = page.findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        // Triggering a disabled action does nothing, so the press waits until the button can work.
        ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); })) << key << " stays disabled";
        button->trigger();
    }

    // The picking list shown by its toolbar button, or nothing.
    static QWebEngineView *openPickingList(orva::FrmPageWindow &page)
    {
        // Marked first, so that a list left from an earlier opening is not taken for the one now
        // requested.
        markDocuments(page);
        press(page, "btPicage");
        return waitDocument(page, "tmpPic.HTM", QStringLiteral("form[name=\"form3\"]"));
    }

    // Types text into the focused field of the view, key by key.
    static void type(QWebEngineView *view, const QString &text)
    {
        // A web view hands keyboard input to an inner widget, its focus proxy, so events sent to
        // the view itself would not reach the page. The HTML field must already have the focus.
        QWidget *target = view->focusProxy() ? view->focusProxy() : view;
        for (const QChar c : text) {
            // The key code stays 0 and the character travels as the event's text.
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &down);
            QApplication::sendEvent(target, &up);
        }
    }

    static QVariant field(QWebEngineView *view, const QString &form, const QString &name)
    {
        // Gives null while the form or the field is missing, which compares unequal to any
        // expected text and keeps a poll going.
        return run(view, QStringLiteral("(function(){var f=document.forms['%1'];return f&&f.elements['%2']?"
                                        "f.elements['%2'].value:null;})()")
                             .arg(form, name));
    }

    void screenshot(QWidget &window, const std::string &name)
    {
        // Pending paint and layout events are handled before the window is grabbed.
        QCoreApplication::processEvents();
        window.grab().save(QString::fromStdString((m_artifacts / (name + ".png")).string()));
    }

    void walkOpenedPage(orva::FrmPageWindow &page);
    void walkReopenedPage(orva::FrmPageWindow &page);

    std::unique_ptr<orva::FrmMainWindow> m_window;
    fs::path m_artifacts;
    std::vector<fs::path> m_exports;
    // Set by the first walk and compared by the second, which works because both run within one
    // test on the same fixture object.
    QSize m_drawingAtOpen;
};

// The trailing i makes the attribute match ignore case, so "navigation:PR(" is found too. The
// scripts put this selector between single quotes, so it must not contain any.
const QString kPartLink = QStringLiteral("a[href^=\"NAVIGATION:PR(\" i]");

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
    // The documents are marked before each press, so every step waits for its own page. Forty
    // steps bound the search in case the sub-group never changes.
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
    EXPECT_EQ(d.Position.SGRP, firstSgrp);
    screenshot(page, "03-previous-subgroup");

    // The shortcut panel, and one of its links.
    press(page, "btRaccourci");
    QWebEngineView *panel = waitDocument(page, "tmpRaccourci.HTM", QStringLiteral("a[href*=\"RUBRIQUE(\"]"));
    ASSERT_NE(panel, nullptr);
    screenshot(page, "04-shortcut-panel");
    const std::string rub = d.Position.RUB;
    markDocuments(page);
    // Takes the first link whose address lacks the current rubrique, since following a link to the
    // page already shown could not prove that the position moved.
    ASSERT_TRUE(run(panel, QStringLiteral("(function(){var l=document.querySelectorAll('a[href*=\"RUBRIQUE(\"]');"
                                          "for(var i=0;i<l.length;i++)if(l[i].href.indexOf('%1')<0){l[i].click();"
                                          "return true;}return false;})()")
                               .arg(QString::fromStdString(rub)))
                    .toBool());
    parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    EXPECT_NE(d.Position.RUB, rub);
    press(page, "btRaccourci");
    screenshot(page, "05-shortcut-followed");

    // Three parts into the picking list, then the list.
    d.PicageLast = -1;
    // PicageLast is the index of the last entry: -1 is an empty list, and the clicks on links 0, 1
    // and 2 must bring it to 2.
    for (int i = 0; i < 3; ++i)
        run(parts, QStringLiteral("document.querySelectorAll('%1')[%2].click();true").arg(kPartLink).arg(i));
    ASSERT_TRUE(waitUntil([&] { return d.PicageLast == 2; })) << d.PicageLast;
    QWebEngineView *list = openPickingList(page);
    ASSERT_NE(list, nullptr);
    screenshot(page, "06-picking-list");

    // Typed keys reach the fields, the zoom keys among them, and not the
    // drawing's zoom.
    const QSize before = drawing(page);
    list->setFocus();
    // Selecting the field's content makes the typed text replace it rather than add to it.
    run(list, QStringLiteral("var e=document.forms['form1'].elements['c0'];e.focus();e.select();true"));
    type(list, QStringLiteral("7"));
    // The page takes in key events asynchronously, so the value is polled before the next field
    // gets the focus.
    ASSERT_TRUE(waitUntil([&] { return field(list, QStringLiteral("form1"), QStringLiteral("c0")) == QStringLiteral("7"); }))
        << field(list, QStringLiteral("form1"), QStringLiteral("c0")).toString().toStdString();
    // The customer names the export file: one per edition, as they may run
    // at the same time.
    const std::string customer = std::string("Ets+Walk-") + GetParam().name;
    run(list, QStringLiteral("var e=document.forms['frmInfos'].elements['T1'];e.focus();e.select();true"));
    // The name, "Ets+Walk-XP" for example, contains a plus sign, the same key that zooms the
    // drawing when the page window receives it at the end of this walk.
    type(list, QString::fromStdString(customer));
    ASSERT_TRUE(waitUntil([&] {
        return field(list, QStringLiteral("frmInfos"), QStringLiteral("T1")).toString().toStdString() == customer;
    })) << field(list, QStringLiteral("frmInfos"), QStringLiteral("T1")).toString().toStdString();
    EXPECT_EQ(drawing(page), before);
    screenshot(page, "07-quantity-typed");

    // Saved: the list keeps the quantity and the customer.
    markDocuments(page);
    ASSERT_TRUE(run(list, QStringLiteral("document.querySelector('a[href=\"navigation:PIC_SAVE\"]').click();true"))
                    .toBool());
    // Saving leads back to the part list, so its browser is looked up again.
    parts = waitDocument(page, "tmpPage.HTM", kPartLink);
    ASSERT_NE(parts, nullptr);
    // The 7 typed into field c0 belongs to the first entry of the list.
    EXPECT_EQ(d.Picage[0].Qty, 7);
    EXPECT_EQ(d.Nom, customer);
    // The picked numbers are copied here and serve as the expected content of both the export file
    // and the printed list.
    std::vector<std::string> numbers;
    for (int i = 0; i <= d.PicageLast; ++i)
        numbers.push_back(d.Picage[i].NUMPR);
    screenshot(page, "08-saved");

    // Exported to the customer's file in the program folder.
    const fs::path exported = platform::programDir() / (customer + ".TXT");
    // A file from an earlier run would satisfy the check below even if nothing were exported. The
    // path is noted for TearDown before the export begins, so a failure on the way still gets it
    // removed.
    fs::remove(exported);
    m_exports.push_back(exported);
    list = openPickingList(page);
    ASSERT_NE(list, nullptr);
    markDocuments(page);
    run(list, QStringLiteral("document.querySelector('a[href=\"navigation:PIC_EXP\"]').click();true"));
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    const std::string text = testsupport::readFile(exported);
    // With the separators on both sides only a whole field counts: "12" is not found in ";123;".
    for (const std::string &number : numbers)
        EXPECT_NE(text.find(";" + number + ";"), std::string::npos) << number;
    screenshot(page, "09-exported");

    // The list printed with prices, to a PDF, then the drawing page shown.
    const fs::path listPdf = m_artifacts / "picking-list.pdf";
    // Set before the print link is clicked, as it names the PDF that the print is to produce.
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
    // An empty string would still split into one empty number, which holdsNumber cannot search
    // for.
    ASSERT_FALSE(pageNumbers.isEmpty());
    const fs::path pagePdf = m_artifacts / "page.pdf";
    setenv("ORVA_PRINT_PDF", pagePdf.c_str(), 1);
    press(page, "btPrint");
    // Printing the page loads no new document to wait for, so the PDF itself is the sign, and it
    // must have content as well as exist.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(pagePdf) && fs::file_size(pagePdf) > 0; }, 60000));
    const std::string pageText = pdfText(pagePdf);
    for (const QString &number : pageNumbers.split(QLatin1Char('\n')))
        EXPECT_TRUE(holdsNumber(pageText, number.toStdString())) << number.toStdString() << " not in " << pagePdf;
    unsetenv("ORVA_PRINT_PDF");
    screenshot(page, "11-page-printed");

    // The bar between drawing and part list dragged 60 pixels right.
    orva::SplitterWidget *inner = nullptr;
    // Of the splitters in the window, the one wanted has a bar that does not lie horizontally, so
    // it moves left and right.
    for (auto *splitter : page.findChildren<orva::SplitterWidget *>())
        if (!splitter->model().HorizontalBar())
            inner = splitter;
    ASSERT_NE(inner, nullptr);
    QWidget *bar = inner->findChild<QWidget *>(QStringLiteral("imgSplitter"));
    ASSERT_NE(bar, nullptr);
    const int left = inner->model().Splitterleft();
    const int partsLeft = parts->mapTo(&page, QPoint()).x();
    const QPointF grab(bar->width() / 2.0, bar->height() / 2.0);
    // Positions are relative to the bar and may lie outside it, as they do for a real drag with
    // the button held. The global position is derived from the same point so that the two agree.
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPointF(60, 0), Qt::LeftButton);
    // This widget shows the drag in progress: it must be visible between the move and the release
    // and hidden again after the drop.
    auto *ghost = inner->findChild<QWidget *>(QStringLiteral("picSplitter"));
    ASSERT_TRUE(ghost && ghost->isVisible());
    screenshot(page, "12-splitter-dragging");
    mouse(QEvent::MouseButtonRelease, grab + QPointF(60, 0), Qt::NoButton);
    // The part list has to follow the bar; of the 60 pixels dragged, more than 40 must arrive,
    // which leaves some room for rounding and limits.
    ASSERT_TRUE(waitUntil([&] { return parts->mapTo(&page, QPoint()).x() > partsLeft + 40; }));
    // Splitterleft is not counted in pixels: a drag of 60 pixels has to raise it by more than 600.
    EXPECT_GT(inner->model().Splitterleft(), left + 600);
    EXPECT_FALSE(ghost->isVisible());
    // Nothing was marked before the drag, so the document already shown is accepted, and the call
    // serves to have it complete and painted before the screenshot.
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    screenshot(page, "13-splitter-dropped");

    // Zoomed in before the window is closed.
    QKeyEvent plus(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("+"));
    // These keys go to the page window itself rather than to a browser, so here they do zoom. The
    // window is then closed in that state, which gives the reopening something to reset.
    page.setFocus();
    QApplication::sendEvent(&page, &plus);
    QApplication::sendEvent(&page, &plus);
    ASSERT_TRUE(waitUntil([&] { return drawing(page) != m_drawingAtOpen; }));
    screenshot(page, "14-zoomed");
}

void PageWindowWalk::walkReopenedPage(orva::FrmPageWindow &page)
{
    ASSERT_NE(waitDocument(page, "tmpEntPage.HTM", QStringLiteral("body *")), nullptr);
    ASSERT_NE(waitDocument(page, "tmpPage.HTM", kPartLink), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !drawing(page).isEmpty(); })) << "no drawing";
    // A new load: the page's drawing as at the first opening, not the zoom
    // it was closed with; the picking list outlived the window.
    EXPECT_TRUE(waitUntil([&] { return drawing(page) == m_drawingAtOpen; }))
        << drawing(page).width() << "x" << drawing(page).height();
    // The list lives in sub_Declare, not in the window, so its three entries are still there with
    // 2 as the last index.
    EXPECT_EQ(sub_Declare.PicageLast, 2);
    EXPECT_FALSE(page.pressed("btPicage"));
    screenshot(page, "15-reopened");
}

TEST_P(PageWindowWalk, OpenStepPickPrintDragCloseReopen)
{
    m_window->resize(1000, 700);
    walkToRubriques();
    // A failed assertion in a helper returns only from that helper, so without this check the walk
    // would go on from a page it never reached.
    if (HasFatalFailure())
        return;
    openPage([this](orva::FrmPageWindow &page) { walkOpenedPage(page); });
    if (HasFatalFailure())
        return;
    // Closing puts Level back to "MOD" although the frame still offers its rubrique links, so the
    // second openPage can click one without walking down again.
    EXPECT_EQ(sub_Declare.Level, "MOD");
    // The closed window keeps its browsers: what they showed is not the
    // reopened window's page.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *page = qobject_cast<orva::FrmPageWindow *>(widget))
            markDocuments(*page);
    openPage([this](orva::FrmPageWindow &page) { walkReopenedPage(page); });
}

// The name generator ends each test's name with the edition, as in
// OpenStepPickPrintDragCloseReopen/XP, so one edition can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Editions, PageWindowWalk,
                         ::testing::Values(Edition{"XP", &orva::Xp_Windows}, Edition{"VoVU", &orva::VoVU_Windows}),
                         [](const ::testing::TestParamInfo<Edition> &info) { return std::string(info.param.name); });

} // namespace
