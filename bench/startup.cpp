// Start-up: from the program's start (process start) to the first page shown,
// for the browser layer and, as the baseline, a bare QWebEngineView showing
// the same page. Each run is a child process; the medians are compared.
#include "cp1252.h"
#include "files.h"
#include "sub_Web.h"
#include "webengine_browser.h"
#include "webengine_setup.h"
#include "xvfb.h"

#include <QApplication>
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
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void reportShown()
{
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
}

int childLayer(int argc, char **argv, const std::string &page)
{
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    platform::WebEngineBrowser browser;
    browser.view()->resize(792, 573);
    browser.view()->show();
    browser.navigate(page);
    if (!sub_Web::Wait_Ready(browser))
        return 1;
    reportShown();
    return 0;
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
    view.load(QUrl::fromLocalFile(QString::fromStdString(page)));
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The catalogue-choice page of the sample disc, else a page of our own.
std::string pageToShow()
{
    std::vector<std::filesystem::path> candidates;
    if (const char *disc = std::getenv("ORVA_BENCH_DISC"))
        candidates.push_back(std::filesystem::path(disc) / "local/lang/CATALOGS.HTM");
    if (const char *source = std::getenv("ORVA_SOURCE_DIR"))
        candidates.push_back(std::filesystem::path(source) / "sample/templates/local/lang/CATALOGS.HTM");
    for (const auto &candidate : candidates)
        if (auto found = platform::resolveCaseBlind(candidate))
            return found->string();
    const auto path = std::filesystem::temp_directory_path() / "orva_bench_startup.htm";
    std::ofstream out(path, std::ios::binary);
    out << "<html><body><h1>Catalogues</h1>";
    for (int i = 0; i < 200; ++i)
        out << "<p><a href=\"navigation:CD(FR:C" << i << ")\">Catalogue " << i << "</a></p>";
    out << "</body></html>";
    return path.string();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        return mode == "layer" ? childLayer(argc, argv, argv[3]) : childBare(argc, argv, argv[3]);
    }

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

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string page = pageToShow();
    std::printf("page: %s\n", page.c_str());
    std::vector<double> layer;
    std::vector<double> bare;
    timeChild(self, "bare", page); // warms the file cache and the engine's files
    for (int i = 0; i < runs; ++i) {
        const double l = timeChild(self, "layer", page);
        const double b = timeChild(self, "bare", page);
        if (l < 0 || b < 0) {
            std::fprintf(stderr, "run %d: a child did not show the page\n", i);
            return 1;
        }
        layer.push_back(l);
        bare.push_back(b);
    }
    const double ml = median(layer);
    const double mb = median(bare);
    std::printf("browser layer, start to first page: %.1f ms (median of %d)\n", ml, runs);
    std::printf("bare QWebEngineView, start to first page: %.1f ms (median of %d)\n", mb, runs);
    std::printf("ratio: %.2f\n", ml / mb);
    return 0;
}
