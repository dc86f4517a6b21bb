/*
 * Drives the installer form from start to finish on a throw-away copy of a staged disc, with fake
 * controls, message box, clock and machine probe. A case that depends on the machine sets
 * probe.versions and probe.os first and then calls start(), because the form settles its ticks
 * there from the probe; only then does it run a click handler or Copy_Application. Results are
 * read from the install folder, from the values the fakes recorded, and from a log that the setup
 * scripts append to through ORVA_SETUP_LOG. Where the form ends the program, an EndRecorder has to
 * be alive before the call, so that the end arrives as a ProcessEnded exception or a recorded
 * code.
 */
#include "Messages.h"
#include "Module.h"
#include "env_support.h"
#include "files.h"
#include "fake_end.h"
#include "installer_fakes.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

namespace fs = std::filesystem;
using installertest::FakeForm1;
using installertest::osRecord;
using platform::MessageAnswer;
using testsupport::EndRecorder;
using testsupport::ProcessEnded;
using testsupport::readFile;
using CF = ComponentFile;

// The staged sample disc: under ORVA_STAGE_DIR, else in the stage folder of
// the build tree the test program lies in.
fs::path stagedDisc()
{
    const fs::path staged = testsupport::stageDir() / "disc";
    if (fs::is_directory(staged))
        return staged;
    // The link names the running test program: the first parent_path gives its folder, the second
    // the folder above. A program at /b/tests/install_test looks in /b/stage/disc.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "stage" / "disc";
}

