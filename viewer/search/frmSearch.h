#pragma once

#include "browser.h"
#include "clsForward.h"
#include "controls.h"
#include "sub_Commun_busy.h"
#include "sub_Declare.h"
#include "ui.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva {

// The search window itself, as a modal window.
class SearchWindowHost {
public:
    virtual ~SearchWindowHost() = default;
    // Shows the window modal over its owner; returns once it is hidden or
    // closed. The window calls frmSearch::Form_Paint whenever it is drawn.
    virtual void showModal() = 0;
    virtual void hide() = 0;
    // Closes the window, which ends its modal showing.
    virtual void close() = 0;
    virtual bool visible() const = 0;
};

// The drawing page window as the search window uses it.
class PageWindow {
public:
    virtual ~PageWindow() = default;
    // Loads the window without showing it; nothing when it is loaded.
    virtual void Load() = 0;
    // Unloads it (PageClosed becomes true); nothing when it is not loaded.
    virtual void Unload() = 0;
    // Shows the page of sub_Declare.Position, loading the window first.
    virtual void Show_Page() = 0;
    virtual bool visible() const = 0;
    // Shows the window modal over the search window; returns once it is hidden
    // or unloaded.
    virtual void Show() = 0;
};

// A page window made of functions, for wiring a window that has these
// operations under other names. An empty function does nothing (visible:
// false).
class PageWindowCalls : public PageWindow {
public:
    std::function<void()> load;
    std::function<void()> unload;
    std::function<void()> showPage;
    std::function<bool()> isVisible;
    std::function<void()> show;

    void Load() override;
    void Unload() override;
    void Show_Page() override;
    bool visible() const override;
    void Show() override;
};

struct frmSearchControls {
    platform::ToolbarControl &tbMenu;
    platform::Browser &WebBrowser1;
    sub_Commun::PictureControl &picVehi;
    platform::WindowCaption &caption;
    platform::MouseCursor &pointer;
    SearchWindowHost &window;
};

// The toolbar keys in their order, and the picture key of each.
extern const std::vector<std::string> kSearchToolbarKeys;
extern const std::vector<std::string> kSearchPictureKeys;

// One search kind of the toolbar.
struct SearchKind {
    const char *key;        // toolbar button
    const char *pictures;   // P of Images/P_1.jpg and P_2.jpg
    const char *formName;   // template in the language folder
    const char *emptyPage;  // empty result page
    bool emptyInLanguage;   // the empty result page lies in the language folder
    int builder;            // 0 Prepare_Rech, 1 Prepare_Rech_BoiteV, 2 Prepare_Rech_TABI
    const char *boundName;  // procedure that btnValid calls
    int bindingPasses;
};

extern const std::vector<SearchKind> kSearchKinds;

// At most this many data rows in one result.
constexpr int SearchRowLimit = 100;

namespace search {
class ErrorState;
struct Query;
} // namespace search

} // namespace orva

// The search window: toolbar of search kinds, the form pages, the searches
// and the result links. Make it with std::make_shared: the form pages' buttons
// hold it through forwarders.
class frmSearch : public orva::NamedProcedures,
                  public platform::ModalWindow,
                  public std::enable_shared_from_this<frmSearch> {
public:
    frmSearch(orva::frmSearchControls controls, std::shared_ptr<orva::PageWindow> page = {});

    // The modal show by the main window or the page window: loads the window
    // when needed and returns once it is hidden or unloaded.
    void Show() override;
    bool Loaded() const { return m_loaded; }
    bool visible() const;

    // Events.
    void Form_Load();
    void Form_Paint();
    // The window goes away (Quit, or its close box): the work page is deleted.
    void Form_Unload();
    void tbMenu_ButtonClick(const std::string &key);
    void WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event);

    // The searches, reached by name from the form's button.
    void Rech_BoiteV();
    void Rech_Fais();
    void Rech_TABI();
    void Rech_Rempl();
    void rech_NumPR();
    void rech_Prix();

    // Form pages: each writes <TempDir>/tmpORVA.HTM from the template and
    // returns its path.
    std::string Prepare_Rech(const std::string &templatePath);
    std::string Prepare_Rech_BoiteV(const std::string &templatePath);
    std::string Prepare_Rech_TABI(const std::string &templatePath);
    void Add_Pays_Codes(const std::string &v);

    std::string Get_Lib_SMOD(const std::string &code);
    std::string Get_Page_Legend(const std::string &pageCode);

    // Window state.
    bool CancelSearchNav = false;
    std::string PageTitle;
    orva::NavPosition SavedPosition;
    bool PositionSaved = false;
    std::array<std::string, 1000> PaysCodes{};
    std::uint8_t PaysCount = 0;

private:
    using ErrorState = orva::search::ErrorState;
    using Query = orva::search::Query;

    void Process_Events();
    void Search_Kind(const orva::SearchKind &kind);
    void Open_Result_Link(const std::string &pageCode);
    std::string Input(ErrorState &err, const std::string &id, bool typed, bool trim);
    void Show_Result(const Query &query, ErrorState &err);
    std::string Copy_Form(const std::string &templatePath,
                          const std::vector<std::pair<std::string, std::string>> &placeholders, ErrorState &err);
    sub_Commun::BusyWindow Busy() const { return {c.caption, c.pointer}; }

    orva::frmSearchControls c;
    std::shared_ptr<orva::PageWindow> m_page;
    bool m_loaded = false;
};
