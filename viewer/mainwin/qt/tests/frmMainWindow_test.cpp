#include "qt_text.h"
#include "frmMainWindow.h"

#include "FrmPageWindow.h"
#include "frmSearchWindow.h"

#include "fake_end.h"
#include "files.h"
#include "keyed_toolbar.h"
#include "folders.h"
#include "frmMain.h"
#include "log_capture.h"
#include "sub_Commun_ini.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"
#include "viewer_windows.h"
#include "walk_pages.h"
#include "walk_stage.h"
#include "wait_until.h"
#include "webengine_browser.h"

#include <QCoreApplication>
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QApplication>
#include <QLoggingCategory>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::waitUntil;

constexpr int kScriptLimitMs = 20000;

namespace fs = std::filesystem;


// The real program's start procedure and window on the staged sample disc.
class SampleDiscWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path program = walkProgramDir(form());
        if (program.empty())
            FAIL() << testsupport::stageMissing();
        platform::setProgramDir(program);
        // A failure the program swallows shows in the output of a failed walk.
        QLoggingCategory::setFilterRules(QStringLiteral("orva.ignored.*.debug=true"));
        m_artifacts = testsupport::artifactsDir(artifacts());
        m_pages.emplace(form(), program.parent_path());
        startViewer(m_window, windows());
        ASSERT_TRUE(m_window) << "the start procedure did not show the window";
    }

    virtual orva::ViewerWindows windows() { return orva::Xp_Windows(); }
    virtual std::filesystem::path artifacts() { return "mainwin"; }
    virtual DiscForm form() { return DiscForm::Sqlite; }

    void TearDown() override
    {
        if (m_pages && !HasFailure())
            m_pages->finish();
        unsetenv("ORVA_PRINT_PDF");
        // The page window, made once for the process, is its owner's to
        // delete at the end, whichever window it was last shown over. The
        // search window goes with the main window's form, which holds it.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *page = qobject_cast<orva::FrmPageWindow *>(widget))
                page->setParent(nullptr);
        if (m_window)
            for (auto *search : m_window->findChildren<orva::FrmSearchWindow *>(Qt::FindDirectChildrenOnly))
                search->setParent(nullptr);
        m_window.reset();
        sub_Routines::Show_Main_Window = nullptr;
        platform::setProgramDir({});
    }

    // A script's answer; invalid when the page was replaced before it answered.
    static QVariant runIn(QWebEnginePage *page, const QString &script)
    {
        return platform::runScriptIn(page, script, kScriptLimitMs).value_or(QVariant());
    }
    QVariant run(const QString &script) { return runIn(m_window->pageBrowser().view()->page(), script); }

    // The address the frame "droite" shows, or the page's when it has none.
    std::string shown()
    {
        return run(QStringLiteral("(function(){var f=window.frames['droite'];"
                                  "return f?f.location.href:location.href;})()"))
            .toString()
            .toStdString();
    }

    static QString documentOf(const QString &frame)
    {
        return frame.isEmpty() ? QStringLiteral("document") : QStringLiteral("window.frames['%1'].document").arg(frame);
    }

    // Waits until the frame (or the page) shows an address holding page, is
    // loaded and holds an element matching selector; then until it is painted.
    bool waitPage(const QString &frame, const std::string &page, const QString &selector)
    {
        const QString probe = QStringLiteral("(function(){try{var d=%1;"
                                             "return d.readyState==='complete'&&!!d.querySelector('%2');"
                                             "}catch(e){return false;}})()")
                                  .arg(documentOf(frame), selector);
        const bool ready = waitUntil([&] {
            const std::string url = shown();
            return url.find(page) != std::string::npos && run(probe).toBool();
        });
        if (!ready)
            return false;
        run(QStringLiteral("window.__painted=false;"
                           "requestAnimationFrame(function(){requestAnimationFrame(function(){window.__painted=true;});});"));
        return waitUntil([&] { return run(QStringLiteral("window.__painted===true")).toBool(); });
    }

    // Clicks the first link whose address begins with prefix, in the frame
    // (or the page, with an empty frame name).
    void clickLink(const QString &frame, const QString &prefix)
    {
        const QVariant clicked = run(QStringLiteral("(function(){var a=%1.querySelector('a[href^=\"%2\"]');"
                                                    "if(!a)return false;a.click();return true;})()")
                                         .arg(documentOf(frame), prefix));
        ASSERT_TRUE(clicked.toBool()) << prefix.toStdString();
    }

    // A toolbar button as the user presses it.
    void press(const char *key)
    {
        auto *button = m_window->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); })) << key << " stays disabled";
        button->trigger();
    }

    // A key that is a placeholder on this window: not drawn, and a click
    // leaves the level and the page shown as they were.
    void expectPlaceholder(const char *key)
    {
        auto *button = m_window->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->isVisible()) << key << " is drawn";
        const std::string level = sub_Declare.Level;
        const std::string before = shown();
        run(QStringLiteral("window.__kept=true;"));
        m_window->form().tbMenu_ButtonClick(key);
        QCoreApplication::processEvents();
        EXPECT_EQ(sub_Declare.Level, level);
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(run(QStringLiteral("window.__kept===true")).toBool()) << key << " loaded another page";
    }

    // The toolbar's enabled buttons, '1' or '0' in key order, once the
    // page's own loads have reached the handler.
    void expectToolbar(const std::string &states)
    {
        std::string now;
        const bool reached = waitUntil([&] {
            now.clear();
            for (const std::string &key : orva::kToolbarKeys) {
                auto *button = m_window->findChild<QAction *>(QString::fromStdString(key));
                now += button && button->isEnabled() ? '1' : '0';
            }
            return now == states;
        }, 5000);
        EXPECT_TRUE(reached) << "toolbar " << now << ", expected " << states;
        // Nothing later turns a button on or off.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::string after;
        for (const std::string &key : orva::kToolbarKeys) {
            auto *button = m_window->findChild<QAction *>(QString::fromStdString(key));
            after += button && button->isEnabled() ? '1' : '0';
        }
        EXPECT_EQ(after, states);
    }

    // The vehicle badge shown (a model chosen) or hidden.
    void expectBadge(bool shown)
    {
        auto *toolbar = m_window->findChild<platform::KeyedToolbar *>();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_TRUE(waitUntil([&] { return toolbar->badgeVisible() == shown; }))
            << "badge " << (shown ? "hidden" : "shown");
    }

    // The breadcrumb strip: its colours and the words it shows.
    void expectStrip(const std::string &words)
    {
        auto &strip = m_window->stripBrowser();
        std::string text;
        const bool shows = waitUntil([&] {
            text = strip.bodyAttribute(platform::BodyAttribute::InnerHtml).value_or("");
            return text.find(words + "</font>") != std::string::npos;
        }, 5000);
        EXPECT_TRUE(shows) << "strip shows " << text;
        EXPECT_EQ(strip.bodyAttribute(platform::BodyAttribute::BgColor).value_or(""), "#00308F");
        EXPECT_EQ(strip.bodyAttribute(platform::BodyAttribute::Text).value_or(""), "#42599C");
    }

    // The drawing page window while it is shown.
    static orva::FrmPageWindow *pageWindow() { return shownWindow<orva::FrmPageWindow>(); }

    // The page window's browsers that have loaded a file, their documents complete.
    static int loadedViews(QWidget &window)
    {
        int loaded = 0;
        for (QWebEngineView *view : window.findChildren<QWebEngineView *>()) {
            if (!view->url().isLocalFile())
                continue;
            const auto complete = platform::runScriptIn(
                view->page(), QStringLiteral("document.readyState==='complete'&&!!document.body"), kScriptLimitMs);
            loaded += complete && complete->toBool() ? 1 : 0;
        }
        return loaded;
    }

    void screenshot(const std::string &name)
    {
        QCoreApplication::processEvents();
        m_window->grab().save(platform::qStringFromPath(m_artifacts / (name + ".png")));
        m_pages->record(name);
    }

    // From the catalogues to the page of the disc's models.
    void toModelPage()
    {
        m_window->resize(1000, 700);
        ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]"))) << shown();
        ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
        expectStrip("INDEX / CATALOGS");
        expectToolbar("010000000001");
        expectBadge(false);
        // The shipped settings name the disc through "..": read normal.
        EXPECT_EQ(sub_Declare.CDPath.find(".."), std::string::npos) << sub_Declare.CDPath;
        screenshot("1-catalogues");

        clickLink({}, QStringLiteral("navigation:CD(FR:PR)"));
        ASSERT_TRUE(waitPage({}, "/FR/Ask_ORVA.HTM", QStringLiteral("#btnValid"))) << shown();
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }))
            << "level " << sub_Declare.Level << ", context '" << sub_Declare.NavContext << "', error "
            << sub_Declare.LastErrNumber << " " << sub_Declare.LastErrText << ", shown " << shown();
        expectStrip("INDEX / PR");
        expectToolbar("010000000001");
        expectBadge(false);
        EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
        screenshot("2-ask-page");

        ASSERT_TRUE(run(QStringLiteral("document.getElementById('btnValid').click();true")).toBool());
        ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; }));
        ASSERT_TRUE(waitPage(QStringLiteral("droite"), "/FR/Accueil.HTM", QStringLiteral("body"))) << shown();
        ASSERT_TRUE(waitPage(QStringLiteral("menu"), "", QStringLiteral("a[href^=\"navigation:MODEL(\"]")));
        expectStrip("INDEX / PR");
        expectToolbar("111110000001");
        expectBadge(false);
        screenshot("3-model-page");
    }

    // From the catalogues down to the rubriques of the first sub-group.
    void toRubriques()
    {
        ASSERT_NO_FATAL_FAILURE(toModelPage());
        const std::pair<QString, QString> down[] = {{QStringLiteral("menu"), QStringLiteral("navigation:MODEL(")},
                                                    {QStringLiteral("droite"), QStringLiteral("navigation:CATALOG(")},
                                                    {QStringLiteral("droite"), QStringLiteral("navigation:GROUP(")},
                                                    {QStringLiteral("droite"), QStringLiteral("navigation:SGROUP(")}};
        for (const auto &[frame, link] : down) {
            const std::string level = sub_Declare.Level;
            ASSERT_TRUE(waitPage(frame, "", QStringLiteral("a[href^=\"%1\"]").arg(link))) << link.toStdString();
            clickLink(frame, link);
            ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level != level; })) << link.toStdString();
        }
        ASSERT_TRUE(waitPage(QStringLiteral("droite"), "tmpRubriques.HTM",
                             QStringLiteral("a[href^=\"navigation:RUBRIQUE(\"]")));
    }

    std::unique_ptr<orva::FrmMainWindow> m_window;
    fs::path m_artifacts;
    std::optional<WalkPages> m_pages;
};

