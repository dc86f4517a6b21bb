// Page stepping: btPgeNext (and btPgePrev) in the drawing page window until both of its
// browsers (header and part list) have painted the next page, in each
// edition's real window on the large sample catalogue (ORVA_BENCH_DISC, the
// folder sample/make-disc wrote), under a private Xvfb. Baseline: the same
// browsers loading the same generated pages directly. Both are measured
// alternately in one run; means are compared (below). Also the window's first show
// (its load timer included). After each page shown the window idles half a
// second, as a user reads the page, before the next step.
//
// The engine shows a page only at its next frame (16.7 ms apart), so each
// time is a whole number of frames past its start. The idle before each
// round is lengthened by a random part of a frame, so that the rounds start
// anywhere in the frame, and the means over many rounds are compared: the
// frame's grain averages out, and a difference under one frame shows. The
// medians are printed beside them.
//
//   bench_page_step [xp|std]   both editions when none is named; the ratio
//                              is the larger one.
#include "qt_text.h"
#include "FrmPageWindow.h"
#include "ImagingPageWindow.h"
#include "Sub_Bdd.h"
#include "bench_support.h"
#include "page_words.h"
#include "database.h"
#include "heap.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"
#include "webengine_browser.h"
#include "webengine_setup.h"
#include "xvfb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long the window idles after a page is shown, before the next step.
constexpr int kReadingMs = 500;
// Steps in one direction before the walk turns back (the first sub-model's
// group holds a few more pages).
constexpr int kStepsOneWay = 25;

int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 81;
}

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "page_step: %s\n", what.c_str());
    std::_Exit(1);
}

bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A browser view of the window: its finished loads counted, and whether it
// has painted a frame since it was asked.
class Watched {
public:
    explicit Watched(QWebEngineView *view) : m_view(view)
    {
        QObject::connect(view, &QWebEngineView::loadFinished, view, [this](bool) { ++m_loads; });
    }
    QWebEngineView *view() const { return m_view; }
    int loads() const { return m_loads; }

    QVariant run(const QString &script)
    {
        constexpr int kScriptLimitMs = 5000;
        return platform::runScriptIn(m_view->page(), script, kScriptLimitMs).value_or(QVariant());
    }
    // Two animation frames after the request, a frame of the document has
    // been drawn.
    void askPaint()
    {
        run(QStringLiteral("window.__drawn=false;requestAnimationFrame(function(){requestAnimationFrame(function(){"
                           "window.__drawn=true;});});true"));
    }
    bool painted() { return run(QStringLiteral("window.__drawn===true")).toBool(); }

private:
    QWebEngineView *m_view;
    int m_loads = 0;
};

// Waits until both views have finished a load each beyond the counts given
// and painted it.
void waitShown(Watched &header, Watched &parts, int headerLoads, int partLoads, const char *what)
{
    if (!waitUntil([&] { return header.loads() > headerLoads && parts.loads() > partLoads; }))
        fail(std::string(what) + ": the browsers did not load");
    header.askPaint();
    parts.askPaint();
    if (!waitUntil([&] { return header.painted() && parts.painted(); }))
        fail(std::string(what) + ": the browsers did not paint");
}

// The view of the window whose document is the page file named.
QWebEngineView *viewShowing(orva::FrmPageWindow &window, const QString &file)
{
    for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
        if (view->url().fileName().compare(file, Qt::CaseInsensitive) == 0)
            return view;
    return nullptr;
}

void openCatalogue(const fs::path &disc, const fs::path &work)
{
    const fs::path data = disc / "disc" / "DATA";
    auto &d = sub_Declare;
    orva::resetDeclare();
    d.IniName = "ORVA.INI";
    d.HtmlDir = platform::textFromPath(data);
    d.DrawingsDir = platform::textFromPath(data / "Dessins");
    d.TempDir = platform::textFromPath(work);
    d.PicageLast = -1;
    testsupport::setFrenchPageWords();
    d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::ExclusiveReadOnly);
    d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::ExclusiveReadOnly);
    fs::copy_file(disc / "program" / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB", fs::copy_options::overwrite_existing);
    d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    Sub_Bdd::Keep_Scratch_Tables_In_Memory(d.DbWork);
}

struct Figures {
    double firstShow = 0; // load to both browsers painted, the load timer included
    double step = 0;      // means
    double load = 0;
    double stepMedian = 0;
    double loadMedian = 0;
    double spread = 0; // the standard error of the mean difference
};

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// The standard error of the mean of the differences a[i] - b[i].
double meanDifferenceError(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        d.push_back(a[i] - b[i]);
    if (d.size() < 2)
        return 0;
    const double m = mean(d);
    double squares = 0;
    for (double v : d)
        squares += (v - m) * (v - m);
    return std::sqrt(squares / double(d.size() - 1) / double(d.size()));
}

