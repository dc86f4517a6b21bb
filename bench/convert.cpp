// The drawing converter's run over 200 drawings of the large disc, as many
// conversions at once as the machine has cores, against a plain shell loop of
// the image converter with the same parallelism (xargs -P) and the same
// arguments. The converter's run one file at a time is shown beside them.

#include "Form1.h"
#include "Module1.h"
#include "form1_fakes.h"

#include "bench_support.h"
#include "process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDrawings = 200;

int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

// The first kDrawings loose drawings of the disc, by name; folder is the
// folder make-disc wrote, or the disc itself.
std::vector<fs::path> drawingsOf(const fs::path &folder)
{
    const fs::path disc = fs::is_directory(folder / "disc/DATA") ? folder / "disc" : folder;
    std::vector<fs::path> all;
    for (const auto &entry : fs::recursive_directory_iterator(disc / "DATA/Dessins"))
        if (entry.is_regular_file() && entry.path().extension() == ".TIF")
            all.push_back(entry.path());
    std::sort(all.begin(), all.end());
    if (all.size() > kDrawings)
        all.resize(kDrawings);
    return all;
}

// The converter's window on stand-in controls, converting the listed files.
void converter(const fs::path &source, const fs::path &out, unsigned atOnce)
{
    brimseltest::Form1Fixture f(out.string(), brimseltest::Converter::Real, atOnce);
    f.txtDirSource.value = source.string();
    f.form.cmdDoList_Click();
    f.form.cmdGo_Click();
    if (!f.form.Failures.empty())
        std::fprintf(stderr, "%zu drawings not converted: %s\n", f.form.Failures.size(), f.form.Failures[0].c_str());
}

// The baseline: xargs runs the image converter on each line of a list, atOnce
// at a time, after one mkdir of the group folders.
void shellLoop(const std::vector<fs::path> &drawings, const fs::path &work, const fs::path &out, unsigned atOnce)
{
    const fs::path list = work / "list";
    std::ofstream lines(list);
    std::string groups;
    for (const fs::path &drawing : drawings) {
        const std::string name = drawing.stem().string();
        const fs::path gif = out / name.substr(0, 3) / (name + ".gif");
        groups += " '" + gif.parent_path().string() + "'";
        lines << drawing.string() << " -geometry 400x473> -colors 16 gif:" << gif.string() << "\n";
    }
    lines.close();
    const std::string script = "mkdir -p" + groups + " && xargs -P " + std::to_string(atOnce) + " -L 1 '" +
                               Module1::Converter_Program().string() + "' < '" + list.string() + "'";
    platform::RunOptions options;
    options.limit = std::chrono::minutes(30);
    const platform::RunResult r = platform::runAndWait("sh", {"-c", script}, options);
    if (r.status != platform::RunStatus::Exited || r.exitCode != 0)
        std::fprintf(stderr, "the shell loop failed\n");
}

// Median seconds of runs into a fresh destination each time.
double medianSeconds(const std::function<void(const fs::path &out)> &body, const fs::path &work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions(); ++i) {
        const fs::path out = work / "out";
        fs::remove_all(out);
        const auto start = std::chrono::steady_clock::now();
        body(out);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::median(times);
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench convert\n"
                               "  Converts 200 drawings of ORVA_BENCH_DISC with the drawing converter, as many at once as\n"
                               "  the machine has cores, against a shell loop of the image converter (xargs -P).";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage);
    const fs::path disc = bench::catalogue(nullptr, {"disc/DATA/Dessins"}, kUsage);
    const fs::path work = fs::temp_directory_path() / "orva-bench-convert";
    fs::remove_all(work);
    const fs::path source = work / "src";
    const std::vector<fs::path> drawings = drawingsOf(disc);
    for (const fs::path &drawing : drawings) {
        fs::create_directories(source / drawing.parent_path().filename());
        fs::copy_file(drawing, source / drawing.parent_path().filename() / drawing.filename());
    }
    std::vector<fs::path> copies;
    for (const fs::path &drawing : drawings)
        copies.push_back(source / drawing.parent_path().filename() / drawing.filename());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    const double bare = medianSeconds([&](const fs::path &out) { shellLoop(copies, work, out, cores); }, work);
    const double ours = medianSeconds([&](const fs::path &out) { converter(source, out, cores); }, work);
    const double serial = medianSeconds([&](const fs::path &out) { converter(source, out, 1); }, work);
    std::printf("drawings: %zu, conversions at once: %u\n", drawings.size(), cores);
    std::printf("converter, one at a time: %.3f s\n", serial);
    std::printf("converter, %u at once: %.3f s (%.2f of the time one at a time)\n", cores, ours, ours / serial);
    std::printf("shell loop (xargs -P %u): %.3f s\n", cores, bare);
    fs::remove_all(work);
    std::printf("ratio: %.2f\n", ours / bare);
    return 0;
}
