#pragma once

#include "database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// What the benchmarks share: their command line, the catalogue they run on,
// the median of their repetitions, the bare SQLite connection of their
// baselines and their bare file reads and writes.
namespace bench {

// Ends the benchmark with 2: why, then its usage.
[[noreturn]] inline void refuse(const char *usage, const std::string &why)
{
    std::fprintf(stderr, "%s\n%s\n", why.c_str(), usage);
    std::exit(2);
}

// A benchmark's command line: --help (or -h) prints its usage and ends it
// with 0; an option, or more than most arguments, is refused.
inline void takeArguments(int argc, char **argv, const char *usage, int most = 0)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n", usage);
            std::exit(0);
        }
        if (arg.starts_with('-') || i > most)
            refuse(usage, "unexpected argument: " + std::string(arg));
    }
}

// The catalogue to run on (a folder as sample/make-disc writes it, disc/ and
// program/): given, else ORVA_BENCH_DISC as scripts/bench sets it. One that
// lacks a file needed (a path below it) is refused: a benchmark measures
// nothing else in its place.
inline std::filesystem::path catalogue(const char *given, std::initializer_list<const char *> needed,
                                       const char *usage)
{
    const char *named = given && *given ? given : std::getenv("ORVA_BENCH_DISC");
    if (!named || !*named)
        refuse(usage, "no catalogue: ORVA_BENCH_DISC is not set (run it through scripts/bench)");
    const std::filesystem::path folder(named);
    for (const char *file : needed)
        if (!std::filesystem::exists(folder / file))
            refuse(usage, "not a catalogue this benchmark can use: " + folder.string() + " holds no " + file);
    return folder;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A connection of the baseline's own, with the comparison rules the
// catalogue's indexes need; ends the benchmark when the file cannot be opened.
inline sqlite3 *openBare(const std::filesystem::path &path, int flags = SQLITE_OPEN_READONLY)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    platform::registerComparisonRules(db);
    return db;
}

// The settings the database layer gives a catalogue it opens read-only: the
// read lock and the page cache kept across queries.
inline void useCatalogueSettings(sqlite3 *db)
{
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
}

// The whole file at path, read with one open and as few reads as it takes.
inline std::string readBare(const std::filesystem::path &path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    char buffer[16384];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

// Writes bytes over the file at path the cheapest way that leaves exactly
// them: written in place and cut to length (opening with O_TRUNC makes ext4
// flush the file at close, which costs far more than the write).
inline void writeBare(const std::filesystem::path &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

} // namespace bench
