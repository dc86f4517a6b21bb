#pragma once

#include <fstream>
#include <string>
#include <vector>

// Pages of the work folder and templates of the data folder, as cp1252 text
// files with CRLF line ends.
namespace sub_Page {

// The lines of a text file found case-blind (CRLF, LF or CR end a line).
// Throws orva::VbError 53 when the file cannot be found or read.
std::vector<std::string> readTextLines(const std::string &path);

// A page being written: created (or emptied) when constructed, each line
// ended by CRLF. Throws orva::VbError 75 when the file cannot be created or
// written.
class PageFile {
public:
    explicit PageFile(const std::string &path);
    void writeLine(const std::string &line);
    // Flushes and closes the file; throws when the data did not reach it.
    void commit();

private:
    std::string m_path;
    std::ofstream m_out;
};

// Removes a file of the work folder; nothing when it does not exist.
void removeFile(const std::string &path);

} // namespace sub_Page
