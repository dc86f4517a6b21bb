/*
 * Drives the main window: start-up, toolbar, the way back, the about page and the breadcrumb
 * strip. Form_Load shows the window with almost everything disabled and starts a timer, whose
 * handler draws the first level. Toolbar actions write the wanted level and breadcrumb into the
 * global sub_Declare and then call Arbo, which renders from that state, so the state has to be set
 * first. Steps wrapped in Ignore fail one by one, without stopping those after them.
 */
#include "vbstring.h"
#include "frmMain.h"

#include "frmMain_p.h"

#include "Sub_Bdd.h"
#include "database.h"
#include "files.h"
#include "folders.h"
#include "process.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "sub_Routines_texts.h"
#include "sub_Quarvel.h"
#include "sub_Web.h"

#include <fstream>

using platform::Ignore;

using orva::mainwin::Ignore;

namespace orva {

const std::vector<std::string> kToolbarKeys = {"btHLP",   "btHome",    "btRetour",  "btSearch",
                                               "btCars",  "btZoomP",   "btZoomM",   "btZoomEch",
                                               "btPrint", "btRaccourci", "btPicage", "btQuit"};

void PageWindowStandIn::Show()
{
    sub_Declare.PageClosed = false;
    sub_Declare.PageClosed = true;
}

std::string Load_Caption()
{
    // Only the exact title ORVA_XP selects the XP ending; any other title gets STD.
    const bool xp = sub_Routines::App_Title() == "ORVA_XP";
    return std::string("Tavelon v") + Sub_Bdd::kProgramVersion + (xp ? " (05/04/2002-XP)" : " (05/04/2002-STD)");
}

} // namespace orva

namespace {

// Back on the model page: events processed this many times after the wait.
constexpr int kBackPasses = 10001;

// Closes the database but leaves the pointer set; a null pointer is skipped.
void Close_Db(std::shared_ptr<platform::Database> &db)
{
    if (db)
        db->close();
}

} // namespace

// Fills each service the caller left empty, so the rest of the class can call them without
// checking. The controls are held by reference and must outlive the window.
frmMain::frmMain(orva::frmMainControls controls, orva::frmMainServices services)
    : c(controls), s(std::move(services))
{
    if (!s.openCatalogue)
        s.openCatalogue = [] {
            Sub_Bdd::Open_DB_All();
            Sub_Bdd::Open_DB_Lang();
            sub_Routines::Load_Vocabulary();
        };
    // Each step is ignored on its own here, so the words are loaded even when the database fails
    // to open. In openCatalogue a failure goes to the caller and skips the steps behind it.
    if (!s.openLanguage)
        s.openLanguage = [] {
            Ignore([] { Sub_Bdd::Open_DB_Lang(); });
            Ignore([] { sub_Routines::Load_Vocabulary(); });
        };
    if (!s.startProgram)
        s.startProgram = [](const std::filesystem::path &program, const std::vector<std::string> &args,
                            const std::filesystem::path &dir) { return platform::startDetached(program, args, dir); };
    if (!s.waitSeconds)
        s.waitSeconds = sub_Web::Wait_Seconds;
    if (!s.frmPage)
        s.frmPage = std::make_shared<orva::PageWindowStandIn>();
    if (!s.frmSearch)
        s.frmSearch = std::make_shared<orva::SearchWindowStandIn>();

    // A forwarder finds a procedure by this text, so a misspelt name compiles and shows up only as
    // error 438 on the click.
    const std::pair<const char *, void (frmMain::*)()> procedures[] = {
        {"Verif_KALDO", &frmMain::Verif_KALDO}, {"Verif_TRUVA", &frmMain::Verif_TRUVA},
        {"Verif_NOSKE", &frmMain::Verif_NOSKE}, {"Verif_DRAVELK", &frmMain::Verif_DRAVELK},
        {"Verif_PIRL", &frmMain::Verif_PIRL},   {"Verif_KOLT", &frmMain::Verif_KOLT},
        {"Verif_ZEMI", &frmMain::Verif_ZEMI},   {"Verif_ORVA", &frmMain::Verif_ORVA},
        {"Cancel_CD", &frmMain::Cancel_CD},     {"Arbo", &frmMain::Arbo}};
    // The lambda names its capture because C++17 does not let it capture a structured binding
    // directly. It keeps a bare this: a shared pointer stored inside the window itself would keep
    // the window alive for good.
    for (const auto &[name, procedure] : procedures)
        addProcedure(name, [this, procedure = procedure] { (this->*procedure)(); });

    c.WebBrowser1.setBeforeNavigate([this](platform::BeforeNavigate &event) { WebBrowser1_BeforeNavigate2(event); });
}

void frmMain::Process_Events()
{
    c.WebBrowser1.processEvents();
}