// A copy of the staged sample disc's data, whose installer folder also holds the
// two viewer editions (scripts that record their start), a sub-folder and a
// hidden file; the setup programs record their runs in a log.
struct InstallFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so root has to stay above the paths
    // built from it.
    fs::path root = testsupport::freshDir("install");
    fs::path disc = root / "disc";
    fs::path go = disc / "GO";
    fs::path install = root / "install";
    fs::path log = root / "setup.log";
    // Held by pointer because the paths and folders must exist before the window is made, and
    // because SetUp can run more than once in a case.
    std::unique_ptr<FakeForm1> w;
    // The cases read the English messages.
    ScopedEnv english{"LC_ALL", "en_GB.UTF-8"};

    // Starts from nothing each time, whatever an earlier run left: ANegativeAnswerInstallsNothing
    // calls it again for each of its rows.
    void SetUp() override
    {
        const fs::path staged = stagedDisc();
        ASSERT_TRUE(fs::is_directory(staged / "GO")) << "no staged disc at " << staged;
        // Removing a path that does not exist is no error. The install folder is not made again
        // here, so a case can take its absence as proof that nothing was copied.
        for (const fs::path &made : {disc, install, log})
            fs::remove_all(made);
        fs::create_directories(disc);
        // The data files of the staged installer folder; the programs are
        // the fixture's own scripts.
        fs::create_directories(go);
        for (const char *data : {"ORVA.INI", "ORVA_WORK.MDB", "infobulles.ini", "local.zip"})
            fs::copy(staged / "GO" / data, go / data);
        // The setup programs lie in sub-folders by language and component, so the copy has to be
        // recursive.
        fs::copy(staged / "Install", disc / "Install", fs::copy_options::recursive);
        // Each script writes its own edition's name. The two files therefore differ in content,
        // which tells which one was copied under a given name, and in their log line, which tells
        // which one was started.
        for (const char *edition : {"Quarvel", "Quarvel XP"}) {
            testsupport::writeFile(go / edition, std::string("#!/bin/sh\necho \"") + edition +
                                                     "\" >> \"$ORVA_SETUP_LOG\"\n");
            // A written file has no execute bit of its own accord, and the launch needs one.
            fs::permissions(go / edition, fs::perms::owner_all);
        }
        testsupport::writeFile(go / "HtDocs/Images/a.gif", "GIF89a");
        testsupport::writeFile(go / "HtDocs/index.htm", "<html></html>");
        testsupport::writeFile(go / ".hidden", "not copied");
        // Programs started by the form inherit this variable; the scripts find the log through
        // nothing else.
        setenv("ORVA_SETUP_LOG", log.c_str(), 1);
        // Drops the old window before the next is built. With the assignment alone the new one
        // would be constructed first, and the two scoped fake message boxes would overlap.
        w.reset();
        w = std::make_unique<FakeForm1>(platform::textFromPath(go), platform::textFromPath(install));
        // With this record the form ticks optORVA0, the standard edition. A case that wants the XP
        // edition puts in minor version 1 before start().
        w->probe.os = osRecord(2, 5, 0, 2195);
    }

    void TearDown() override { unsetenv("ORVA_SETUP_LOG"); }

    // CF::Viewer has no entry, so the probe reports it absent. The viewer is then the one thing
    // left to install, and no setup has to run for it.
    void allPresentButTheViewer()
    {
        w->probe.versions = {{CF::ImagingControl, "2.5"}, {CF::HtmlViewer, "6.0"}, {CF::DataAccess360, "3.60"}};
    }

    // The setup log once it holds at least n lines (programs started without
    // a wait write it on their own time).
    std::vector<std::string> logLines(std::size_t n = 0)
    {
        std::vector<std::string> lines;
        // Gives up after 1000 tries of 10 ms, about ten seconds, and returns what was read, so
        // that the caller's comparison fails with the real lines instead of hanging.
        for (int tries = 0; tries < 1000; ++tries) {
            lines.clear();
            std::string text = readFile(log);
            // Only text closed by a line feed counts, so a line still being written is not handed
            // out in part.
            for (std::size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1))
                lines.push_back(text.substr(0, at));
            // With n at 0 the first reading is returned at once, which suits the checks that
            // nothing has run.
            if (lines.size() >= n)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &box : w->ui.messageBox.shown)
            texts.push_back(box.text);
        return texts;
    }

    std::vector<std::string> installedFiles() const
    {
        std::vector<std::string> names;
        // Folders themselves are not listed. The iterator throws when the install folder does not
        // exist, so this is for cases in which a copy took place.
        for (const auto &entry : fs::recursive_directory_iterator(install))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), install).string());
        // Directory order is not fixed, so the names are sorted by byte value: capitals come
        // before small letters, and "Quarvel XP" stands before "infobulles.ini".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(InstallFixture, EverythingPresentCopiesAndLaunchesWithoutAsking)
{
    allPresentButTheViewer();
    w->start();
    // With no setup to run, the form ticks the launch by itself; the rest of the case depends on
    // it.
    ASSERT_TRUE(w->chkLaunch.isTicked);
    EndRecorder end;
    // Launching the viewer ends the installer, which reaches the test as this exception. What
    // follows checks the state at that moment.
    EXPECT_THROW(w->form.cmdInstall_Click(), ProcessEnded);
    EXPECT_TRUE(w->ui.messageBox.shown.empty());
    // Both editions are installed, whichever is chosen, and .hidden is not among the files.
    EXPECT_EQ(installedFiles(), (std::vector<std::string>{"HtDocs/Images/a.gif", "HtDocs/index.htm", "ORVA.INI",
                                                          "ORVA_WORK.MDB", "Quarvel", "Quarvel XP", "infobulles.ini",
                                                          "local.zip"}));
    for (const char *name : {"ORVA.INI", "ORVA_WORK.MDB", "local.zip", "Quarvel"})
        EXPECT_EQ(readFile(install / name), readFile(go / name)) << name;
    EXPECT_EQ(w->StatusFile.painted.back(), "Ok.");
    // The viewer is started without a wait, so its line may come late; logLines(1) waits for it.
    EXPECT_EQ(logLines(1), (std::vector<std::string>{"Quarvel"}));
    // The pause is counted on the fake clock, so it is measured without the test taking that long.
    EXPECT_GE(w->loop.sleptMs, 900);
}

