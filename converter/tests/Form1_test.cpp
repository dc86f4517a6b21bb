#include "Form1.h"
#include "files.h"

#include "form1_fakes.h"

#include "fake_end.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

namespace fs = std::filesystem;
using brimseltest::Form1Fixture;
using namespace std::chrono_literals;

namespace {

// Text boxes and list entries hold text in the form's own encoding, so paths are converted before
// they are typed in or compared.
std::string text(const fs::path &path)
{
    return platform::textFromPath(path);
}

// A converter that writes its output file and exits 0.
platform::RunResult writesOutput(const std::vector<std::string> &args)
{
    // The last argument is "gif:" followed by the output path, so dropping four characters leaves
    // the path. The file must be there when the call returns, because the form then turns it into
    // the finished picture.
    testsupport::writeFile(fs::path(args.back().substr(4)), "GIF89a");
    // The fields are the status, the exit code and the signal number; the failing converters
    // further down set code 1 or signal 9 here.
    return {platform::RunStatus::Exited, 0, 0};
}

// Blanks and quotes around the command line stay part of the destination, and only an empty one
// gives the default. The source box gets its default in each case.
TEST(FormLoad, CommandLineBecomesTheDestinationUnchanged)
{
    struct Case {
        const char *name;
        std::string commandLine;
        std::string dest;
    };
    const Case cases[] = {
        {"none", "", brimsel::kDefaultDest},
        {"one folder", "/data/export", "/data/export"},
        {"blanks and quotes kept", " \"/data/my export\" ", " \"/data/my export\" "},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Form1Fixture f(row.commandLine);
        EXPECT_EQ(f.txtDirDest.value, row.dest);
        EXPECT_EQ(f.txtDirSource.value, brimsel::kDefaultSource);
    }
}

TEST(FormLoad, SitsAtTheLeftAboveTheScreenBottomAndKeepsTheCaption)
{
    Form1Fixture f;
    EXPECT_EQ(f.window.left, 0);
    EXPECT_EQ(f.window.top, 768 - 247 - 33);
    EXPECT_EQ(f.form.BaseCaption, "QIV - Dessins TIFF");
    // The estimate stays empty until a run has finished a file.
    EXPECT_TRUE(f.form.TimeLeft.empty());
}

// A source tree: files in the root, sub-folders B and A (A with its own C), a
// dot folder and a dot file.
class Listing : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::freshDir("brimsel-listing");
        m_src = m_dir / "src";
        // Eight files are written and six are listed, because the dot file and the content of the
        // dot folder are left out. A/a2 has no extension and still counts. Creating r2 before r1
        // and B before A shows that the order comes from sorting, not from creation.
        for (const char *file : {"r2.tif", "r1.tif", "B/b1.tif", "A/a1.tif", "A/C/c1.tif", ".svn/s1.tif",
                                 ".hidden.tif", "A/a2"})
            testsupport::writeFile(m_src / file, "x");
    }
    fs::path m_dir;
    fs::path m_src;
};

TEST_F(Listing, RootFilesFirstThenSubFoldersDepthFirstInNameOrder)
{
    Form1Fixture f;
    f.txtDirSource.value = text(m_src);
    f.form.cmdDoList_Click();
    const std::string root = text(m_src) + "/";
    // The files of a folder come before its sub-folders, and a sub-folder is finished before its
    // neighbour starts, so A/C/c1.tif stands ahead of B/b1.tif.
    const std::vector<std::string> expected = {root + "r1.tif", root + "r2.tif", root + "A/a1.tif", root + "A/a2",
                                               root + "A/C/c1.tif", root + "B/b1.tif"};
    EXPECT_EQ(f.lstfiles.items, expected);
    EXPECT_TRUE(f.lstdirs.items.empty());
    // One text per folder walked, in walking order and with its closing separator. The final time
    // is set without a refresh, so it is not among the painted texts.
    const std::vector<std::string> painted = {root, root + "A/", root + "A/C/", root + "B/"};
    EXPECT_EQ(f.lblTime.painted, painted);
}