Figures measure(orva::FrmPageWindow &window, const std::string &firstPage)
{
    window.resize(1024, 740);
    window.show();
    QCoreApplication::processEvents();
    sub_Routines::Parse_Page_Code(firstPage);

    // The first show: the window's load starts its timer, which shows the page.
    const auto loadStart = Clock::now();
    window.form().Load();
    QWebEngineView *headerView = nullptr;
    QWebEngineView *partsView = nullptr;
    if (!waitUntil([&] {
            headerView = viewShowing(window, QStringLiteral("tmpEntPage.HTM"));
            partsView = viewShowing(window, QStringLiteral("tmpPage.HTM"));
            return headerView && partsView;
        }))
        fail("the first page was not shown");
    Watched header(headerView);
    Watched parts(partsView);
    waitShown(header, parts, -1, -1, "first show");
    Figures f;
    f.firstShow = msSince(loadStart);

    const fs::path work = platform::pathFromText(sub_Declare.TempDir);
    std::vector<double> steps;
    std::vector<double> loads;
    constexpr double kFrameMs = 1000.0 / 60;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> phase(0, kFrameMs);
    for (int i = 0; i <= repetitions(); ++i) {
        int h = header.loads();
        int p = parts.loads();
        // The first pages of the sub-model: forward, then back, and so on.
        const bool forward = (i / kStepsOneWay) % 2 == 0;
        auto start = Clock::now();
        window.form().tbMenu_ButtonClick(forward ? "btPgeNext" : "btPgePrev");
        std::string what = "step ";
        what += std::to_string(i);
        waitShown(header, parts, h, p, what.c_str());
        const double step = msSince(start);

        // The pages the step generated, loaded directly.
        for (const char *name : {"tmpEntPage.HTM", "tmpPage.HTM"})
            fs::copy_file(work / name, work / (std::string("bench_") + name), fs::copy_options::overwrite_existing);
        h = header.loads();
        p = parts.loads();
        start = Clock::now();
        header.view()->load(QUrl::fromLocalFile(platform::qStringFromPath(work / "bench_tmpEntPage.HTM")));
        parts.view()->load(QUrl::fromLocalFile(platform::qStringFromPath(work / "bench_tmpPage.HTM")));
        waitShown(header, parts, h, p, "direct load");
        const double load = msSince(start);
        // A user reads the page before the next step: the window idles, and
        // the next round starts anywhere in the engine's frame.
        waitUntil([] { return false; }, kReadingMs + int(phase(random)));
        if (i > 0) { // the first round warms the caches
            steps.push_back(step);
            loads.push_back(load);
        }
    }
    f.step = mean(steps);
    f.load = mean(loads);
    f.stepMedian = bench::median(steps);
    f.loadMedian = bench::median(loads);
    f.spread = meanDifferenceError(steps, loads);
    window.form().Unload();
    return f;
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench page_step [xp|std]\n"
                               "  Times btPgeNext in the drawing page window of each edition (or the one named) on\n"
                               "  ORVA_BENCH_DISC against the same browsers loading the pages directly.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage, 1);
    bench::catalogue(nullptr, {"program/ORVA_WORK.MDB", "disc/DATA/ORVA_ALL.MDB"}, kUsage);
    platform::keepFreedMemory(); // as the viewer starts
    const std::string only = argc > 1 ? argv[1] : "";
    const char *disc = std::getenv("ORVA_BENCH_DISC");
    if (!disc || !fs::exists(fs::path(disc) / "program" / "ORVA_WORK.MDB"))
        fail("ORVA_BENCH_DISC names no sample catalogue (run it through scripts/bench page_step)");
    platform::XvfbServer xvfb;
    if (!xvfb.start())
        fail("no Xvfb");
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    {
        // The engine is running before the page window opens, as the main
        // window's browser has started it.
        QWebEngineView warm;
        bool loaded = false;
        QObject::connect(&warm, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        warm.setHtml(QStringLiteral("<html><body>warm</body></html>"));
        warm.show();
        if (!waitUntil([&] { return loaded; }))
            fail("the browser engine did not start");
    }

    const char *temp = std::getenv("TEMP");
    const fs::path work = fs::path(temp ? temp : "/tmp") / "bench_page_step";
    fs::remove_all(work);
    fs::create_directories(work);
    platform::setProgramDir(fs::path(disc) / "program");
    openCatalogue(disc, work);
    // The first page of the first large sub-model: the steps walk on from it.
    const std::string firstPage = "L000 1 1A0001";

    struct Edition {
        const char *key;
        const char *name;
        std::function<std::unique_ptr<orva::FrmPageWindow>()> make;
    };
    const Edition editions[] = {
        {"xp", "XP edition (drawing converted to a picture)",
         [] {
             orva::frmPageServices services;
             services.prepareDrawingsAhead = true; // as the program makes its window
             return std::make_unique<orva::FrmPageWindow>(nullptr, services);
         }},
        {"std", "standard edition (drawing in the imaging view)", [] { return orva::Make_Imaging_Page_Window(); }},
    };
    double worst = 0;
    std::printf("catalogue: %s, first page %s, means of %d steps\n", disc, firstPage.c_str(), repetitions());
    for (const Edition &e : editions) {
        if (!only.empty() && only != e.key)
            continue;
        std::unique_ptr<orva::FrmPageWindow> window = e.make();
        const Figures f = measure(*window, firstPage);
        window.reset();
        std::printf("%s:\n", e.name);
        std::printf("  first show (load timer included): %.1f ms\n", f.firstShow);
        std::printf("  a step (btPgeNext, btPgePrev) to both browsers painted: %.1f ms (mean; median %.1f)\n", f.step, f.stepMedian);
        std::printf("  the same browsers loading the generated pages directly: %.1f ms (mean; median %.1f)\n", f.load,
                    f.loadMedian);
        std::printf("  difference %.1f ms, standard error %.1f ms\n", f.step - f.load, f.spread);
        std::printf("  ratio %.2f\n", f.step / f.load);
        worst = std::max(worst, f.step / f.load);
        std::fflush(stdout);
    }
    std::printf("ratio: %.2f\n", worst);
    std::fflush(stdout);
    sub_Declare.DbWork.reset();
    sub_Declare.DbLang.reset();
    sub_Declare.DbAll.reset();
    return 0;
}