// When XP is chosen, its program is installed twice, as "Quarvel" and as "Quarvel XP", and the
// disc's own "Quarvel" is kept as "Quarvel VoVU". Copy_Application is called directly, so no
// launch follows and no EndRecorder is needed.
TEST_F(InstallFixture, XpEditionTakesTheViewersName)
{
    w->probe.os = osRecord(2, 5, 1, 2600);
    w->start();
    ASSERT_TRUE(w->optORVA1.isTicked);
    w->form.Copy_Application();
    EXPECT_EQ(readFile(install / "Quarvel"), readFile(go / "Quarvel XP"));
    EXPECT_EQ(readFile(install / "Quarvel VoVU"), readFile(go / "Quarvel"));
    EXPECT_EQ(readFile(install / "Quarvel XP"), readFile(go / "Quarvel XP"));
    // The file put in the viewer's place must still be executable, or the later launch by that
    // name would fail.
    EXPECT_NE(fs::status(install / "Quarvel").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstallFixture, StandardEditionKeepsTheDiscsViewer)
{
    w->start();
    ASSERT_TRUE(w->optORVA0.isTicked);
    w->form.Copy_Application();
    EXPECT_EQ(readFile(install / "Quarvel"), readFile(go / "Quarvel"));
    // The second name appears only when the XP edition has taken the first.
    EXPECT_FALSE(fs::exists(install / "Quarvel VoVU"));
}

// An installer folder that holds both editions under their installed names
// (an installed or program folder): each choice installs its own edition.
TEST_F(InstallFixture, EachEditionFromAFolderHoldingBoth)
{
    // "Quarvel" gets a third text that belongs to neither expected result. If either choice took
    // its edition from this file, "xp, as installed" would show up below: standard has to come
    // from "Quarvel VoVU" and XP from "Quarvel XP".
    testsupport::writeFile(go / "Quarvel", "xp, as installed");
    testsupport::writeFile(go / "Quarvel XP", "xp");
    testsupport::writeFile(go / "Quarvel VoVU", "standard");
    for (const bool xp : {false, true}) {
        SCOPED_TRACE(xp ? "XP" : "standard");
        // Without this the second round could pass on files the first one left.
        fs::remove_all(install);
        w->probe.os = xp ? osRecord(2, 5, 1, 2600) : osRecord(2, 5, 0, 2195);
        // The same window is loaded twice; the new system record takes effect because loading
        // probes again.
        w->start();
        ASSERT_EQ(w->optORVA1.isTicked, xp);
        w->form.Copy_Application();
        EXPECT_EQ(readFile(install / "Quarvel"), xp ? "xp" : "standard");
        EXPECT_EQ(readFile(install / "Quarvel VoVU"), "standard");
        EXPECT_EQ(readFile(install / "Quarvel XP"), "xp");
    }
}

// The installed settings name the disc the viewer's data were installed
// from, every other line kept; a disc without them changes nothing.
TEST_F(InstallFixture, TheInstalledSettingsNameTheDiscOfTheData)
{
    const std::string shipped = readFile(go / "ORVA.INI");
    ASSERT_NE(shipped.find("CDPath="), std::string::npos);
    w->start();
    w->form.Copy_Application();
    // The fixture's disc has no DATA folder, so the settings arrive byte for byte as shipped.
    EXPECT_EQ(readFile(install / "ORVA.INI"), shipped);

    // This catalogue is what makes the disc count as the source of the data. The next copy then
    // goes over the files already installed and sets CDPath.
    testsupport::writeFile(disc / "DATA/orva_all.mdb", "catalogue");
    w->form.Copy_Application();
    EXPECT_TRUE(w->form.CopyFailures.empty());
    const std::string installed = platform::textFromPath(install / "ORVA.INI");
    EXPECT_EQ(Module::Read_Ini_File("System", "CDPath", installed), platform::textFromPath(disc));
    for (const char *key : {"Version", "VerifCD", "HtmlDir", "HtmlDir_Local", "Lang"})
        EXPECT_EQ(Module::Read_Ini_File("System", key, installed),
                  Module::Read_Ini_File("System", key, platform::textFromPath(go / "ORVA.INI"))) << key;
    // The setting is changed in the installed copy alone; the file on the disc stays as it was.
    EXPECT_EQ(readFile(go / "ORVA.INI"), shipped);
}

TEST_F(InstallFixture, NamesWithLettersOutsideCp1252AreCopied)
{
    // The literal is split before "d" because a hex escape takes in every hex digit that follows,
    // and d is one: "\xB3d" would be a single escape too large for a char.
    const fs::path odd = fs::path("HtDocs/Images") / "\xC5\x81\xC3\xB3" "d\xC5\xBA [1] \xCE\xA9.gif";
    testsupport::writeFile(go / odd, "GIF89a odd");
    allPresentButTheViewer();
    w->start();
    EndRecorder end;
    EXPECT_THROW(w->form.cmdInstall_Click(), ProcessEnded);
    // Found under the same bytes, the name has come through the form's text handling and back
    // unchanged.
    EXPECT_EQ(readFile(install / odd), "GIF89a odd");
    EXPECT_EQ(w->StatusFile.painted.back(), "Ok.");
}

TEST_F(InstallFixture, WalkListsSubFoldersFirstAndLeavesHiddenFiles)
{
    std::vector<std::string> found;
    w->form.DirWalk("", platform::textFromPath(go), found);
    const std::string g = platform::textFromPath(go);
    // Folders are walked in depth before the files beside them, so Images/a.gif comes ahead of
    // index.htm. Letter case does not count in the order: infobulles.ini and local.zip stand
    // before ORVA.INI.
    EXPECT_EQ(found, (std::vector<std::string>{g + "/HtDocs/Images/a.gif", g + "/HtDocs/index.htm", g + "/infobulles.ini",
                                               g + "/local.zip", g + "/ORVA.INI", g + "/ORVA_WORK.MDB", g + "/Quarvel",
                                               g + "/Quarvel XP"}));
    w->form.Copy_Application();
    EXPECT_FALSE(fs::exists(install / ".hidden"));
    std::vector<double> expected;
    // The overall gauge gets one value before the first of the 8 files and one after each: 0,
    // 12.5, 25 and so on to 100. A closing 100 follows, ten values in all. Multiples of 12.5 are
    // exact in a double, so the vectors can be compared for equality.
    for (int k = 0; k <= 8; ++k)
        expected.push_back(100.0 * k / 8);
    expected.push_back(100);
    EXPECT_EQ(w->gaugeALL.values, expected);
    EXPECT_TRUE(w->gaugeALL.isVisible);
    EXPECT_EQ(w->ProgressBar1.current, 100);
    EXPECT_FALSE(w->Timer1.active);
    EXPECT_FALSE(w->form.FileCopier);
}

TEST_F(InstallFixture, CopyFailureIsReportedNotShownAsDone)
{
    allPresentButTheViewer();
    w->start();
    // Without a launch the click handler returns instead of ending the program.
    w->chkLaunch.isTicked = false;
    // A folder with a file in it now stands where ORVA.INI has to go, so that one copy cannot
    // succeed.
    testsupport::writeFile(install / "ORVA.INI" / "in-the-way", "x");
    w->form.cmdInstall_Click();
    ASSERT_EQ(w->form.CopyFailures.size(), 1u);
    // rfind with position 0 tests for a prefix. The reason after " : " is left open, since its
    // wording depends on the system.
    EXPECT_EQ(w->form.CopyFailures[0].rfind(platform::textFromPath(install / "ORVA.INI") + " : ", 0), 0u);
    ASSERT_EQ(w->ui.messageBox.shown.size(), 1u);
    EXPECT_EQ(w->ui.messageBox.shown[0].text, w->form.CopyFailures[0]);
    EXPECT_EQ(w->ui.messageBox.shown[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_NE(w->StatusFile.value, "Ok.");
    // One failed file does not take away those that were copied.
    EXPECT_EQ(readFile(install / "local.zip"), readFile(go / "local.zip"));
    // No dotted name may be left behind, neither a leftover of the failed copy nor the disc's
    // hidden file.
    for (const auto &entry : fs::directory_iterator(install))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    EXPECT_TRUE(w->cmdInstall.on);
}

TEST_F(InstallFixture, QuitDuringTheCopyLeavesNoPartialFile)
{
    // The file has to be large enough for the copier to run the event loop while it is still in
    // copy, or the hook below would never find it there.
    testsupport::writeFile(go / "big.bin", std::string(300000, 'b'));
    // Quit is clicked while the large file is being copied.
    w->loop.onEvents = [&] {
        // The hook can also run when no copier exists, so the pointer is tested first.
        if (w->form.FileCopier && w->form.FileCopier->FileInCopy() == platform::textFromPath(go / "big.bin"))
            w->form.cmdQuit_Click();
    };
    EndRecorder end;
    // The end is thrown from inside the hook and passes through the copier, so what was written of
    // big.bin has to be removed on that way out.
    EXPECT_THROW(w->form.Copy_Application(), ProcessEnded);
    ASSERT_TRUE(fs::is_directory(install));
    EXPECT_FALSE(fs::exists(install / "big.bin"));
    for (const auto &entry : fs::recursive_directory_iterator(install))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(InstallFixture, ClosingWhileASetupIsWaitedForEndsTheSequence)
{
    // The imaging setup runs; the window is closed in the wait after it.
    w->probe.versions = {{CF::HtmlViewer, "6.0"}};
    w->start();
    w->chkLaunch.isTicked = true;
    // Three steps are pending, of which only the first may run.
    ASSERT_TRUE(w->chkWang.isTicked && w->chkDAO.isTicked && w->chkORVA.isTicked);
    w->loop.onEvents = [&] {
        if (w->loop.passes == 1)
            w->form.Form_Unload();
    };
    // With false the recorder notes the exit code and lets the call return. The sequence has to
    // notice by itself that the window is gone and stop.
    EndRecorder end(false);
    w->form.cmdInstall_Click();
    EXPECT_EQ(end.codes, std::vector<int>{0});
    // The wait is given up in the pass in which the window closed.
    EXPECT_EQ(w->loop.passes, 1);
    // The setups log their name, a blank and their arguments; without arguments the line ends in
    // the blank.
    EXPECT_EQ(logLines(1), (std::vector<std::string>{"setup.exe "}));
    EXPECT_FALSE(fs::exists(install));
}

TEST_F(InstallFixture, HtmlViewerFourAsksThreeTimesThenEndsAfterItsSetup)
{
    w->probe.versions = {{CF::HtmlViewer, "4.72"}};
    w->start();
    // No answers are queued: the fake message box's default ones carry the sequence through all
    // three questions.
    EndRecorder end;
    EXPECT_THROW(w->form.cmdInstall_Click(), ProcessEnded);
    const std::string CR = "\r";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              Messages::TxtWarning + " : " + CR + Messages::TxtViewer5Over4,
                              Messages::TxtReinstallModules + CR + " - " + Messages::TxtHtmlViewer + CR + CR + CR +
                                  Messages::TxtContinue,
                              Messages::TxtCloseOtherApplications}));
    const auto &shown = w->ui.messageBox.shown;
    EXPECT_EQ(shown[0].title, Messages::TxtMessageToDevelopers);
    EXPECT_EQ(shown[1].title, "VKO - ORVA");
    EXPECT_EQ(shown[1].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(shown[2].title, Messages::TxtWarning + " !");
    EXPECT_EQ(logLines(1), (std::vector<std::string>{"ie5setup.exe /Q"}));
    // The program ends once, right after the HTML viewer's setup, although other components are
    // still missing.
    EXPECT_EQ(end.codes.size(), 1u);
    EXPECT_FALSE(fs::exists(install)) << "nothing after the HTML viewer's setup runs in this run";
}

TEST_F(InstallFixture, ANegativeAnswerInstallsNothing)
{
    struct Case {
        const char *name;
        std::vector<MessageAnswer> answers;
        std::size_t boxes;
    };
    // Each row ends in the refusal it is named after. The number of boxes equals the number of
    // answers, so a refusal must be the last thing asked.
    const Case cases[] = {
        {"CancelTheWarning", {MessageAnswer::Cancel}, 1},
        {"NoToReinstall", {MessageAnswer::Ok, MessageAnswer::No}, 2},
        {"CancelCloseOthers", {MessageAnswer::Ok, MessageAnswer::Yes, MessageAnswer::Cancel}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a new window, an empty log and no install folder.
        SetUp();
        w->probe.versions = {{CF::HtmlViewer, "4.72"}};
        w->start();
        for (const MessageAnswer answer : c.answers)
            w->ui.messageBox.setNextAnswer(answer);
        // No EndRecorder here: a refusal has to return to the window with the button usable again.
        w->form.cmdInstall_Click();
        EXPECT_EQ(w->ui.messageBox.shown.size(), c.boxes);
        EXPECT_TRUE(w->cmdInstall.on);
        EXPECT_FALSE(fs::exists(install));
        EXPECT_TRUE(logLines().empty());
    }
}

TEST_F(InstallFixture, SetupsRunFromTheDiscInOrder)
{
    // Imaging and data access are missing, while the viewer present is recent enough to leave
    // chkORVA unticked. The setups run and nothing is copied.
    w->probe.versions = {{CF::HtmlViewer, "6.0"}, {CF::Viewer, "3.0.3"}};
    w->start();
    ASSERT_EQ(Messages::LangCode, "GB");
    ASSERT_FALSE(w->chkIE.isTicked);
    ASSERT_TRUE(w->chkWang.isTicked && w->chkDAO.isTicked);
    ASSERT_FALSE(w->chkORVA.isTicked);
    w->form.cmdInstall_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{Messages::TxtCloseOtherApplications}));
    // Imaging comes first, then the two data access setups, told apart by their arguments /QT and
    // /Q.
    EXPECT_EQ(logLines(3), (std::vector<std::string>{"setup.exe ", "setup.exe /QT", "setup.exe /Q"}));
    // Whole seconds slept on the fake clock: 1 + 1 + 10 = 12 for the three setups.
    EXPECT_EQ(w->loop.sleptMs / 1000, 1 + 1 + 10);
    EXPECT_EQ(w->StatusFile.value, "Ok.");
    EXPECT_FALSE(w->StatusFile.bold);
    // The waiting text is replaced by "Ok." before the call returns, so it can be found only in
    // the list of painted texts.
    EXPECT_NE(std::find(w->StatusFile.painted.begin(), w->StatusFile.painted.end(), Messages::TxtPleaseWait),
              w->StatusFile.painted.end());
    EXPECT_EQ(w->cursor.shape(), platform::CursorShape::Normal);
    EXPECT_FALSE(fs::exists(install));
    EXPECT_TRUE(w->cmdInstall.on);
}

TEST_F(InstallFixture, SetupsAreFoundOnADiscWhosePathHoldsDots)
{
    const fs::path dotted = root / "first.last/ORVA_3.0";
    fs::create_directories(dotted.parent_path());
    // The fixture's own window now points to a folder that has moved, so the case builds a second
    // one. Being a local, f is destroyed before w, which keeps their scoped fake message boxes
    // nested.
    fs::rename(disc, dotted);
    FakeForm1 f{platform::textFromPath(dotted / "GO"), platform::textFromPath(install)};
    f.probe.os = osRecord(2, 5, 0, 2195);
    f.probe.versions = {{CF::HtmlViewer, "6.0"}, {CF::Viewer, "3.0.3"}};
    f.start();
    // The dots in "first.last" and "ORVA_3.0" must not be taken for the start of the program's
    // extension.
    EXPECT_EQ(f.txtDAO1.value, platform::textFromPath(dotted / "Install/DAO1/setup.exe /QT"));
    f.form.cmdInstall_Click();
    ASSERT_EQ(f.ui.messageBox.shown.size(), 1u) << f.ui.messageBox.shown.back().text;
    EXPECT_EQ(f.ui.messageBox.shown[0].text, Messages::TxtCloseOtherApplications);
    EXPECT_EQ(logLines(3), (std::vector<std::string>{"setup.exe ", "setup.exe /QT", "setup.exe /Q"}));
}

TEST_F(InstallFixture, MissingSetupsAreNamedAndTheSequenceGoesOn)
{
    w->probe.versions = {{CF::HtmlViewer, "6.0"}, {CF::ImagingControl, "2.5"}, {CF::Viewer, "3.0.3"}};
    w->start();
    // start() fills these boxes, so they are overwritten after it. Neither path exists; the first
    // has a dot in a folder name, the second blanks around it.
    w->txtDAO1.value = platform::textFromPath(disc / "Install/CD.1/setup.exe /QT");
    w->txtDAO2.value = "  " + platform::textFromPath(disc / "Install/none/setup.exe /Q") + " ";
    w->form.Install_Data_Access();
    const std::string CR = "\r";
    ASSERT_EQ(w->ui.messageBox.shown.size(), 2u);
    EXPECT_EQ(w->ui.messageBox.shown[0].text, Messages::TxtSetupNotFound + CR + CR + w->txtDAO1.value);
    EXPECT_EQ(w->ui.messageBox.shown[0].title, Messages::TxtDataAccess + " (1)");
    // The message shows the command line with the outer blanks removed but its argument kept.
    EXPECT_EQ(w->ui.messageBox.shown[1].text,
              Messages::TxtSetupNotFound + CR + CR + platform::textFromPath(disc / "Install/none/setup.exe /Q"));
    EXPECT_EQ(w->ui.messageBox.shown[1].title, Messages::TxtDataAccess + " (2)");
    EXPECT_EQ(w->ui.messageBox.shown[1].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(w->StatusFile.value, "Ok.");
    EXPECT_TRUE(logLines().empty());
    // No pause is made for a setup that did not run.
    EXPECT_EQ(w->loop.sleptMs, 0);
}

TEST_F(InstallFixture, BoxHandlers)
{
    w->start(); // nothing present: every box ticked, launch unticked
    w->chkLaunch.isTicked = true;
    // A handler reads the box as it stands after the click, so the tick is changed first and the
    // handler called second.
    w->chkIE.isTicked = false;
    w->form.chkIE_Click();
    EXPECT_TRUE(w->chkLaunch.isTicked) << "unticking does not tick launch";
    w->chkIE.isTicked = true;
    w->form.chkIE_Click();
    EXPECT_FALSE(w->chkLaunch.isTicked);

    ASSERT_TRUE(w->optORVA0.isTicked);
    w->chkWang.isTicked = false;
    w->form.chkWang_Click();
    // Giving up the imaging component moves the choice to the XP edition; the way back is not
    // automatic.
    EXPECT_TRUE(w->optORVA1.isTicked);
    EXPECT_FALSE(w->optORVA0.isTicked);
    w->chkWang.isTicked = true;
    w->form.chkWang_Click();
    EXPECT_TRUE(w->optORVA1.isTicked) << "ticking again leaves the edition";

    w->form.Frame3_DblClick();
    EXPECT_TRUE(w->frmPLUS.isVisible);
    w->form.Frame3_DblClick();
    EXPECT_FALSE(w->frmPLUS.isVisible);
}

TEST_F(InstallFixture, LoadTakesTheSystemLanguage)
{
    const char *saved = std::getenv("LC_ALL");
    // Copied into a string because the pointer from getenv may no longer hold after the next
    // setenv.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    // Form_Load alone, not start(), so the launch timer can be seen armed before it fires.
    w->form.Form_Load();
    setenv("LC_ALL", keep.c_str(), 1);
    // The language part decides: de_AT gives DE, not the country.
    EXPECT_EQ(Messages::LangCode, "DE");
    EXPECT_EQ(w->cmdQuit.caption, "Verlassen");
    EXPECT_EQ(w->cmdInstall.caption, "Starten");
    EXPECT_EQ(w->Frame1.caption, "Ihre Konfiguration :");
    EXPECT_EQ(w->cmdChangeLang.toolTip, "Sprachenwahl");
    EXPECT_EQ(w->StatusFile.value, "");
    EXPECT_EQ(w->form.DiscVersion, "9999");
    EXPECT_TRUE(w->tmrLaunch.active);
    // The timer works once and switches itself off.
    w->form.tmrLaunch_Timer();
    EXPECT_FALSE(w->tmrLaunch.active);
}

TEST_F(InstallFixture, LanguageChangeReprobesInTheNewLanguage)
{
    w->probe.versions = {{CF::HtmlViewer, "4.72"}};
    w->start();
    // Stands for a choice made in the language dialog, which hands its result over through
    // Messages::LangCode.
    w->form2.onShow = [] { Messages::LangCode = "ES"; };
    // Sets the edition against what the system calls for, to show that the new probe overrides a
    // choice made by hand.
    w->optORVA1.isTicked = true;
    w->optORVA0.isTicked = false;
    w->form.cmdChangeLang_Click();
    EXPECT_EQ(w->form2.shown, 1);
    EXPECT_EQ(w->chkIE.text, "Visualizador HTML (aconsejado)");
    EXPECT_EQ(w->cmdQuit.caption, "Salir");
    // Both the folder and the program's file name follow the language.
    EXPECT_EQ(w->txtWANG.value, platform::textFromPath(disc / "Install/ES/Imaging/Instalar.exe"));
    EXPECT_NE(w->Text1.value.find("Visualizador HTML v4.72\r\n"), std::string::npos);
    EXPECT_TRUE(w->optORVA0.isTicked) << "the edition follows the system again";

    w->form2.onShow = nullptr; // closed by its close box
    w->form.cmdChangeLang_Click();
    // A dialog closed without a choice leaves the language as it was.
    EXPECT_EQ(Messages::LangCode, "ES");
    EXPECT_EQ(w->form2.shown, 2);
}

TEST_F(InstallFixture, TimerShowsTheCopiersProgress)
{
    testsupport::writeFile(go / "big.bin", std::string(200000, 'b'));
    bool seen = false;
    w->loop.onEvents = [&] {
        // The fake timer does not tick by itself, so each event pass plays one tick.
        w->form.Timer1_Timer();
        // Both must hold in the same pass: progress above zero and the status naming the file then
        // in copy.
        if (w->ProgressBar1.current > 0 && w->StatusFile.value == platform::textFromPath(go / "big.bin"))
            seen = true;
    };
    w->form.Copy_Application();
    EXPECT_TRUE(seen);
}

} // namespace
