#include "Form1.h"

#include "Module.h"
#include "cp1252.h"
#include "failures.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "vbstring.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string withoutTrailingSlash(std::string folder)
{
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
        const std::string destination = s.InstallFolder + source.substr(std::min(from.size(), source.size()));
        if (sub_Commun::File_Exists(source)) {
            try {
                FileCopier->Copy(source, destination);
            } catch (const std::exception &e) {
                CopyFailures.push_back(failureText(destination, e));
            }
        }
        m_loop.doEvents();
        c.gaugeALL.setValue(100.0 * static_cast<double>(k) / static_cast<double>(count));
    }

    if (c.optORVA[1]->ticked()) {
        platform::Ignore([&] { FileCopier->Copy(s.InstallFolder + "/Quarvel", s.InstallFolder + "/Quarvel VoVU"); });
        platform::Ignore([&] { FileCopier->Copy(from + "/Quarvel XP", s.InstallFolder + "/Quarvel"); });
    }

    c.ProgressBar1.setValue(100);
    c.gaugeALL.setValue(100);
    c.Timer1.setEnabled(false);
    FileCopier.reset();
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
    for (const std::string &name : platform::listFolder(native, sPattern.empty() ? "*" : sPattern))
        sFound.push_back(path + "/" + platform::textFromPath(fs::path(name)));
}
