/*
 * Runs the search window: its toolbar picks a search kind, and the browser shows that kind's form
 * in the SEARCH frame and its results in the RESULT frame. Show loads the window once and blocks
 * while it is modal; Form_Paint saves the current position, which the Quit button puts back. A
 * kind's button goes through tbMenu_ButtonClick to Search_Kind, which builds the form page and
 * binds its btnValid button to a search procedure registered by name in the constructor. The
 * position, folders and last page are shared with other windows through sub_Declare.
 */
#include "frmSearch.h"

#include "frmSearch_p.h"

#include "sub_Commun_files.h"
#include "sub_Page_files.h"
#include "sub_Routines_texts.h"
#include "sub_Web.h"
#include "vbstring.h"

using platform::Ignore;

namespace orva {

// The order counts: a key's place, starting at 1, is also its tooltip number. Moving an entry
// changes the page title chosen in tbMenu_ButtonClick.
const std::vector<std::string> kSearchToolbarKeys = {"btPays",   "btAbr",   "btLexIcon", "btGarnis",
                                                     "btFais",   "btTabi",  "btBoiteV",  "btRempl",
                                                     "btNumPR",  "btPrix",  "btPrint",   "btQuit"};
// Runs parallel to kSearchToolbarKeys and is read with the same index in Form_Load, so both lists
// must keep the same length and order.
const std::vector<std::string> kSearchPictureKeys = {"Pays", "Abr",    "LexIcon", "Garnis", "Fais",  "Tabi",
                                                     "BoiteV", "Rpl", "NumPR",   "Prix",   "Print", "Quit"};

// Fields follow SearchKind. The btTabi row, for example, takes its form from the language folder,
// its empty result page from HtmlDir and its page from builder 2, Prepare_Rech_TABI.
const std::vector<SearchKind> kSearchKinds = {
    {"btFais", "Fais", "rech_Fais.HTM", "res_Fais_none.HTM", true, 0, "rech_Fais", 101},
    {"btTabi", "Tabi", "rech_TABI.HTM", "res_TABI_none.HTM", false, 2, "Rech_TABI", 1},
    {"btBoiteV", "BoiteV", "rech_BoiteV.HTM", "res_BoiteV_none.HTM", true, 1, "Rech_BoiteV", 1},
    {"btRempl", "Rempl", "rech_Rempl.HTM", "res_Rempl_none.HTM", true, 0, "rech_Rempl", 101},
    {"btNumPR", "Rempl", "rech_NumPR.HTM", "res_NumPR_none.HTM", true, 0, "rech_NumPR", 101},
    {"btPrix", "Rempl", "rech_Prix.HTM", "res_Prix_none.HTM", true, 0, "rech_Prix", 101},
};

void PageWindowCalls::Load()
{
    if (load)
        load();
}

void PageWindowCalls::Unload()
{
    if (unload)
        unload();
}

void PageWindowCalls::Show_Page()
{
    if (showPage)
        showPage();
}

bool PageWindowCalls::visible() const
{
    // An unset function counts as not visible; testing it first also avoids the exception that
    // calling an empty std::function throws.
    return isVisible && isVisible();
}

void PageWindowCalls::Show()
{
    if (show)
        show();
}

} // namespace orva

using orva::search::Ignore;
using orva::search::Language_Dir;

namespace {

// Pending events processed after a form page is shown, before its button is
// bound.
constexpr int kSettlePasses = 10001;

} // namespace

frmSearch::frmSearch(orva::frmSearchControls controls, std::shared_ptr<orva::PageWindow> page)
    : c(controls), m_page(std::move(page))
{
    // With no page window given, one made of empty functions takes its place, so m_page is never
    // null after construction.
    if (!m_page)
        m_page = std::make_shared<orva::PageWindowCalls>();
    const std::pair<const char *, void (frmSearch::*)()> procedures[] = {
        {"Rech_BoiteV", &frmSearch::Rech_BoiteV}, {"Rech_Fais", &frmSearch::Rech_Fais},
        {"Rech_TABI", &frmSearch::Rech_TABI},     {"Rech_Rempl", &frmSearch::Rech_Rempl},
        {"rech_NumPR", &frmSearch::rech_NumPR},   {"rech_Prix", &frmSearch::rech_Prix}};
    // The member pointer is copied into the lambda, because the loop variable is gone by the time
    // the procedure is called.
    for (const auto &[name, procedure] : procedures)
        addProcedure(name, [this, procedure = procedure] { (this->*procedure)(); });
    c.WebBrowser1.setBeforeNavigate([this](platform::BeforeNavigate &event) { WebBrowser1_BeforeNavigate2(event); });
}

