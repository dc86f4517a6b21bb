#pragma once

// A small catalogue for the drawing page tests: the three databases with the
// sample disc's schema, a data folder and a work folder, the interface words
// and the position of page "A1   2 35 001". Golden pages live under
// tests/golden/page; ORVA_UPDATE_GOLDEN=1 rewrites them.

#include "database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

namespace fs = std::filesystem;

using Columns = std::vector<std::pair<std::string, platform::DbValue>>;

inline const std::string kPage = "A1   2 35 001";

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // INSERT INTO table (columns...) VALUES (...).
    static void insert(platform::Database &db, const std::string &table, const Columns &columns);
    // A T_PG line of kPage (NUMLIGNE from the count of lines so far), with
    // the columns given.
    void pageLine(Columns columns);
    // A T_LIB label row of kPage.
    void labelRow(Columns columns);
    // The rows of a work table as "col|col|..." lines, in stored order.
    std::vector<std::string> workRows(const std::string &sql);

    fs::path root;
    fs::path data;
    fs::path work;
    std::shared_ptr<platform::Database> all;
    std::shared_ptr<platform::Database> lang;
    std::shared_ptr<platform::Database> workDb;
    int lines = 0;
    int labels = 0;
};

// The path of golden/page/<name> in the source tree.
fs::path goldenPath(const std::string &name);

// Compares text with golden/page/<name>, or writes it there when
// ORVA_UPDATE_GOLDEN is set.
void expectGolden(const std::string &name, const std::string &text);

// A validity code: date YYYYMMDD, letter, number, modification, 21 characters.
std::string val(const std::string &date, const std::string &letter = "", const std::string &number = "",
                const std::string &mod = "");

} // namespace pagetest