TEST_F(Listing, EndsWithTheTimeAndEnablesGo)
{
    Form1Fixture f;
    f.txtDirSource.value = text(m_src);
    f.txtDirDest.value = text(m_dir / "out");
    f.clock.seconds = 500.0f;
    // A leftover entry shows that listing starts from an empty list; if it stayed, the count below
    // would be 7 instead of 6.
    f.lstfiles.items = {"old entry"};
    bool listsHidden = true;
    // Runs inside the click at each label refresh. The flag is and-ed, so one refresh with a
    // visible list or an enabled button is enough to fail the test. Moving the clock here gives
    // 503.25 - 500 = 3.25 seconds, which also proves that the hook ran.
    f.lblTime.onRefresh = [&] {
        f.clock.seconds = 503.25f;
        listsHidden = listsHidden && !f.lstfiles.shown && !f.lstdirs.shown && !f.cmdDoList.on;
    };
    f.form.cmdDoList_Click();
    EXPECT_TRUE(listsHidden);
    EXPECT_EQ(f.lblTime.value, "Temps : 3.25 secondes");
    // The click writes both folders back into their boxes with a separator at the end.
    EXPECT_EQ(f.txtDirSource.value, text(m_src) + "/");
    EXPECT_EQ(f.txtDirDest.value, text(m_dir / "out") + "/");
    EXPECT_TRUE(f.lstfiles.shown);
    EXPECT_FALSE(f.lstdirs.shown);
    EXPECT_EQ(f.lstfiles.items.size(), 6u);
    EXPECT_TRUE(f.cmdDoList.on);
    EXPECT_TRUE(f.cmdGo.on);
    EXPECT_EQ(f.pointer.history.back(), platform::CursorShape::Normal);
}

// A source folder that does not exist is treated like an empty one: no entries, a normal closing
// text and GO enabled. The fake clock does not move by itself, hence 0 seconds.
TEST_F(Listing, MissingSourceListsNothing)
{
    Form1Fixture f;
    f.txtDirSource.value = text(m_dir / "nowhere");
    f.form.cmdDoList_Click();
    EXPECT_TRUE(f.lstfiles.items.empty());
    EXPECT_EQ(f.lblTime.value, "Temps : 0 secondes");
    EXPECT_TRUE(f.cmdGo.on);
}

TEST_F(Listing, FolderLinkedBackIsWalkedOnce)
{
    // A/loop leads back to the root and Bee leads to B, which sorts before it and is therefore
    // walked under its real name. A walk that did not recognise folders already seen would list
    // r1.tif again below A/loop and b1.tif again below Bee.
    fs::create_directory_symlink(m_src, m_src / "A" / "loop");
    fs::create_directory_symlink(m_src / "B", m_src / "Bee");
    Form1Fixture f;
    f.txtDirSource.value = text(m_src);
    f.form.cmdDoList_Click();
    EXPECT_EQ(f.lstfiles.items.size(), 6u);
    EXPECT_EQ(std::count(f.lstfiles.items.begin(), f.lstfiles.items.end(), text(m_src) + "/r1.tif"), 1);
}

// The folders on disk are src and A. Entries must carry that spelling and not the typed one,
// because the converter is later given paths built from them.
TEST_F(Listing, FolderTypedInAnotherCaseListsTheNamesAsOnDisk)
{
    Form1Fixture f;
    f.txtDirSource.value = text(m_dir) + "/SRC/a";
    f.form.cmdDoList_Click();
    const std::string a = text(m_src) + "/A/";
    const std::vector<std::string> expected = {a + "a1.tif", a + "a2", a + "C/c1.tif"};
    EXPECT_EQ(f.lstfiles.items, expected);

    f.txtDirDest.value = text(m_dir / "out");
    f.converter = writesOutput;
    f.form.cmdGo_Click();
    // Three entries give two calls: a2 has too few characters to form an output name, so it fails
    // before the converter is reached.
    ASSERT_EQ(f.calls.size(), 2u);
    EXPECT_EQ(f.calls[0].args.front(), "tiff:" + platform::pathFromText(a + "a1.tif").native());
    EXPECT_EQ(f.calls[1].args.front(), "tiff:" + platform::pathFromText(a + "C/c1.tif").native());
}

