#pragma once

#include "browser.h"
#include "clsForward.h"
#include "controls.h"
#include "sub_Commun_busy.h"
#include "ui.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The drawing page window of a main window made without one (the window
// logic's own tests): loads and unloads at once (PageClosed false, then true).
class PageWindowStandIn : public platform::ModalWindow {
public:
    void Show() override;
};

// The search window of a main window made without one: returns at once.
class SearchWindowStandIn : public platform::ModalWindow {
public:
    void Show() override {}
};

// The controls of the main window.
struct frmMainControls {
    platform::ToolbarControl &tbMenu;
    platform::Browser &WebBrowser1; // the pages
    platform::Browser &WebBrowser2; // the breadcrumb strip
    sub_Commun::PictureControl &picVehi;
    platform::OneShotTimer &tmrLoad;
    platform::WindowCaption &caption;
    platform::MouseCursor &pointer;
    platform::WindowHost &window;
};

// What the main window calls outside itself; empty members take the real ones.
struct frmMainServices {
    // Opens the databases and words of the chosen disc's language.
    std::function<void()> openCatalogue;
    // Opens the database and words of the language chosen on the language page.
    std::function<void()> openLanguage;
    // Starts a program detached (no shell, not waited for).
    std::function<bool(const std::filesystem::path &program, const std::vector<std::string> &args,
                       const std::filesystem::path &workingDir)>
        startProgram;
    // Sleeps whole seconds without processing events.
    std::function<void(std::int16_t)> waitSeconds;
    std::shared_ptr<platform::ModalWindow> frmPage;
    std::shared_ptr<platform::ModalWindow> frmSearch;
};

// One disc of the series.
struct DiscRow {
    const char *code;
    const char *word;
    const char *procedure;
    const char *askPage;
};

// The disc of that code, or nullptr.
const DiscRow *Find_Disc(const std::string &code);

// The toolbar keys in their order.
extern const std::vector<std::string> kToolbarKeys;
// The width (twips) of a gap and of a placeholder of the toolbar.
constexpr double kToolbarGapWidth = 585;

// The caption the window takes at load.
std::string Load_Caption();

} // namespace orva

// The main window: toolbar, breadcrumb strip, page browser, the navigation of
// link clicks, the rendering of the levels and the disc checks. Make it with
// std::make_shared: the ask page's buttons hold it through forwarders.
class frmMain : public orva::NamedProcedures, public std::enable_shared_from_this<frmMain> {
public:
    frmMain(orva::frmMainControls controls, orva::frmMainServices services);

    // Disc checks, reached by name from the ask page's buttons.
    void Verif_KALDO();
    void Verif_TRUVA();
    void Verif_NOSKE();
    void Verif_DRAVELK();
    void Verif_PIRL();
    void Verif_KOLT();
    void Verif_ZEMI();
    void Verif_ORVA();
    void Cancel_CD();
    // Renders sub_Declare.Level; failures go to the caller.
    void Arbo();

    void Form_Load();
    void Form_Unload();
    void tmrLoad_Timer();
    void picVehi_DblClick();
    void tbMenu_ButtonClick(const std::string &key);
    void Show_About();
    void Show_Breadcrumb();
    void Open_Disc_Start_Page();

    // The page browser's before-navigate handler.
    void WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event);

    // The breadcrumb items after the first.
    std::vector<std::string> lstArbo;

    bool Loading = false;
    // True around the program's own loads of whole pages; the handler lets
    // exactly those loads pass, recognised by their address.
    bool ProgramNav = false;

private:
    void Regenerate_Level();
    void Back();
    void Level_Buttons();
    void Program_Navigate(const std::string &path);
    bool Take_Program_Load(const platform::BeforeNavigate &event);
    void Process_Events();
    void Start_Page_Check(const std::vector<std::string> &names);
    void Check_Failed();
    bool Disc_Accepted();
    void Start_Price_Tool();

    bool Nav_Index(platform::BeforeNavigate &event);
    bool Nav_Catalogs(platform::BeforeNavigate &event);
    bool Nav_Model(platform::BeforeNavigate &event);

    void Arbo_Index();
    void Arbo_Catalogs();
    void Arbo_Ask_Cd();
    void Arbo_Err_Cd();
    void Arbo_Mod();
    void Arbo_Frame(const std::string &breadcrumb);
    void Arbo_Page();

    orva::frmMainControls c;
    orva::frmMainServices s;
    // The window shows busy while an opening converts a Jet database.
    sub_Commun::BusyWhileConverting m_converting{{c.caption, c.pointer}, [this] { Process_Events(); }};
    std::optional<std::string> m_programLoad; // reported address of the last guarded load
};
