#include "sub_Page_files.h"

#include "files.h"
#include "sub_Commun_text.h"

#include <filesystem>
#include <system_error>

namespace sub_Page {

std::vector<std::string> splitTextLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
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

PageFile::PageFile(const std::string &path) : m_file(platform::resolveForWrite(platform::pathFromText(path)))
{
    if (!platform::canWriteFile(m_file))
        throw platform::VbError(75, "Path/File access error");
}

PageFile::~PageFile()
{
    if (m_open)
        platform::overwriteFile(m_file, m_text);
}

void PageFile::writeLine(const std::string &line)
{
    m_text += line;
    m_text += "\r\n";
}

void PageFile::writeLine(std::string &&line)
{
    if (!m_text.empty())
        return writeLine(line);
    m_text = std::move(line);
    m_text += "\r\n";
}

void PageFile::commit()
{
    m_open = false;
    if (!platform::overwriteFile(m_file, m_text))
        throw platform::VbError(75, "Path/File access error");
}

void removeFile(const std::string &path)
{
    std::error_code ec;
    if (const auto found = platform::resolveCaseBlind(platform::pathFromText(path)))
        std::filesystem::remove(*found, ec);
}

} // namespace sub_Page
