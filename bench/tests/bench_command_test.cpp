#include "test_paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct BenchRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the benchmark NAME with the arguments and environment given (words
// already quoted for the shell).
BenchRun runBench(const std::string &name, const std::string &arguments, const std::string &environment)
{
    const fs::path work = testsupport::freshDir("bench_command." + name);
    const char *binary = std::getenv("ORVA_BINARY_DIR");
    const fs::path bench = fs::path(binary ? binary : ".") / "bench" / ("bench_" + name);
    const std::string command = "env " + environment + " " + testsupport::shellWord(bench) + " " + arguments + " >" +
                                testsupport::shellWord(work / "out") + " 2>" + testsupport::shellWord(work / "err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readFile(work / "out"),
            testsupport::readFile(work / "err")};
}

const char *const kBenches[] = {"db",          "startup",       "level_pages", "navigation", "page_composition",
                                "page_step",   "price_import",  "convert",     "jet_open"};

TEST(BenchCommand, HelpPrintsTheUsageAndMeasuresNothing)
{
    for (const char *name : kBenches) {
        SCOPED_TRACE(name);
        const BenchRun run = runBench(name, "--help", "-u ORVA_BENCH_DISC");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(std::string("usage: scripts/bench ") + name, 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("ratio:"), std::string::npos) << run.out;
    }
}

// A folder that is no catalogue, named in the environment or as the
// benchmark's argument, and an option it does not take, are refused before
// anything is measured.
TEST(BenchCommand, CatalogueItCannotUseIsRefused)
{
    const fs::path empty = testsupport::freshDir("bench_command.empty");
    const std::string folder = testsupport::shellWord(empty);
    const struct {
        const char *name;
        std::string arguments;
        std::string environment;
        const char *says;
    } cases[] = {
        {"db", folder, "-u ORVA_BENCH_DISC", "no language database"},
        {"db", "", "ORVA_BENCH_DISC=" + folder, "no language database"},
        {"db", "--fast", "ORVA_BENCH_DISC=" + folder, "unexpected argument: --fast"},
        {"page_composition", folder, "-u ORVA_BENCH_DISC", "holds no"},
        {"level_pages", "", "ORVA_BENCH_DISC=" + folder, "holds no"},
        {"level_pages", "", "-u ORVA_BENCH_DISC", "ORVA_BENCH_DISC is not set"},
        {"navigation", "", "ORVA_BENCH_DISC=" + folder, "holds no"},
        {"page_step", "", "ORVA_BENCH_DISC=" + folder, "holds no"},
        {"startup", "", "ORVA_BENCH_DISC=" + folder, "holds no"},
        {"convert", "", "ORVA_BENCH_DISC=" + folder, "holds no"},
        {"jet_open", folder + " " + folder, "", "not a pair of catalogues"},
        {"price_import", "extra", "", "unexpected argument: extra"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments + " / " + c.environment);
        const BenchRun run = runBench(c.name, c.arguments, c.environment);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("usage: scripts/bench ") + c.name), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("ratio:"), std::string::npos) << run.out;
    }
}

} // namespace
