// Navigation: a click on a group link of the group page until the sub-group
// page is shown in frame droite, in the real main window on the large sample
// catalogue (ORVA_BENCH_DISC, the folder sample/make-disc wrote). Baseline: the
// same browser loading the same generated page into the same frame directly.
// Both are measured alternately in one run; medians are compared.
#include "bench_support.h"
#include "heap.h"
#include "frmMainWindow.h"
#include "folders.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "wait_until.h"
#include "webengine_browser.h"
#include "webengine_setup.h"
#include "xvfb.h"

#include <QAction>
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Short event slices, so that the waits add little to the times measured.
bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    return testsupport::waitUntil(done, ms, 5);
}

using Clock = std::chrono::steady_clock;

int repetitions()
{
    // Anything that is not a positive number gives 21 runs. That number is odd, so the median is
    // one of the measured times.
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 21;
}

// Ends the process at once, without destructors or exit handlers, so neither the window nor the
// browser is taken down in a half-finished state. Because it does not return, callers need no
// error path after it.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "navigation: %s\n", what);
    std::_Exit(1);
}

// Drives the window as a user would, by running scripts in its page. It holds only a reference, so
// the window must outlive it.
class Walk {
public:
    explicit Walk(orva::FrmMainWindow &window) : m_window(window) {}

    QVariant run(const QString &script)
    {
        constexpr int kScriptLimitMs = 5000;
        // A script that gives no result within the limit yields an empty QVariant. That reads as
        // false in shows and as an empty string in click.
        return platform::runScriptIn(m_window.pageBrowser().view()->page(), script, kScriptLimitMs)
            .value_or(QVariant());
    }

    // An empty name means the top document; "droite" gives window.frames['droite'].document. The
    // result is a piece of script that the other methods build into theirs.
    static QString documentOf(const QString &frame)
    {
        return frame.isEmpty() ? QStringLiteral("document") : QStringLiteral("window.frames['%1'].document").arg(frame);
    }

    // The document of the frame (or the page) is loaded from an address ending
    // in page and holds an element matching selector.
    bool shows(const QString &frame, const QString &page, const QString &selector)
    {
        // The page name is compared with the end of the address, so the folder does not matter. A
        // frame that is missing or has no document yet throws in the script and counts as not
        // shown. The selector is placed between single quotes, so it must use double quotes
        // itself.
        return run(QStringLiteral("(function(){try{var d=%1;var u=d.location.href;"
                                  "return u.slice(-%2.length)===%2&&d.readyState==='complete'"
                                  "&&!!d.querySelector('%3');}catch(e){return false;}})()")
                       .arg(documentOf(frame), QStringLiteral("'%1'").arg(page), selector))
            .toBool();
    }

    void waitShows(const QString &frame, const QString &page, const QString &selector, const char *what)
    {
        // Asks again until the page is there or waitUntil's default limit of 30 seconds has
        // passed, and then ends the benchmark with the given message.
        if (!waitUntil([&] { return shows(frame, page, selector); }))
            fail(what);
    }

