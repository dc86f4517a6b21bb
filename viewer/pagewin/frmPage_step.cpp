/*
 * Steps from the current page to its neighbour in the page table and drives the browser pane used
 * for shortcuts and printing. A step builds the current page code, reads the codes sharing its
 * prefix, picks the neighbour, then writes it back into the position and shows the page. Shortcuts
 * and printing share one browser, and RaccourciCancel decides whether its next navigation goes
 * through. A print writes a page file, loads it behind the drawing, prints it and blanks the
 * browser; a failure shows its text in that pane until the next print clears it.
 */
#include "frmPage.h"

#include "failures.h"

#include "database.h"
#include "sub_Commun_busy.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_files.h"
#include "sub_Routines_pagecode.h"
#include "sub_Web.h"
#include "vbstring.h"

#include <stdexcept>

using platform::Ignore;

namespace orva {

// Needs codes in ascending order and ignores case. With A1, A2, A2, A3 and current A2, forward
// finds the last A2 and returns A3, while backward finds the first A2 and returns A1, so
// duplicates never return the same page. If current is absent, say A25, forward gives A3 and
// backward A2. Past either end, or with an empty list, the result is nullopt.
std::optional<std::string> Step_Page_Code(const std::vector<std::string> &codes, const std::string &current,
                                          bool forward)
{
    const auto same = [&](const std::string &code) { return platform::compareNoCase(code, current) == 0; };
    const auto n = static_cast<std::ptrdiff_t>(codes.size());
    if (n == 0)
        return std::nullopt;
    std::ptrdiff_t i = -1;
    if (forward) {
        // Searching from the end lands on the last duplicate, from which one step leaves the run.
        for (std::ptrdiff_t k = n - 1; k >= 0 && i < 0; --k)
            if (same(codes[static_cast<std::size_t>(k)]))
                i = k;
        if (i < 0) {
            // Not in the range: the first code after it.
            for (std::ptrdiff_t k = 0; k < n; ++k)
                if (platform::compareNoCase(codes[static_cast<std::size_t>(k)], current) > 0)
                    return codes[static_cast<std::size_t>(k)];
            return std::nullopt;
        }
        while (i < n && same(codes[static_cast<std::size_t>(i)]))
            ++i;
        if (i >= n)
            return std::nullopt;
    } else {
        for (std::ptrdiff_t k = 0; k < n && i < 0; ++k)
            if (same(codes[static_cast<std::size_t>(k)]))
                i = k;
        if (i < 0) {
            // Walking down from the end, the first smaller code met is the nearest one below
            // current.
            for (std::ptrdiff_t k = n - 1; k >= 0; --k)
                if (platform::compareNoCase(codes[static_cast<std::size_t>(k)], current) < 0)
                    return codes[static_cast<std::size_t>(k)];
            return std::nullopt;
        }
        while (i >= 0 && same(codes[static_cast<std::size_t>(i)]))
            --i;
        if (i < 0)
            return std::nullopt;
    }
    return codes[static_cast<std::size_t>(i)];
}

// Returns an empty list without a language database. The order of the query is what Step_Page_Code
// relies on.
std::vector<std::string> Step_Page_Codes(const std::string &current)
{
    std::vector<std::string> codes;
    if (!sub_Declare.DbLang)
        return codes;
    // The pattern keeps the first six characters of the current code, so stepping stays among
    // pages that share them.
    auto rs = sub_Declare.DbLang->openRecordset("SELECT NUMPAGE FROM T_PG WHERE NUMPAGE Like ? ORDER BY NUMPAGE",
                                                {platform::left(current, 6) + "*"});
    for (; !rs->eof(); rs->moveNext())
        codes.push_back(sub_Commun::Empty_If_Null(rs->field(0)));
    rs->close();
    return codes;
}

} // namespace orva

void frmPage::Show_Previous_Page()
{
    Step_Page(false);
}

void frmPage::Show_Next_Page()
{
    Step_Page(true);
}

void frmPage::Step_Page(bool forward)
{
    auto &d = sub_Declare;
    const auto &pos = d.Position;
    c.pointer.setShape(platform::CursorShape::Wait);
    sub_Commun::Begin_Busy(Busy());
    // Both buttons are enabled again first, since an earlier step may have disabled one at the end
    // of the range. Only the button of this direction can be disabled below, and only when codes
    // were read but none lies further on.
    Ignore([&] { c.tbMenu.setEnabled("btPgePrev", true); });
    Ignore([&] { c.tbMenu.setEnabled("btPgeNext", true); });
    const std::string current = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);
    std::optional<std::string> next;
    bool read = false;
    Ignore([&] {
        if (!d.DbLang)
            return;
        const std::vector<std::string> codes = orva::Step_Page_Codes(current);
        read = true;
        if (codes.empty())
            return;
        next = orva::Step_Page_Code(codes, current, forward);
        if (!next)
            c.tbMenu.setEnabled(forward ? "btPgeNext" : "btPgePrev", false);
    });
    sub_Commun::End_Busy(Busy());
    // Busy state ends before the new page is shown. Without a neighbour the position is left as it
    // was and no page is redrawn.
    if (read && next) {
        Ignore([&] { sub_Routines::Parse_Page_Code(*next); });
        Show_Page();
    }
    c.pointer.setShape(platform::CursorShape::Normal);
    d.LastErrNumber = 0;
    d.LastErrText.clear();
}

