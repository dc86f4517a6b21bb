/*
 * Runs the page window: it sets up the toolbar, browsers and drawing at load, shows the page when
 * a timer fires, and turns clicks, keys and mouse moves into actions. When the services supply a
 * drawing pane, zoom, fit and keys go to it; otherwise the window computes the picture's place in
 * view and applies it to Image1. Load and Unload are paired through m_loaded, which also keeps a
 * late timer tick from showing a page. Most control calls go through Ignore one by one, so that a
 * failing one does not stop the steps after it.
 */
#include "frmPage.h"

#include "failures.h"
#include "sub_Routines_pagecode.h"

#include "sub_Commun_exit.h"
#include "sub_Commun_files.h"
#include "sub_Declare.h"
#include "sub_Routines_texts.h"
#include "vbstring.h"

using platform::Ignore;

namespace orva {

// Runs parallel to kPagePictureKeys, index by index, so an entry added or moved here must be added
// or moved there too. The empty key is a toolbar position without a button and is skipped.
const std::vector<std::string> kPageToolbarKeys = {
    "btHLP",   "btHome",      "btRetour", "btSearch", "btCars", "btZoomP",   "btZoomM",  "btZoomEch",
    "btPrint", "btRaccourci", "btPicage", "btQuit",   "",       "btPgePrev", "btPgeNext"};

// Vide marks the positions that get no picture of their own: btHLP, btHome, btCars and the empty
// key.
const std::vector<std::string> kPagePictureKeys = {
    "Vide",  "Vide",      "Retour", "Search", "Vide", "ZoomP",   "ZoomM",  "ZoomEch",
    "Print", "Raccourci", "Picage", "Quit",   "Vide", "PgePrev", "PgeNext"};

} // namespace orva

namespace {

// Time from Form_Load to the first Show_Page; the timer is stopped at its first tick.
constexpr std::chrono::milliseconds kLoadDelay{1000};

} // namespace

frmPage::frmPage(orva::frmPageControls controls, orva::frmPageServices services)
    : c(controls), s(std::move(services))
{
    // The handlers capture this, so the window object must stay at its address for as long as the
    // browsers can raise the event.
    c.WebBrowser1.setBeforeNavigate([this](platform::BeforeNavigate &event) { WebBrowser1_BeforeNavigate2(event); });
    c.WB_Raccourci.setBeforeNavigate(
        [this](platform::BeforeNavigate &event) { WB_Raccourci_BeforeNavigate2(event); });
}

void frmPage::Load()
{
    if (m_loaded)
        return;
    // Set before Form_Load, which processes events: a Load called meanwhile then returns at once
    // instead of loading twice.
    m_loaded = true;
    Form_Load();
}

void frmPage::Unload()
{
    if (!m_loaded)
        return;
    // Cleared first so that a nested Unload does nothing; the timer is stopped before the window
    // closes so that no Show_Page follows.
    m_loaded = false;
    c.tmrLoad.stop();
    Form_Unload();
    c.window.close();
}

bool frmPage::visible() const
{
    return m_loaded && c.window.visible();
}

void frmPage::Show()
{
    // Does nothing for a window that Search only hid, which therefore comes back with its state as
    // it was.
    Load();
    c.window.showModal();
}

void frmPage::Process_Events()
{
    c.window.processEvents();
}

