#pragma once

#include "database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

// What the benchmarks share: the median of their repetitions, and the bare
// SQLite connection of their baselines.
namespace bench {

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

} // namespace bench