// A listed run into a fresh destination, with a converter scripted by the test.
class Run : public testing::Test {
protected:
    // No /src file is created; the names only travel through the form to the scripted converter.
    // Two of the three belong to group A12, with the B76 file between them. The destination folder
    // is not created either, so the run has to make it.
    void SetUp() override
    {
        m_dir = testsupport::freshDir("brimsel-run");
        f.txtDirDest.value = text(m_dir / "out");
        f.lstfiles.items = {"/src/A12/A1234567.TIF", "/src/X/B7654321.tif", "/src/A12/A1299999.TIF"};
        f.converter = writesOutput;
    }
    fs::path out(const std::string &relative) const { return m_dir / "out" / relative; }
    fs::path m_dir;
    Form1Fixture f;
};

// The percentage counts files finished before the current one, so three files give 0/3, 1/3 and
// 2/3 and the caption stays at 66.67 afterwards. After the last file no work is left, and the
// estimate is 6 s * 0 / 3 = 0.
TEST_F(Run, CaptionBeforeEachFileNeverReachesFullAndEstimateEndsAtZero)
{
    std::vector<std::string> captions;
    f.converter = [&](const std::vector<std::string> &args) {
        captions.push_back(f.caption.caption());
        // A run is timed with clock.time, whereas listing reads clock.seconds.
        f.clock.time += 2s;
        return writesOutput(args);
    };
    f.form.cmdGo_Click();
    const std::vector<std::string> expected = {"QIV - Dessins TIFF (00.00%)", "QIV - Dessins TIFF (33.33%)",
                                               "QIV - Dessins TIFF (66.67%)"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(f.caption.caption(), expected.back());
    EXPECT_EQ(f.form.TimeLeft, "00:00:00");
    const std::vector<int> selected = {0, 1, 2};
    EXPECT_EQ(f.lstfiles.selected, selected);
    // The form handles events 50 times for each file, so 3 * 50.
    EXPECT_EQ(f.window.passes, 150);
}

TEST_F(Run, EachFileGoesToTheGroupOfItsNameWithTheConverterArguments)
{
    f.form.cmdGo_Click();
    ASSERT_EQ(f.calls.size(), 3u);
    // The converter writes to a hidden file in the group folder, named after the process id and a
    // number that is 1 for the first file. The picture's own name is taken only after success. The
    // ">" added to the size tells ImageMagick to shrink larger images and leave smaller ones
    // alone.
    const std::vector<std::string> first = {"tiff:/src/A12/A1234567.TIF", "-define", "filename:literal=true",
                                            "-geometry", "400x473>", "-colors", "16",
                                            "gif:" + out("A12/.brimsel-" + std::to_string(getpid()) + "-1.part").native()};
    EXPECT_EQ(f.calls[0].args, first);
    // The converter runs in the folder of the drawing, not in the destination.
    EXPECT_EQ(f.calls[0].workingDir, fs::path("/src/A12"));
    EXPECT_EQ(f.calls[0].program, fs::path("convert"));
    EXPECT_TRUE(fs::is_regular_file(out("A12/A1234567.gif")));
    EXPECT_TRUE(fs::is_regular_file(out("B76/B7654321.gif")));
    EXPECT_TRUE(fs::is_regular_file(out("A12/A1299999.gif")));
    EXPECT_FALSE(fs::exists(out("A12/.A1234567.gif.part")));
    EXPECT_TRUE(f.form.Failures.empty());
    EXPECT_TRUE(f.ui.messageBox.shown.empty());
}

TEST_F(Run, ControlsDuringAndAfter)
{
    f.cmdDoList.on = true;
    f.cmdGo.on = true;
    bool duringRun = false;
    // Each pass overwrites the flag, so it ends with the state seen at the last pass of the run,
    // and it stays false if no pass happens.
    f.window.onEvents = [&] {
        duringRun = !f.cmdDoList.on && !f.cmdGo.on && f.cmdSTOP.shown && f.cmdSTOP.on && f.Timer1.active &&
                    f.form.Running();
    };
    f.form.cmdGo_Click();
    EXPECT_TRUE(duringRun);
    EXPECT_EQ(f.cmdSTOP.raised, 1);
    EXPECT_TRUE(f.cmdDoList.on);
    EXPECT_TRUE(f.cmdGo.on);
    EXPECT_FALSE(f.cmdSTOP.shown);
    EXPECT_FALSE(f.Timer1.active);
    EXPECT_FALSE(f.form.Running());
    // Converting does not consume the list, so GO can be clicked again without listing anew.
    EXPECT_EQ(f.lstfiles.items.size(), 3u);
}

// Without the tick, a file whose picture exists is passed over before the converter is called. The
// picture is looked up without regard to case, so B7654321.GIF counts as the output for
// B7654321.tif.
TEST_F(Run, ExistingOutputIsConvertedAgainOnlyWhenTicked)
{
    f.form.cmdGo_Click();
    ASSERT_EQ(f.calls.size(), 3u);
    f.calls.clear();
    f.form.cmdGo_Click();
    EXPECT_TRUE(f.calls.empty());
    // The output exists under another case of its name.
    fs::rename(out("B76/B7654321.gif"), out("B76/B7654321.GIF"));
    f.form.cmdGo_Click();
    EXPECT_TRUE(f.calls.empty());
    f.chkReplace.isTicked = true;
    f.form.cmdGo_Click();
    EXPECT_EQ(f.calls.size(), 3u);
    // The new picture takes over the name already on disk; otherwise .GIF and .gif would stand
    // side by side.
    EXPECT_TRUE(fs::exists(out("B76/B7654321.GIF")));
    EXPECT_FALSE(fs::exists(out("B76/B7654321.gif")));
}

// STOP does not cut short the file under way: its picture is finished, its 50 event passes are
// completed and the estimate is updated. One file took 10 s and two are left, so 10 * 2 / 1 = 20
// seconds.
TEST_F(Run, StopEndsTheRunAfterTheFileUnderWayAndItsEstimate)
{
    f.converter = [&](const std::vector<std::string> &args) {
        f.clock.time += 10s;
        return writesOutput(args);
    };
    f.window.onEvents = [&] {
        if (f.cmdSTOP.on)
            f.form.cmdSTOP_Click();
    };
    f.form.cmdGo_Click();
    EXPECT_EQ(f.calls.size(), 1u);
    EXPECT_TRUE(f.form.StopRequested);
    EXPECT_EQ(f.window.passes, 50);
    EXPECT_EQ(f.form.TimeLeft, "00:00:20");
    EXPECT_FALSE(f.cmdSTOP.shown);
    EXPECT_TRUE(f.cmdGo.on);
    // GO again starts a whole new run.
    f.window.onEvents = nullptr;
    // The first picture exists by now and would be passed over without the tick. With it, all
    // three files are converted, making 1 + 3 = 4 calls.
    f.chkReplace.isTicked = true;
    f.form.cmdGo_Click();
    EXPECT_FALSE(f.form.StopRequested);
    EXPECT_EQ(f.calls.size(), 4u);
}

// The estimate is updated after a file's event passes, so the 50 passes of the first file still
// show an empty text. Passes of the second file show 1 min * 2 / 1 = 2 minutes, those of the third
// 2 min * 1 / 2 = 1 minute.
TEST_F(Run, TimerShowsTheLatestEstimate)
{
    f.converter = [&](const std::vector<std::string> &args) {
        f.clock.time += 1min;
        return writesOutput(args);
    };
    std::vector<std::string> shown;
    f.window.onEvents = [&] {
        f.form.Timer1_Timer();
        shown.push_back(f.lblTime.value);
    };
    f.form.cmdGo_Click();
    ASSERT_EQ(shown.size(), 150u);
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[50], "00:02:00");
    EXPECT_EQ(shown[100], "00:01:00");
}

