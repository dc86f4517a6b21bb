/*
 * Checks how a window is marked busy and restored, using fake captions and pointers in place of
 * real windows. Beginning stores the caption in the global SavedCaption and shows the waiting
 * text; ending puts the stored caption back, so that store has to be empty when a test starts. The
 * same marking is then followed through a real database conversion, where a callback records what
 * the window showed. A separate table checks when a vehicle picture is loaded and when its control
 * is hidden.
 */
#include "sub_Commun_busy.h"
#include "files.h"

#include "database.h"
#include "folders.h"
#include "jet_fixture.h"
#include "sub_Declare.h"
#include "fake_picture.h"
#include "fake_ui.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;
using platform::CursorShape;

struct FakeWindow {
    explicit FakeWindow(const std::string &title) : caption(title) {}
    // Changes made through the returned value show up in the two members below, which is where the
    // tests read them. The window must therefore outlive its use.
    sub_Commun::BusyWindow busy() { return {caption, pointer}; }

    testsupport::FakeCaption caption;
    testsupport::FakeCursor pointer;
};

// A caption left by one test could be taken for a saved one in the next, so the store is cleared
// on both sides.
class BusyFixture : public testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        sub_Commun::SavedCaption.clear();
        sub_Declare.WAIT = "Please wait";
    }
    void TearDown() override { sub_Commun::SavedCaption.clear(); }
};

TEST_F(BusyFixture, BeginShowsWaitAndEndPutsCaptionBack)
{
    FakeWindow main("Catalogue");
    sub_Commun::Begin_Busy(main.busy());
    EXPECT_EQ(main.caption.caption(), "Please wait");
    EXPECT_EQ(main.pointer.shape(), CursorShape::Wait);
    sub_Commun::End_Busy(main.busy());
    EXPECT_EQ(main.caption.caption(), "Catalogue");
    EXPECT_EQ(main.pointer.shape(), CursorShape::Normal);
}

// Captions have to be kept per window. With a single slot, the caption of the inner window would
// replace "Catalogue", and the last End_Busy could not restore it.
TEST_F(BusyFixture, ModalWindowBusyInsideKeepsEachCaption)
{
    FakeWindow main("Catalogue");
    FakeWindow search("Search");
    sub_Commun::Begin_Busy(main.busy());
    for (int i = 0; i < 3; ++i) {
        sub_Commun::Begin_Busy(search.busy());
        EXPECT_EQ(search.caption.caption(), "Please wait");
        sub_Commun::End_Busy(search.busy());
        EXPECT_EQ(search.caption.caption(), "Search");
        EXPECT_EQ(main.caption.caption(), "Please wait");
    }
    sub_Commun::End_Busy(main.busy());
    EXPECT_EQ(main.caption.caption(), "Catalogue");
    EXPECT_EQ(search.caption.caption(), "Search");
}

// The second call finds "Please wait" already showing and must not save that as the caption. Calls
// are not counted either: one End_Busy undoes both.
TEST_F(BusyFixture, SecondBeginOnOneWindowDoesNotLoseItsCaption)
{
    FakeWindow page("Drawing page");
    sub_Commun::Begin_Busy(page.busy());
    sub_Commun::Begin_Busy(page.busy());
    sub_Commun::End_Busy(page.busy());
    EXPECT_EQ(page.caption.caption(), "Drawing page");
    EXPECT_EQ(page.pointer.shape(), CursorShape::Normal);
}

// With nothing saved, the caption must stay as it is rather than become empty.
TEST_F(BusyFixture, EndWithoutBeginKeepsCaption)
{
    FakeWindow page("Drawing page");
    sub_Commun::End_Busy(page.busy());
    EXPECT_EQ(page.caption.caption(), "Drawing page");
    EXPECT_EQ(page.pointer.shape(), CursorShape::Normal);
}

using testsupport::FakePicture;

TEST(ShowVehiclePicture, Cases)
{
    orva::resetDeclare();
    const fs::path local = testsupport::freshDir("badges");
    testsupport::writeFile(local / "Images" / "vehi" / "btA1.BMP", "bmp");
    testsupport::writeFile(local / "Images" / "vehi" / "btb2.bmp", "bmp");
    testsupport::writeFile(local / "btOUT.BMP", "bmp");
    // The pictures are looked up below this folder as Images/vehi/bt, then the code, then the
    // extension.
    sub_Declare.HtmlDir_Local = platform::textFromPath(local);
    // In the second row the expected path carries the spelling found on disk, btb2.bmp, not one
    // built from "B2". The "*" row must not be taken as a pattern, since it would match the
    // pictures that exist.
    const struct {
        const char *name;
        std::string CODMOD;
        bool visible;
        std::optional<fs::path> loaded;
    } cases[] = {
        {"picture shown", "A1", true, local / "Images/vehi/btA1.BMP"},
        {"name in other case", "B2", true, local / "Images/vehi/btb2.bmp"},
        {"empty code hides", "", false, std::nullopt},
        {"missing picture hides", "Z9", false, std::nullopt},
        {"code leaving the folder hides", "/../../btOUT", false, std::nullopt},
        {"wildcard code hides", "*", false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakePicture picVehi;
        // Starting visible makes hiding an observable act in the rows that expect it.
        picVehi.visible = true;
        sub_Commun::Show_Vehicle_Picture(&picVehi, c.CODMOD);
        EXPECT_EQ(picVehi.visible, c.visible);
        EXPECT_EQ(picVehi.loaded, c.loaded);
    }
    sub_Commun::Show_Vehicle_Picture(nullptr, "A1"); // a window without the control
    // This test runs without a fixture, so it has to undo its change to the global folder itself.
    orva::resetDeclare();
}

} // namespace

TEST_F(BusyFixture, JetConversionShowsTheWindowBusyWhileItRuns)
{
    const fs::path dir = testsupport::freshDir("JetConversionBusy");
    const fs::path jet = dir / "ORVA_ALL.MDB";
    // Set before the database is opened, so that conversions land in a fresh cache. One kept from
    // an earlier run would be reused, and the window would never turn busy.
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    fs::copy_file(testsupport::engineJetFile(), jet);
    FakeWindow main("Catalogue");
    // Declared outside the block because the callback writes to it and it is still read after the
    // block has ended.
    std::vector<std::pair<std::string, CursorShape>> painted;
    {
        // The callback runs once when the conversion starts and once when it ends, after caption
        // and pointer have changed. The braces matter: leaving them destroys this object and ends
        // the notifications.
        sub_Commun::BusyWhileConverting converting(main.busy(), [&] {
            painted.emplace_back(main.caption.caption(), main.pointer.shape());
        });
        platform::Database::open(jet, platform::OpenMode::ExclusiveReadOnly)->close();
        // The second opening finds the conversion made.
        platform::Database::open(jet, platform::OpenMode::ExclusiveReadOnly)->close();
    }
    const std::vector<std::pair<std::string, CursorShape>> expected = {{"Please wait", CursorShape::Wait},
                                                                       {"Catalogue", CursorShape::Normal}};
    // Two entries for two openings show that only the first one converted anything.
    EXPECT_EQ(painted, expected);
    // Gone with the window: a later conversion tells no one.
    fs::remove_all(platform::cacheDir());
    platform::Database::open(jet, platform::OpenMode::ExclusiveReadOnly)->close();
    // Emptying the cache forced a new conversion, so an unchanged count proves that the callback
    // is no longer called.
    EXPECT_EQ(painted.size(), 2u);
}
