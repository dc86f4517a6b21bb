// Rendering of a navigation level, and the regeneration of a level's page on
// the way back.
#include "frmMain.h"

#include "frmMain_p.h"

#include "clsGRP.h"
#include "clsSGRP.h"
#include "clsSMOD.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "sub_Routines_texts.h"
#include "sub_Web.h"

#include <map>

namespace {

// Enabled buttons by level, in toolbar order (see kToolbarKeys).
const std::map<std::string, std::string> kLevelButtons = {
    {"INDEX", "010000000001"}, {"CATALOGS", "010000000001"}, {"ASK_CD", "010000000001"},
    {"ERR_CD", "010000000001"}, {"MOD", "111110000001"},     {"SMOD", "110110001001"},
    {"GRP", "111110001001"},    {"SGRP", "111110001001"},    {"RUB", "111110001001"},
    {"PAGE", "111110001001"}};

// Names the frame of Main.HTM where Arbo_Frame shows the pages of the levels SMOD to RUB.
const char kFrame[] = "droite";

[[noreturn]] void Raise_Object_Required()
{
    throw platform::VbError(424, "Object required");
}

// An empty name gives the language folder's path with its closing slash, which is what Arbo_Ask_Cd
// passes on for a disc without a row.
std::string Local_Page(const std::string &name)
{
    return sub_Declare.HtmlDir_Local + "/" + sub_Declare.Position.Language + "/" + name;
}

std::string Or_Default(std::string value, const char *fallback)
{
    return value.empty() ? std::string(fallback) : value;
}

} // namespace

// Character i of the level's row switches key i of kToolbarKeys, so a row must be as long as the
// key list and in the same order. For INDEX, "010000000001" enables the keys at index 1 and 11 and
// disables the rest. A level without a row, such as "PR" or an empty one, leaves the buttons as
// they stand.
void frmMain::Level_Buttons()
{
    const auto row = kLevelButtons.find(sub_Declare.Level);
    if (row == kLevelButtons.end())
        return;
    for (std::size_t i = 0; i < orva::kToolbarKeys.size(); ++i)
        c.tbMenu.setEnabled(orva::kToolbarKeys[i], row->second[i] == '1');
}

void frmMain::Arbo()
{
    auto &d = sub_Declare;
    // Dropped before the dispatch and raised again only in Arbo_Mod, so the other levels are
    // rendered with it false.
    d.ModelLevel = false;
    const std::string &level = d.Level;
    if (level == "INDEX")
        Arbo_Index();
    else if (level == "CATALOGS")
        Arbo_Catalogs();
    else if (level == "ASK_CD")
        Arbo_Ask_Cd();
    else if (level == "ERR_CD")
        Arbo_Err_Cd();
    else if (level == "MOD")
        Arbo_Mod();
    else if (level == "SMOD")
        Arbo_Frame("INDEX / PR / SMOD / ");
    else if (level == "GRP")
        Arbo_Frame("INDEX / PR / SMOD / GRP / ");
    else if (level == "SGRP")
        Arbo_Frame("INDEX / PR / SMOD / GRP / SGRP / ");
    else if (level == "RUB")
        Arbo_Frame("INDEX / PR / SMOD / GRP / SGRP / RUB / ");
    else if (level == "PAGE")
        Arbo_Page();
    // Also reached by a level that matched no branch. A handler that throws, as Arbo_Ask_Cd can,
    // skips it, and the strip keeps its former words.
    Show_Breadcrumb();
}

void frmMain::Arbo_Index()
{
    sub_Declare.Breadcrumb = "INDEX / ";
    Level_Buttons();
    Program_Navigate(sub_Declare.HtmlDir + "/INDEX.HTM");
    sub_Web::Wait_Ready(c.WebBrowser1);
    // The context changes only once the page is ready; a click before that is still read in the
    // context left by the previous step.
    sub_Declare.NavContext = "INDEX";
}

void frmMain::Arbo_Catalogs()
{
    auto &d = sub_Declare;
    d.Breadcrumb = "INDEX / CATALOGS / ";
    Level_Buttons();
    // Local_Page builds its path from Position.Language, so this must come first. After GB is
    // picked on the language page while Lang is FR, the catalogue page comes from the FR folder.
    d.Position.Language = d.Lang;
    Program_Navigate(Local_Page("CATALOGS.HTM"));
    sub_Web::Wait_Ready(c.WebBrowser1);
    d.NavContext = "CATALOGS";
}

void frmMain::Arbo_Ask_Cd()
{
    auto &d = sub_Declare;
    Level_Buttons();
    const orva::DiscRow *disc = orva::Find_Disc(d.Position.DiscCode);
    // A disc without a row has no ask page: the browser says it is not found.
    Program_Navigate(Local_Page(disc ? disc->askPage : ""));
    sub_Web::Wait_Ready(c.WebBrowser1);
    // Raised after the load, so the page that cannot be found is already in the browser. Coming
    // from Nav_Catalogs, the context is still empty and the navigation handler acts on no link.
    if (!disc)
        Raise_Object_Required();
    // The forwarders reach this form by method name. shared_from_this needs the form to be held by
    // a shared_ptr, as FrmMainWindow does.
    auto valid = std::make_shared<clsForward>();
    valid->Set_Destination(shared_from_this(), disc->procedure);
    auto cancel = std::make_shared<clsForward>();
    cancel->Set_Destination(shared_from_this(), "Cancel_CD");
    Process_Events();
    if (!c.WebBrowser1.setElementClick("btnValid", std::move(valid)) ||
        !c.WebBrowser1.setElementClick("btnCancel", std::move(cancel)))
        Raise_Object_Required();
    d.NavContext = "CATALOGS";
}