void frmSearch::Show()
{
    // Each opening keeps the position it was opened on, for Quit to put back.
    PositionSaved = false;
    // A window that is still loaded keeps its pages and tooltips; Form_Unload clears the flag, so
    // the next Show loads afresh.
    if (!m_loaded)
        Form_Load();
    c.window.showModal();
}

bool frmSearch::visible() const
{
    return m_loaded && c.window.visible();
}

void frmSearch::Process_Events()
{
    Ignore([&] { c.WebBrowser1.processEvents(); });
}

void frmSearch::Form_Load()
{
    m_loaded = true;
    CancelSearchNav = false;
    for (int i = 0; i < int(orva::kSearchToolbarKeys.size()); ++i)
        Ignore([&] { c.tbMenu.setPicture(orva::kSearchToolbarKeys[i], orva::kSearchPictureKeys[i]); });
    Ignore([&] { c.tbMenu.setVisible("btPrint", false); });
    Ignore([&] { c.WebBrowser1.navigate("file://" + sub_Declare.HtmlDir + "/Rech_none.htm"); });
    Process_Events();
    const std::string &language = sub_Declare.Position.Language;
    Ignore([&] { c.caption.setCaption(sub_Routines::Get_Tooltip(language, "hlp", "title", -1)); });
    // Toolbar positions start at 1 here, while the key lists above are indexed from 0.
    for (int i = 1; i <= c.tbMenu.count(); ++i)
        Ignore([&] { c.tbMenu.setToolTip(i, sub_Routines::Get_Tooltip(language, "hlp", "bt", std::int16_t(i))); });
    Ignore([&] { c.tbMenu.setVisible("btGarnis", false); });
    Ignore([&] { c.tbMenu.setVisible("btPays", false); });
    Ignore([&] { c.pointer.setShape(platform::CursorShape::Normal); });
}

// Runs at every drawing of the window, but saves the position only at the first one after Show.
// Later paints must not overwrite it, since the position may have changed by then and Quit would
// restore the wrong one.
void frmSearch::Form_Paint()
{
    auto &d = sub_Declare;
    if (!PositionSaved)
        SavedPosition = d.Position;
    const std::string code = platform::trim(d.Position.CODMOD);
    if (!code.empty())
        Ignore([&] { sub_Commun::Show_Vehicle_Picture(&c.picVehi, code); });
    Ignore([&] { c.tbMenu.setEnabled("btNumPR", d.ModelLevel); });
    Ignore([&] { c.tbMenu.refresh(); });
    PositionSaved = true;
}

void frmSearch::Form_Unload()
{
    Ignore([] { sub_Page::removeFile(sub_Declare.TempDir + "/tmpORVA.HTM"); });
    m_loaded = false;
}

