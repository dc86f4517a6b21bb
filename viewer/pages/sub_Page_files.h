#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Pages of the work folder and templates of the data folder, as cp1252 text
// files with CRLF line ends.
namespace sub_Page {

// The lines of a text: each ends at CR LF, CR or LF; a last line without an
// end is kept.
std::vector<std::string> splitTextLines(const std::string &bytes);

// The lines of a text file found case-blind (CRLF, LF or CR end a line).
// Throws platform::VbError 53 when the file cannot be found or read.
std::vector<std::string> readTextLines(const std::string &path);

// A page being written, each line ended by CRLF. The file is opened for
// writing (created when missing) when the page is constructed and stays open;
// its lines reach it at commit, or, when the page is dropped without one, as
// far as they were written. Throws platform::VbError 75 when the file cannot be
// created or written.
class PageFile {
public:
    explicit PageFile(const std::string &path);
    // The same at a path already resolved for writing.
    explicit PageFile(const std::filesystem::path &file);
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;
    ~PageFile();
    void writeLine(const std::string &line);
    // The same, taking the line's text over.
    void writeLine(std::string &&line);
    // Writes the page out; throws when the data did not reach the file.
    void commit();

private:
    // Writes the lines over the file and closes it; false when they did not
    // reach it.
    bool writeOut() noexcept;

    int m_fd = -1;
    std::string m_text;
};

// Removes a file of the work folder; nothing when it does not exist.
void removeFile(const std::string &path);

} // namespace sub_Page