// The walk on each form of the disc, its screenshots in a folder of each.
class DiscFormWalk : public SampleDiscWalk, public ::testing::WithParamInterface<DiscForm> {
protected:
    DiscForm form() override { return GetParam(); }
    std::filesystem::path artifacts() override { return fs::path("mainwin") / formName(GetParam()); }
};

TEST_P(DiscFormWalk, CatalogueDownToRubriquesAndBackToTheTop)
{
    // A warning of the browsers' log means a wait ran to its limit.
    testsupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(toModelPage());

    // Each click, the level it leads to, the page in frame droite and a link
    // (or text) that page holds.
    const struct {
        QString frame;
        QString link;
        const char *level;
        const char *page;
        QString holds;
        const char *strip;
    } steps[] = {
        {QStringLiteral("menu"), QStringLiteral("navigation:MODEL("), "SMOD", "tmpSModels.HTM",
         QStringLiteral("a[href^=\"navigation:CATALOG(\"]"), "INDEX / PR / SMOD"},
        {QStringLiteral("droite"), QStringLiteral("navigation:CATALOG("), "GRP", "tmpGROUPS.HTM",
         QStringLiteral("a[href^=\"navigation:GROUP(\"]"), "INDEX / PR / SMOD / GRP"},
        {QStringLiteral("droite"), QStringLiteral("navigation:GROUP("), "SGRP", "tmpSgroups.HTM",
         QStringLiteral("a[href^=\"navigation:SGROUP(\"]"), "INDEX / PR / SMOD / GRP / SGRP"},
        {QStringLiteral("droite"), QStringLiteral("navigation:SGROUP("), "RUB", "tmpRubriques.HTM",
         QStringLiteral("a[href^=\"navigation:RUBRIQUE(\"]"), "INDEX / PR / SMOD / GRP / SGRP / RUB"},
    };
    int n = 4;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.level);
        clickLink(step.frame, step.link);
        ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == step.level; }));
        ASSERT_TRUE(waitPage(QStringLiteral("droite"), step.page, step.holds)) << shown();
        expectStrip(step.strip);
        expectToolbar("111110001001");
        expectBadge(true);
        screenshot(std::to_string(n++) + "-" + step.level);
    }

    // A rubrique opens its drawing page: header and part list in the page
    // window, shown modal over the main window. The checks run inside its
    // modal loop; its Back button then closes it (or, past the limit, its
    // close box, so that the walk cannot hang).
    struct {
        bool shown = false;
        bool open = false;
        bool busy = false;
    } seen;
    QTimer watch;
    QElapsedTimer limit;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.busy)
            return;
        seen.busy = true;
        if (orva::FrmPageWindow *page = pageWindow()) {
            if (loadedViews(*page) >= 2) {
                seen.shown = true;
                seen.open = !sub_Declare.PageClosed;
                QCoreApplication::processEvents();
                page->grab().save(platform::qStringFromPath(m_artifacts / "8-PAGE.png"));
                watch.stop();
                page->form().tbMenu_ButtonClick("btRetour");
            } else if (limit.elapsed() > 20000) {
                watch.stop();
                page->close();
            }
        }
        seen.busy = false;
    });
    limit.start();
    watch.start(100);
    clickLink(QStringLiteral("droite"), QStringLiteral("navigation:RUBRIQUE("));
    ASSERT_TRUE(waitUntil([&] { return !watch.isActive() && sub_Declare.PageClosed; }, 30000));
    EXPECT_TRUE(seen.shown) << "header and part list not shown";
    EXPECT_TRUE(seen.open) << "the page window was shown unloaded";
    ASSERT_TRUE(waitUntil([] { return pageWindow() == nullptr; }));
    n++;

    // Closed by its Back button: the main window still shows the rubriques.
    EXPECT_EQ(sub_Declare.Level, "MOD");
    ASSERT_TRUE(waitPage(QStringLiteral("droite"), "tmpRubriques.HTM", QStringLiteral("a[href^=\"navigation:RUBRIQUE(\"]")));
    expectStrip("INDEX / PR / SMOD / GRP / SGRP / RUB");
    expectToolbar("111110001001");
    expectBadge(true);
    screenshot(std::to_string(n++) + "-page-closed");

    // Back, level by level: the page shown again and the strip.
    const struct {
        const char *level;
        const char *page;
        const char *strip;
        const char *toolbar;
        bool badge;
    } upward[] = {
        {"SGRP", "tmpSgroups.HTM", "INDEX / PR / SMOD / GRP / SGRP", "111110001001", true},
        {"GRP", "tmpGROUPS.HTM", "INDEX / PR / SMOD / GRP", "111110001001", true},
        {"SMOD", "tmpSModels.HTM", "INDEX / PR / SMOD", "111110001001", true},
        {"MOD", "/FR/Accueil.HTM", "INDEX / PR", "111110000001", false},
    };
    for (const auto &step : upward) {
        SCOPED_TRACE(step.level);
        press("btRetour");
        ASSERT_TRUE(waitUntil([&] { return sub_Declare.Level == step.level; }));
        ASSERT_TRUE(waitPage(QStringLiteral("droite"), step.page, QStringLiteral("body"))) << shown();
        expectStrip(step.strip);
        expectToolbar(step.toolbar);
        expectBadge(step.badge);
        screenshot(std::to_string(n++) + "-back-" + step.level);
    }
    press("btRetour");
    ASSERT_TRUE(waitUntil([] { return sub_Declare.Level == "CATALOGS"; }));
    ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(\"]"))) << shown();
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / CATALOGS / ");
    expectStrip("INDEX / CATALOGS");
    expectToolbar("010000000001");
    expectBadge(false);
    screenshot(std::to_string(n) + "-back-CATALOGS");
    // Every click was answered without a wait running to its limit.
    EXPECT_EQ(log.warnings("orva.browser"), "");
}

