#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Names of files for a started program that reads some characters of a file
// name specially: the image converter reads "[...]" as a frame selection, "*",
// "?" and "{}" as patterns, "%" as a frame number, "xxx:" as a format and "@"
// as a list file, and a name starting with "-" as an option. The name of a
// file holding none of them is its absolute path (which starts with "/"). Any
// other goes through symbolic links under plain names in a private folder
// under the work folder base (or /tmp): an input is a link to the file; an
// output is a plain name in the file's own folder, reached through a link to
// that folder (the converter refuses to write through a link to a file), and
// renamed onto the file by commit(). The folder, its links and any output not
// committed go with this object, which must outlive the run.
class LiteralFileNames {
public:
    LiteralFileNames() = default;
    ~LiteralFileNames();
    LiteralFileNames(const LiteralFileNames &) = delete;
    LiteralFileNames &operator=(const LiteralFileNames &) = delete;

    // The native name to hand over for a file the program reads.
    std::string input(const std::filesystem::path &file);
    // The native name to hand over for a file the program writes.
    std::string output(const std::filesystem::path &file);
    // After the run: each output written under a plain name takes its name.
    void commit();

    // True when the program may read some character of the name specially.
    static bool needsLink(const std::string &absoluteName);

private:
    std::optional<std::filesystem::path> link(const std::filesystem::path &target, const std::string &name);

    std::optional<std::filesystem::path> m_folder;
    int m_links = 0;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_outputs; // written, wanted
};

} // namespace platform