void frmPage::Form_Load()
{
    auto &d = sub_Declare;
    auto &tb = c.tbMenu;
    d.PageClosed = false;
    Process_Events();
    // Each button is blanked first and the second loop sets the real pictures, so a picture that
    // fails to load leaves its button blank.
    for (const std::string &key : orva::kPageToolbarKeys)
        if (!key.empty())
            Ignore([&] { tb.setPicture(key, "Vide"); });
    for (const char *key : {"btHLP", "btHome", "btCars"})
        Ignore([&] { tb.setPlaceholder(key, orva::kPlaceholderWidth); });
    for (std::size_t i = 0; i < orva::kPageToolbarKeys.size(); ++i) {
        const std::string &key = orva::kPageToolbarKeys[i];
        if (!key.empty() && orva::kPagePictureKeys[i] != "Vide")
            Ignore([&] { tb.setPicture(key, orva::kPagePictureKeys[i]); });
    }
    Ignore([&] { tb.setVisible("btPicage", true); });
    // The buttons that only a shown page makes useful wait for it.
    for (const char *key : {"btZoomP", "btZoomM", "btZoomEch", "btPrint"})
        Ignore([&] { tb.setEnabled(key, false); });
    for (const char *key : {"btSearch", "btPicage", "btQuit", "btPgePrev", "btPgeNext"})
        Ignore([&] { tb.setEnabled(key, true); });
    if (!d.Position.CODMOD.empty())
        Ignore([&] { sub_Commun::Show_Vehicle_Picture(&c.picVehi, platform::trim(d.Position.CODMOD)); });
    Ignore([&] { c.WebBrowser1.navigate("about:blank"); });
    Ignore([&] { c.WebBrowser2.navigate("about:blank"); });
    Ignore([&] { c.window.setDrawingSplit(orva::kDrawingSplitLeft); });
    Process_Events();
    FitMode = true;
    // Place and ratio go back to 0; until a picture is set, a fit can give the width but no
    // height.
    view = {};
    // A loaded window starts without a picture: the previous page's drawing
    // must not stand until the new page's is shown.
    if (!s.drawingPane)
        Ignore([&] { c.Image1.clearPicture(); });
    if (s.drawingPane)
        Ignore([&] { s.drawingPane->Form_Load(); });
    RaccourciCancel = false;
    PrintFailureShown = false;
    Ignore([&] { c.WB_RaccourciPane.setVisible(false); });
    Ignore([&] { tb.setPressed("btRaccourci", false); });
    // Decided once at load: the shortcut button works only if the shortcut page already exists in
    // the temp folder.
    Ignore([&] { tb.setEnabled("btRaccourci", sub_Commun::File_Exists(d.TempDir + "/tmpRaccourci.HTM")); });
    Ignore([&] { tb.setEnabled("btRetour", true); });
    // True means that the page is shown, not the picking list, so the flag is the opposite of the
    // button's pressed state.
    PicageTag = true;
    Ignore([&] { tb.setPressed("btPicage", false); });
    Ignore([&] { c.tmrLoad.start(kLoadDelay, [this] { tmrLoad_Timer(); }); });
    // Starts on the drawing during the timer's wait, so that Show_Page may find it ready. This is
    // left out when a drawing pane does the drawing.
    if (!s.drawingPane && s.prepareDrawingsAhead) {
        const auto &pos = d.Position;
        Ignore([&] { Prepare_Drawing(sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB)); });
    }
    Ignore([&] { c.caption.setCaption(sub_Routines::Get_Tooltip(d.Position.Language, "cat", "title", -1)); });
    // Toolbar positions count from 1, unlike the indexes of the key lists.
    for (int n = 1; n <= tb.count(); ++n)
        Ignore([&] {
            tb.setToolTip(n, sub_Routines::Get_Tooltip(d.Position.Language, "cat", "bt", static_cast<int16_t>(n)));
        });
}

void frmPage::tmrLoad_Timer()
{
    // Stopped before Show_Page, so that a page slow to show is not started again by the next tick.
    c.tmrLoad.stop();
    if (m_loaded)
        Show_Page();
}

void frmPage::Form_Resize()
{
    // The browsers reflow by themselves: they are not reloaded, so what is
    // typed into the picking list survives a resize.
    const double top = c.window.toolbarHeight();
    // A window lower than its toolbar gives height 0: with a toolbar of 600 and a window of 400
    // the difference would be -200.
    Ignore([&] { c.window.placeSplitter(top, c.window.scaleWidth(), std::max(0.0, c.window.scaleHeight() - top)); });
    if (s.drawingPane)
        Ignore([&] { s.drawingPane->Resize(); });
    Ignore([&] {
        // The panel keeps its height and sits on the pane's lower edge: a pane of 5000 and a panel
        // of 1200 put its top at 3800. It is placed after the drawing pane's own resize.
        const double height = c.WB_RaccourciPane.height();
        c.WB_RaccourciPane.setPlace(0, c.frmDessin.height() - height, c.frmDessin.width(), height);
    });
}

void frmPage::Form_Unload()
{
    sub_Declare.PageClosed = true;
}

