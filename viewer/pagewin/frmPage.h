#pragma once

#include "DrawingCache.h"
#include "DrawingPane.h"
#include "DrawingView.h"
#include "browser.h"
#include "controls.h"
#include "sub_Commun_busy.h"
#include "sub_Declare.h"
#include "sub_Web.h"
#include "ui.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The drawing's picture control Image1: stretches its picture to its own
// place and size (twips, within the drawing pane).
class PictureView {
public:
    virtual ~PictureView() = default;
    // Shows the picture of the file; false, keeping the picture it had, when it
    // cannot be read.
    virtual bool loadPicture(const std::filesystem::path &file) = 0;
    // Drops the picture.
    virtual void clearPicture() = 0;
    // The picture's own size in pixels; 0 x 0 without one.
    virtual int pictureWidth() const = 0;
    virtual int pictureHeight() const = 0;
    virtual void setPlace(const DrawingRect &place) = 0;
    virtual void setVisible(bool visible) = 0;
};

// A control laid out by the window: its size (twips) and visibility.
class PaneControl {
public:
    virtual ~PaneControl() = default;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setPlace(double left, double top, double width, double height) = 0;
    // Stacking order among its siblings.
    virtual void sendToBack() = 0;
    virtual void bringToFront() = 0;
};

// The page window itself.
class PageWindowHost {
public:
    virtual ~PageWindowHost() = default;
    // Inner size (twips) and the toolbar's height.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    virtual double toolbarHeight() const = 0;
    // Lays the outer splitter at top with that size.
    virtual void placeSplitter(double top, double width, double height) = 0;
    // Shows the window modal over its owner; returns once it is hidden or closed.
    virtual void showModal() = 0;
    virtual void hide() = 0;
    // Closes the window (ends a modal show).
    virtual void close() = 0;
    virtual bool visible() const = 0;
    virtual void setBrowsersVisible(bool visible) = 0;
    virtual void processEvents() = 0;
    // Moves the inner splitter's bar (twips from its left).
    virtual void setDrawingSplit(double left) = 0;
};

struct frmPageControls {
    platform::ToolbarControl &tbMenu;
    platform::Browser &WebBrowser1;  // part list or picking list
    platform::Browser &WebBrowser2;  // page header
    platform::Browser &WB_Raccourci; // shortcut panel and print pages
    PaneControl &WB_RaccourciPane;
    PaneControl &frmDessin;          // the drawing pane
    PictureView &Image1;
    sub_Commun::PictureControl &picVehi;
    platform::OneShotTimer &tmrLoad;
    platform::WindowCaption &caption;
    platform::MouseCursor &pointer;
    PageWindowHost &window;
};

// What the window calls outside itself; empty members take the real ones.
struct frmPageServices {
    // The search window, shown modal over this one.
    std::shared_ptr<platform::ModalWindow> frmSearch;
    std::function<bool()> searchVisible;
    // Runs the image converter (program, arguments) and waits at most limit.
    std::function<void(const std::filesystem::path &, const std::vector<std::string> &)> runConverter;
    // The current date and time in the general date format (short date, a
    // blank, long time).
    std::function<std::string()> generalDate;
    // The current date as yyyymmdd.
    std::function<std::string()> dateStamp;
    // The decimal separator of the user's locale.
    char decimalSeparator = 0;
    // The drawing pane that shows, zooms, fits and prints the drawing in
    // place of Image1; without one the window converts the drawing and shows
    // the picture.
    DrawingPane *drawingPane = nullptr;
    // Without a drawing pane: while the load timer runs, the drawing of the
    // page it will show, and while a page is shown, the drawings of the next
    // and previous pages are converted in the background, so that the page
    // finds its picture ready. The converter then also runs on another thread.
    bool prepareDrawingsAhead = false;
    // How long a print page may take to load before the print fails.
    std::chrono::milliseconds printWait = sub_Web::kWaitReadyLimit;
};

// The toolbar keys by button number (index 0 is button 1; button 13 has none).
extern const std::vector<std::string> kPageToolbarKeys;
// The picture each button takes at load.
extern const std::vector<std::string> kPagePictureKeys;

// Width (twips) of the toolbar's placeholder buttons.
constexpr double kPlaceholderWidth = 585.0709;
// Where the load puts the bar between drawing and part list.
constexpr double kDrawingSplitLeft = 5103;

// The code after current in codes (ascending NUMPAGE, a page's rows adjacent)
// when forward, else the one before; nullopt past either end. A code missing
// from the range steps to the nearest code after (before) it.
std::optional<std::string> Step_Page_Code(const std::vector<std::string> &codes, const std::string &current,
                                          bool forward);