bool has(const std::string &text, const std::string &piece)
{
    return text.find(piece) != std::string::npos;
}

// The walks made in each edition.
class EditionWalk : public SampleDiscWalk, public ::testing::WithParamInterface<Edition> {
protected:
    orva::ViewerWindows windows() override { return GetParam().windows(); }
    // A folder of each walk, of this run only.
    std::filesystem::path artifacts() override
    {
        const std::string walk = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path folder = fs::path("mainwin") / GetParam().name / walk.substr(0, walk.find('/'));
        fs::remove_all(testsupport::artifactsDir(folder));
        return folder;
    }
    DiscForm form() override { return GetParam().form; }
};

using MainWindowWalk = EditionWalk;

// Every key of the main window's toolbar, from the rubriques of a sub-group,
// each with the effect the window gives it: Print, the five placeholders,
// Search, Help, Back, Models, Home, and Quit last.
TEST_P(MainWindowWalk, EveryToolbarKey)
{
    ASSERT_NO_FATAL_FAILURE(toRubriques());
    expectToolbar("111110001001");
    const fs::path pdf = m_artifacts / "keys-print.pdf";
    auto &d = sub_Declare;
    // The rubriques stay shown.
    const auto stays = [&] {
        EXPECT_EQ(d.Level, "RUB");
        EXPECT_TRUE(has(shown(), "tmpRubriques.HTM")) << shown();
    };
    const struct {
        const char *key;
        std::function<void()> pressAndCheck;
    } keys[] = {
        {"btPrint",
         [&] {
             fs::remove(pdf);
             setenv("ORVA_PRINT_PDF", pdf.c_str(), 1);
             press("btPrint");
             ASSERT_TRUE(waitUntil([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 30000));
             unsetenv("ORVA_PRINT_PDF");
             // The print holds the page shown: the first rubrique's code.
             const std::string link = run(QStringLiteral("window.frames['droite'].document.querySelector("
                                                         "'a[href^=\"navigation:RUBRIQUE(\"]').innerText"))
                                          .toString()
                                          .toStdString();
             const std::string code = link.substr(0, link.find(' '));
             ASSERT_FALSE(code.empty());
             EXPECT_TRUE(has(pdfText(pdf), code)) << code << " not in " << pdf;
             stays();
         }},
        // Placeholders: not drawn, and a click leaves everything as it was.
        {"btZoomP", [&] { expectPlaceholder("btZoomP"); }},
        {"btZoomM", [&] { expectPlaceholder("btZoomM"); }},
        {"btZoomEch", [&] { expectPlaceholder("btZoomEch"); }},
        {"btRaccourci", [&] { expectPlaceholder("btRaccourci"); }},
        {"btPicage", [&] { expectPlaceholder("btPicage"); }},
        // The search window over this one, the browsers hidden and the
        // toolbar off meanwhile; Quit gives the window back as it was.
        {"btSearch",
         [&] {
             bool hidden = false;
             const bool shown = inModal<orva::FrmSearchWindow>([&] { press("btSearch"); },
                                                               [&](orva::FrmSearchWindow &search) {
                                                                   hidden = !m_window->pageBrowser().view()->isVisible();
                                                                   // Below the model level, no part-number search.
                                                                   EXPECT_FALSE(search.findChild<QAction *>(
                                                                       QStringLiteral("btNumPR"))->isEnabled());
                                                                   testsupport::LogCapture log;
                                                                   search.findChild<QAction *>(QStringLiteral("btQuit"))->trigger();
                                                                   EXPECT_EQ(log.warnings("orva.browser"), "") << "Quit waited out a limit";
                                                               });
             EXPECT_TRUE(shown);
             EXPECT_TRUE(hidden) << "the page stayed shown under the search window";
             EXPECT_TRUE(m_window->pageBrowser().view()->isVisible());
             expectToolbar("111110001001");
             stays();
         }},
        {"btHLP",
         [&] {
             press("btHLP");
             EXPECT_TRUE(waitPage({}, "/Help/Help.htm", QStringLiteral("body"))) << shown();
             EXPECT_EQ(d.Level, "RUB");
         }},
        {"btRetour",
         [&] {
             press("btRetour");
             EXPECT_TRUE(waitUntil([&] { return d.Level == "SGRP"; })) << d.Level;
             EXPECT_TRUE(waitPage(QStringLiteral("droite"), "tmpSgroups.HTM", QStringLiteral("a[href^=\"navigation:SGROUP(\"]")))
                 << shown();
             expectStrip("INDEX / PR / SMOD / GRP / SGRP");
         }},
        // A double click on the vehicle badge: the About page.
        {"picVehi",
         [&] {
             auto *toolbar = m_window->findChild<platform::KeyedToolbar *>();
             ASSERT_NE(toolbar, nullptr);
             QLabel *badge = toolbar->badge();
             const QPointF at(badge->width() / 2.0, badge->height() / 2.0);
             QMouseEvent click(QEvent::MouseButtonDblClick, at, badge->mapToGlobal(at), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(badge, &click);
             EXPECT_TRUE(waitPage({}, "/tmpORVA.HTM", QStringLiteral("body"))) << shown();
             EXPECT_EQ(d.Level, "SGRP");
         }},
        {"btCars",
         [&] {
             press("btCars");
             EXPECT_TRUE(waitUntil([&] { return d.Level == "MOD"; })) << d.Level;
             EXPECT_TRUE(waitPage(QStringLiteral("menu"), "", QStringLiteral("a[href^=\"navigation:MODEL(\"]")));
             expectBadge(false);
             EXPECT_EQ(d.Position.DiscCode, "PR");
             EXPECT_TRUE(d.Position.CODMOD.empty());
         }},
        {"btHome",
         [&] {
             press("btHome");
             EXPECT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(\"]"))) << shown();
             expectToolbar("010000000001");
             expectStrip("INDEX / CATALOGS");
             EXPECT_TRUE(d.Position.DiscCode.empty());
         }},
        {"btQuit",
         [&] {
             testsupport::EndRecorder end(false);
             press("btQuit");
             EXPECT_EQ(end.codes, std::vector<int>{0});
         }},
        // The close box ends the program as Quit does.
        {"close box",
         [&] {
             testsupport::EndRecorder end(false);
             m_window->close();
             EXPECT_EQ(end.codes, std::vector<int>{0});
         }},
    };
    int n = 10;
    for (const auto &key : keys) {
        SCOPED_TRACE(key.key);
        key.pressAndCheck();
        screenshot(std::to_string(n++) + "-" + key.key);
    }
}