void frmMain::Program_Navigate(const std::string &path)
{
    // The flag covers only the navigate call. The engine may report the load later, when the flag
    // is already false, so the address is noted beforehand and recognises the load then. A second
    // call before that report replaces the noted address.
    ProgramNav = true;
    m_programLoad = platform::normalUrl(platform::urlForPath(path));
    c.WebBrowser1.navigate(path);
    ProgramNav = false;
}

bool frmMain::Take_Program_Load(const platform::BeforeNavigate &event)
{
    // The engine reports the load with its path resolved.
    if (!event.isMainFrame || !m_programLoad || *m_programLoad != platform::normalUrl(event.url))
        return false;
    // Good for one load: a later click on a link to the same address is no longer taken for the
    // program's own. A frame or another address leaves the note in place.
    m_programLoad.reset();
    return true;
}

void frmMain::Form_Load()
{
    Loading = true;
    Ignore([&] { c.caption.setCaption(orva::Load_Caption()); });
    Ignore([&] { platform::screenCursor().setShape(platform::CursorShape::Wait); });
    for (const char *key : {"btZoomP", "btZoomM", "btZoomEch", "btRaccourci", "btPicage"})
        Ignore([&] { c.tbMenu.setPlaceholder(key, orva::kToolbarGapWidth); });
    // Only btQuit stays enabled, so the user can leave while the rest is loading.
    for (const std::string &key : orva::kToolbarKeys)
        Ignore([&] { c.tbMenu.setEnabled(key, key == "btQuit"); });
    Ignore([&] { c.WebBrowser1.navigate("about:blank"); });
    Ignore([&] { c.WebBrowser2.navigate("about:blank"); });
    Ignore([&] { c.window.show(); });
    // The first level is drawn from the timer, one second later, so the window is already on
    // screen by then.
    Ignore([&] { c.tmrLoad.start(std::chrono::milliseconds(1000), [this] { tmrLoad_Timer(); }); });
}

void frmMain::Form_Unload()
{
    sub_Commun::Clean_Up_And_End();
}

void frmMain::tmrLoad_Timer()
{
    c.tmrLoad.stop();
    sub_Declare.Level = "CATALOGS";
    sub_Declare.NavContext.clear();
    // A failed first screen must not leave the window inert for good.
    Ignore([&] { Arbo(); });
    // Events that piled up during the load are handled while Loading is still true.
    Process_Events();
    Loading = false;
    platform::screenCursor().setShape(platform::CursorShape::Normal);
}

void frmMain::picVehi_DblClick()
{
    Show_About();
}

void frmMain::tbMenu_ButtonClick(const std::string &key)
{
    auto &d = sub_Declare;
    auto &p = d.Position;
    if (key == "btHLP") {
        const std::string help = d.HtmlDir + "/" + p.Language + "/Help/Help.htm";
        // Without a help page for the language, both browsers keep what they show.
        if (sub_Commun::File_Exists(help)) {
            Ignore([&] { c.WebBrowser2.navigate("about:blank"); });
            Ignore([&] { c.WebBrowser1.navigate(help); });
        }
    } else if (key == "btHome") {
        Ignore([&] { Close_Db(d.DbWork); });
        Ignore([&] { Close_Db(d.DbLang); });
        d.Breadcrumb = "INDEX / ";
        lstArbo.clear();
        d.Level = "CATALOGS";
        d.NavContext.clear();
        Ignore([&] { Arbo(); });
        Ignore([&] { Show_Breadcrumb(); });
        // Cleared only after the level and the strip are drawn, so both still run with the old
        // position.
        for (std::string *field : {&p.DiscCode, &p.Language, &p.CODMOD, &p.SMOD, &p.Spare1, &p.GRP, &p.SGRP, &p.RUB})
            field->clear();
        Ignore([&] { sub_Commun::Show_Vehicle_Picture(&c.picVehi, ""); });
        Process_Events();
    } else if (key == "btCars") {
        // Must read Spare1 before the loop below clears it. The disc code and the language are
        // kept, because this button stays on the same disc.
        d.Breadcrumb = "INDEX / " + p.Spare1;
        lstArbo.clear();
        d.Level = "MOD";
        d.NavContext.clear();
        Ignore([&] { Arbo(); });
        Ignore([&] { Show_Breadcrumb(); });
        for (std::string *field : {&p.CODMOD, &p.SMOD, &p.Spare1, &p.GRP, &p.SGRP, &p.RUB})
            field->clear();
        Ignore([&] { sub_Commun::Show_Vehicle_Picture(&c.picVehi, ""); });
        Process_Events();
    } else if (key == "btRetour") {
        Back();
    } else if (key == "btSearch") {
        // The browsers are hidden and the toolbar is off until the search window returns. Each
        // step back is ignored separately, so a search that fails still gives the window back.
        Ignore([&] { c.window.setBrowsersVisible(false); });
        Ignore([&] { c.tbMenu.setToolbarEnabled(false); });
        Ignore([&] { sub_Commun::Begin_Busy({c.caption, c.pointer}); });
        Ignore([&] { s.frmSearch->Show(); });
        Ignore([&] { sub_Commun::End_Busy({c.caption, c.pointer}); });
        Ignore([&] { c.window.setBrowsersVisible(true); });
        Ignore([&] { c.tbMenu.setToolbarEnabled(true); });
    } else if (key == "btPrint") {
        Ignore([&] { sub_Web::Print_Document(c.WebBrowser1); });
    } else if (key == "btQuit") {
        sub_Commun::Clean_Up_And_End();
    }
}

