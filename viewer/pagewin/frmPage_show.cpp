#include "frmPage.h"

#include "failures.h"

#include "Sub_Bdd.h"
#include "VBUnzBas.h"
#include "files.h"
#include "literal_names.h"
#include "folders.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_header.h"
#include "sub_Page_partlist.h"
#include "sub_Routines_pagecode.h"
#include "vbstring.h"

#include <filesystem>
#include <functional>

using platform::Ignore;
namespace fs = std::filesystem;

namespace {

// The converter beside the program, else the install folder's, else the one
// on the program search path.
fs::path Converter_Program()
{
    for (const fs::path &folder : {platform::programDir(), platform::installDir()}) {
        const std::string candidate = platform::textFromPath(folder / "convert");
        if (sub_Commun::File_Exists(candidate))
            return *platform::resolveCaseBlind(folder / "convert");
    }
    return "convert";
}

// A page file the browser shows; a page that could not be written shows as
// an empty page.
std::string Page_Address(const std::string &path)
{
    return !path.empty() && sub_Commun::File_Exists(path) ? "file://" + path : "about:blank";
}

using ConverterRun = std::function<void(const fs::path &, const std::vector<std::string> &)>;

// The converter on Source into Target, through run when it is given.
void Run_Converter(const ConverterRun &run, const fs::path &program, const std::string &Source,
                   const std::string &Target)
{
    platform::LiteralFileNames names;
    const std::vector<std::string> args = {platform::textFromPath(names.input(platform::pathFromText(Source))),
                                           platform::textFromPath(names.output(platform::pathFromText(Target)))};
    if (run)
        run(program, args);
    else
        sub_Commun::Run_And_Wait(platform::textFromPath(program), args);
    names.commit();
}

} // namespace

void frmPage::Convert_Drawing(const std::string &Source, const std::string &Target)
{
    // A conversion that fails must not leave the previous page's picture to
    // stand for this one.
    std::error_code ec;
    const fs::path target = platform::resolveForWrite(platform::pathFromText(Target));
    fs::remove(target, ec);
    // A drawing converted before and unchanged since is not converted again.
    const auto source = platform::resolveCaseBlind(platform::pathFromText(Source));
    orva::DrawingCache::Stamp stamp;
    const bool stamped = source && orva::DrawingCache::stampOf(*source, stamp);
    if (stamped && drawings.restore(*source, target))
        return;
    Run_Converter(s.runConverter, Converter_Program(), Source, Target);
    if (stamped)
        drawings.keep(*source, stamp, target);
}

bool frmPage::Load_Drawing(const fs::path &gif)
{
    const auto found = platform::resolveCaseBlind(gif);
    if (found && c.Image1.loadPicture(*found))
        return true;
    c.Image1.clearPicture();
    return false;
}