using ResultShown = std::function<bool(const std::string &url, const std::string &body)>;

// The result page, with rows holding marker.
ResultShown resultRows(const char *marker)
{
    return [marker](const std::string &url, const std::string &body) {
        return has(url, "tmpORVA.HTM") && has(body, marker);
    };
}

// The search window of the real program, opened from the models' page: each
// search kind with a value that finds rows and one that finds none, a result
// link into the drawing page window and back, a kind switched at once after a
// search, and Quit. Each step waits on what it checks and leaves a screenshot.
class SearchWalk : public EditionWalk {
protected:
    static orva::FrmSearchWindow *searchWindow() { return shownWindow<orva::FrmSearchWindow>(); }

    QVariant inSearch(const QString &script) { return runIn(m_search->browser().view()->page(), script); }

    // The frame's document once complete: its address and its body's markup.
    std::pair<std::string, std::string> frame(const char *name)
    {
        const QVariant answer = inSearch(QStringLiteral("(function(){try{var w=window.frames['%1'];"
                                                        "var d=w.document;if(d.readyState!=='complete'||!d.body)"
                                                        "return null;return [w.location.href,d.body.innerHTML];"
                                                        "}catch(e){return null;}})()")
                                             .arg(QLatin1String(name)));
        const QVariantList parts = answer.toList();
        if (parts.size() != 2)
            return {};
        return {parts[0].toString().toStdString(), parts[1].toString().toStdString()};
    }

