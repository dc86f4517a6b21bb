/*
 * Gives files whose absolute path holds special characters a plain name, by way of symbolic links
 * in a private folder. An input gets a link to the file; an output gets a link to its folder and a
 * temporary name in it. commit must run after the outputs are written and before the object is
 * destroyed, since the destructor deletes outputs not yet committed.
 */
#include "literal_names.h"

#include "folders.h"

#include <cctype>
#include <string_view>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The extension of a name when it is plain letters and digits, else none.
std::string plainExtension(const fs::path &file)
{
    const std::string ext = file.extension().native();
    for (std::size_t i = 1; i < ext.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(ext[i])))
            return {};
    return ext;
}

fs::path absoluteOf(const fs::path &file)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute;
}

} // namespace

LiteralFileNames::~LiteralFileNames()
{
    std::error_code ec;
    for (const auto &[written, wanted] : m_outputs)
        fs::remove(written, ec);
    // remove_all deletes the links themselves and does not follow them, so their targets stay.
    if (m_folder)
        fs::remove_all(*m_folder, ec);
}

bool LiteralFileNames::needsLink(const std::string &absoluteName)
{
    // The cast matters where char is signed: UTF-8 bytes would be negative there and pass for
    // control characters.
    for (const char c : absoluteName)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("[]*?{}%@:~<>|\\").find(c) != std::string_view::npos)
            return true;
    return false;
}

std::optional<fs::path> LiteralFileNames::link(const fs::path &target, const std::string &name)
{
    // The links' folder needs a plain name too: the work folder's when it has
    // one, else /tmp.
    for (const fs::path &base : {tempBase(), fs::path("/tmp")})
        if (!m_folder && !needsLink(absoluteOf(base).native()))
            m_folder = makePrivateDir(base, "orva-names-");
    if (!m_folder)
        return std::nullopt;
    // The folder is made at the first link and shared by the later ones.
    const fs::path at = *m_folder / name;
    std::error_code ec;
    fs::create_symlink(target, at, ec);
    return ec ? std::nullopt : std::optional<fs::path>(at);
}

std::string LiteralFileNames::input(const fs::path &file)
{
    const fs::path absolute = absoluteOf(file);
    if (!needsLink(absolute.native()))
        return absolute.native();
    // The counter keeps names apart and the extension is kept: "a[1].gif" as the first file
    // becomes "f1.gif".
    const auto at = link(absolute, "f" + std::to_string(++m_links) + plainExtension(absolute));
    return at ? at->native() : absolute.native();
}

std::string LiteralFileNames::output(const fs::path &file)
{
    const fs::path absolute = absoluteOf(file);
    if (!needsLink(absolute.native()))
        return absolute.native();
    const auto folder = link(absolute.parent_path(), "d" + std::to_string(++m_links));
    if (!folder)
        return absolute.native();
    // The temporary file really lies in the destination folder, so commit can rename it without
    // crossing filesystems.
    const std::string name = ".orva-output-" + std::to_string(m_links) + plainExtension(absolute);
    m_outputs.emplace_back(absolute.parent_path() / name, absolute);
    return (*folder / name).native();
}

void LiteralFileNames::commit()
{
    std::error_code ec;
    for (const auto &[written, wanted] : m_outputs)
        if (fs::is_regular_file(written, ec))
            fs::rename(written, wanted, ec);
    m_outputs.clear();
}

} // namespace platform