TEST_F(Run, FailuresAreSkippedKeptOutAndReportedAtTheEnd)
{
    // Five entries give four converter calls, because /src/abc is too short to name a picture. The
    // only good file comes first, and each failure after it must leave the run going.
    f.lstfiles.items = {"/src/A12/A1234567.TIF", "/src/abc", "/src/B76/B7654321.tif", "/src/C08/C0800001.tif",
                        "/src/D01/D0100001.tif"};
    f.converter = [&](const std::vector<std::string> &args) -> platform::RunResult {
        const std::string input = args.front();
        if (input.find("B7654321") != std::string::npos) {
            testsupport::writeFile(fs::path(args.back().substr(4)), "GIF8"); // a partial picture
            return {platform::RunStatus::Exited, 1, 0};
        }
        if (input.find("C0800001") != std::string::npos) {
            testsupport::writeFile(fs::path(args.back().substr(4)), "GIF8");
            return {platform::RunStatus::TimedOut, -1, 0};
        }
        if (input.find("D0100001") != std::string::npos)
            return {platform::RunStatus::NotFound, -1, 0};
        return writesOutput(args);
    };
    f.form.cmdGo_Click();
    EXPECT_EQ(f.calls.size(), 4u);
    EXPECT_TRUE(fs::exists(out("A12/A1234567.gif")));
    for (const char *missing : {"B76/B7654321.gif", "B76/.B7654321.gif.part", "C08/C0800001.gif",
                                "C08/.C0800001.gif.part", "D01/D0100001.gif"}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(fs::exists(out(missing)));
    }
    // Messages are in a single-byte encoding, where \xe9 is an accented e. The literal is split
    // after it because a hex escape takes in all hex digits that follow, and the c of "chou" would
    // become part of it.
    const std::vector<std::string> failures = {
        "/src/abc : nom trop court pour former le nom du dessin",
        "/src/B76/B7654321.tif : convert a \xe9" "chou\xe9 (code 1)",
        "/src/C08/C0800001.tif : convert arr\xeat\xe9 apr\xe8s 10 secondes",
        "/src/D01/D0100001.tif : programme convert introuvable"};
    EXPECT_EQ(f.form.Failures, failures);
    ASSERT_EQ(f.ui.messageBox.shown.size(), 1u);
    const auto &box = f.ui.messageBox.shown[0];
    // One box for the whole run: the number of failures, then one line for each in listing order,
    // separated by carriage returns.
    EXPECT_EQ(box.text, "Fichiers non convertis : 4\r" + failures[0] + "\r" + failures[1] + "\r" + failures[2] +
                            "\r" + failures[3]);
    EXPECT_EQ(box.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(box.title, "QIV - Dessins TIFF");
}

// The old picture survives because the partial one went to the hidden file, which replaces the
// target only after a successful conversion.
TEST_F(Run, FailedConversionKeepsThePreviousPicture)
{
    testsupport::writeFile(out("A12/A1234567.gif"), "old picture");
    f.chkReplace.isTicked = true;
    f.converter = [](const std::vector<std::string> &args) -> platform::RunResult {
        testsupport::writeFile(fs::path(args.back().substr(4)), "GIF8");
        return {platform::RunStatus::Signaled, -1, 9};
    };
    f.form.cmdGo_Click();
    EXPECT_EQ(testsupport::readFile(out("A12/A1234567.gif")), "old picture");
    EXPECT_EQ(f.form.Failures[0], "/src/A12/A1234567.TIF : convert arr\xeat\xe9 par le signal 9");
}

TEST_F(Run, DestinationThatCannotBeMadeIsReported)
{
    // A plain file stands where the destination folder belongs, so the group folder cannot be
    // created and the converter is not called.
    testsupport::writeFile(m_dir / "out", "a file where the folder should be");
    f.lstfiles.items = {"/src/A12/A1234567.TIF"};
    f.form.cmdGo_Click();
    EXPECT_TRUE(f.calls.empty());
    ASSERT_EQ(f.form.Failures.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message is left unchecked.
    EXPECT_EQ(f.form.Failures[0].rfind("/src/A12/A1234567.TIF : dossier non cr\xe9\xe9 : MakeSubDir() ", 0), 0u);
}

TEST_F(Run, RelativeDestinationGetsEveryFolder)
{
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before the checks,
    // which use full paths. The click has to create rel, export and A12.
    fs::current_path(m_dir);
    f.txtDirDest.value = "rel/export";
    f.lstfiles.items = {"/src/A12/A1234567.TIF"};
    f.form.cmdGo_Click();
    fs::current_path(before);
    EXPECT_TRUE(f.form.Failures.empty());
    EXPECT_TRUE(fs::is_regular_file(m_dir / "rel/export/A12/A1234567.gif"));
}

TEST_F(Run, BadSizeIsRefusedBeforeAnyFile)
{
    // The first size carries a quote and a further option, the second is empty and the third has
    // no digits. Each click is refused with one box that quotes the size as typed, and the run
    // does not begin.
    for (const std::string size : {"400x473\" -write /tmp/x", "", "big"}) {
        SCOPED_TRACE(size);
        // Boxes add up over the clicks, and exactly one is expected for each size.
        f.ui.messageBox.shown.clear();
        f.txtSize.value = size;
        f.form.cmdGo_Click();
        EXPECT_TRUE(f.calls.empty());
        ASSERT_EQ(f.ui.messageBox.shown.size(), 1u);
        EXPECT_EQ(f.ui.messageBox.shown[0].text.rfind("Taille incorrecte : \"" + size + "\"", 0), 0u);
        EXPECT_FALSE(f.cmdSTOP.shown);
    }
}

TEST_F(Run, SizeIsTrimmed)
{
    f.txtSize.value = " 200x100 ";
    f.lstfiles.items = {"/src/A12/A1234567.TIF"};
    f.form.cmdGo_Click();
    ASSERT_EQ(f.calls.size(), 1u);
    // Argument 4 follows "-geometry". The outer blanks are gone and the ">" has been added.
    EXPECT_EQ(f.calls[0].args[4], "200x100>");
}

TEST(Quit, EndsTheProgram)
{
    Form1Fixture f;
    // Must exist before the click: ending the program then becomes an exception that the test can
    // catch, and the exit code is recorded.
    testsupport::EndRecorder end;
    EXPECT_THROW(f.form.cmdQuit_Click(), testsupport::ProcessEnded);
    EXPECT_EQ(end.codes, std::vector<int>{0});
}

// Runs several conversions at once: each waits until `width` of them are under
// way (or a second has passed), so that they overlap.
class Overlapping {
public:
    explicit Overlapping(int width) : m_width(width) {}
    // An empty result stands for a conversion that succeeds and writes its picture.
    brimsel::ConverterRun operator()(const std::vector<std::string> &args,
                                     const std::function<brimsel::ConverterRun()> &result)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        peak = std::max(peak, ++m_running);
        m_changed.notify_all();
        // The time limit matters when fewer files than the width are left, as the count can then
        // no longer be reached. It also frees a thread that wakes after another one has already
        // finished and lowered the count.
        m_changed.wait_for(lock, 1s, [&] { return m_running >= m_width; });
        // Released while the result is produced; holding the lock would make the conversions take
        // turns.
        lock.unlock();
        brimsel::ConverterRun run = result ? result() : writesOutput(args);
        lock.lock();
        --m_running;
        return run;
    }
    // The highest number of conversions seen under way together. It is written under m_lock and
    // read by the tests once the click has returned.
    int peak = 0;

private:
    const int m_width;
    int m_running = 0;
    // Guards m_running and peak. A mutex cannot be copied, so the converter lambdas hold the
    // object by reference.
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// Eight files, four conversions at once.
class RunAtOnce : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::freshDir("brimsel-atonce");
        f.txtDirDest.value = text(m_dir / "out");
        // The counter is the seventh character, giving A1200000, A1200010 and so on up to
        // A1200070, all in group A12.
        for (int i = 0; i < 8; ++i)
            f.lstfiles.items.push_back("/src/A12/A12000" + std::to_string(i) + "0.TIF");
    }
    fs::path out(int i) const { return m_dir / "out/A12" / ("A12000" + std::to_string(i) + "0.gif"); }
    // The files of the destination's group; hidden ones (output under way) too
    // when asked.
    std::set<std::string> pictures(bool hidden = false) const
    {
        std::set<std::string> names;
        // The group folder may not exist, and iterating over a missing folder would throw; the
        // answer is then an empty set.
        if (fs::is_directory(m_dir / "out/A12"))
            for (const auto &entry : fs::directory_iterator(m_dir / "out/A12"))
                if (hidden || entry.path().filename().string()[0] != '.')
                    names.insert(entry.path().filename().string());
        return names;
    }
    // A run whose conversions overlap, each as result does it (unset: it
    // writes its picture), STOP clicked after the first file.
    void runStoppedAfterTheFirstFile(Overlapping &overlap,
                                     std::function<brimsel::ConverterRun(const std::vector<std::string> &)> result = {})
    {
        // The converter stays in the fixture after this method returns, so result is copied into
        // it. The overlap object is only referenced and has to live as long as the converter is
        // used.
        f.converter = [&overlap, result](const std::vector<std::string> &args) {
            return overlap(args, result ? [&] { return result(args); } : std::function<brimsel::ConverterRun()>());
        };
        f.window.onEvents = [&] {
            if (f.cmdSTOP.on)
                f.form.cmdSTOP_Click();
        };
        f.form.cmdGo_Click();
    }
    fs::path m_dir;
    // No command line, a scripted converter and up to four conversions at once.
    Form1Fixture f{{}, brimseltest::Converter::Scripted, 4};
};