    void trigger(const char *key)
    {
        auto *button = m_search->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isEnabled()) << key;
        button->trigger();
    }

    // Once what was checked is painted.
    void shot(const std::string &name)
    {
        inSearch(QStringLiteral("window.__painted=false;requestAnimationFrame(function(){"
                                "requestAnimationFrame(function(){window.__painted=true;});});"));
        waitUntil([&] { return inSearch(QStringLiteral("window.__painted===true")).toBool(); });
        QCoreApplication::processEvents();
        m_search->grab().save(platform::qStringFromPath(m_artifacts / ("search-" + name + ".png")));
        // The search window's own pages: a hidden page window's files change
        // behind it as the part-number search reads page legends.
        m_pages->record("search-" + name, {"Recherche.htm", "tmpORVA.HTM"});
    }

    // Opens the kind's form and confirms it with the values; the result frame
    // then shows a page meeting shows().
    void search(const char *key, const std::vector<std::pair<std::string, std::string>> &values,
                const std::function<bool(const std::string &url, const std::string &body)> &shows)
    {
        ASSERT_NO_FATAL_FAILURE(trigger(key));
        std::pair<std::string, std::string> form;
        ASSERT_TRUE(waitUntil([&] {
            form = frame("SEARCH");
            return has(form.second, "btnValid");
        })) << key << " form not shown: " << m_search->browser().documentUrl() << " "
            << inSearch(QStringLiteral("(function(){try{var w=frames['SEARCH'];return w.location.href+' '+"
                                       "w.document.readyState+' '+(w.document.body?w.document.body.innerHTML.length:-1)"
                                       ";}catch(e){return String(e);}})()"))
                   .toString()
                   .toStdString();
        for (const auto &[id, value] : values) {
            ASSERT_TRUE(m_search->browser().setElementValue(id, value, "SEARCH")) << id;
            EXPECT_EQ(m_search->browser().elementValue(id, "SEARCH"), value) << id;
        }
        inSearch(QStringLiteral("frames['SEARCH'].document.getElementById('btnValid').click();"));
        std::pair<std::string, std::string> shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = frame("RESULT");
            return shows(shown.first, shown.second);
        })) << key << " result frame shows " << shown.first << "\n" << shown.second.substr(0, 2000);
    }

    // Every search kind, with and without hits; fromPage: the window was
    // opened by a page window, which leaves the part-number search off.
    void walk(bool fromPage = false);
    void everyKind(bool partNumbers);
    void walkResultLinks();

    orva::FrmSearchWindow *m_search = nullptr;
    int m_step = 0;
};

// Each kind with a value that finds rows and one that finds none;
// partNumbers false: the part-number search is off.
void SearchWalk::everyKind(bool partNumbers)
{
    const auto rows = resultRows;
    const auto noRows = [](const char *marker) {
        return [marker](const std::string &url, const std::string &body) {
            return has(url, "tmpORVA.HTM") && has(body, "</table>") && !has(body, marker);
        };
    };
    const auto nonePage = [](const char *page) {
        return [page](const std::string &url, const std::string &) { return has(url, page); };
    };
    using Values = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char *key;
        Values found;
        const char *marker; // in the rows found
        Values none;
        std::function<bool(const std::string &, const std::string &)> noneShown;
    } kinds[] = {
        {"btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}}, "JB1&nbsp;", {{"VEHICULE", "R21"}, {"MOTEUR", "NOPE"}},
         noRows("JB1&nbsp;")},
        {"btFais", {{"NUMFAIS", "F036"}}, "770011&nbsp;", {{"NUMFAIS", "NOPE"}}, noRows("770011&nbsp;")},
        {"btTabi", {{"SMOD", "R211"}, {"MINE", "*"}, {"PAYS", "FR"}}, "B571&nbsp;",
         {{"SMOD", "R211"}, {"MINE", "XX"}, {"PAYS", "*"}}, noRows("B571&nbsp;")},
        {"btNumPR", {{"NUMPR", "7710 10"}}, "PG(R211 1 1A0001)", {{"NUMPR", "9999 99"}}, nonePage("res_NumPR_none")},
        {"btPrix", {{"NUMPR", "770199"}}, "770199&nbsp;", {{"NUMPR", "7700*"}}, nonePage("res_Prix_none")},
        {"btRempl", {{"NUMPR", "773012"}}, "LEX-1&nbsp;", {{"NUMPR", "000000"}}, noRows("LEX-1&nbsp;")},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.key);
        if (!partNumbers && std::string(kind.key) == "btNumPR") {
            EXPECT_FALSE(m_search->findChild<QAction *>(QStringLiteral("btNumPR"))->isEnabled());
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(search(kind.key, kind.found, rows(kind.marker)));
        shot(std::to_string(++m_step) + "-" + kind.key + "-rows");
        ASSERT_NO_FATAL_FAILURE(search(kind.key, kind.none, kind.noneShown));
        shot(std::to_string(++m_step) + "-" + kind.key + "-none");
    }

}

