/*
 * Drives the viewer's page builders and search window over one input's databases, with fakes in
 * place of the controls. start() must come first: it makes the fakes and fills the global
 * sub_Declare with databases, folders and position, which the other methods work from.
 * levelPages(), drawingPage() and searches() then run against that shared state, and the next
 * start() sets it up again. The pages built are not checked; the point is that the code runs
 * through.
 */
#include "catalogue_run.h"

#include "clsGRP.h"
#include "clsRub.h"
#include "clsSGRP.h"
#include "clsSMOD.h"
#include "fake_browser.h"
#include "fake_controls.h"
#include "fake_picture.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "frmPage.h"
#include "frmPage_lines.h"
#include "frmSearch.h"
#include "fuzz_input.h"
#include "page_words.h"
#include "sub_Declare.h"
#include "sub_Page.h"
#include "sub_Page_header.h"
#include "sub_Page_partlist.h"
#include "sub_Quarvel.h"
#include "sub_Routines_pagecode.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// showModal() returns at once, so a search window that asks to be shown does not hold up the run,
// and it counts as visible throughout.
class Host : public orva::SearchWindowHost {
public:
    void showModal() override {}
    void hide() override {}
    void close() override {}
    bool visible() const override { return true; }
};

// What each search reads from its form.
struct SearchForm {
    const char *key;
    // Ids of the elements put in the form's page; each must also be in kFindOrder to be given a
    // typed value.
    std::vector<const char *> inputs;
    void (frmSearch::*search)();
};

const std::vector<SearchForm> kForms = {
    {"btNumPR", {"NUMPR"}, &frmSearch::rech_NumPR},
    {"btRempl", {"NUMPR"}, &frmSearch::Rech_Rempl},
    {"btPrix", {"NUMPR"}, &frmSearch::rech_Prix},
    {"btBoiteV", {"VEHICULE", "MOTEUR"}, &frmSearch::Rech_BoiteV},
    {"btFais", {"NUMPR", "NUMFAIS"}, &frmSearch::Rech_Fais},
    {"btTabi", {"SMOD", "MINE", "PAYS"}, &frmSearch::Rech_TABI},
};

// The #FIND values by input id.
const std::vector<const char *> kFindOrder = {"NUMPR", "VEHICULE", "MOTEUR", "NUMFAIS", "SMOD", "MINE", "PAYS"};

} // namespace

// The order matters: members are destroyed from the last up, so search is released before the
// fakes it was built on, and ui goes last.
struct CatalogueRun::Controls {
    testsupport::ScopedFakeUi ui;
    testsupport::FakeBrowser browser;
    testsupport::FakeToolbar toolbar{orva::kSearchToolbarKeys};
    testsupport::FakePicture picture;
    testsupport::FakeCaption caption;
    testsupport::FakeCursor pointer;
    Host host;
    std::shared_ptr<frmSearch> search;
};

fs::path CatalogueRun::dataFolder()
{
    const char *stage = std::getenv("ORVA_FUZZ_STAGE");
    // Without a staged disc no input can be run, so the process stops here rather than fail on
    // each one.
    if (!stage || !fs::is_directory(fs::path(stage) / "disc" / "DATA")) {
        std::fprintf(stderr, "ORVA_FUZZ_STAGE names no staged disc (scripts/fuzz sets it)\n");
        std::abort();
    }
    return fs::path(stage) / "disc" / "DATA";
}

CatalogueRun::CatalogueRun()
{
    // Two levels up from disc/DATA is the stage itself, which also holds the program folder.
    platform::setProgramDir(dataFolder().parent_path().parent_path() / "program");
}

// Defined here because unique_ptr needs the complete Controls to delete it, and the header only
// declares that type.
CatalogueRun::~CatalogueRun() = default;

