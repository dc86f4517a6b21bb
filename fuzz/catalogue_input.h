#pragma once

// A small catalogue made from fuzz input: the three databases with the tables
// and columns the input names, rows of values of any type, and the settings
// lines that say where the reader stands.
//
// The input is lines (LF). "@DB TABLE<TAB>COLUMN<TAB>..." makes TABLE in DB
// (ALL, LANG or WORK) with those columns, each declared as the sample disc's
// schema declares it (no type when the schema has no such column), with the
// schema's indexes whose columns all exist. The lines after it are its rows:
// values split by TAB, each a tag and its text: n null, i integer, r real,
// t text, b blob; a row may have fewer values than columns. "#NAME<TAB>..."
// lines are settings read by the target (setting()). The work database holds
// the schema's work tables, which the program brings itself, and input rows
// are added to those; with workSchema false it is made from the input too.

#include "database.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct CatalogueDatabases {
    std::shared_ptr<platform::Database> all;
    std::shared_ptr<platform::Database> lang;
    std::shared_ptr<platform::Database> work;
};

class CatalogueInput {
public:
    explicit CatalogueInput(std::string_view text);

    // Writes the databases into folder (ORVA_ALL.MDB, ORVA_LANG.MDB,
    // ORVA_WORK.MDB, replacing earlier ones) and opens them writable.
    CatalogueDatabases write(const std::filesystem::path &folder, bool workSchema = true) const;

    // The values of the settings line #name.
    std::vector<std::string> setting(const std::string &name) const;

private:
    struct Table {
        std::string database;
        std::string name;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
    };
    std::vector<Table> m_tables;
    std::map<std::string, std::vector<std::string>> m_settings;
};

// The statements of one part (ALL, LANG, WORK) of the sample disc's schema.
const std::vector<std::string> &schemaPart(const std::string &part);

} // namespace fuzz
