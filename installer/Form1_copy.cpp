/*
 * Copies the installer's folder tree into InstallFolder, then adapts the result to the chosen
 * edition and to the disc in use. Copy_Application drives it: DirWalk lists the files, FileCopier
 * copies them one at a time, and Place_Edition and Record_Disc then rework what arrived, so they
 * have to follow the loop. Window events run between files, and a file that fails in the loop is
 * noted in CopyFailures while the rest go on.
 */
#include "Form1.h"

#include "Module.h"
#include "cp1252.h"
#include "failures.h"
#include "files.h"
#include "ini.h"
#include "sub_Commun_files.h"
#include "vbstring.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string withoutTrailingSlash(std::string folder)
{
    // Drops a single slash, so "/cd/" gives "/cd" and "/" gives an empty text. Copy_Application
    // and Record_Disc turn that empty text back into "/" where they need a folder.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string failureText(const std::string &destination, const std::exception &e)
{
    return destination + " : " + platform::utf8ToCp1252(e.what());
}

} // namespace

void Form1::Copy_Application()
{
    std::vector<std::string> files;
    CopyFailures.clear();
    c.gaugeALL.setValue(0);
    c.gaugeALL.setVisible(true);
    c.ProgressBar1.setValue(0);
    c.ProgressBar1.setVisible(true);
    FileCopier = std::make_unique<FileCopyClass>();
    FileCopier->CacheSize = 32000;
    FileCopier->Tempo = 0;
    // Both callbacks run events through m_loop, so closing the window throws ProgramEnded out of
    // them. That type does not derive from std::exception, so the catch blocks below don't mistake
    // it for a failed file.
    FileCopier->processEvents = [this] { m_loop.doEvents(); };
    FileCopier->waitSeconds = [this](std::uint8_t n) { Module::Wait_Seconds(n, m_loop); };
    c.Timer1.setEnabled(true);

    const std::string from = withoutTrailingSlash(platform::normalizeSeparators(s.installerFolder));
    try {
        DirWalk({}, from.empty() ? "/" : from, files);
    } catch (const std::exception &e) {
        // a listing failure ends the walk: what was listed is copied
        platform::Log_Swallowed(e.what());
    }
    const std::size_t count = files.size();
    for (std::size_t k = 1; k <= count; ++k) {
        const std::string source = platform::trim(files[k - 1]);
        // With from "/cd/GO", the file "/cd/GO/Help/a.htm" goes to InstallFolder + "/Help/a.htm".
        // When from is empty the whole path is kept.
        const std::string destination = s.InstallFolder + source.substr(std::min(from.size(), source.size()));
        if (sub_Commun::File_Exists(source)) {
            try {
                FileCopier->Copy(source, destination);
            } catch (const std::exception &e) {
                CopyFailures.push_back(failureText(destination, e));
            }
        }
        m_loop.doEvents();
        // Counting from 1 makes the last file give 100; the first of four gives 25. An empty list
        // never reaches this division.
        c.gaugeALL.setValue(100.0 * static_cast<double>(k) / static_cast<double>(count));
    }

    // Place_Edition copies through FileCopier, so the reset must stay behind it.
    Place_Edition(from);
    Record_Disc();

    c.ProgressBar1.setValue(100);
    c.gaugeALL.setValue(100);
    c.Timer1.setEnabled(false);
    FileCopier.reset();
}

void Form1::Place_Edition(const std::string &from)
{
    // The standard edition goes by "Quarvel VoVU" in a folder that holds both
    // editions (an installed one), else by "Quarvel" (the disc's).
    const std::string installed = s.InstallFolder + "/Quarvel";
    const std::string standard = sub_Commun::File_Exists(from + "/Quarvel VoVU") ? from + "/Quarvel VoVU" : installed;
    // A copy that fails leaves the edition as the copy of the tree left it.
    const auto copy = [this](const std::string &source, const std::string &destination) {
        platform::Ignore([&] { FileCopier->Copy(source, destination); });
    };
    if (c.optORVA[1]->ticked()) {
        // The standard edition is set aside before the XP one overwrites "Quarvel", which may be
        // the very file that standard names.
        copy(standard, s.InstallFolder + "/Quarvel VoVU");
        copy(from + "/Quarvel XP", installed);
    } else if (standard != installed) {
        // An installed source may hold the XP edition under "Quarvel", and the tree copy brought
        // it along; the standard one replaces it here.
        copy(standard, installed);
    }
}

void Form1::Record_Disc()
{
    const std::string settings = s.InstallFolder + "/ORVA.INI";
    const std::optional<fs::path> file = platform::resolveCaseBlind(platform::pathFromText(settings));
    std::string disc = withoutTrailingSlash(Disc_Root());
    if (disc.empty())
        disc = "/";
    const std::string data = platform::normalizeSeparators(Module::Read_Ini_File("System", "HtmlDir", settings));
    // Only a disc that holds the catalogue named by the settings is recorded.
    if (!file || !sub_Commun::File_Exists(disc + "/" + data + "/ORVA_ALL.MDB"))
        return;
    if (!platform::writeProfileString(*file, "System", "CDPath", disc))
        CopyFailures.push_back(settings + " : [System] CDPath");
}

void Form1::DirWalk(const std::string &sPattern, const std::string &CurrDir, std::vector<std::string> &sFound)
{
    const std::string folder = CurrDir.empty() || CurrDir.back() != '/' ? CurrDir + "/" : CurrDir;
    const fs::path native = platform::pathFromText(folder);
    for (const std::string &name : platform::listFolder(native, "*", platform::EntryKind::Folders)) {
        // A linked folder could lead back up the tree.
        if (fs::is_symlink(native / name))
            continue;
        m_loop.doEvents();
        DirWalk(sPattern, folder + platform::textFromPath(fs::path(name)), sFound);
    }
    const std::string path = withoutTrailingSlash(folder);
    // Path has no trailing slash, so files in "/" are listed as "/name", not "//name". They are
    // appended after those of the subfolders, and sFound keeps its entries if a listing throws.
    for (const std::string &name : platform::listFolder(native, sPattern.empty() ? "*" : sPattern))
        sFound.push_back(path + "/" + platform::textFromPath(fs::path(name)));
}