void SearchWalk::walk(bool fromPage)
{
    // The keys this window hides do nothing a user could reach.
    for (const char *hidden : {"btPays", "btGarnis", "btPrint"})
        EXPECT_FALSE(m_search->findChild<QAction *>(QString::fromLatin1(hidden))->isVisible()) << hidden;
    ASSERT_NO_FATAL_FAILURE(everyKind(!fromPage));
    const auto noRows = [](const std::string &url, const std::string &body) {
        return has(url, "tmpORVA.HTM") && has(body, "</table>") && !has(body, "770011&nbsp;");
    };

    // A typed value with markup is shown as text, never as markup.
    ASSERT_NO_FATAL_FAILURE(search("btFais", {{"NUMFAIS", "<b id=x>F036"}}, noRows));
    EXPECT_EQ(inSearch(QStringLiteral("frames['RESULT'].document.getElementById('x')===null&&"
                                      "frames['SEARCH'].document.getElementById('x')===null"))
                  .toBool(),
              true);

    if (!fromPage) {
        ASSERT_NO_FATAL_FAILURE(walkResultLinks());
    }

    // Another kind at once after a search: no wait runs to its limit.
    const struct {
        const char *key;
        const char *shown; // in the address of the document shown next
    } switches[] = {{"btAbr", "Abr.htm"}, {"btLexIcon", "Lexicon.htm"}, {"btTabi", "Recherche.htm"}};
    for (const auto &next : switches) {
        SCOPED_TRACE(next.key);
        ASSERT_NO_FATAL_FAILURE(search("btFais", {{"NUMFAIS", "F036"}}, resultRows("770011&nbsp;")));
        testsupport::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(trigger(next.key));
        EXPECT_EQ(log.warnings("orva.browser"), "");
        EXPECT_TRUE(waitUntil([&] { return has(m_search->browser().documentUrl(), next.shown); }))
            << m_search->browser().documentUrl();
        shot(std::to_string(++m_step) + "-" + next.key + "-at-once");
    }
}

// A result link opens its drawing page over the search window; that page
// window's Search hands back to the search window and hides itself; the next
// result link shows it again, and its Back closes it.
void SearchWalk::walkResultLinks()
{
    const ResultShown rows = resultRows("PG(R211 1 1A0001)");
    ASSERT_NO_FATAL_FAILURE(search("btNumPR", {{"NUMPR", "7710 10"}}, rows));
    const QString caption = m_search->windowTitle();
    const auto openResult = [&] {
        inSearch(QStringLiteral("frames['RESULT'].document.querySelector('a[href^=\"PG(\"]').click();"));
    };
    const auto pageShot = [&](orva::FrmPageWindow &page, const char *name) {
        EXPECT_TRUE(waitUntil([&] { return loadedViews(page) >= 2; })) << "the drawing page was not shown";
        QCoreApplication::processEvents();
        page.grab().save(platform::qStringFromPath(m_artifacts /
                                                   ("search-" + std::to_string(++m_step) + "-" + name + ".png")));
    };
    bool handedBack = false;
    const bool opened = inModal<orva::FrmPageWindow>(openResult, [&](orva::FrmPageWindow &page) {
        pageShot(page, "page");
        page.findChild<QAction *>(QStringLiteral("btSearch"))->trigger();
        handedBack = waitUntil([&] { return !page.isVisible(); }, 3000);
        if (!handedBack)
            page.form().tbMenu_ButtonClick("btRetour");
    });
    EXPECT_TRUE(opened) << "no page window";
    EXPECT_TRUE(handedBack) << "the page window's Search did not hand back to the search window";
    EXPECT_EQ(sub_Declare.PageClosed, !handedBack) << "a page window handing back is hidden, not unloaded";
    ASSERT_TRUE(waitUntil([&] { return searchWindow() == m_search; })) << "the search window is not shown again";
    // The link's busy state is over: the window's own caption again.
    EXPECT_EQ(m_search->windowTitle(), caption);
    shot(std::to_string(++m_step) + "-handed-back");
    // Every kind again, over the hidden page window.
    ASSERT_NO_FATAL_FAILURE(everyKind(true));
    ASSERT_NO_FATAL_FAILURE(search("btNumPR", {{"NUMPR", "7710 10"}}, rows));

    EXPECT_TRUE(inModal<orva::FrmPageWindow>(openResult, [&](orva::FrmPageWindow &page) {
        pageShot(page, "page-again");
        page.form().tbMenu_ButtonClick("btRetour");
    })) << "no page window for the second link";
    EXPECT_TRUE(waitUntil([&] { return sub_Declare.PageClosed && pageWindow() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return searchWindow() == m_search; })) << "the search window is not shown again";
    shot(std::to_string(++m_step) + "-back-from-page");
}

// A key pressed as the window opens, before its first page has loaded,
// acts at once, Quit included.
TEST_P(SearchWalk, KeysPressedAsTheWindowOpens)
{
    ASSERT_NO_FATAL_FAILURE(toModelPage());
    for (const char *key : {"btAbr", "btQuit"}) {
        SCOPED_TRACE(key);
        qint64 took = -1;
        // At the first turn of the window's loop; the window closes in any case.
        QTimer first;
        QElapsedTimer limit;
        limit.start();
        QObject::connect(&first, &QTimer::timeout, [&] {
            orva::FrmSearchWindow *search = searchWindow();
            if (!search && limit.elapsed() < 20000)
                return;
            first.stop();
            if (!search)
                return;
            QElapsedTimer clock;
            clock.start();
            search->findChild<QAction *>(QString::fromLatin1(key))->trigger();
            took = clock.elapsed();
            if (searchWindow())
                searchWindow()->findChild<QAction *>(QStringLiteral("btQuit"))->trigger();
        });
        first.start(0);
        press("btSearch");
        EXPECT_GE(took, 0) << "no search window";
        EXPECT_LT(took, 5000);
        EXPECT_EQ(searchWindow(), nullptr);
    }
}

