#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Jet files for the tests: one written by the real engine (installed by
// scripts/setup) and damaged copies of it.
namespace testsupport {

// Monitor.mdb of Debian's mrtg-contrib: Jet 4, one table.
std::filesystem::path engineJetFile();

struct DamagedJet {
    std::string name;
    std::filesystem::path path;
};

// Damaged copies of engineJetFile() in folder: cut short (half, three pages),
// its header page zeroed (all of it, or behind the signature), its table's
// page map zeroed, its table definition garbage, garbage in its catalogue's
// properties (which sends the reader into an endless loop), and 0 bytes.
std::vector<DamagedJet> damagedJetFiles(const std::filesystem::path &folder);

// The rows of a table as mdb-export writes them, its header row first: fields
// as text (UTF-8), a null as nullopt, dates as "YYYY-MM-DD HH:MM:SS".
std::vector<std::vector<std::optional<std::string>>> exportedRows(const std::filesystem::path &jet, const std::string &table);

} // namespace testsupport