// On the discs PR and ORVA the way back follows lstArbo; on other discs it uses the browser's own
// history. With PR, SMOD, GRP in the list, GRP is dropped and SMOD becomes the level. With one
// item or none it returns to CATALOGS.
void frmMain::Back()
{
    auto &d = sub_Declare;
    const std::string &disc = d.Position.DiscCode;
    if (disc == "PR" || disc == "ORVA") {
        if (lstArbo.size() <= 1) {
            d.Level = "CATALOGS";
            lstArbo.clear();
            Ignore([&] { Arbo(); });
            Process_Events();
            sub_Web::Wait_Ready(c.WebBrowser1);
            // The passes are counted, not timed, so how long they take depends on the events
            // waiting.
            for (int i = 0; i < kBackPasses; ++i)
                Process_Events();
            return;
        }
        lstArbo.pop_back();
        d.Level = lstArbo.back();
        d.NavContext.clear();
        // One Ignore for both calls: if Regenerate_Level fails, Arbo does not draw from a
        // half-restored state.
        Ignore([&] {
            Regenerate_Level();
            Arbo();
        });
        Process_Events();
        sub_Web::Wait_Ready(c.WebBrowser1);
        return;
    }
    Ignore([&] { c.WebBrowser1.goBack(); });
    sub_Web::Wait_Ready(c.WebBrowser1);
    const std::string shown = platform::ucase(c.WebBrowser1.documentUrl());
    if (shown == platform::ucase("FILE://" + d.Position.StartPage))
        return;
    d.BackAllowed = false;
    Ignore([&] { c.tbMenu.setEnabled("btRetour", d.BackAllowed); });
    Ignore([&] { Arbo(); });
    sub_Web::Wait_Ready(c.WebBrowser1);
}

// Writes a copy of About.htm into the temp folder and shows that. The relative addresses of its
// two inner pages would be looked up beside the copy, so they are replaced by full file addresses;
// without a language, About2.htm comes from FR.
void frmMain::Show_About()
{
    auto &d = sub_Declare;
    const std::string page = d.TempDir + "/tmpORVA.HTM";
    d.LastPage = page;
    const std::string q = "\"";
    const std::string about2 = d.Position.Language.empty() ? d.HtmlDir + "/FR/About2.htm"
                                                           : d.HtmlDir + "/" + d.Position.Language + "/About2.htm";
    Ignore([&] {
        std::ofstream out(platform::resolveForWrite(platform::pathFromText(page)), std::ios::binary | std::ios::trunc);
        const auto source = platform::resolveCaseBlind(platform::pathFromText(d.HtmlDir + "/About.htm"));
        std::ifstream in;
        if (source)
            in.open(*source, std::ios::binary);
        std::string line;
        // If About.htm is not found, the stream was never opened, the first getline fails and the
        // copy stays empty.
        while (out && in && std::getline(in, line)) {
            // Drops the carriage return that getline leaves on a CRLF line, since CRLF is added
            // again on writing.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            sub_Commun::Replace_In_Place("src=" + q + "About1.htm" + q,
                                         "src=" + q + orva::escapeHtml("file://" + d.HtmlDir + "/About1.htm") + q,
                                         line);
            sub_Commun::Replace_In_Place("src=" + q + "About2.htm" + q,
                                         "src=" + q + orva::escapeHtml("file://" + about2) + q, line);
            sub_Commun::Encode_Html(line);
            out << line << "\r\n";
        }
    });
    Ignore([&] { c.WebBrowser1.navigate(d.LastPage); });
}

void frmMain::Show_Breadcrumb()
{
    // Runs before the strip is touched, so lstArbo is refilled from the breadcrumb even when the
    // strip then fails.
    const std::string page = sub_Web::Build_Breadcrumb(lstArbo);
    // Stops at the first attribute the strip refuses and raises error 91; the toolbar actions
    // ignore it.
    const bool shown = c.WebBrowser2.setBodyAttribute(platform::BodyAttribute::BgColor, "#00308F") &&
                       c.WebBrowser2.setBodyAttribute(platform::BodyAttribute::Text, "#42599C") &&
                       c.WebBrowser2.setBodyAttribute(platform::BodyAttribute::InnerHtml, page);
    if (!shown)
        throw platform::VbError(91, "Object variable or With block variable not set");
}