void CatalogueRun::start(const CatalogueDatabases &databases, const fs::path &data,
                         const std::vector<std::string> &position)
{
    // Destroys the old fakes before new ones are made. Assignment alone would build the new set
    // first and run the old destructors, ScopedFakeUi's among them, afterwards.
    m_controls.reset();
    m_controls = std::make_unique<Controls>();
    // These globals outlive an input; left alone, one input's result could depend on the one
    // before it.
    orva::resetDeclare();
    resetFrmPageLines();
    sub_Page::LineNo = 1;
    sub_Page::ListBase = 0;
    auto &d = sub_Declare;
    d.DbAll = databases.all;
    d.DbLang = databases.lang;
    d.DbWork = databases.work;
    d.HtmlDir = platform::textFromPath(data);
    d.TempDir = platform::textFromPath(workFolder());
    testsupport::setFrenchPageWords();
    d.WAIT = "Patientez...";
    d.PicageLast = -1;
    auto &pos = d.Position;
    // A short or missing position line leaves the remaining fields empty: with two values, SGRP,
    // RUB and CODMOD are "".
    const auto at = [&](std::size_t i) { return i < position.size() ? position[i] : std::string(); };
    pos.SMOD = at(0);
    pos.GRP = at(1);
    pos.SGRP = at(2);
    pos.RUB = at(3);
    pos.CODMOD = at(4);
}

void CatalogueRun::levelPages()
{
    auto &d = sub_Declare;
    sub_Quarvel::SmodGenerator().GenererPage("");
    sub_Quarvel::GrpGenerator().GenererPage("");
    sub_Quarvel::SgrpGenerator().Lister_sGroups();
    sub_Quarvel::RubGenerator().Lister_Rubriques();
    // Keeps an error number left by the generators from carrying over into drawingPage().
    d.LastErrNumber = 0;
}

void CatalogueRun::drawingPage()
{
    const auto &pos = sub_Declare.Position;
    // A throw skips the rest of the page: if the header fails, neither the part list nor the page
    // codes are tried.
    try {
        sub_Page::Build_Page_Header();
        sub_Page::Build_Part_List();
        const std::string code = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);
        const std::vector<std::string> codes = orva::Step_Page_Codes(code);
        // Both directions step from the same code, so the second does not depend on the first.
        for (const bool forward : {true, false})
            orva::Step_Page_Code(codes, code, forward);
    } catch (const std::exception &) {
        // the window ignores a page it cannot build
    }
}

void CatalogueRun::searches(const std::vector<std::string> &typed)
{
    Controls &c = *m_controls;
    auto &d = sub_Declare;
    testsupport::FakeDocument frameset;
    frameset.frames["SEARCH"];
    frameset.frames["RESULT"];
    // Defined before the window is made and loaded, so that its frames are there when values are
    // set in SEARCH below.
    c.browser.definePage(d.TempDir + "/Recherche.htm", frameset);
    c.search = std::make_shared<frmSearch>(
        orva::frmSearchControls{c.toolbar, c.browser, c.picture, c.caption, c.pointer, c.host},
        std::make_shared<orva::PageWindowCalls>());
    c.search->Form_Load();
    c.search->Form_Paint();
    c.browser.drain();
    for (const SearchForm &form : kForms) {
        testsupport::FakeDocument page;
        page.values["btnValid"] = "";
        for (const char *id : form.inputs)
            page.values[id] = "";
        // Defined before the click. The values are set only after the click and the drain, and the
        // search runs last, so that it reads what was typed.
        c.browser.definePage(d.TempDir + "/tmpORVA.HTM", page);
        c.search->tbMenu_ButtonClick(form.key);
        c.browser.drain();
        // All seven ids are set for each form, whichever its page holds. If only one value was
        // typed, NUMPR gets it and the others are set to empty text.
        for (std::size_t i = 0; i < kFindOrder.size(); ++i)
            c.browser.setElementValue(kFindOrder[i], i < typed.size() ? typed[i] : std::string(), "SEARCH");
        (c.search.get()->*form.search)();
        c.browser.drain();
    }
    // The window is unloaded while its fakes still exist; the object itself stays in m_controls
    // until the next start().
    c.search->Form_Unload();
    c.browser.drain();
}

} // namespace fuzz
