#pragma once

#include "database.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Work databases and price files for the price update tool's tests.
namespace pricetest {

// One 52-byte price record: part-number field (13), code, two price fields
// (11 each), the rest blank with CR LF.
std::string record(const std::string &part, const std::string &ht, const std::string &ttc);
// n records with part numbers 000000 + 1000 + i and prices i, 2i.
std::string records(int n);
// The part number the import stores for records(n)'s i-th record (from 1).
std::string partOf(int i);

// A work database with T_PRPX, T_SYS (one row, OFFSET 0) and the price index.
void makeWorkDb(const std::filesystem::path &path);

std::shared_ptr<platform::Database> openDb(const std::filesystem::path &path);
// NUMPR -> (PX_HT, PX_TTC) read through its own connection.
std::map<std::string, std::pair<double, double>> prices(const std::filesystem::path &db);
// The first T_SYS row's column, through its own connection.
platform::DbValue sys(const std::filesystem::path &db, const std::string &column);
void exec(const std::filesystem::path &db, const std::string &sql, const platform::DbValues &params = {});

// Sets a file's last-write time to the local date and time given.
void setLocalMtime(const std::filesystem::path &file, int year, int month, int day, int hour, int minute);

} // namespace pricetest