void frmPage::Toggle_Raccourci()
{
    auto &pane = c.WB_RaccourciPane;
    if (!pane.visible()) {
        // WB_Raccourci_BeforeNavigate2 copies this flag into event.cancel, so it must be false
        // before navigate or the shortcut page would be refused.
        RaccourciCancel = false;
        pane.setVisible(true);
        c.WB_Raccourci.navigate(sub_Declare.TempDir + "/tmpRaccourci.HTM");
    } else {
        RaccourciCancel = true;
        pane.setVisible(false);
    }
    c.tbMenu.setPressed("btRaccourci", pane.visible());
    Process_Events();
}

// A RUBRIQUE link is a command, not a page: it moves the position, cancels the navigation and
// shows the drawing page. Other links follow RaccourciCancel as it was last set.
void frmPage::WB_Raccourci_BeforeNavigate2(platform::BeforeNavigate &event)
{
    std::string keyword;
    std::string argument;
    Ignore([&] { argument = sub_Web::Parse_Navigation_Url(event.url, keyword); });
    if (keyword == "RUBRIQUE") {
        auto &pos = sub_Declare.Position;
        pos.RUB = argument;
        // The subgroup is the first three characters of the rubric, so ABC12 gives ABC.
        pos.SGRP = platform::left(argument, 3);
        RaccourciCancel = true;
        // The page is shown once the browser's own event is over.
        c.WB_Raccourci.post([this] { Show_Page(); });
    }
    event.cancel = RaccourciCancel;
}

// Returns true only when Print_Loaded_Page reports 0. The pane is visible but at the back, so the
// print page loads behind the drawing.
bool frmPage::Load_Print_Page(const std::string &path)
{
    auto &pane = c.WB_RaccourciPane;
    pane.sendToBack();
    pane.setVisible(true);
    Process_Events();
    RaccourciCancel = false;
    // The page may take a while to load: the window shows it is busy.
    const sub_Commun::BusySpan busy(Busy());
    c.WB_Raccourci.navigate("file://" + path);
    Process_Events();
    // The page is printed by the program once it has loaded.
    return sub_Web::Print_Loaded_Page(c.WB_Raccourci, s.printWait) == 0;
}

void frmPage::End_Print_Page()
{
    auto &pane = c.WB_RaccourciPane;
    c.WB_Raccourci.navigate("about:blank");
    pane.bringToFront();
    pane.setVisible(false);
}

// Takes HTML, so the caller must escape plain text first, as Print_Written_Page does.
void frmPage::Show_Print_Failure(const std::string &text)
{
    // In front of the drawing, where it can be read.
    c.WB_RaccourciPane.bringToFront();
    c.WB_RaccourciPane.setVisible(true);
    PrintFailureShown = true;
    // A print page that never loaded would replace the text when it does.
    c.WB_Raccourci.navigate("about:blank");
    Process_Events();
    // The blank page must be ready before its body is written, or its arrival would wipe the text.
    sub_Web::Wait_Ready(c.WB_Raccourci, s.printWait);
    c.WB_Raccourci.setBodyAttribute(platform::BodyAttribute::InnerHtml, text);
}

void frmPage::Clear_Print_Failure()
{
    // Without a shown failure the pane is left alone, because it may be showing the shortcuts.
    if (!PrintFailureShown)
        return;
    PrintFailureShown = false;
    Ignore([&] { End_Print_Page(); });
}

// The write callback must leave the path of the finished file in LastPage, which is loaded next.
// Any std::exception from writing, loading or printing ends as escaped text in the pane and a
// false result, with the last error cleared.
bool frmPage::Print_Written_Page(const std::function<void()> &write)
{
    auto &d = sub_Declare;
    Clear_Print_Failure();
    try {
        write();
        if (!Load_Print_Page(d.LastPage))
            throw std::runtime_error(d.LastErrText);
        End_Print_Page();
        return true;
    } catch (const std::exception &failure) {
        Ignore([&] { Show_Print_Failure(orva::escapeHtml(failure.what())); });
        d.LastErrNumber = 0;
        d.LastErrText.clear();
        return false;
    }
}

// Adds the path to the message, since the text ends up in front of the user.
std::vector<std::string> frmPage::Print_Template(const std::string &path)
{
    try {
        return sub_Page::readTextLines(path);
    } catch (const std::exception &failure) {
        throw std::runtime_error(std::string(failure.what()) + " : " + path);
    }
}

void frmPage::Print_Page()
{
    auto &d = sub_Declare;
    if (s.drawingPane)
        Ignore([&] { s.drawingPane->Print_Drawing(); });
    Print_Written_Page([&] {
        const std::string templatePath = d.HtmlDir + "/" + d.Position.Language + "/Prt_Page.htm";
        // LastPage names the picture only while the block is filled in; it is switched to the HTML
        // file below, before Print_Written_Page reads it.
        d.LastPage = d.TempDir + "/tmpPrt.gif";
        sub_Commun::Replace_In_Place("%PICTURE%", orva::escapeHtml(d.LastPage), d.PagePrintBlock);
        // Without its template there is nothing to print: no page is loaded.
        const std::vector<std::string> lines = Print_Template(templatePath);
        d.LastPage = d.TempDir + "/tmpPrt.HTM";
        sub_Page::PageFile page(d.LastPage);
        // Each line is copied, because the replacement changes it in place.
        for (std::string line : lines) {
            sub_Commun::Replace_In_Place("%HTML%", d.PagePrintBlock, line);
            page.writeLine(line);
        }
        // The file has to be committed before the callback returns, as it is loaded straight
        // afterwards.
        page.commit();
    });
    d.LastErrNumber = 0;
    d.LastErrText.clear();
}
