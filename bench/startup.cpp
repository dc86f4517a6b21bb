// Start-up: from the program's start (process start) to the catalogue-choice
// page shown in the main window, on the sample catalogue that ORVA_BENCH_DISC
// names; as the baseline, a bare QWebEngineView that waits the window's
// one-second load timer and then shows the same page. Each run is a child
// process. The ratio compares the medians' own parts, the one-second wait
// taken off both.
#include "bench_support.h"
#include "files.h"
#include "folders.h"
#include "frmMainWindow.h"
#include "sub_Commun_exit.h"
#include "sub_Routines_main.h"
#include "webengine_browser.h"
#include "webengine_setup.h"
#include "xvfb.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The main window's load timer: the page is loaded this long after the window
// is shown, on both sides.
constexpr double kLoadTimerMs = 1000;

void reportShown()
{
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
}

// The program folder of the catalogue.
std::filesystem::path programDir()
{
    const char *disc = std::getenv("ORVA_BENCH_DISC");
    return std::filesystem::path(disc ? disc : ".") / "program";
}

int childWindow(int argc, char **argv)
{
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    platform::setProgramDir(programDir());
    sub_Routines::Set_Edition(sub_Routines::Edition::XP);
    std::unique_ptr<orva::FrmMainWindow> window;
    sub_Routines::Show_Main_Window = [&window] {
        window = std::make_unique<orva::FrmMainWindow>();
        window->form().Form_Load();
    };
    sub_Routines::Main();
    if (!window)
        return 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const std::string url = window->pageBrowser().documentUrl();
        const std::string tail = "/CATALOGS.HTM";
        if (window->form().Loading || url.size() < tail.size() ||
            url.compare(url.size() - tail.size(), tail.size(), tail) != 0)
            return;
        reportShown();
        poll.stop();
        // Ends the way the window ends, work folder removed.
        sub_Commun::Clean_Up_And_End();
    });
    poll.start(1);
    return app.exec();
}

int childBare(int argc, char **argv, const std::string &page)
{
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(792, 573);
    view.show();
    int rc = 1;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        if (ok) {
            reportShown();
            rc = 0;
        }
        app.quit();
    });
    // The window's load timer ticks a second after the window is shown.
    QTimer::singleShot(static_cast<int>(kLoadTimerMs), &view, [&] { view.load(QUrl::fromLocalFile(QString::fromStdString(page))); });
    app.exec();
    return rc;
}

// Milliseconds from spawning the child to its report, or a negative number.
double timeChild(const std::string &self, const std::string &mode, const std::string &page)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string args[] = {self, "--child", mode, page};
    char *argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    std::string seen;
    double ms = -1;
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, 60000) > 0) {
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, size_t(n));
        if (seen.find("shown\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    close(fds[0]);
    if (ms < 0)
        kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

// The catalogue-choice page that the window shows (its language FR), once a
// first start has unpacked the local pages.
std::string pageToShow()
{
    const auto found = platform::resolveCaseBlind(programDir() / "HtDocs/FR/CATALOGS.HTM");
    return found ? found->string() : std::string();
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench startup [RUNS]\n"
                               "  Times RUNS starts (5 unless given) of the viewer's window on ORVA_BENCH_DISC up to its\n"
                               "  first page, against the bare engine showing that page.";

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        return mode == "window" ? childWindow(argc, argv) : childBare(argc, argv, argv[3]);
    }

    bench::takeArguments(argc, argv, kUsage, 1);
    bench::catalogue(nullptr, {"program/ORVA.INI"}, kUsage);
    int runs = 5;
    if (argc > 1)
        runs = std::max(1, std::atoi(argv[1]));
    platform::XvfbServer xvfb;
    if (!std::getenv("DISPLAY") && !xvfb.start()) {
        std::fprintf(stderr, "no display and no Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);

    if (!std::filesystem::exists(programDir() / "ORVA.INI")) {
        std::fprintf(stderr, "ORVA_BENCH_DISC names no sample catalogue (run it through scripts/bench startup)\n");
        return 1;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // The first start warms the file cache and the engine's files, and unpacks the pages.
    if (timeChild(self, "window", "-") < 0) {
        std::fprintf(stderr, "the window did not show the catalogue-choice page\n");
        return 1;
    }
    const std::string page = pageToShow();
    if (page.empty()) {
        std::fprintf(stderr, "no catalogue-choice page under %s\n", programDir().c_str());
        return 1;
    }
    std::printf("page: %s\n", page.c_str());
    std::vector<double> layer;
    std::vector<double> bare;
    timeChild(self, "bare", page);
    for (int i = 0; i < runs; ++i) {
        const double l = timeChild(self, "window", page);
        const double b = timeChild(self, "bare", page);
        if (l < 0 || b < 0) {
            std::fprintf(stderr, "run %d: a child did not show the page\n", i);
            return 1;
        }
        layer.push_back(l);
        bare.push_back(b);
    }
    const double ml = bench::median(layer);
    const double mb = bench::median(bare);
    std::printf("main window, start to the catalogue-choice page: %.1f ms (median of %d)\n", ml, runs);
    std::printf("bare QWebEngineView, start, one-second timer, same page: %.1f ms (median of %d)\n", mb, runs);
    std::printf("own part (the one-second timer taken off): main window %.1f ms, bare %.1f ms\n", ml - kLoadTimerMs,
                mb - kLoadTimerMs);
    std::printf("ratio: %.2f\n", (ml - kLoadTimerMs) / (mb - kLoadTimerMs));
    return 0;
}
