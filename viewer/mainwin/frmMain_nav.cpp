// The page browser's navigation handler: how each click is read in the
// current navigation context.
#include "frmMain.h"

#include "frmMain_p.h"

#include "Sub_Bdd.h"
#include "clsGRP.h"
#include "clsRub.h"
#include "clsSGRP.h"
#include "clsSMOD.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "sub_Routines_main.h"
#include "sub_Routines_texts.h"
#include "sub_Web.h"
#include "vbstring.h"

#include <algorithm>
#include <array>

using platform::Ignore;

using orva::mainwin::Ignore;

namespace {

// The languages a link may store as the program's language.
bool Is_Known_Language(const std::string &code)
{
    // The comparison is exact and case-sensitive: "fr" is not found.
    static const std::array<std::string, 5> known = {"FR", "GB", "DE", "IT", "ES"};
    return std::find(known.begin(), known.end(), code) != known.end();
}

// The value and keyword of a link; on a link that ends after its "(" the
// value is nullopt and the keyword "???".
std::optional<std::string> Parse(const std::string &url, std::string &keyword)
{
    keyword = "???";
    try {
        return sub_Web::Parse_Navigation_Url(url, keyword);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what() + (" : " + url));
        // Set again because the parser may have written the keyword before it threw.
        keyword = "???";
        return std::nullopt;
    }
}

// One keyword of the model page and its generated pages.
struct ModelStep {
    const char *keyword;
    // The field of Position that takes the link's value.
    std::string orva::NavPosition::*field;
    // Null when the step has no page to generate.
    void (*generate)();
    const char *level;
};

// The value stored belongs to the level being left, not the one entered: a CATALOG link fills
// SMOD, generates the group page and leads to GRP. MODEL is not in the table because Nav_Model
// also shortens its value, refuses an empty one and changes the vehicle picture.
const ModelStep kModelSteps[] = {
    {"CATALOG", &orva::NavPosition::SMOD,
     [] {
         sub_Quarvel::GrpGenerator().ForWeb = false;
         sub_Quarvel::GrpGenerator().GenererPage("");
     },
     "GRP"},
    {"GROUP", &orva::NavPosition::GRP,
     [] {
         sub_Quarvel::SgrpGenerator().ForWeb = false;
         sub_Quarvel::SgrpGenerator().Lister_sGroups();
     },
     "SGRP"},
    {"SGROUP", &orva::NavPosition::SGRP,
     [] {
         sub_Quarvel::RubGenerator().ForWeb = false;
         sub_Quarvel::RubGenerator().Lister_Rubriques();
     },
     "RUB"},
    {"RUBRIQUE", &orva::NavPosition::RUB, nullptr, "PAGE"},
};

} // namespace

// Reads a navigation in the context the last rendered page left behind. A Nav_ method that returns
// true has set Level, and the handler then cancels the load and posts Arbo to render that level;
// with false, the browser goes on unless the method cancelled the event itself.
void frmMain::WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event)
{
    if (Loading || Take_Program_Load(event))
        return;
    auto &d = sub_Declare;
    if (d.Position.DiscCode != "ORVA")
        Ignore([&] { c.tbMenu.setEnabled("btRetour", d.BackAllowed); });

    bool acted = false;
    // A copy, because the Nav_ methods change NavContext while the event is being handled.
    const std::string context = d.NavContext;
    // A failure in here is swallowed and leaves acted false, so no render is posted.
    Ignore([&] {
        if (context == "INDEX") {
            acted = Nav_Index(event);
        } else if (context == "CATALOGS") {
            acted = Nav_Catalogs(event);
        } else if (context == "ERR_CD") {
            // The error page takes two navigations: the first moves the context to ERR_CD2, the
            // second to CATALOGS. Neither sets acted, so both loads go ahead.
            d.Level = "CATALOGS";
            d.NavContext = "ERR_CD2";
        } else if (context == "ERR_CD2") {
            d.Level.clear();
            d.NavContext = "CATALOGS";
        } else if (context == "MOD") {
            acted = Nav_Model(event);
        }
    });
    if (!acted)
        return;
    // Never load a page inside the engine's callback: the level is rendered
    // once the callback has returned.
    event.cancel = true;
    // Held weakly, so a callback that runs after the form is gone does nothing.
    std::weak_ptr<frmMain> self = weak_from_this();
    c.WebBrowser1.post([self] {
        if (auto window = self.lock()) {
            window->Process_Events();
            Ignore([&] { window->Arbo(); });
        }
    });
}

