/*
 * Checks what is deleted from the work folder when the program ends. Clean_Up_And_End removes the
 * known temporary files from the folder in TempDir and then ends the process with code 0; a folder
 * declared through Set_Own_Work_Folder disappears as a whole. EndRecorder catches the end so that
 * the test can go on and inspect the disk, except in one test that lets a child process really
 * exit. The fixture undoes the ownership setting and the shared globals after each test.
 */
#include "sub_Commun_exit.h"
#include "files.h"

#include "sub_Declare.h"

#include "end.h"

#include "fake_end.h"
#include "fake_ui.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using platform::CursorShape;
using testsupport::writeFile;

namespace {

// Lists the top level only, which is enough here because the shared folder test creates no
// subfolders.
std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> out;
    for (const auto &entry : fs::directory_iterator(folder))
        out.insert(entry.path().filename().string());
    return out;
}

class CleanUpAndEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        // The work folder sits one level below the fresh folder, so a test can place a file beside
        // it and prove that removal stops at the folder itself.
        work = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) / "work";
        fs::create_directories(work);
        sub_Declare.TempDir = platform::textFromPath(work);
    }
    void TearDown() override
    {
        // Ownership is process-wide; left set, it would carry over to a later test that expects a
        // shared folder.
        sub_Commun::Set_Own_Work_Folder({});
        orva::resetDeclare();
    }

    // What the program writes there in a run, some names in another case.
    void writeProgramFiles()
    {
        for (const char *name : {"tmpSModels.HTM", "tmpGROUPS.HTM", "tmpPage.HTM", "TMPORVA.htm", "tmpPrt.BMP",
                                 "Rempl_1.jpg", "Rempl_2.jpg", "Recherche.htm", "tmpDessin.tif", "vardelin.gif",
                                 "trame.gif", "pic_Cancel.gif", "pic_New.gif", "pic_Print.gif", "pic_Save.gif",
                                 "pic_2text.gif", "pic_Trash1.gif", "Fais_1.jpg", "Fais_2.JPG", "Garnis_1.jpg",
                                 "Garnis_2.jpg", "tmpDrw1.gif", "TMPDRW12.GIF"})
            writeFile(work / name, "x");
    }
    // What the program keeps for a next run in a shared folder.
    void writeReusableFiles()
    {
        for (const char *name : {"ORVA_WORK.MDB", "tmpPrt.gif"})
            writeFile(work / name, "x");
    }

    fs::path work;
    testsupport::ScopedFakeUi ui;
};

TEST_F(CleanUpAndEnd, SharedFolderLosesOnlyTheTemporaryFiles)
{
    writeProgramFiles();
    writeReusableFiles();
    // Near misses of the temporary names: atmp.htm does not start with tmp, tmp1.html has a longer
    // extension, and Rempl_3.jpg lies just past the numbers 1 and 2 that are removed.
    for (const char *name : {"notes.txt", "atmp.htm", "tmp1.html", "Rempl_3.jpg"})
        writeFile(work / name, "foreign");
    // With false the recorder notes the exit code and lets the call return, so the checks below
    // can run; with true it throws ProcessEnded instead.
    testsupport::EndRecorder end(false);

    sub_Commun::Clean_Up_And_End();

    EXPECT_EQ(namesIn(work),
              (std::set<std::string>{"ORVA_WORK.MDB", "tmpPrt.gif", "notes.txt", "atmp.htm", "tmp1.html",
                                     "Rempl_3.jpg"}));
    EXPECT_EQ(end.codes, std::vector<int>{0});
    EXPECT_EQ(ui.screenCursor.history, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Normal}));
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

TEST_F(CleanUpAndEnd, OwnFolderIsRemovedWhenOnlyTheProgramsFilesWereInIt)
{
    writeProgramFiles();
    writeReusableFiles();
    // Ownership changes the outcome for ORVA_WORK.MDB and tmpPrt.gif: they survive in a shared
    // folder but go with an owned one.
    sub_Commun::Set_Own_Work_Folder(work);
    testsupport::EndRecorder end(false);

    sub_Commun::Clean_Up_And_End();

    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(end.codes, std::vector<int>{0});
}

TEST_F(CleanUpAndEnd, OwnFolderGoesWithAnExtractedDrawing)
{
    writeProgramFiles();
    writeReusableFiles();
    writeFile(work / "R211A.TIF", "drawing");
    // A drawing in a subfolder shows that the removal is recursive and not limited to the top
    // level or to known names.
    writeFile(work / "unzip/R211B.TIF", "drawing");
    writeFile(work.parent_path() / "beside.txt", "not ours");
    sub_Commun::Set_Own_Work_Folder(work);
    testsupport::EndRecorder end(false);

    sub_Commun::Clean_Up_And_End();

    EXPECT_FALSE(fs::exists(work));
    EXPECT_TRUE(fs::exists(work.parent_path() / "beside.txt"));
}

// The ends that skip the clean-up (a database that cannot be opened, the disc
// that runs its own program) still take the private folder with them.
TEST_F(CleanUpAndEnd, OwnFolderGoesAtAnEndWithoutTheCleanUp)
{
    writeReusableFiles();
    writeFile(work / "R211A.TIF", "drawing");
    writeFile(work.parent_path() / "beside.txt", "not ours");
    // The block runs in a child process, so the ownership and the emptied end handler never reach
    // this process. Without a handler the child really exits with 1, and the deletion is seen here
    // through the disk.
    EXPECT_EXIT(
        {
            sub_Commun::Set_Own_Work_Folder(work);
            platform::setEndHandler({});
            platform::endProcess(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(fs::exists(work));
    EXPECT_TRUE(fs::exists(work.parent_path() / "beside.txt"));
}

TEST_F(CleanUpAndEnd, EmptyOrUnsetWorkFolderJustEnds)
{
    // The first round uses an existing but empty folder, the second no folder name at all. Both
    // must still reach the end with code 0.
    for (const std::string &tempDir : {platform::textFromPath(work), std::string()}) {
        SCOPED_TRACE("work folder '" + tempDir + "'");
        sub_Declare.TempDir = tempDir;
        testsupport::EndRecorder end(true);
        EXPECT_THROW(sub_Commun::Clean_Up_And_End(), testsupport::ProcessEnded);
        EXPECT_EQ(end.codes, std::vector<int>{0});
    }
    // An empty work folder that was not declared as the program's own is left in place.
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

} // namespace
