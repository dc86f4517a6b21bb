/*
 * Drives Form1 without a toolkit: fakes stand in for the buttons, timer, caption and event pump,
 * and the tests call the handlers directly. Form_Load comes first, then tmrLoad_Timer or
 * cmdGO_Click looks for a price file, imports it and ends the program. That end arrives as a
 * ProcessEnded exception, which ends() turns into a bool. Results are read from the fakes and from
 * the work database in the test's own folder.
 */
#include "Form1.h"

#include "price_fixture.h"
#include "fake_controls.h"
#include "fake_end.h"
#include "fake_ui.h"
#include "test_paths.h"

#include "files.h"
#include "folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace orva;
using namespace pricetest;
using testsupport::FakeButton;
using testsupport::FakeTimer;
using testsupport::ProcessEnded;
namespace fs = std::filesystem;

namespace {

// The window on fakes, its program folder a fresh one holding a work database.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so one test does not find the price file or lock of
        // another.
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = testsupport::freshDir(std::string("form1-") + info->name());
        db = dir / "ORVA_WORK.MDB";
        makeWorkDb(db);
        platform::setProgramDir(dir);
        form = std::make_unique<Form1>(Form1Controls{go, stop, timer, caption, gauge, events});
    }
    void TearDown() override { platform::setProgramDir({}); }

    // Runs an action that may end the program; true when it did.
    template <typename F> bool ends(F action)
    {
        // The fake end throws where the program would exit, so whatever follows the end inside the
        // action is not reached.
        try {
            action();
        } catch (const ProcessEnded &) {
            return true;
        }
        return false;
    }

    // The state after a look that imported nothing: GO can be clicked, the timer runs on at its
    // regular interval instead of the first one, and no importer is left behind.
    void expectWaiting()
    {
        EXPECT_TRUE(go.visible());
        EXPECT_FALSE(stop.visible());
        EXPECT_TRUE(timer.enabled());
        EXPECT_EQ(timer.interval(), Form1::kInterval);
        EXPECT_EQ(form->myPRPX(), nullptr);
    }

    fs::path dir, db;
    FakeButton go, stop;
    FakeTimer timer;
    testsupport::FakeCaption caption;
    sgGauge gauge;
    testsupport::FakeEventPump events;
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder end;
    // Declared last so that it is destroyed first: it works on the fakes and the gauge above and
    // must not outlive them.
    std::unique_ptr<Form1> form;
};

TEST_F(Form1Test, StartsHiddenAndWaitsTenSeconds)
{
    EXPECT_EQ(caption.caption(), "ORVA Update");
    // GO stays hidden until a first look has found nothing to import.
    EXPECT_FALSE(go.visible());
    EXPECT_FALSE(stop.visible());
    EXPECT_FALSE(timer.enabled());
    ASSERT_FALSE(ends([&] { form->Form_Load(); }));
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), Form1::kFirstInterval);
}

TEST_F(Form1Test, WithoutPriceFileKeepsLooking)
{
    form->Form_Load();
    testsupport::writeFile(dir / ".tarv0101.dat", records(2)); // hidden: not found
    // A folder whose name fits the pattern must not be taken for a price file.
    fs::create_directory(dir / "tarv-folder");
    ASSERT_FALSE(ends([&] { form->tmrLoad_Timer(); }));
    expectWaiting();
    ASSERT_FALSE(ends([&] { form->cmdGO_Click(); }));
    expectWaiting();
    EXPECT_TRUE(ui.messageBox.shown.empty());
    EXPECT_TRUE(prices(db).empty());
}

TEST_F(Form1Test, NewPriceFileIsImportedAndTheProgramEnds)
{
    // Upper case here, lower case in other tests: the search ignores case, and PriceFile keeps the
    // name as it is on disk.
    testsupport::writeFile(dir / "TARV0101.DAT", records(10));
    form->Form_Load();
    ASSERT_TRUE(ends([&] { form->tmrLoad_Timer(); }));
    EXPECT_EQ(end.codes, std::vector<int>{0});
    EXPECT_EQ(caption.caption(), "ORVA - 100 %");
    EXPECT_EQ(caption.history[1], "ORVA - 10 %");
    EXPECT_EQ(gauge.Percent(), 100);
    EXPECT_TRUE(ui.messageBox.shown.empty());
    EXPECT_EQ(prices(db).size(), 10u);
    EXPECT_EQ(form->PriceFile(), platform::textFromPath(dir) + "/TARV0101.DAT");
}

