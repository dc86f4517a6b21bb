#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One member of a test archive: its stored name as given (nothing checked or
// cleaned) and its content. A name ending in '/' is a folder entry.
struct ZipMember {
    std::string name;
    std::string content;
};

// Writes a zip archive holding members, in that order, replacing any file at
// path. Fails the calling test when the archive cannot be written.
void writeZip(const std::filesystem::path &path, const std::vector<ZipMember> &members);

} // namespace testsupport
