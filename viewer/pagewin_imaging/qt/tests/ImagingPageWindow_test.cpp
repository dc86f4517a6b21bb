/*
 * Drives the real page window with its imaging pane over a staged sample disc and checks what it
 * ends up showing. The fixture stages the disc, writes a page position into the shared sub_Declare
 * state and sends keys and button actions; the tests then read the result back from the
 * ImgEditWidget, the toolbar or the picking list's web page. The window must exist before the
 * helpers are called, as they use it unchecked. Settings in sub_Declare, such as DrawingsDir, have
 * to be in place before the page is shown.
 */
#include "ImagingPageWindow.h"
#include "ImgEditWidget.h"

#include "database.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "page_stage.h"
#include "test_paths.h"
#include "vbstring.h"
#include "wait_until.h"
#include "webengine_browser.h"
#include "zip_writer_support.h"

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QWebEngineView>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The standard edition's page window, as the program makes it, over the
// staged sample disc.
class ImagingPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body but still run TearDown.
        if (!stageSampleDisc("ImagingPageWindow"))
            FAIL() << testsupport::stageMissing();
    }

    void TearDown() override
    {
        // The window is null when staging failed or the test made none. Unload comes first, while
        // the program folder and sub_Declare still hold the values the page was shown with.
        if (window)
            window->form().Unload();
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    // The sample page R211 1 1A0 001, whose drawing is a loose TIFF.
    void showSamplePage()
    {
        auto &pos = sub_Declare.Position;
        pos.SMOD = "R211";
        pos.GRP = "1";
        pos.SGRP = "1A0";
        pos.RUB = "001";
        window->form().Show_Page();
        QApplication::processEvents();
    }

    void key(const QString &text)
    {
        // The key code is 0 and only the text is set, so the window has to recognise the key by
        // its character, as Form_KeyPress does with '+' and '-'.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(window.get(), &press);
    }

    void click(const std::string &key)
    {
        // Toolbar buttons are found by their action's object name. Triggering a disabled action
        // does nothing, so a button that is off passes through here without a failure.
        for (QAction *action : window->findChildren<QAction *>())
            if (action->objectName() == QString::fromStdString(key)) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no button " << key;
    }

    // Declared before window and therefore destroyed after it.
    testsupport::ScopedFakeUi ui;
    std::unique_ptr<orva::FrmPageWindow> window;
};

TEST_F(ImagingPageWindowTest, SamplePageShowsItsTiffInTheImagingView)
{
    window = orva::Make_Imaging_Page_Window();
    window->resize(900, 640);
    window->show();
    QApplication::processEvents();

    showSamplePage();

    const auto views = window->findChildren<orva::ImgEditWidget *>();
    ASSERT_EQ(views.size(), 1);
    orva::ImgEditWidget &view = *views.front();
    EXPECT_TRUE(view.isVisible());
    EXPECT_GT(view.width(), 0);
    EXPECT_GT(view.height(), 0);
    ASSERT_FALSE(view.image().isNull());
    // This is the size of the decoded drawing in its own pixels, whatever zoom the view paints it
    // at.
    EXPECT_EQ(view.image().size(), QSize(800, 600));
    // The pane stores the name as it is spelled on disk, so the comparison ignores case.
    EXPECT_TRUE(platform::ucase(view.control().ImageFile()).ends_with("/R211/R2110001.TIF"));
    EXPECT_TRUE(window->toolbar().enabled("btZoomP"));
    EXPECT_TRUE(window->toolbar().enabled("btPrint"));
    // Shown at the view's zoom: nothing converted for the screen.
    EXPECT_FALSE(platform::existsCaseBlind(platform::pathFromText(sub_Declare.TempDir) / "tmpPrt.gif"));

    // Each '+' adds one percentage point to whatever zoom the view has now: from 50, two keys give
    // 52.
    const float zoom = view.control().Zoom();
    key(QStringLiteral("+"));
    key(QStringLiteral("+"));
    EXPECT_FLOAT_EQ(view.control().Zoom(), zoom + 2);
    click("btZoomEch");
    EXPECT_TRUE(window->form().Loaded());
    // A fitted drawing may be smaller than the viewport on one axis but larger on neither.
    EXPECT_LE(view.control().contentWidth(), view.viewport()->width());
    EXPECT_LE(view.control().contentHeight(), view.viewport()->height());
}