// The NUMPAGE of every T_PG row of DbLang whose code begins with current's
// first 6 characters, ascending; throws DbError.
std::vector<std::string> Step_Page_Codes(const std::string &current);

// The index of a "KILL:" link: the number after its first "KILL:", rounded
// half to even; 0 without one.
int Kill_Index(const std::string &URL);

// The customer name made safe as a file name in the program folder.
std::string Safe_File_Name(const std::string &name);

// One number of an export line: sign position, digits, one blank; a decimal
// point written as separator.
std::string Export_Number(double value, bool single, char separator);

// One picking-list line of the export (without CR LF).
std::string Export_Line(const PicageLine &line, char separator);

// The rows of the picking-list page and of its print page.
std::string Picage_Rows();
// Running totals of the currency type (value x 10 000): each line converts
// within the type's 64-bit range, their sum is kept wider, so a full list at
// the largest prices adds up.
__extension__ using CurrencySum = __int128;
std::string Print_Rows(bool WithPrices, CurrencySum &totalHT, CurrencySum &totalTTC);

} // namespace orva

// The drawing page window: header, part list and drawing, zoom, fit and pan,
// page stepping, the shortcut panel, printing and the picking list.
class frmPage {
public:
    frmPage(orva::frmPageControls controls, orva::frmPageServices services = {});

    // Loads the window without showing it; nothing when it is loaded.
    void Load();
    // Unloads it; nothing when it is not loaded.
    void Unload();
    bool Loaded() const { return m_loaded; }
    bool visible() const;
    // Shows the window modal, loading it first; returns once it is hidden or
    // unloaded.
    void Show();

    // Shows the page of sub_Declare.Position, loading the window first.
    void Show_Page();

    // Events.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void tmrLoad_Timer();
    void tbMenu_ButtonClick(const std::string &key);
    // KeyAscii is 0 on return when the key is consumed.
    void Form_KeyPress(char &KeyAscii);
    void Form_KeyPress(char &&KeyAscii) { Form_KeyPress(KeyAscii); }
    void Image1_MouseDown(double X, double Y);
    void Image1_MouseMove(bool buttonHeld, double X, double Y);
    void WB_Raccourci_BeforeNavigate2(platform::BeforeNavigate &event);
    void WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event);

    // Window state.
    bool FitMode = false;
    bool RaccourciCancel = false;
    orva::DrawingView view;
    // The drawings converted by Convert_Drawing.
    orva::DrawingCache drawings;
    bool PicageTag = true; // btPicage's Tag: true while the part list is shown
    // The shortcut panel shows why the last print failed.
    bool PrintFailureShown = false;

    // Runs the image converter on Source into the GIF picture Target; a
    // failed run leaves no Target.
    void Convert_Drawing(const std::string &Source, const std::string &Target);

private:
    void Back();
    void Search();
    void Picage_Switch();
    void Fit(bool processEvents);
    void Zoom(double step, bool button);
    bool Load_Drawing(const std::filesystem::path &gif);
    void Place_Picture();
    void Show_Picture(const orva::DrawingLookup &lookup);
    orva::DrawingLookup Find_Drawing(const std::string &pageCode) const;
    void Prepare_Drawing(const std::string &pageCode);
    void Prepare_Drawings_Ahead(const std::string &pageCode);
    void Show_Previous_Page();
    void Show_Next_Page();
    void Step_Page(bool forward);
    void Toggle_Raccourci();
    void Print_Page();
    // Loads the print page into the shortcut browser and prints it; false
    // when it did not print (sub_Declare.LastErrText says why).
    bool Load_Print_Page(const std::string &path);
    // Blanks and hides the shortcut browser after a print.
    void End_Print_Page();
    // Shows the failure's text in the shortcut panel.
    void Show_Print_Failure(const std::string &text);
    // Hides the failure's text once the user has moved on.
    void Clear_Print_Failure();
    // Writes the print page through write (which sets sub_Declare.LastPage),
    // loads and prints it; a failure is shown in the shortcut panel. True
    // when it printed.
    bool Print_Written_Page(const std::function<void()> &write);
    // The lines of a print template; a failure names the file.
    static std::vector<std::string> Print_Template(const std::string &path);

    void Show_Picage();
    void Clear_Picage();
    void Read_Picage_Form();
    void Load_Infopica();
    void Save_Infopica();
    void Load_Picage_Labels();
    void Remove_Picage_Line(int index);
    void Print_Picage(bool WithPrices);
    void Export_Picage();

    void Process_Events();
    sub_Commun::BusyWindow Busy() const { return {c.caption, c.pointer}; }

    orva::frmPageControls c;
    orva::frmPageServices s;
    bool m_loaded = false;
};