TEST_F(Form1Test, FiguresRepaintAtMostEveryIntervalAndTheLastAlways)
{
    struct Case {
        const char *name;
        int msPerRecord;
        std::vector<std::string> captions; // after "ORVA Update"
        std::vector<int> gauge;
    } cases[] = {
        {"each record a full interval", 50, {"ORVA - 10 %", "ORVA - 20 %", "ORVA - 30 %", "ORVA - 40 %", "ORVA - 50 %",
                                             "ORVA - 60 %", "ORVA - 70 %", "ORVA - 80 %", "ORVA - 90 %", "ORVA - 100 %"},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"20 ms a record", 20, {"ORVA - 10 %", "ORVA - 40 %", "ORVA - 70 %", "ORVA - 100 %"}, {10, 40, 70, 100}},
        {"no time passes", 0, {"ORVA - 10 %", "ORVA - 100 %"}, {10, 100}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database, because the case before left its own marked complete and the file
        // would count as already imported.
        makeWorkDb(db);
        testsupport::writeFile(dir / "tarv0101.dat", records(10));
        auto clock = std::chrono::steady_clock::time_point{};
        std::vector<int> shown;
        gauge.Redraw = [&] { shown.push_back(gauge.Percent()); };
        caption.history.clear();
        form = std::make_unique<Form1>(Form1Controls{go, stop, timer, caption, gauge, events, [&] {
                                                         // Each reading returns the time and then moves it
                                                         // on. At 20 ms the figures come at 0, 20, 40 and 60
                                                         // ms: 10 % is drawn, 20 and 30 % fall within the
                                                         // interval, 40 % is drawn. The last figure ignores
                                                         // the interval, which is why 100 % appears even when
                                                         // the clock stands still.
                                                         const auto now = clock;
                                                         clock += std::chrono::milliseconds(c.msPerRecord);
                                                         return now;
                                                     }});
        form->Form_Load();
        ASSERT_TRUE(ends([&] { form->tmrLoad_Timer(); }));
        c.captions.insert(c.captions.begin(), "ORVA Update");
        EXPECT_EQ(caption.history, c.captions);
        EXPECT_EQ(shown, c.gauge);
        EXPECT_EQ(prices(db).size(), 10u);
    }
}

TEST_F(Form1Test, FileWithNothingNewWaitsAndGoForcesIt)
{
    testsupport::writeFile(dir / "tarv0101.dat", records(3));
    form->Form_Load();
    ASSERT_TRUE(ends([&] { form->tmrLoad_Timer(); }));
    // With the rows gone but T_SYS untouched, the import still counts as done, and any row found
    // later proves a new import.
    exec(db, "DELETE FROM T_PRPX");

    form = std::make_unique<Form1>(Form1Controls{go, stop, timer, caption, gauge, events});
    form->Form_Load();
    ASSERT_FALSE(ends([&] { form->tmrLoad_Timer(); }));
    expectWaiting();
    EXPECT_EQ(caption.caption(), "ORVA Update");
    EXPECT_TRUE(prices(db).empty());
    // The database was closed: another connection may write at once.
    exec(db, "BEGIN EXCLUSIVE");

    ASSERT_TRUE(ends([&] { form->cmdGO_Click(); }));
    EXPECT_EQ(prices(db).size(), 3u);
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

TEST_F(Form1Test, StopEndsAfterTheRecordInProgress)
{
    testsupport::writeFile(dir / "tarv0101.dat", records(20));
    form->Form_Load();
    // Plays a click that arrives while the importer lets events through. The position is kept
    // before the end: 6 of the 20 records done gives OFFSET 6 * 52 + 1 = 313.
    events.onEvents = [this] {
        if (!form->myPRPX()->IsRunning)
            return; // the last figures drawn before the end
        // True refuses the close; CloseWithoutImportIsAllowed covers the other answer.
        EXPECT_TRUE(form->Form_QueryUnload()) << "no close while importing";
        form->cmdSTOP_Click();
        EXPECT_FALSE(stop.enabled());
    };
    ASSERT_TRUE(ends([&] { form->tmrLoad_Timer(); }));
    EXPECT_EQ(end.codes, std::vector<int>{0});
    EXPECT_TRUE(ui.messageBox.shown.empty());
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(313));
    EXPECT_EQ(prices(db).size(), 6u);
}

TEST_F(Form1Test, CloseWithoutImportIsAllowed)
{
    form->Form_Load();
    EXPECT_FALSE(form->Form_QueryUnload());
}

TEST_F(Form1Test, FailuresShowTheirTextThenEnd)
{
    struct Case {
        const char *name;
        bool badDatabase;
        std::string text;
        platform::MessageIcon icon;
        bool titleIsPath;
    } cases[] = {
        {"work database cannot be opened", true, "ERREUR : \r", platform::MessageIcon::Critical, true},
        {"import fails", false, "No current record.", platform::MessageIcon::None, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.badDatabase)
            testsupport::writeFile(db, "not a database");
        else {
            makeWorkDb(db);
            // Without its T_SYS row the database still opens, but the import has no position to
            // read and fails.
            exec(db, "DELETE FROM T_SYS");
        }
        testsupport::writeFile(dir / "tarv0101.dat", records(2));
        ui.messageBox.shown.clear();
        end.codes.clear();
        form = std::make_unique<Form1>(Form1Controls{go, stop, timer, caption, gauge, events});
        form->Form_Load();
        ASSERT_TRUE(ends([&] { form->tmrLoad_Timer(); }));
        ASSERT_EQ(ui.messageBox.shown.size(), 1u);
        const auto &box = ui.messageBox.shown[0];
        EXPECT_EQ(box.text.rfind(c.text, 0), 0u) << box.text;
        if (c.badDatabase) {
            EXPECT_GT(box.text.size(), c.text.size()) << "the error text follows";
        }
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(box.title, c.titleIsPath ? platform::textFromPath(db) : std::string("Stavrix"));
        EXPECT_EQ(end.codes.size(), 1u);
    }
}

TEST_F(Form1Test, SecondInstanceEndsAtOnce)
{
    // Both locks and the form live in this one process, so the test relies on the lock excluding
    // other holders within the same process too.
    InstanceLock first;
    ASSERT_TRUE(first.acquire(dir / Form1::kLockName));
    ASSERT_TRUE(ends([&] { form->Form_Load(); }));
    EXPECT_FALSE(timer.enabled());

    first.release();
    end.codes.clear();
    ASSERT_FALSE(ends([&] { form->Form_Load(); }));
    EXPECT_TRUE(timer.enabled());
    InstanceLock later;
    EXPECT_FALSE(later.acquire(dir / Form1::kLockName)) << "the running window keeps the lock";
}

} // namespace
