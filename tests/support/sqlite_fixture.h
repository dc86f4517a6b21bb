#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// Small database files for tests, made from SQL statements (cp1252 text).
namespace testsupport {

// Creates (or replaces) the database file at path and runs each statement.
void makeDatabase(const std::filesystem::path &path, const std::vector<std::string> &statements);
void makeDatabase(const std::string &text, const std::vector<std::string> &statements) = delete;

} // namespace testsupport