// An exception from any button's action is caught and logged here, so it does not reach the
// caller. The last error is then cleared on both paths, so that one click's error is not taken for
// the next one's.
void frmPage::tbMenu_ButtonClick(const std::string &key)
{
    Clear_Print_Failure();
    try {
        if (key == "btHome" || key == "btCars") {
        } else if (key == "btRetour")
            Back();
        else if (key == "btSearch")
            Search();
        else if (key == "btZoomP" || key == "btZoomM") {
            const bool in = key == "btZoomP";
            if (s.drawingPane)
                s.drawingPane->Zoom_Button(in);
            else
                Zoom(in ? orva::kZoomStep : -orva::kZoomStep, true);
        } else if (key == "btZoomEch") {
            if (s.drawingPane)
                s.drawingPane->Fit_Button();
            else
                Fit(true);
        }
        else if (key == "btPrint")
            Print_Page();
        else if (key == "btRaccourci")
            Toggle_Raccourci();
        else if (key == "btPicage")
            Picage_Switch();
        else if (key == "btPgePrev")
            Show_Previous_Page();
        else if (key == "btPgeNext")
            Show_Next_Page();
        else if (key == "btQuit")
            sub_Commun::Clean_Up_And_End();
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
}

void frmPage::Back()
{
    // Written before Unload, so that whatever runs once the window is closed already finds the new
    // level.
    sub_Declare.Level = "MOD";
    sub_Declare.NavContext = "MOD";
    Unload();
}

void frmPage::Search()
{
    Ignore([&] { c.window.setBrowsersVisible(false); });
    Ignore([&] { c.tbMenu.setToolbarEnabled(false); });
    sub_Commun::Begin_Busy(Busy());
    // If the search window is already up, this window just hides; otherwise the search window is
    // shown. Either call is wrapped, so that the busy state ends and the browsers and toolbar come
    // back even if it fails.
    if (s.searchVisible && s.searchVisible())
        Ignore([&] { c.window.hide(); });
    else if (s.frmSearch)
        Ignore([&] { s.frmSearch->Show(); });
    sub_Commun::End_Busy(Busy());
    Ignore([&] { c.window.setBrowsersVisible(true); });
    Ignore([&] { c.tbMenu.setToolbarEnabled(true); });
    Process_Events();
}

void frmPage::Picage_Switch()
{
    // The flag is flipped before it is tested: the first click after a load turns it false, which
    // presses the button and shows the picking list.
    PicageTag = !PicageTag;
    if (PicageTag) {
        Ignore([&] { c.tbMenu.setPressed("btPicage", false); });
        Show_Page();
    } else {
        Ignore([&] { c.tbMenu.setPressed("btPicage", true); });
        Show_Picage();
    }
}

void frmPage::Place_Picture()
{
    c.Image1.setPlace(view.place());
}

void frmPage::Fit(bool processEvents)
{
    Ignore([&] { c.Image1.setVisible(false); });
    // view.fit keeps the top left corner, so a dragged picture must be put back first. With ratio
    // 1.5, a pane of 6000 by 4000 gives a picture of 6000 by 4000, and one of 3000 by 4000 gives
    // 3000 by 2000.
    view.resetPlace();
    Ignore([&] { view.fit(c.frmDessin.width(), c.frmDessin.height()); });
    Ignore([&] { Place_Picture(); });
    FitMode = true;
    Ignore([&] { c.Image1.setVisible(true); });
    if (processEvents)
        Process_Events();
}

void frmPage::Zoom(double step, bool button)
{
    // With ratio 1.5, a width of 3000 and a step of 120 give 3120 by 2080. A step that would make
    // the width negative changes nothing.
    view.zoom(step);
    Ignore([&] { Place_Picture(); });
    // Only the toolbar buttons end fit mode; the + and - keys zoom but leave FitMode as it is.
    if (button) {
        FitMode = false;
        Process_Events();
    }
}

void frmPage::Form_KeyPress(char &KeyAscii)
{
    // The pane gets the key by reference and may set it to 0 to consume it; the window's own
    // handling below leaves it unchanged.
    if (s.drawingPane) {
        s.drawingPane->Form_KeyPress(KeyAscii);
        return;
    }
    const char key = KeyAscii;
    if (key == '*')
        Fit(false);
    else if (key == '+')
        Zoom(orva::kZoomStep, false);
    else if (key == '-')
        Zoom(-orva::kZoomStep, false);
}

void frmPage::Image1_MouseDown(double X, double Y)
{
    view.press(X, Y);
}

void frmPage::Image1_MouseMove(bool buttonHeld, double X, double Y)
{
    if (!buttonHeld)
        return;
    // The picture stays shown while it moves: hiding it would end the mouse's
    // hold on it, and the drag with it.
    view.drag(X, Y);
    // X and Y are relative to the picture, so once it is placed the pressed point is under the
    // pointer again and the next move is measured from the same point.
    Ignore([&] { Place_Picture(); });
}
