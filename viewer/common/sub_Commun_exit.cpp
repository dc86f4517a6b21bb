#include "sub_Commun_exit.h"

#include "sub_Declare.h"

#include "end.h"
#include "files.h"
#include "ui.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace sub_Commun {

namespace {

fs::path ownWorkFolder;

// Written by the windows and search into the work folder, deleted at exit.
constexpr std::array<std::string_view, 17> kTemporaryFiles = {
    "tmpPrt.BMP",     "Rempl_1.jpg",    "Rempl_2.jpg",    "Recherche.htm", "tmpDessin.TIF", "vardelin.gif",
    "trame.GIF",      "pic_Cancel.gif", "pic_New.gif",    "pic_Print.gif", "pic_Save.gif",  "pic_2text.gif",
    "pic_Trash1.gif", "Fais_1.jpg",     "Fais_2.jpg",     "Garnis_1.jpg",  "Garnis_2.jpg",
};

// Deletes every file of folder that the name or pattern matches without
// regard to case; failures are skipped.
void deleteMatching(const fs::path &folder, std::string_view pattern)
{
    for (const fs::path &file : platform::findFiles(folder / fs::path(pattern))) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

bool isOwnFolder(const fs::path &work)
{
    std::error_code ec;
    return !ownWorkFolder.empty() && fs::equivalent(work, ownWorkFolder, ec);
}

// The private folder and all it holds: only this process wrote there.
void removeOwnFolder()
{
    if (ownWorkFolder.empty())
        return;
    std::error_code ec;
    fs::remove_all(ownWorkFolder, ec);
    ownWorkFolder.clear();
}

} // namespace

void Set_Own_Work_Folder(const fs::path &folder)
{
    // Every end of the process, those that skip the clean-up included.
    static const bool atEnd = std::atexit(removeOwnFolder) == 0;
    (void)atEnd;
    ownWorkFolder = folder;
}

void Clean_Up_And_End()
{
    platform::MouseCursor &cursor = platform::screenCursor();
    cursor.setShape(platform::CursorShape::Wait);

    // The databases close before their work copy can go.
    sub_Declare.DbWork.reset();
    sub_Declare.DbLang.reset();
    sub_Declare.DbAll.reset();
    sub_Declare.Workspace.reset();

    if (!sub_Declare.TempDir.empty()) {
        const fs::path work = platform::pathFromText(sub_Declare.TempDir);
        deleteMatching(work, "tmp*.htm");
        deleteMatching(work, "tmpDrw*.gif"); // the converted drawings kept by the page window
        for (std::string_view name : kTemporaryFiles)
            deleteMatching(work, name);
        if (isOwnFolder(work))
            removeOwnFolder();
    }

    cursor.setShape(platform::CursorShape::Normal);
    platform::endProcess(0);
}

} // namespace sub_Commun