TEST_F(RunAtOnce, PicturesCaptionsAndFailuresComeInListingOrder)
{
    Overlapping overlap(4);
    f.converter = [&](const std::vector<std::string> &args) {
        // The second and the last file fail; the last one ends first.
        const bool second = args.front().find("A1200010") != std::string::npos;
        const bool last = args.front().find("A1200070") != std::string::npos;
        return overlap(args, [&]() -> brimsel::ConverterRun {
            if (last)
                return {{platform::RunStatus::Exited, 2, 0}};
            // Exit code 0 is not enough: a warning about damaged input makes the file a failure,
            // and its output is not kept.
            if (second)
                return {{platform::RunStatus::Exited, 0, 0}, "convert: Premature EOF at line 3 of strip 0.\n"};
            return writesOutput(args);
        });
    };
    std::vector<std::string> captions;
    std::vector<std::size_t> shown; // pictures present at the first event pass after each file
    f.window.onEvents = [&] {
        // Passes are counted from 1 and each file has 50, so passes 1, 51, 101 and so on are the
        // first after a file.
        if (f.window.passes % 50 != 1)
            return;
        captions.push_back(f.caption.caption());
        shown.push_back(pictures().size());
    };
    f.form.cmdGo_Click();

    EXPECT_EQ(overlap.peak, 4);
    EXPECT_EQ(f.calls.size(), 8u);
    // A picture appears only when its file's turn comes, even if its conversion ended earlier. The
    // second and the last file add none, so the count stays at 1 and at 6 there.
    const std::vector<std::size_t> expectedShown = {1, 1, 2, 3, 4, 5, 6, 6};
    EXPECT_EQ(shown, expectedShown);
    ASSERT_EQ(captions.size(), 8u);
    EXPECT_EQ(captions[1], "QIV - Dessins TIFF (12.50%)");
    EXPECT_EQ(captions[7], "QIV - Dessins TIFF (87.50%)");
    const std::vector<int> selected = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(f.lstfiles.selected, selected);
    const std::vector<std::string> failures = {
        "/src/A12/A1200010.TIF : image endommag\xe9" "e : Premature EOF at line 3 of strip 0.",
        "/src/A12/A1200070.TIF : convert a \xe9" "chou\xe9 (code 2)"};
    EXPECT_EQ(f.form.Failures, failures);
    // Hidden files are counted too, so the two failures left no partial output behind.
    EXPECT_EQ(pictures(true).size(), 6u);
}