    // The address of the first link beginning with prefix, clicked.
    QString click(const QString &frame, const QString &prefix)
    {
        // Returns the href as written in the page, not the resolved address. The empty string
        // stands for a link that was not found, and that ends the benchmark.
        const QString href = run(QStringLiteral("(function(){var a=%1.querySelector('a[href^=\"%2\"]');"
                                                "if(!a)return '';a.click();return a.getAttribute('href');})()")
                                     .arg(documentOf(frame), prefix))
                                 .toString();
        if (href.isEmpty())
            fail(qPrintable(QStringLiteral("no link %1").arg(prefix)));
        return href;
    }

private:
    orva::FrmMainWindow &m_window;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench navigation\n"
                               "  Times the main window's clicks down the catalogue of ORVA_BENCH_DISC against the bare engine.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage);
    bench::catalogue(nullptr, {"program/ORVA.INI", "disc/DATA/ORVA_ALL.MDB"}, kUsage);
    platform::keepFreedMemory(); // as the viewer starts
    const char *disc = std::getenv("ORVA_BENCH_DISC");
    if (!disc || !fs::exists(fs::path(disc) / "program/ORVA.INI"))
        fail("ORVA_BENCH_DISC names no sample catalogue (run it through scripts/bench navigation)");
    platform::XvfbServer xvfb;
    if (!std::getenv("DISPLAY") && !xvfb.start())
        fail("no display and no Xvfb");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);

    platform::setProgramDir(fs::path(disc) / "program");
    sub_Routines::Set_Edition(sub_Routines::Edition::XP);
    std::unique_ptr<orva::FrmMainWindow> window;
    sub_Routines::Show_Main_Window = [&window] {
        window = std::make_unique<orva::FrmMainWindow>();
        window->form().Form_Load();
    };
    sub_Routines::Main();
    if (!window)
        fail("the start procedure did not show the window");
    Walk walk(*window);
    const QString droite = QStringLiteral("droite");

    // Down to the group page of the first large model's first sub-model.
    walk.waitShows({}, QStringLiteral("CATALOGS.HTM"), QStringLiteral("a[href^=\"navigation:CD(\"]"), "no catalogues");
    if (!waitUntil([&] { return !window->form().Loading; }))
        fail("the first screen never ended");
    walk.click({}, QStringLiteral("navigation:CD(FR:PR)"));
    walk.waitShows({}, QStringLiteral("Ask_ORVA.HTM"), QStringLiteral("#btnValid"), "no ask page");
    if (!waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }))
        fail("the ask page's buttons were not bound");
    walk.run(QStringLiteral("document.getElementById('btnValid').click()"));
    walk.waitShows(QStringLiteral("menu"), QStringLiteral("Modeles.HTM"), QStringLiteral("a[href^=\"navigation:MODEL(\"]"),
                   "no model page");
    if (!waitUntil([] { return sub_Declare.NavContext == "MOD"; }))
        fail("the model page was not reached");
    const bool large = walk.shows(QStringLiteral("menu"), QStringLiteral("Modeles.HTM"),
                                  QStringLiteral("a[href^=\"navigation:MODEL(L00\"]"));
    walk.click(QStringLiteral("menu"), large ? QStringLiteral("navigation:MODEL(L00") : QStringLiteral("navigation:MODEL("));
    walk.waitShows(droite, QStringLiteral("tmpSModels.HTM"), QStringLiteral("a[href^=\"navigation:CATALOG(\"]"),
                   "no sub-model page");
    walk.click(droite, QStringLiteral("navigation:CATALOG("));
    walk.waitShows(droite, QStringLiteral("tmpGROUPS.HTM"), QStringLiteral("a[href^=\"navigation:GROUP(\"]"),
                   "no group page");
    const std::string groupPage = sub_Declare.LastPage;
    const QString link = walk.run(QStringLiteral("window.frames['droite'].document"
                                                 ".querySelector('a[href^=\"navigation:GROUP(\"]').getAttribute('href')"))
                             .toString();
    const QString theLink = QStringLiteral("a[href=\"%1\"]").arg(link);

    auto showGroupPage = [&] {
        if (!window->pageBrowser().navigateFrame(groupPage, "droite"))
            fail("frame droite is gone");
        walk.waitShows(droite, QStringLiteral("tmpGROUPS.HTM"), theLink, "the group page did not come back");
    };
    const QString subGroups = QStringLiteral("tmpSgroups.HTM");
    const QString subGroupLink = QStringLiteral("a[href^=\"navigation:SGROUP(\"]");

    std::vector<double> clicks;
    std::vector<double> loads;
    std::string subGroupPage;
    for (int i = 0; i <= repetitions(); ++i) {
        showGroupPage();
        auto start = Clock::now();
        walk.run(QStringLiteral("window.frames['droite'].document.querySelector('%1').click()").arg(theLink));
        walk.waitShows(droite, subGroups, subGroupLink, "the click did not show the sub-group page");
        const double click = msSince(start);
        subGroupPage = sub_Declare.LastPage;

        showGroupPage();
        start = Clock::now();
        if (!window->pageBrowser().navigateFrame(subGroupPage, "droite"))
            fail("frame droite is gone");
        walk.waitShows(droite, subGroups, subGroupLink, "the direct load did not show the sub-group page");
        const double load = msSince(start);
        if (i > 0) { // the first round warms the caches
            clicks.push_back(click);
            loads.push_back(load);
        }
    }

    const double mc = bench::median(clicks);
    const double ml = bench::median(loads);
    std::printf("catalogue: %s\n", disc);
    std::printf("group link: %s\n", qPrintable(link));
    std::printf("click on the group link to the sub-group page shown: %.1f ms (median of %zu)\n", mc, clicks.size());
    std::printf("same browser loading the generated sub-group page into the frame: %.1f ms (median of %zu)\n", ml,
                loads.size());
    std::printf("ratio: %.2f\n", mc / ml);
    std::fflush(stdout);
    // Ends without the window's clean-up dialogs; the work folder goes with it.
    window.reset();
    sub_Routines::Show_Main_Window = nullptr;
    return 0;
}