// The search window opened by the page window of a rubrique: every kind,
// then Quit gives the page window back.
TEST_P(SearchWalk, EveryKindFromAPageWindow)
{
    ASSERT_NO_FATAL_FAILURE(toRubriques());
    bool walked = false;
    const bool paged = inModal<orva::FrmPageWindow>(
        [&] { clickLink(QStringLiteral("droite"), QStringLiteral("navigation:RUBRIQUE(")); },
        [&](orva::FrmPageWindow &page) {
            EXPECT_TRUE(waitUntil([&] { return loadedViews(page) >= 2; }));
            inModal<orva::FrmSearchWindow>(
                [&] { page.findChild<QAction *>(QStringLiteral("btSearch"))->trigger(); },
                [&](orva::FrmSearchWindow &search) {
                    m_search = &search;
                    EXPECT_TRUE(waitUntil([&] { return has(search.browser().documentUrl(), "Rech_none"); }));
                    shot("0-opened");
                    walk(true);
                    walked = true;
                    if (searchWindow() == m_search)
                        trigger("btQuit");
                    if (searchWindow())
                        searchWindow()->close();
                },
                3000);
            EXPECT_TRUE(page.isVisible()) << "the page window is not shown again";
            page.form().tbMenu_ButtonClick("btRetour");
        });
    EXPECT_TRUE(paged) << "no page window";
    EXPECT_TRUE(walked) << "the page window's Search showed no search window";
    EXPECT_TRUE(waitUntil([] { return sub_Declare.PageClosed; }));

    // The main window's Search then shows the window on top, taking input;
    // its close box gives the main window back.
    EXPECT_TRUE(inModal<orva::FrmSearchWindow>([&] { press("btSearch"); }, [&](orva::FrmSearchWindow &search) {
        m_search = &search;
        EXPECT_EQ(QApplication::activeModalWidget(), &search);
        EXPECT_EQ(QGuiApplication::modalWindow(), search.windowHandle()) << "a window above blocks its input";
        EXPECT_EQ(search.findChild<QAction *>(QStringLiteral("btNumPR"))->isEnabled(), sub_Declare.ModelLevel);
        shot("from-main-after-page");
        static_cast<QWidget &>(search).close();
    })) << "the main window's Search showed no search window";
    EXPECT_EQ(searchWindow(), nullptr);
    EXPECT_TRUE(m_window->pageBrowser().view()->isVisible());
    EXPECT_TRUE(m_window->findChild<QAction *>(QStringLiteral("btSearch"))->isEnabled());
}

TEST_P(SearchWalk, EveryKindFromTheModelsPage)
{
    // A warning of the browsers' log means a wait ran to its limit.
    testsupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(toModelPage());

    // The search window is modal: the walk runs inside its loop, then quits it.
    bool walked = false;
    bool quit = false;
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&] {
        m_search = searchWindow();
        if (!m_search)
            return;
        start.stop();
        const bool ready = waitUntil([&] { return has(m_search->browser().documentUrl(), "Rech_none"); });
        EXPECT_TRUE(ready) << m_search->browser().documentUrl();
        shot("0-opened");
        if (ready)
            walk();
        walked = true;
        if (searchWindow() == m_search) {
            trigger("btQuit");
            quit = searchWindow() == nullptr;
        }
        if (searchWindow())
            searchWindow()->close();
    });
    start.start(100);
    press("btSearch");
    ASSERT_TRUE(waitUntil([&] { return walked; }, 120000));
    EXPECT_TRUE(quit) << "Quit did not close the search window";
    EXPECT_EQ(searchWindow(), nullptr);
    ASSERT_TRUE(waitPage(QStringLiteral("droite"), "/FR/Accueil.HTM", QStringLiteral("body")));
    screenshot("search-after-quit");
    EXPECT_EQ(log.warnings("orva.browser"), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, DiscFormWalk, ::testing::Values(DiscForm::Sqlite, DiscForm::Jet),
                         [](const ::testing::TestParamInfo<DiscForm> &info) { return formName(info.param); });
INSTANTIATE_TEST_SUITE_P(Editions, MainWindowWalk, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Editions, SearchWalk, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition> &info) { return std::string(info.param.name); });

// The language page opens the chosen language's database, but the catalogue
// page that follows still shows in the settings' language: its link into the
// catalogue in the chosen language is what switches the interface.
TEST_F(SampleDiscWalk, AnotherLanguageChosenReachesItsCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(toModelPage());
    clickLink(QStringLiteral("menu"), QStringLiteral("navigation:LANGUAGE("));
    ASSERT_TRUE(waitPage({}, "/INDEX.HTM", QStringLiteral("a[href=\"navigation:LANGUAGE(GB)\"]"))) << shown();
    clickLink({}, QStringLiteral("navigation:LANGUAGE(GB)"));
    ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href=\"navigation:CD(GB:PR)\"]"))) << shown();
    screenshot("language-1-catalogues");
    clickLink({}, QStringLiteral("navigation:CD(GB:PR)"));
    ASSERT_TRUE(waitPage({}, "/GB/Ask_ORVA.HTM", QStringLiteral("#btnValid"))) << shown();
    EXPECT_EQ(sub_Commun::Read_Ini("System", "Lang"), "GB");
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    ASSERT_TRUE(run(QStringLiteral("document.getElementById('btnValid').click();true")).toBool());
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "MOD"; }));
    ASSERT_TRUE(waitPage(QStringLiteral("droite"), "/GB/Accueil.HTM", QStringLiteral("body"))) << shown();
    EXPECT_EQ(sub_Declare.Position.Language, "GB");
    screenshot("language-2-model-page");
}