TEST_F(RunAtOnce, StopDropsTheFilesStartedAheadWithTheirOutput)
{
    Overlapping overlap(4);
    runStoppedAfterTheFirstFile(overlap);
    EXPECT_EQ(f.window.passes, 50);
    // Four were really under way, so three conversions had been started ahead when STOP was
    // clicked.
    EXPECT_EQ(overlap.peak, 4);
    EXPECT_EQ(pictures(true), std::set<std::string>{"A1200000.gif"});
    EXPECT_TRUE(f.form.Failures.empty());
    EXPECT_FALSE(f.cmdSTOP.shown);
}

// The folders made for the files dropped by STOP go with them, and so does
// the folder of a file that gave no picture; folders that were there before
// stay, empty or not.
TEST_F(RunAtOnce, StopLeavesNoFolderMadeForTheFilesDropped)
{
    for (const bool firstConverts : {true, false}) {
        SCOPED_TRACE(firstConverts ? "the first file converts" : "the first file fails");
        fs::remove_all(m_dir / "out");
        f.txtDirDest.value = text(m_dir / "out/new/er");
        // Made before the run and empty, E90 must still be there afterwards, as must new and er
        // above it.
        fs::create_directories(m_dir / "out/new/er/E90");
        f.lstfiles.items = {"/src/A1200000.TIF", "/src/B3400000.TIF", "/src/A1200010.TIF", "/src/C5600000.TIF",
                            "/src/E9000000.TIF"};
        Overlapping overlap(4);
        // The first and third file share group A12. If the first converts, the folder stays for
        // its picture although the third is dropped; if it fails, neither leaves a picture and the
        // folder goes.
        runStoppedAfterTheFirstFile(overlap, [&](const std::vector<std::string> &args) {
            return firstConverts || args.front().find("A1200000") == std::string::npos
                       ? writesOutput(args)
                       : brimsel::ConverterRun{{platform::RunStatus::Exited, 1, 0}};
        });
        EXPECT_EQ(overlap.peak, 4);
        std::set<std::string> folders;
        for (const auto &entry : fs::recursive_directory_iterator(m_dir / "out"))
            folders.insert(fs::relative(entry.path(), m_dir / "out").string());
        std::set<std::string> expected{"new", "new/er", "new/er/E90"};
        if (firstConverts)
            expected.insert({"new/er/A12", "new/er/A12/A1200000.gif"});
        EXPECT_EQ(folders, expected);
    }
}

TEST_F(RunAtOnce, FileWithTheOutputOfOneUnderWayWaitsForIt)
{
    // The first two names differ only in case and so lead to the same picture. The second waits
    // for the first: without the tick it then finds the picture and is passed over, giving 2
    // calls, and with it the picture is converted again, giving 3.
    f.lstfiles.items = {"/src/A12/A1200000.TIF", "/src/other/a1200000.tif", "/src/A12/A1200010.TIF"};
    struct Case {
        bool replace;
        std::size_t calls;
    };
    for (const Case &row : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(row.replace);
        fs::remove_all(m_dir / "out");
        f.calls.clear();
        f.chkReplace.isTicked = row.replace;
        f.converter = writesOutput;
        f.form.cmdGo_Click();
        ASSERT_EQ(f.calls.size(), row.calls);
        EXPECT_TRUE(f.form.Failures.empty());
        // Either way one picture stands for both names, in the spelling of the first.
        EXPECT_EQ(pictures(true), (std::set<std::string>{"A1200000.gif", "A1200010.gif"}));
    }
}

} // namespace
