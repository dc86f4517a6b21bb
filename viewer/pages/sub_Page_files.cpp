/*
 * Splits page text into lines and writes pages out through one descriptor. Reading loads the whole
 * file before splitting it. Writing gathers the lines in memory and sends them in one go, at
 * commit or in the destructor; m_fd becomes -1 at that moment, which keeps a page from being
 * written twice.
 */
#include "sub_Page_files.h"

#include "files.h"
#include "sub_Commun_text.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace sub_Page {

std::vector<std::string> splitTextLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        // "a\r\n\nb" gives "a", "" and "b": the CR LF is stepped over as one end, the lone LF
        // closes an empty line, and "b" is left for the tail below.
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes, start, i - start);
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size())
        lines.emplace_back(bytes, start, bytes.size() - start);
    return lines;
}

std::vector<std::string> readTextLines(const std::string &path)
{
    const auto found = platform::resolveCaseBlind(platform::pathFromText(path));
    if (!found)
        throw platform::VbError(53, "File not found");
    std::string bytes;
    switch (platform::readWholeFile(*found, bytes)) {
    case platform::ReadResult::Read: break;
    case platform::ReadResult::CannotOpen: throw platform::VbError(53, "File not found");
    case platform::ReadResult::CannotRead: throw platform::VbError(57, "Device I/O error");
    }
    return splitTextLines(bytes);
}

PageFile::PageFile(const std::string &path) : PageFile(platform::resolveForWrite(platform::pathFromText(path))) {}

PageFile::PageFile(const std::filesystem::path &file)
    : m_fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644))
{
    if (m_fd < 0)
        throw platform::VbError(75, "Path/File access error");
}

PageFile::~PageFile()
{
    // Returns at once after a commit. Otherwise the result is dropped, since a destructor must not
    // throw.
    writeOut();
}

bool PageFile::writeOut() noexcept
{
    if (m_fd < 0)
        return false;
    const bool written = platform::overwriteOpenFile(m_fd, m_text);
    // Closed even when the writing failed, so the descriptor does not leak.
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return written && closed;
}

void PageFile::writeLine(const std::string &line)
{
    m_text += line;
    m_text += "\r\n";
}

void PageFile::writeLine(std::string &&line)
{
    // A named rvalue is an lvalue, so this calls the copying overload and not itself.
    if (!m_text.empty())
        return writeLine(line);
    m_text = std::move(line);
    m_text += "\r\n";
}

void PageFile::commit()
{
    if (!writeOut())
        throw platform::VbError(75, "Path/File access error");
}

void removeFile(const std::string &path)
{
    std::error_code ec;
    if (const auto found = platform::resolveCaseBlind(platform::pathFromText(path)))
        std::filesystem::remove(*found, ec);
}

} // namespace sub_Page
