// The discs of the series: their ask pages and the checks their confirm
// buttons run.
#include "vbstring.h"
#include "frmMain.h"

#include "frmMain_p.h"

#include "files.h"
#include "folders.h"
#include "end.h"
#include "sub_Commun_files.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "sub_Web.h"

using orva::mainwin::Ignore;

namespace orva {

namespace {

// Ties the code taken from a catalogue link to its ask page and to the check behind the confirm
// button. The third column must match a name registered in the frmMain constructor. PR, for
// example, leads to Ask_ORVA.HTM and Verif_ORVA.
const DiscRow kDiscTable[] = {
    {"PR", "ORVA", "Verif_ORVA", "Ask_ORVA.HTM"},         {"ACC", "TRUVA", "Verif_TRUVA", "Ask_TRUVA.HTM"},
    {"OUT", "KALDO", "Verif_KALDO", "Ask_KALDO.HTM"},     {"NOS", "NOSKE", "Verif_NOSKE", "Ask_NOSKE.HTM"},
    {"DRA", "DRAVELK", "Verif_DRAVELK", "Ask_DRAVELK.HTM"}, {"PIR", "PIRL", "Verif_PIRL", "Ask_PIRL.HTM"},
    {"KOL", "KOLT", "Verif_KOLT", "Ask_KOLT.HTM"},         {"ZEM", "ZEMI", "Verif_ZEMI", "Ask_ZEMI.HTM"}};

} // namespace

const DiscRow *Find_Disc(const std::string &code)
{
    // The comparison is exact, so "pr" finds no row, and neither does "ORVA", which is a word and
    // not a code.
    for (const DiscRow &row : kDiscTable)
        if (code == row.code)
            return &row;
    return nullptr;
}

} // namespace orva

namespace {

std::string Disc_File(const std::string &name)
{
    return sub_Declare.CDPath + "/" + platform::normalizeSeparators(name);
}

std::optional<std::filesystem::path> Existing(const std::string &path)
{
    return platform::resolveCaseBlind(platform::pathFromText(path));
}

} // namespace

bool frmMain::Disc_Accepted()
{
    // A VerifCD setting that begins with N or n turns the label check off. Otherwise the first
    // four letters of the volume label must be ORVA in any case: "orva_2" passes, while "ORV" is
    // too short.
    const std::string verif = sub_Commun::Read_Ini("System", "VerifCD");
    if (!verif.empty() && (verif[0] == 'N' || verif[0] == 'n'))
        return true;
    const std::string label = sub_Commun::Cut_At_Nul(sub_Commun::Get_Volume_Label(sub_Declare.CDPath));
    return label.size() >= 4 && platform::ucase(label.substr(0, 4)) == "ORVA";
}

void frmMain::Start_Price_Tool()
{
    const std::filesystem::path folder = platform::programDir();
    const std::string text = platform::textFromPath(folder);
    // The tool is started only when the program folder holds both a file matching this pattern and
    // the tool itself; if either is missing, the catalogue opens without it.
    if (!sub_Commun::File_Exists(text + "/tarv*.*"))
        return;
    const auto tool = Existing(text + "/Stavrix");
    if (tool && sub_Commun::File_Exists(platform::textFromPath(*tool)))
        s.startProgram(*tool, {}, folder);
}

void frmMain::Verif_ORVA()
{
    auto &d = sub_Declare;
    d.NavContext.clear();
    d.BackAllowed = true;
    if (Disc_Accepted()) {
        // Runs before the level changes: if opening throws, Level keeps its value and nothing is
        // rendered.
        s.openCatalogue();
        Start_Price_Tool();
        d.Level = "MOD";
    } else {
        d.Level = "ERR_CD";
    }
    Arbo();
}

void frmMain::Verif_KALDO()
{
    sub_Declare.Level = "ERR_CD";
    Arbo();
}

void frmMain::Verif_DRAVELK()
{
    sub_Declare.NavContext.clear();
    const auto program = Existing(Disc_File("tavelon"));
    if (program && sub_Commun::File_Exists(platform::textFromPath(*program))) {
        // The disc's folder becomes the working directory of the started program.
        s.startProgram(*program, {}, platform::pathFromText(sub_Declare.CDPath));
        // Ends without the clean-up: the other program takes over.
        platform::endProcess(0);
        return;
    }
    Check_Failed();
}

void frmMain::Check_Failed()
{
    auto &d = sub_Declare;
    d.Level = "ERR_CD";
    c.tbMenu.setEnabled("btRetour", false);
    c.tbMenu.setEnabled("btPrint", false);
    // The handler copies this flag to btRetour on later navigations, so disabling the button alone
    // would not last.
    d.BackAllowed = false;
    Arbo();
}

// Opens the first of the names that exists on the disc. For KOLT, if only MOLTAR3A.HTM and
// MOLTAR4A.HTM are present, the third is opened and the fourth is never looked up. An empty list
// counts as a failed check.
void frmMain::Start_Page_Check(const std::vector<std::string> &names)
{
    auto &d = sub_Declare;
    // With an empty context the handler reads no links, so the disc's own pages can be browsed
    // freely.
    d.NavContext.clear();
    bool found = false;
    for (const std::string &name : names) {
        // Kept after the search because Back compares the shown document with it.
        d.Position.StartPage = Disc_File(name);
        found = sub_Commun::File_Exists(d.Position.StartPage);
        if (found)
            break;
    }
    if (!found) {
        Check_Failed();
        return;
    }
    c.WebBrowser1.navigate(d.Position.StartPage);
    c.tbMenu.setEnabled("btRetour", true);
    c.tbMenu.setEnabled("btPrint", true);
    d.BackAllowed = true;
}

void frmMain::Open_Disc_Start_Page()
{
    Start_Page_Check({sub_Declare.DefIndexPage});
}

void frmMain::Verif_TRUVA()
{
    Open_Disc_Start_Page();
}

void frmMain::Verif_NOSKE()
{
    Open_Disc_Start_Page();
}

void frmMain::Verif_PIRL()
{
    Start_Page_Check({"TOLMI.htm"});
}

void frmMain::Verif_KOLT()
{
    Start_Page_Check({"MOLTAR1A.HTM", "MOLTAR2A.HTM", "MOLTAR3A.HTM", "MOLTAR4A.HTM"});
}

void frmMain::Verif_ZEMI()
{
    Start_Page_Check({"VIRNEL1A.HTM"});
}

// Goes back to the catalogue list without Arbo. The buttons need no change, since ASK_CD and
// CATALOGS have the same row in kLevelButtons.
void frmMain::Cancel_CD()
{
    auto &d = sub_Declare;
    Program_Navigate(d.HtmlDir_Local + "/" + d.Position.Language + "/CATALOGS.HTM");
    Process_Events();
    sub_Web::Wait_Ready(c.WebBrowser1);
    d.NavContext = "CATALOGS";
    d.Level = "CATALOGS";
}
