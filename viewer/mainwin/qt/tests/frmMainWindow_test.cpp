#include "frmMainWindow.h"

#include "folders.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"
#include "webengine_browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

bool waitUntil(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The real program's start procedure and window on the staged sample disc.
class SampleDiscWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stage = testsupport::stageDir();
        if (!fs::exists(stage / "program/ORVA.INI"))
            GTEST_SKIP() << "no staged sample disc in " << stage;
        orva::resetDeclare();
        platform::setProgramDir(stage / "program");
        const char *binary = std::getenv("ORVA_BINARY_DIR");
        m_artifacts = fs::path(binary ? binary : ".") / "artifacts" / "mainwin";
        fs::create_directories(m_artifacts);
        sub_Routines::Show_Main_Window = [this] {
            m_window = std::make_unique<orva::FrmMainWindow>();
            m_window->form().Form_Load();
        };
        sub_Routines::Main();
        ASSERT_TRUE(m_window) << "the start procedure did not show the window";
    }

    void TearDown() override
    {
        m_window.reset();
        sub_Routines::Show_Main_Window = nullptr;
        platform::setProgramDir({});
    }

    // A script's answer; invalid when the page was replaced before it answered.
    QVariant run(const QString &script)
    {
        QVariant result;
        bool done = false;
        m_window->pageBrowser().view()->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        waitUntil([&] { return done; }, 2000);
        return result;
    }

    // The address the frame "droite" shows, or the page's when it has none.
    std::string shown()
    {
        return run(QStringLiteral("(function(){var f=window.frames['droite'];"
                                  "return f?f.location.href:location.href;})()"))
            .toString()
            .toStdString();
    }

    bool waitShown(const std::string &tail)
    {
        return waitUntil([&] {
            const std::string url = shown();
            return url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
        });
    }

    // Clicks the first link whose address begins with prefix, in the frame
    // (or the page, with an empty frame name).
    void clickLink(const QString &frame, const QString &prefix)
    {
        const QString doc = frame.isEmpty() ? QStringLiteral("document")
                                            : QStringLiteral("window.frames['%1'].document").arg(frame);
        const QVariant clicked = run(QStringLiteral("(function(){var a=%1.querySelector('a[href^=\"%2\"]');"
                                                    "if(!a)return false;a.click();return true;})()")
                                         .arg(doc, prefix));
        ASSERT_TRUE(clicked.toBool()) << prefix.toStdString();
    }

    void screenshot(const std::string &name)
    {
        QCoreApplication::processEvents();
        m_window->grab().save(QString::fromStdString((m_artifacts / (name + ".png")).string()));
    }

    std::unique_ptr<orva::FrmMainWindow> m_window;
    fs::path m_artifacts;
};

TEST_F(SampleDiscWalk, CatalogueDownToRubriquesAndBackToTheTop)
{
    m_window->resize(1000, 700);
    ASSERT_TRUE(waitShown("/FR/CATALOGS.HTM"));
    ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
    screenshot("1-catalogues");

    clickLink({}, QStringLiteral("navigation:CD(FR:PR)"));
    ASSERT_TRUE(waitShown("/FR/Ask_ORVA.HTM"));
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    screenshot("2-ask-page");

    ASSERT_TRUE(run(QStringLiteral("document.getElementById('btnValid').click();true")).toBool());
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; }));
    ASSERT_TRUE(waitShown("/FR/Accueil.HTM"));
    screenshot("3-model-page");

    const struct {
        QString frame;
        QString link;
        const char *level;
        const char *page;
    } steps[] = {
        {QStringLiteral("menu"), QStringLiteral("navigation:MODEL("), "SMOD", "tmpSModels.HTM"},
        {QStringLiteral("droite"), QStringLiteral("navigation:CATALOG("), "GRP", "tmpGROUPS.HTM"},
        {QStringLiteral("droite"), QStringLiteral("navigation:GROUP("), "SGRP", "tmpSgroups.HTM"},
        {QStringLiteral("droite"), QStringLiteral("navigation:SGROUP("), "RUB", "tmpRubriques.HTM"},
    };
    int n = 4;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.level);
        clickLink(step.frame, step.link);
        ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == step.level; }));
        ASSERT_TRUE(waitUntil([&] {
            const std::string url = shown();
            return url.find(step.page) != std::string::npos;
        })) << shown();
        screenshot(std::to_string(n++) + "-" + step.level);
    }

    const char *upward[] = {"SGRP", "GRP", "SMOD", "MOD", "CATALOGS"};
    for (const char *level : upward) {
        SCOPED_TRACE(level);
        m_window->form().tbMenu_ButtonClick("btRetour");
        ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == level; }));
        screenshot(std::to_string(n++) + "-back-" + level);
    }
    ASSERT_TRUE(waitShown("/FR/CATALOGS.HTM"));
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / CATALOGS / ");
}

} // namespace