// A damaged drawing (a TIFF cut short), loose or in the sub-model's archive,
// shows the no-drawing picture, as a drawing found nowhere does, and leaves
// the zoom buttons off.
TEST_F(ImagingPageWindowTest, DamagedDrawingShowsTheNoDrawingPicture)
{
    // Drawings of this test's own: the sample's files are shared.
    const fs::path dessins = platform::pathFromText(sub_Declare.TempDir).parent_path() / "Dessins";
    // The copy brings Nodessin.tif along, so the picture shown instead is found in the redirected
    // folder too.
    fs::copy(platform::pathFromText(sub_Declare.DrawingsDir), dessins, fs::copy_options::recursive);
    sub_Declare.DrawingsDir = platform::textFromPath(dessins);
    const fs::path drawing = dessins / "R211" / "R2110001.TIF";
    // The first 600 bytes leave a file that exists but cannot be decoded. Show_Drawing therefore
    // takes its normal branch, and only the failed read leads to the no-drawing picture.
    const std::string cut = testsupport::readFile(drawing).substr(0, 600);
    const QImage noDrawing(QString::fromStdString((dessins / "Nodessin.tif").string()));
    ASSERT_FALSE(noDrawing.isNull());

    window = orva::Make_Imaging_Page_Window();
    window->resize(900, 640);
    window->show();
    orva::ImgEditWidget &view = *window->findChild<orva::ImgEditWidget *>();
    // The order of the rows matters. The archive is looked at only when no loose drawing exists,
    // so the second row removes the file that the first one damaged.
    const struct {
        const char *name;
        std::function<void()> damage;
    } rows[] = {
        {"Loose", [&] { testsupport::writeFile(drawing, cut); }},
        {"InTheArchive",
         [&] {
             fs::remove(drawing);
             testsupport::writeZip(dessins / "R211.zip", {{"R2110001.TIF", cut}});
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.damage();
        showSamplePage();
        // ImageFile names the last file handed to the view. The damaged drawing was tried first
        // and then replaced by this one.
        EXPECT_TRUE(platform::ucase(view.control().ImageFile()).ends_with("/NODESSIN.TIF"))
            << view.control().ImageFile();
        // True although the page's drawing failed, because the no-drawing picture itself was read.
        EXPECT_TRUE(view.control().hasImage());
        EXPECT_EQ(view.image().size(), noDrawing.size());
        // Show_Drawing switches the zoom buttons only for a loose drawing. In the archive row it
        // leaves them as they were, so there this checks the state they already had.
        EXPECT_FALSE(window->toolbar().enabled("btZoomP"));
        EXPECT_FALSE(window->toolbar().enabled("btZoomEch"));
        EXPECT_TRUE(window->toolbar().enabled("btPrint"));
    }
}

// A rectangle dragged with the mouse, as the window system reports it
// (press, eight moves, release), zooms the view onto it.
TEST_F(ImagingPageWindowTest, RectangleDraggedWithTheMouseZoomsOntoIt)
{
    window = orva::Make_Imaging_Page_Window();
    window->resize(900, 640);
    window->show();
    // The events below go to the native window handle, so the window must be on screen first.
    ASSERT_TRUE(testsupport::waitUntil([this] { return window->windowHandle()->isExposed(); }));
    showSamplePage();
    orva::ImgEditWidget &view = *window->findChild<orva::ImgEditWidget *>();
    // Taken before the drag, because applying the rectangle changes Zoom.
    const float fitted = view.control().Zoom();
    QWindow *handle = window->windowHandle();
    // Starts 20 pixels inside the viewport, converted to window coordinates because the window
    // handle receives the events and Qt finds the widget under the point.
    QPoint at = view.viewport()->mapTo(window.get(), QPoint(20, 20));
    // The lambda reads the current value of at. Qt expects the changed button and the buttons
    // still held separately: a move changes none but holds the left one, and the release names the
    // left one with none held.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(handle->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
        QApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < 8; ++i) {
        // Eight steps of (10, 8) make a rectangle of 80 by 64 pixels, well above the kMinRectSide
        // of 3 below which a drag draws nothing.
        at += QPoint(10, 8);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    // The exact zoom depends on the size the layout gives the view, so only more than a doubling
    // is required.
    EXPECT_GT(view.control().Zoom(), fitted * 2);
}

TEST_F(ImagingPageWindowTest, ReopenedWindowStartsWithANewView)
{
    window = orva::Make_Imaging_Page_Window();
    window->show();
    showSamplePage();
    orva::ImgEditWidget &view = *window->findChild<orva::ImgEditWidget *>();
    // Moves the zoom by a step, so that the view has a changed state to lose as well as a drawing.
    key(QStringLiteral("+"));
    ASSERT_TRUE(view.control().hasImage());
    // The widget survives the unload, so the same view is checked afterwards; it is empty only
    // because loading clears it.
    window->form().Unload();
    window->form().Load();
    EXPECT_FALSE(view.control().hasImage());
    EXPECT_TRUE(view.control().ImageFile().empty());
    EXPECT_FLOAT_EQ(view.control().Zoom(), 100);
}

TEST_F(ImagingPageWindowTest, FactoryMakesTheWindowOnce)
{
    frmPage &form = orva::Imaging_Page_Window_Form();
    // Comparing addresses shows that both calls reach the same form. The fixture's own window
    // stays null in this test.
    EXPECT_EQ(&orva::Imaging_Page_Window_Form(), &form);
    EXPECT_FALSE(form.Loaded());
    EXPECT_TRUE(orva::Imaging_Page_Window());
}

// At the window's design size the sample's picking list shows every field
// under its heading, and nothing behind a scroll bar.
TEST_F(ImagingPageWindowTest, PickingListAtTheDesignSizeHeadsEveryFieldAndFitsItsPane)
{
    // The design size is in twips, 15 to a pixel at 96 dpi: 11880 / 15 = 792 and 8595 / 15 = 573.
    constexpr int kDesignWidth = 11880 / 15;
    constexpr int kDesignHeight = 8595 / 15;
    window = orva::Make_Imaging_Page_Window();
    window->resize(kDesignWidth, kDesignHeight);
    window->show();
    showSamplePage();
    auto &d = sub_Declare;
    // The labels are cp1252 bytes. The literal is split after \xC9 because the c of "crou" is a
    // hex digit and would be read as part of the escape.
    const struct {
        const char *number;
        const char *label;
        int16_t qty;
        float ht;
        float ttc;
    } lines[] = {{"7710 10", "Culasse", 1, 139.85f, 167.26f},
                 {"7710 11", "Joint de culasse multicouche", 12, 1140.26f, 1363.75f},
                 {"770199", "\xC9" "crou \xE0 embase", 6, 133.68f, 159.88f}};
    for (const auto &l : lines) {
        // The index is raised before use, so with PicageLast at 0 the three lines land at 1, 2 and
        // 3, and LineNo equals the index.
        auto &line = d.Picage[++d.PicageLast];
        line.LineNo = d.PicageLast;
        line.NUMPR = l.number;
        line.DESPR = l.label;
        line.Qty = l.qty;
        line.PX_HT = l.ht;
        line.PX_TTC = l.ttc;
    }
    click("btPicage");
    QWebEngineView *list = nullptr;
    // Uses list without a check, so it may run only once list is set. A script without a result
    // gives an empty QVariant, which reads as false or as an empty string.
    const auto run = [&](const QString &script) {
        return platform::runScriptIn(list->page(), script, 20000).value_or(QVariant());
    };
    // The views are searched again at each attempt, since the list may not be there yet. The
    // script runs only after a match, and passing the assertion means list is set for the rest of
    // the test.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWebEngineView *view : window->findChildren<QWebEngineView *>())
            if (view->url().fileName().compare(QStringLiteral("tmpPic.HTM"), Qt::CaseInsensitive) == 0)
                list = view;
        return list && run(QStringLiteral("document.readyState==='complete'&&!!document.forms['form3']")).toBool();
    }));
    // For each field, the text of the heading cell standing over its middle.
    const QString headings = run(QStringLiteral(R"((function(){
        var row=null, cells=document.getElementsByTagName('td');
        for (var i=0;i<cells.length&&!row;i++) if (cells[i].textContent.trim()==='R\u00e9f\u00e9rence') row=cells[i].parentNode;
        if (!row) return '{}';
        var heads=row.getElementsByTagName('td'), over=function(e){
            var r=e.getBoundingClientRect(), x=r.left+r.width/2;
            for (var j=0;j<heads.length;j++){var h=heads[j].getBoundingClientRect();
                if (h.left<=x&&x<=h.right) return heads[j].textContent.trim();}
            return '';};
        var f=document.forms['form1'], tds=f.getElementsByTagName('td'), p=document.forms['frmPrix'];
        return JSON.stringify({number:over(tds[1]),label:over(tds[2]),qty:over(f.c0),ht:over(f.p0),ttc:over(f.p1),
            totalHt:over(f.t0),totalTtc:over(f.t1),sumHt:over(p.TotalHT),sumTtc:over(p.TotalTTC)});})())"))
                                 .toString();
    const QJsonObject over = QJsonDocument::fromJson(headings.toUtf8()).object();
    const std::pair<const char *, const char *> expected[] = {
        {"number", "Référence"}, {"label", "Désignation"}, {"qty", "Quantité"}, {"ht", "Prix HT"},
        {"ttc", "Prix TTC"},     {"totalHt", "Total HT"},  {"totalTtc", "Total TTC"},
        {"sumHt", "Total HT"},   {"sumTtc", "Total TTC"}};
    for (const auto &[field, heading] : expected)
        EXPECT_EQ(over.value(QLatin1String(field)).toString().toStdString(), heading) << field << " in " << headings.toStdString();
    // Content wider than the pane makes scrollWidth exceed clientWidth; only the horizontal
    // direction is checked, and a failure prints both widths.
    EXPECT_TRUE(run(QStringLiteral("document.documentElement.scrollWidth<=document.documentElement.clientWidth"))
                    .toBool())
        << run(QStringLiteral("document.documentElement.scrollWidth+' > '+document.documentElement.clientWidth"))
               .toString()
               .toStdString();
}

} // namespace