// The program's own loads pass the navigation guard in the form the engine
// reports them: the data folder named through "..", and local pages whose
// names differ in case on disk (loaded through the case redirect).
TEST_F(SampleDiscWalk, OwnLoadsPassTheGuardAsTheEngineReportsThem)
{
    ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]"))) << shown();
    ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));

    const fs::path local = testsupport::freshDir("own-loads") / "HtDocs";
    fs::copy(platform::pathFromText(sub_Declare.HtmlDir_Local), local, fs::copy_options::recursive);
    fs::rename(local / "FR/CATALOGS.HTM", local / "FR/catalogs.htm");
    fs::rename(local / "FR/Ask_ORVA.HTM", local / "FR/ask_orva.htm");
    sub_Declare.HtmlDir_Local = platform::textFromPath(local);
    sub_Declare.HtmlDir += "/../" + platform::textFromPath(platform::pathFromText(sub_Declare.HtmlDir).filename());

    // The language page, reached after a parts-disc check (Back allowed):
    // its own load does not reach the handler, so Back stays off.
    sub_Declare.BackAllowed = true;
    sub_Declare.Level = "INDEX";
    m_window->form().Arbo();
    ASSERT_TRUE(waitPage({}, "/INDEX.HTM", QStringLiteral("a"))) << shown();
    expectToolbar("010000000001");
    EXPECT_EQ(sub_Declare.Level, "INDEX");
    EXPECT_EQ(sub_Declare.NavContext, "INDEX");

    sub_Declare.Level = "CATALOGS";
    m_window->form().Arbo();
    ASSERT_TRUE(waitPage({}, "/FR/catalogs.htm", QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]"))) << shown();
    expectToolbar("010000000001");
    EXPECT_EQ(sub_Declare.Level, "CATALOGS");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");

    clickLink({}, QStringLiteral("navigation:CD(FR:PR)"));
    ASSERT_TRUE(waitPage({}, "/FR/ask_orva.htm", QStringLiteral("#btnValid"))) << shown();
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    expectToolbar("010000000001");
    EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");

    // Cancel loads the catalogue-choice page again in the catalogue-choice
    // context: the disc code stays.
    ASSERT_TRUE(run(QStringLiteral("document.getElementById('btnCancel').click();true")).toBool());
    ASSERT_TRUE(waitPage({}, "/FR/catalogs.htm", QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]"))) << shown();
    ASSERT_TRUE(waitUntil([] { return sub_Declare.Level == "CATALOGS"; }));
    expectToolbar("010000000001");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
}

// Back on another disc's pages with the shipped settings ("..": read
// normal): back on the start page it stays there; past it, the ask page.
TEST_F(SampleDiscWalk, BackOnAStartPageDiscStopsAtItsStartPage)
{
    ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(FR:PIR)\"]"))) << shown();
    ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
    clickLink({}, QStringLiteral("navigation:CD(FR:PIR)"));
    ASSERT_TRUE(waitPage({}, "/FR/Ask_PIRL.HTM", QStringLiteral("#btnValid"))) << shown();
    ASSERT_TRUE(waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    expectToolbar("010000000001");

    ASSERT_TRUE(run(QStringLiteral("document.getElementById('btnValid').click();true")).toBool());
    ASSERT_TRUE(waitPage({}, "/TOLMI.htm", QStringLiteral("h2"))) << shown();
    expectToolbar("011000001001");
    EXPECT_EQ(sub_Declare.Level, "ASK_CD");

    // The user walks on inside the disc's own pages (a load the engine
    // counts as the user's, so that the history keeps the start page), then back.
    const fs::path next = platform::pathFromText(sub_Declare.CDPath) / "index.html";
    m_window->pageBrowser().view()->page()->load(QUrl::fromLocalFile(platform::qStringFromPath(next)));
    ASSERT_TRUE(waitPage({}, "/index.html", QStringLiteral("body"))) << shown();
    expectToolbar("011000001001");
    press("btRetour");
    ASSERT_TRUE(waitPage({}, "/TOLMI.htm", QStringLiteral("h2"))) << shown();
    expectToolbar("011000001001");
    EXPECT_TRUE(sub_Declare.BackAllowed);
    EXPECT_EQ(sub_Declare.Level, "ASK_CD");

    // Back past the start page: the disc's ask page, Back off.
    press("btRetour");
    ASSERT_TRUE(waitPage({}, "/FR/Ask_PIRL.HTM", QStringLiteral("#btnValid"))) << shown();
    expectToolbar("010000000001");
    EXPECT_FALSE(sub_Declare.BackAllowed);
}

// A disc code without a row has no ask page: the browser shows that the page
// cannot be found, never the listing of the local pages' folder.
TEST_F(SampleDiscWalk, UnknownDiscShowsAPageThatCannotBeFound)
{
    ASSERT_TRUE(waitPage({}, "/FR/CATALOGS.HTM", QStringLiteral("a[href^=\"navigation:CD(FR:PR)\"]"))) << shown();
    ASSERT_TRUE(waitUntil([&] { return !m_window->form().Loading; }));
    run(QStringLiteral("var a=document.createElement('a');a.href='navigation:CD(FR:XYZ)';"
                       "document.body.appendChild(a);a.click();true"));
    ASSERT_TRUE(waitUntil([] { return sub_Declare.Level == "ASK_CD" && sub_Declare.Position.DiscCode == "XYZ"; }));
    ASSERT_TRUE(waitUntil([&] { return shown().find("CATALOGS.HTM") == std::string::npos; }));
    ASSERT_TRUE(waitUntil([&] { return !m_window->pageBrowser().busy(); }));
    expectToolbar("010000000001");
    EXPECT_FALSE(run(QStringLiteral("(function(){var t=document.body?document.body.innerText:'';"
                                    "return t.indexOf('CATALOGS.HTM')>=0||!!document.querySelector('#parentDirLinkBox');})()"))
                     .toBool());
}

} // namespace