void frmMain::Arbo_Err_Cd()
{
    Level_Buttons();
    // Set before the load, unlike at the other levels: a navigation event of this load that gets
    // past Take_Program_Load is already read as ERR_CD, which moves Level to CATALOGS and the
    // context to ERR_CD2.
    sub_Declare.NavContext = "ERR_CD";
    c.WebBrowser1.navigate(Local_Page("ERR_Cd.HTM"));
    sub_Web::Wait_Ready(c.WebBrowser1);
}

void frmMain::Arbo_Mod()
{
    auto &d = sub_Declare;
    const std::string &language = d.Position.Language;
    d.Breadcrumb = "INDEX / PR / ";
    Level_Buttons();
    d.ModelLevel = true;
    c.caption.setCaption(sub_Routines::Get_Tooltip(language, "nav", "title", -1));
    const int buttons = c.tbMenu.count();
    // Toolbar positions and the numbers of the "bt" texts both count from 1.
    for (int j = 1; j <= buttons; ++j)
        c.tbMenu.setToolTip(j, sub_Routines::Get_Tooltip(language, "nav", "bt", std::int16_t(j)));
    // The literal is split after \xE9 because the next letter, e, is a hex digit and would be read
    // as part of the escape.
    d.ERRMDBVERSION =
        Or_Default(sub_Commun::Read_Ini(language, "ERRMDBVERSION"), "Les donn\xE9" "es sont obsol\xE8" "tes");
    d.WAIT = Or_Default(sub_Commun::Read_Ini(language, "WAIT"), "Travail en cours... Veuillez patienter.");
    Program_Navigate(d.HtmlDir + "/" + language + "/Main.HTM");
    ProgramNav = true;
    Process_Events();
    s.waitSeconds(1);
    ProgramNav = false;
    sub_Web::Wait_Ready(c.WebBrowser1);
    d.NavContext = "MOD";
}

// LastPage must already name the level's page when this runs. The navigation context is left
// alone, so links on these pages go on being read by Nav_Model under "MOD".
void frmMain::Arbo_Frame(const std::string &breadcrumb)
{
    auto &d = sub_Declare;
    if (d.Level == "RUB") {
        Level_Buttons();
        d.Breadcrumb = breadcrumb;
    } else {
        d.Breadcrumb = breadcrumb;
        Level_Buttons();
    }
    if (d.Level == "SGRP")
        Process_Events();
    if (c.WebBrowser1.navigateFrame(d.LastPage, kFrame))
        return;
    // The help or About page stands in the frameset's place: the frameset
    // comes back first, or the level's page would be shown nowhere.
    Program_Navigate(d.HtmlDir + "/" + d.Position.Language + "/Main.HTM");
    sub_Web::Wait_Ready(c.WebBrowser1);
    c.WebBrowser1.navigateFrame(d.LastPage, kFrame);
}

// Sets no breadcrumb, so the strip keeps that of the level the page was opened from. The call
// returns only when PageClosed is true; meanwhile each turn of the loop sleeps until an event
// comes.
void frmMain::Arbo_Page()
{
    auto &d = sub_Declare;
    Level_Buttons();
    const sub_Commun::BusyWindow self{c.caption, c.pointer};
    sub_Commun::Begin_Busy(self);
    s.frmPage->Show();
    // A page window that was only hidden is waited for until it is unloaded.
    while (!d.PageClosed)
        c.window.waitForEvents();
    sub_Commun::End_Busy(self);
    c.window.show();
}

// Expects Level to hold the level being returned to. For SMOD, GRP and SGRP it only generates the
// page, and showing it is left to Arbo; other levels, RUB among them, just see the pointer change.
void frmMain::Regenerate_Level()
{
    auto &d = sub_Declare;
    c.pointer.setShape(platform::CursorShape::Wait);
    const std::string &level = d.Level;
    if (level == "SMOD") {
        sub_Quarvel::SmodGenerator().ForWeb = false;
        sub_Quarvel::SmodGenerator().GenererPage("");
        d.NavContext = "MOD";
    } else if (level == "GRP") {
        sub_Quarvel::GrpGenerator().ForWeb = false;
        sub_Quarvel::GrpGenerator().GenererPage("");
        d.NavContext = "MOD";
    } else if (level == "SGRP") {
        sub_Quarvel::SgrpGenerator().ForWeb = false;
        sub_Quarvel::SgrpGenerator().Lister_sGroups();
        d.NavContext = "MOD";
    } else if (level == "PR") {
        lstArbo.clear();
        // level is a reference to this field and reads "MOD" from here on, which is harmless
        // because the branch is already chosen. The "CAT" context set next matches no branch of
        // the navigation handler.
        d.Level = "MOD";
        d.NavContext = "CAT";
        c.WebBrowser1.navigate(d.HtmlDir + "/" + d.Position.Language + "/Main.HTM");
        Process_Events();
        sub_Commun::Show_Vehicle_Picture(&c.picVehi, "");
        Process_Events();
    }
    c.pointer.setShape(platform::CursorShape::Normal);
}