bool frmMain::Nav_Index(platform::BeforeNavigate &event)
{
    auto &d = sub_Declare;
    auto &p = d.Position;
    d.Breadcrumb = "INDEX / ";
    std::string keyword;
    if (const auto value = Parse(event.url, keyword))
        p.Language = *value;
    const std::string v = p.Language;
    if (platform::trim(v).empty())
        return false;
    // The link's text is checked before it becomes part of a path. For GB the file looked for is
    // HtmlDir/GB/ORVA_GB.MDB.
    const bool present =
        platform::isSafeComponent(v) && sub_Commun::File_Exists(d.HtmlDir + "/" + v + "/ORVA_" + v + ".MDB");
    if (!present) {
        event.cancel = true;
        const std::string title = c.caption.caption();
        // Posted so that the modal box does not open inside the engine's callback; the title is
        // copied because this method has returned by then.
        c.WebBrowser1.post([title] {
            platform::messageBox().show("LANGUE NON DISPONIBLE SUR CE CD...", platform::MessageButtons::Ok,
                                        platform::MessageIcon::Exclamation, title);
        });
        return false;
    }
    s.openLanguage();
    p.LangDir = d.HtmlDir + "/" + v;
    d.Level = "CATALOGS";
    // Left empty until Arbo_Catalogs has its page ready, so that a click in between is not read as
    // a language choice.
    d.NavContext.clear();
    return true;
}

bool frmMain::Nav_Catalogs(platform::BeforeNavigate &event)
{
    auto &d = sub_Declare;
    auto &p = d.Position;
    std::string keyword;
    if (const auto value = Parse(event.url, keyword))
        p.DiscCode = *value;
    const std::string v = p.DiscCode;
    if (v.empty())
        return false;
    // The colon is expected at index 2: "FR:PR" gives language FR and disc PR. Without a colon the
    // whole value is the disc code. With an unknown language the code is still taken, but Language
    // and Lang stay as they were.
    if (v.find(':') != std::string::npos) {
        const std::string language = v.substr(0, 2);
        // A code that is no language of the series would be stored for good.
        if (Is_Known_Language(language)) {
            p.Language = language;
            if (p.Language != d.Lang) {
                d.Lang = p.Language;
                // A settings file that cannot be written does not stop the choice; Lang already
                // holds the new language for this run.
                Ignore([&] { sub_Commun::Write_Ini("System", "Lang", d.Lang); });
            }
        }
        // The length check keeps substr from throwing on values shorter than three characters;
        // "FR:" gives an empty code.
        p.DiscCode = v.size() > 3 ? v.substr(3) : std::string();
    }
    d.Breadcrumb = "INDEX / " + p.DiscCode + " / ";
    d.Level = "ASK_CD";
    d.NavContext.clear();
    return true;
}

bool frmMain::Nav_Model(platform::BeforeNavigate &event)
{
    auto &d = sub_Declare;
    auto &p = d.Position;
    std::string keyword;
    const std::string v = Parse(event.url, keyword).value_or(std::string());
    if (keyword == "MODEL") {
        p.CODMOD = sub_Commun::Get_First_Word(v);
        if (p.CODMOD.empty())
            return false;
        // Set here as well as in the handler, so the link stays unloaded even if a later line
        // throws and acted remains false.
        event.cancel = true;
        Ignore([&] { sub_Commun::Show_Vehicle_Picture(&c.picVehi, platform::trim(p.CODMOD)); });
        Ignore([&] { c.pointer.setShape(platform::CursorShape::Wait); });
        // Each step has its own Ignore, so a failed generation still gives the normal pointer back
        // and moves to SMOD.
        Ignore([] {
            sub_Quarvel::SmodGenerator().ForWeb = false;
            sub_Quarvel::SmodGenerator().GenererPage("");
        });
        Ignore([&] { c.pointer.setShape(platform::CursorShape::Normal); });
        d.Level = "SMOD";
        return true;
    }
    if (keyword == "LANGUAGE") {
        d.Level = "INDEX";
        return true;
    }
    for (const ModelStep &step : kModelSteps) {
        if (keyword != step.keyword)
            continue;
        p.*step.field = v;
        event.cancel = true;
        if (step.generate) {
            Ignore([&] { c.pointer.setShape(platform::CursorShape::Wait); });
            Ignore(step.generate);
            Ignore([&] { c.pointer.setShape(platform::CursorShape::Normal); });
        }
        d.Level = step.level;
        return true;
    }
    // An unknown keyword or an unreadable link changes nothing, and the browser handles the
    // navigation itself.
    return false;
}
