// An install from the staged sample disc into a folder away from it, by the
// installer's real window, then the installed viewer's real start procedure
// and windows under a private display, down to the catalogue's model page.
#include "Form1Window.h"
#include "Messages.h"
#include "fake_end.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "qt_text.h"
#include "test_paths.h"
#include "walk_stage.h"
#include "webengine_browser.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::waitUntil;

// One case of the test. The file named by program, in the stage's program folder, is what the
// installed Quarvel must equal byte for byte; windows is called to get the viewer's set of windows
// for that edition.
struct InstalledEdition {
    const char *name;
    bool xp;                        // the XP edition's button is chosen
    orva::ViewerWindows (*windows)();
    const char *program;            // the staged program the launch starts
};

// GoogleTest finds this by argument lookup and prints the edition's name in place of the struct's
// raw bytes.
void PrintTo(const InstalledEdition &edition, std::ostream *out)
{
    *out << edition.name;
}

// The first child of that type with the caption, or null. The callers below use the result at
// once, so the caption must exist in the current language.
template <class Widget> Widget *widgetOf(const QWidget &window, const std::string &caption)
{
    for (Widget *widget : window.findChildren<Widget *>())
        if (widget->text() == platform::toQString(caption))
            return widget;
    return nullptr;
}

class InstallFromTheDisc : public ::testing::TestWithParam<InstalledEdition> {
protected:
    // Runs after a failed assertion too. The viewer goes first, while the hook and the program
    // folder still stand; then the globals are reset for the next case.
    void TearDown() override
    {
        m_viewer.reset();
        sub_Routines::Show_Main_Window = nullptr;
        platform::setProgramDir({});
    }

    // Runs the installer of the disc's GO folder into install as a user
    // would: no component, no launch, the edition of the case.
    void runInstaller(const fs::path &go, const fs::path &install)
    {
        testsupport::ScopedFakeUi ui;
        installer::Form1Window window(platform::textFromPath(go), platform::textFromPath(install));
        window.form().Form_Load();
        window.show();
        // Called directly, so the test need not start the timer's wait of a second.
        window.form().tmrLaunch_Timer();
        for (const std::string &caption : {Messages::TxtHtmlViewer, Messages::TxtImaging, Messages::TxtDataAccess,
                                           Messages::TxtLaunchApplication})
            widgetOf<QCheckBox>(window, caption)->setChecked(false);
        // The widget type matters: a hidden check box carries the caption "ORVA" too.
        widgetOf<QPushButton>(window, GetParam().xp ? "ORVA XP" : "ORVA")->click();
        // click() runs the handler in the same call, so the copy is over when it returns.
        widgetOf<QPushButton>(window, Messages::TxtLaunch)->click();
        for (const auto &box : ui.messageBox.shown)
            ADD_FAILURE() << "installer's box: " << box.text;
        EXPECT_TRUE(window.isVisible());
    }

    // A script's result in the main window's page.
    QVariant run(const QString &script)
    {
        // A script without a result gives an invalid QVariant, which reads as false and makes
        // click() try again.
        return platform::runScriptIn(m_viewer->pageBrowser().view()->page(), script, 5000).value_or(QVariant());
    }

    // Polls until the page is complete and holds the element, and the script returns true only
    // after its click. The selector is put between single quotes, so it may contain double quotes
    // only.
    bool click(const QString &selector)
    {
        const QString script = QStringLiteral("(function(){try{var e=document.querySelector('%1');"
                                              "if(document.readyState!=='complete'||!e)return false;"
                                              "e.click();return true;}catch(x){return false;}})()")
                                   .arg(selector);
        return waitUntil([&] { return run(script).toBool(); });
    }

    std::unique_ptr<orva::FrmMainWindow> m_viewer;
};

TEST_P(InstallFromTheDisc, TheInstalledViewerOpensTheDiscsCatalogue)
{
    const fs::path stage = testsupport::stageDir();
    ASSERT_TRUE(fs::exists(stage / "disc/GO/GO")) << "the staged disc holds no installer in " << stage / "disc/GO";
    // These globals outlive a case. A NavContext left by the former edition would satisfy the
    // waits below at once.
    orva::resetDeclare();
    const fs::path dir = testsupport::privateStage(std::string("install-") + GetParam().name, stage);
    // Away from the disc, so that nothing beside the install folder is it.
    const fs::path install = dir / "atelier ORVA_3.0 \xC3\xA9t\xC3\xA9 \xCE\xA9" / "first.last" / "install";
    ASSERT_NO_FATAL_FAILURE(runInstaller(dir / "disc/GO", install));
    // A plain comparison in EXPECT_TRUE, because EXPECT_EQ would print both programs' bytes on a
    // failure.
    EXPECT_TRUE(readFile(install / "Quarvel") == readFile(stage / "program" / GetParam().program))
        << "the installed viewer is not " << GetParam().program;
    EXPECT_TRUE(fs::exists(install / "GO"));

    // The installer's fake ended with runInstaller, so the boxes counted from here on are the
    // viewer's.
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder end(false);
    // Must come before the start, so that the viewer runs as if from the install folder.
    platform::setProgramDir(install);
    startViewer(m_viewer, GetParam().windows());
    ASSERT_TRUE(m_viewer) << "the installed viewer showed no window";
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    ASSERT_TRUE(click(QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]")));
    ASSERT_TRUE(click(QStringLiteral("#btnValid")));
    EXPECT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; })) << sub_Declare.NavContext;
    for (const auto &box : ui.messageBox.shown)
        ADD_FAILURE() << "viewer's box: " << box.text;
    EXPECT_TRUE(end.codes.empty());
    // The viewer runs away from the disc, so finding this path shows that the installation led it
    // back there.
    EXPECT_EQ(platform::normalizePath(sub_Declare.CDPath), platform::textFromPath(dir / "disc"));
    EXPECT_TRUE(fs::exists(platform::pathFromText(sub_Declare.HtmlDir) / "ORVA_ALL.MDB"));
}

INSTANTIATE_TEST_SUITE_P(Editions, InstallFromTheDisc,
                         ::testing::Values(InstalledEdition{"standard", false, &orva::VoVU_Windows, "Quarvel VoVU"},
                                           InstalledEdition{"XP", true, &orva::Xp_Windows, "Quarvel XP"}),
                         [](const ::testing::TestParamInfo<InstalledEdition> &info) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix, which the names in the cases must respect.
                             return std::string(info.param.name);
                         });

} // namespace
