#include "frmSearchWindow.h"
#include "files.h"
#include "qt_text.h"

#include "database.h"
#include "folders.h"
#include "frmPage_lines.h"
#include "sub_Declare.h"
#include "test_paths.h"
#include "wait_until.h"
#include "webengine_browser.h"

#include <QCoreApplication>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using testsupport::waitUntil;

namespace fs = std::filesystem;

// The search window on the real engine, over the staged sample disc.
class SearchWindowEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stage = testsupport::stageDir();
        data = stage / "disc" / "DATA";
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            GTEST_SKIP() << "no sample disc under " << stage;
        orva::resetDeclare();
        resetFrmPageLines();
        work = testsupport::freshDir("SearchWindowEngine");
        platform::setProgramDir(stage / "program");
        auto &d = sub_Declare;
        d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
        d.WAIT = "Patientez...";
        d.Position.Language = "FR";
    }
    void TearDown() override
    {
        orva::resetDeclare();
        platform::setProgramDir({});
    }

    fs::path data;
    fs::path work;
};

TEST_F(SearchWindowEngine, HarnessFormButtonRunsTheSearch)
{
    orva::FrmSearchWindow window;
    window.form()->Form_Load();
    window.QDialog::show();
    EXPECT_EQ(platform::fromQString(window.windowTitle()), "Recherche ORVA");
    window.form()->tbMenu_ButtonClick("btFais");
    ASSERT_TRUE(window.browser().setElementValue("NUMFAIS", "F036", "SEARCH"));
    window.browser().view()->page()->runJavaScript(
        QStringLiteral("frames['SEARCH'].document.getElementById('btnValid').click();"));
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::readFile(work / "tmpORVA.HTM").find("770011&nbsp;") != std::string::npos;
    }));
    EXPECT_TRUE(window.form()->CancelSearchNav);
    EXPECT_EQ(platform::fromQString(window.windowTitle()), "Recherche ORVA");
    // The form stays as the user left it.
    EXPECT_EQ(window.browser().elementValue("NUMFAIS", "SEARCH"), "F036");
}

} // namespace