// Converts the page's drawing (or the no-drawing one) into a GIF picture and
// shows it fitted in Image1.
void frmPage::Show_Picture(const orva::DrawingLookup &lookup)
{
    auto &d = sub_Declare;
    const std::string target = d.TempDir + "/tmpPrt.gif";
    bool drawn = false;
    if (lookup.safe && sub_Commun::File_Exists(lookup.candidate)) {
        Convert_Drawing(lookup.candidate, target);
        Ignore([&] { c.Image1.setVisible(false); });
        view.resetPlace();
        drawn = Load_Drawing(platform::pathFromText(target));
        if (drawn) {
            view.setPicture(c.Image1.pictureWidth(), c.Image1.pictureHeight());
            Ignore([&] { view.fit(c.frmDessin.width(), c.frmDessin.height()); });
            Place_Picture();
            FitMode = true;
        }
        Ignore([&] { c.Image1.setVisible(true); });
        Process_Events();
        for (const char *key : {"btZoomP", "btZoomM", "btZoomEch"})
            Ignore([&] { c.tbMenu.setEnabled(key, drawn); });
    } else if (lookup.safe && VBUnzBas::Unzip_Available() &&
               sub_Commun::File_Exists(d.DrawingsDir + "/" + lookup.SMOD + ".zip")) {
        const std::string extracted = VBUnzBas::Extract_Drawing(lookup.NUMIMG, lookup.SMOD);
        if (!extracted.empty() && sub_Commun::File_Exists(extracted)) {
            sub_Commun::Copy_File(extracted, d.TempDir + "/tmpDessin.TIF");
            Convert_Drawing(extracted, target);
            drawn = Load_Drawing(platform::pathFromText(target));
            std::error_code ec;
            if (const auto file = platform::resolveCaseBlind(platform::pathFromText(extracted))) {
                fs::permissions(*file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
                fs::remove(*file, ec);
            }
        }
    }
    if (!drawn) {
        Convert_Drawing(d.DrawingsDir + "/Nodessin.tif", target);
        Load_Drawing(platform::pathFromText(target));
    }

    view.setPicture(c.Image1.pictureWidth(), c.Image1.pictureHeight());
    Ignore([&] { view.fit(c.frmDessin.width(), c.frmDessin.height()); });
    Ignore([&] { Place_Picture(); });
}

// The drawing of the page of pageCode, of sub-model Position.SMOD.
orva::DrawingLookup frmPage::Find_Drawing(const std::string &pageCode) const
{
    auto &d = sub_Declare;
    orva::DrawingLookup lookup;
    lookup.NUMIMG =
        sub_Commun::Empty_If_Null(Sub_Bdd::Aff_Field(d.DbLang, "T_PG", "NUMIMG", "NUMPAGE=?", {pageCode}));
    lookup.SMOD = d.Position.SMOD;
    // Names from the data or a link are looked up only when they stay in
    // their folder.
    lookup.safe = platform::isSafeComponent(lookup.NUMIMG) && platform::isSafeComponent(lookup.SMOD);
    const std::string prefix = platform::left(lookup.NUMIMG, 3);
    lookup.candidate = d.DrawingsDir + "/" + lookup.SMOD + "/" + lookup.NUMIMG + ".TIF";
    if (lookup.safe && !sub_Commun::File_Exists(lookup.candidate) && platform::isSafeComponent(prefix))
        lookup.candidate = d.DrawingsDir + "/" + prefix + "/" + lookup.NUMIMG + ".TIF";
    return lookup;
}

// The loose drawing of the page of pageCode (of sub-model Position.SMOD),
// converted in the background for Convert_Drawing to find.
void frmPage::Prepare_Drawing(const std::string &pageCode)
{
    const orva::DrawingLookup lookup = Find_Drawing(pageCode);
    if (!lookup.safe || !sub_Commun::File_Exists(lookup.candidate))
        return;
    const auto source = platform::resolveCaseBlind(platform::pathFromText(lookup.candidate));
    if (!source)
        return;
    drawings.prepare(*source, platform::pathFromText(sub_Declare.TempDir),
                     [program = Converter_Program(), run = s.runConverter,
                      text = lookup.candidate](const fs::path &picture) {
                         Run_Converter(run, program, text, platform::textFromPath(picture));
                     });
}

// The drawings of the pages a step would show next (they share the
// sub-model).
void frmPage::Prepare_Drawings_Ahead(const std::string &pageCode)
{
    const std::vector<std::string> codes = orva::Step_Page_Codes(pageCode);
    for (const bool forward : {true, false})
        if (const std::optional<std::string> code = orva::Step_Page_Code(codes, pageCode, forward))
            Prepare_Drawing(*code);
}

void frmPage::Show_Page()
{
    Load();
    auto &d = sub_Declare;
    auto &pos = d.Position;
    platform::screenCursor().setShape(platform::CursorShape::Wait);
    Clear_Print_Failure();

    PicageTag = true;
    Ignore([&] { c.tbMenu.setPressed("btPicage", false); });
    Ignore([&] { c.tbMenu.refresh(); });
    std::string header;
    std::string partList;
    Ignore([&] { header = sub_Page::Build_Page_Header(); });
    Ignore([&] { partList = sub_Page::Build_Part_List(); });
    Ignore([&] { c.WebBrowser2.navigate(Page_Address(header)); });
    Ignore([&] { c.WebBrowser1.navigate(Page_Address(partList)); });

    const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);
    const orva::DrawingLookup lookup = Find_Drawing(pageCode);
    if (s.drawingPane)
        Ignore([&] { s.drawingPane->Show_Drawing(lookup); });
    else
        Show_Picture(lookup);
    if (!s.drawingPane && s.prepareDrawingsAhead)
        Ignore([&] { Prepare_Drawings_Ahead(pageCode); });
    Ignore([&] { c.tbMenu.setEnabled("btPrint", true); });
    platform::screenCursor().setShape(platform::CursorShape::Normal);
    d.LastErrNumber = 0;
    d.LastErrText.clear();
}
