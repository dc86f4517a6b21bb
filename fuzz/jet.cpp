// A damaged Jet file opened as the programs open a disc's database: converted
// by the jet2sqlite child process into the cache, then every table read. The
// child runs with the sanitizers too; a report of theirs whose first frame of
// our own lies in the converter's code is a finding of this target (the
// reader library's own crashes on damaged files are its refusal, which the
// conversion answers with "not a database").
#include "database.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path reports()
{
    return fuzz::workFolder() / "child-reports";
}

// True when the report's first frame past the sanitizer runtime's own is in
// the converter's code rather than a library's.
bool inConverter(const std::string &report)
{
    const auto inRuntime = [](const std::string &frame) {
        for (const char *runtime : {"compiler-rt", "sanitizer_common", "__interceptor", "__asan", "__ubsan",
                                    "libclang_rt"})
            if (frame.find(runtime) != std::string::npos)
                return true;
        return false;
    };
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t hash = line.find_first_not_of(' ');
        if (hash == std::string::npos || line[hash] != '#' || inRuntime(line))
            continue;
        return line.find("jet2sqlite") != std::string::npos || line.find("/platform/") != std::string::npos;
    }
    return false;
}

void checkReports()
{
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(reports(), ec)) {
        std::ifstream in(entry.path());
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(entry.path(), ec);
        if (inConverter(report)) {
            std::fprintf(stderr, "the Jet converter failed a sanitizer check:\n%s\n", report.c_str());
            std::abort();
        }
    }
}

void readTables(platform::Database &db)
{
    std::vector<std::string> tables;
    auto names = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (; !names->eof(); names->moveNext())
        tables.push_back(names->field(0).text());
    for (const std::string &table : tables) {
        std::string quoted = "\"";
        for (char c : table)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        auto rows = db.openRecordset("SELECT * FROM " + quoted + "\"");
        for (; !rows->eof(); rows->moveNext())
            for (int i = 0; i < rows->fieldCount(); ++i)
                rows->field(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The child's reports go to files of their own, one per process.
    fs::create_directories(reports());
    const std::string logPath = "log_path=" + (reports() / "report").native();
    for (const char *variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char *options = std::getenv(variable);
        const std::string value = (options && *options ? std::string(options) + ":" : std::string()) + logPath;
        setenv(variable, value.c_str(), 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path file = fuzz::workFolder() / "ORVA_ALL.MDB";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    try {
        auto db = platform::Database::open(file, platform::OpenMode::SharedReadOnly);
        readTables(*db);
    } catch (const platform::DbError &) {
        // a file that is no database is refused as such
    }
    checkReports();
    return 0;
}
