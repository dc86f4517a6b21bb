#include "frmSearch.h"

#include "frmSearch_p.h"

#include "Sub_Bdd.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "sub_Commun_html.h"
#include "vbstring.h"
#include "sub_Page_zone.h"
#include "sub_Routines_pagecode.h"

using platform::Ignore;

using orva::search::Ignore;

void frmSearch::WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event)
{
    if (CancelSearchNav && event.targetFrameName == "SEARCH") {
        CancelSearchNav = false;
        event.cancel = true;
        return;
    }
    const std::string U = platform::ucase(event.url);
    if (U.rfind("ABOUT:", 0) == 0)
        return;
    if (const auto link = U.find("PG("); link != std::string::npos) {
        event.cancel = true;
        // The page window is shown once the engine's callback has returned.
        std::weak_ptr<frmSearch> self = weak_from_this();
        const std::string pageCode = U.substr(link + 3);
        c.WebBrowser1.post([self, pageCode] {
            if (auto window = self.lock())
                window->Open_Result_Link(pageCode);
        });
        return;
    }
    // The file test keeps the address's own case: names on this system's
    // folders are not all upper case.
    std::string s = event.url;
    if (U.rfind("FILE://", 0) == 0) {
        s = s.substr(7);
        sub_Commun::Replace_In_Place("%20", " ", s);
    }
    if (const auto anchor = s.find('#'); anchor != std::string::npos)
        s = s.substr(0, anchor);
    event.cancel = !sub_Commun::Literal_File_Exists(s);
}

void frmSearch::Open_Result_Link(const std::string &pageCode)
{
    // Each step ignores its own failure, so End_Busy is reached in any case.
    Ignore([&] { sub_Commun::Begin_Busy(Busy()); });
    Ignore([&] { sub_Routines::Parse_Page_Code(pageCode); });
    Ignore([&] { m_page->Show_Page(); });
    bool pageVisible = false;
    Ignore([&] { pageVisible = m_page->visible(); });
    if (pageVisible)
        Ignore([&] { c.window.hide(); });
    else
        Ignore([&] { m_page->Show(); });
    Ignore([&] { sub_Commun::End_Busy(Busy()); });
}

std::string frmSearch::Get_Lib_SMOD(const std::string &code)
{
    return sub_Commun::Empty_If_Null(Sub_Bdd::Aff_Field(sub_Declare.DbLang, "T_SMOD", "LIB", "SMOD = ?", {code}));
}

std::string frmSearch::Get_Page_Legend(const std::string &pageCode)
{
    sub_Routines::Parse_Page_Code(pageCode);
    return sub_Page::Build_Zone_Libaf(pageCode);
}