void frmSearch::tbMenu_ButtonClick(const std::string &key)
{
    auto &d = sub_Declare;
    Ignore([&] { c.WebBrowser1.navigate("about:blank"); });
    Ignore([&] { sub_Web::Wait_Ready(c.WebBrowser1); });
    Process_Events();
    Ignore([&] { sub_Commun::Copy_File(Language_Dir() + "/Recherche.htm", d.TempDir + "/Recherche.htm"); });
    // Stays 0 for an unknown key. For "btFais", the fifth entry, it becomes 5, and the page title
    // is then that button's tooltip.
    int index = 0;
    for (int i = 1; i <= int(orva::kSearchToolbarKeys.size()); ++i)
        if (orva::kSearchToolbarKeys[i - 1] == key)
            index = i;
    Ignore([&] { PageTitle = sub_Routines::Get_Tooltip(d.Position.Language, "hlp", "bt", std::int16_t(index)); });
    if (key == "btAbr") {
        Ignore([&] { c.WebBrowser1.navigate(Language_Dir() + "/Abr.htm"); });
    } else if (key == "btLexIcon") {
        Ignore([&] { c.WebBrowser1.navigate(Language_Dir() + "/Lexicon.htm"); });
    } else if (key == "btQuit") {
        // An empty GRP is taken as no saved position, and the current one is then left alone.
        if (!SavedPosition.GRP.empty())
            d.Position = SavedPosition;
        Ignore([&] { c.pointer.setShape(platform::CursorShape::Normal); });
        // Unloading first deletes the work page and clears m_loaded; close then ends the modal
        // call in Show.
        Form_Unload();
        Ignore([&] { c.window.close(); });
    } else {
        // Keys without a search kind, such as btPays or btPrint, match nothing here and leave the
        // blank page loaded above.
        for (const orva::SearchKind &kind : orva::kSearchKinds)
            if (key == kind.key)
                Search_Kind(kind);
    }
    Ignore([&] { c.pointer.setShape(platform::CursorShape::Normal); });
    d.LastErrNumber = 0;
    d.LastErrText.clear();
}

// Loads the frame page that tbMenu_ButtonClick has just copied to TempDir, fills both frames, then
// replaces the plain template in SEARCH with the prepared form. The waits keep this order: the
// button can be bound only once the prepared form is in its frame.
void frmSearch::Search_Kind(const orva::SearchKind &kind)
{
    auto &d = sub_Declare;
    Ignore([&] { c.WebBrowser1.navigate("file://" + d.TempDir + "/Recherche.htm"); });
    Ignore([&] { sub_Web::Wait_Ready(c.WebBrowser1); });
    Process_Events();
    for (const char *n : {"_1.jpg", "_2.jpg"})
        Ignore([&] {
            sub_Commun::Copy_File(d.HtmlDir + "/Images/" + kind.pictures + n, d.TempDir + "/" + kind.pictures + n);
        });
    const std::string form = Language_Dir() + "/" + kind.formName;
    d.LastPage = form;
    Ignore([&] { c.WebBrowser1.navigateFrame("file://" + form, "SEARCH"); });
    // LastPage changes three times in this function: template, empty result page, then the path
    // returned by the builder, which is the value that remains.
    d.LastPage = (kind.emptyInLanguage ? Language_Dir() : d.HtmlDir) + "/" + kind.emptyPage;
    Ignore([&] { c.WebBrowser1.navigateFrame("file://" + d.LastPage, "RESULT"); });
    switch (kind.builder) {
    case 1:
        d.LastPage = Prepare_Rech_BoiteV(form);
        break;
    case 2:
        d.LastPage = Prepare_Rech_TABI(form);
        break;
    default:
        d.LastPage = Prepare_Rech(form);
        break;
    }
    Ignore([&] { c.WebBrowser1.navigateFrame(d.LastPage, "SEARCH"); });
    Ignore([&] { sub_Web::Wait_Ready(c.WebBrowser1); });
    Process_Events();
    for (int i = 0; i < kSettlePasses; ++i)
        Process_Events();
    auto forwarder = std::make_shared<clsForward>();
    // shared_from_this needs the window to be owned by a shared_ptr and throws std::bad_weak_ptr
    // otherwise. The bound name selects the procedure to run when btnValid is clicked.
    forwarder->Set_Destination(shared_from_this(), kind.boundName);
    // Every pass sets the same forwarder on the same button, so repeating it creates no further
    // forwarders.
    for (int i = 0; i < kind.bindingPasses; ++i)
        Ignore([&] { c.WebBrowser1.setElementClick("btnValid", forwarder, "SEARCH"); });
    Ignore([&] { sub_Web::Wait_Ready(c.WebBrowser1); });
    Process_Events();
    // Gives up only this function's reference; the forwarder lives on for as long as another
    // holder keeps it.
    forwarder.reset();
    Ignore([&] { sub_Web::Wait_Ready(c.WebBrowser1); });
    Process_Events();
}
