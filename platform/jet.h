#pragma once

#include <filesystem>

// Jet database files, opened through a one-time conversion into the SQLite
// form the database layer reads. The conversion runs in a child process
// (jet2sqlite, installed beside the programs), since the reader can crash on
// a damaged file; a file that crashes it, makes it warn, reads a number of
// rows other than its table definitions count, or outlasts a time limit that
// grows with its size is not a database.
namespace platform::jet {

// True when the file at path begins with the header of a Jet database.
bool isJetFile(const std::filesystem::path &path);

// The SQLite copy of the Jet file at path in the user's cache folder, keyed by
// the file's path, size and last-write time; converted when there is none.
// Throws DbError naming the Jet file (kNotADatabase when it cannot be read
// whole, kCannotOpen when the copy cannot be written).
std::filesystem::path cachedCopy(const std::filesystem::path &path);

// Replaces the Jet file at path by its SQLite conversion, the Jet file kept
// beside it under keptName(path). A file that is no longer a Jet file when
// its turn comes (another program converted it) is left as it is. Throws as
// cachedCopy does, the Jet file then untouched.
void convertInPlace(const std::filesystem::path &path);

// Where convertInPlace keeps the Jet file: its name with ".jet" added.
std::filesystem::path keptName(const std::filesystem::path &path);

} // namespace platform::jet
