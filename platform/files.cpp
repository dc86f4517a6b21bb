#include "files.h"

#include "cp1252.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// A byte that is no valid UTF-8 keeps its identity as a code point no letter
// folds to.
constexpr char32_t rawByteBase = 0xDC00;

// Folds to lower case, for example 0xC4 to 0xE4. 0xD7 is the multiplication sign and has no lower
// case, though it lies among the letters.
char32_t foldCase(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    // These capitals have their small letters at no fixed distance, so each pair is listed.
    switch (c) {
    case 0x0152: return 0x0153; // OE ligature
    case 0x0160: return 0x0161; // S caron
    case 0x017D: return 0x017E; // Z caron
    case 0x0178: return 0x00FF; // Y diaeresis
    default: return c;
    }
}

// The code points of a UTF-8 name, case folded.
std::u32string foldedName(std::string_view name)
{
    std::u32string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A byte that cannot start a
        // character gives 0.
        const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= name.size();
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto t = static_cast<unsigned char>(name[i + k]);
            ok = (t & 0xC0) == 0x80;
            // For 0xC3 0x84 this is 3 * 64 + 4 = 0xC4, which is folded to 0xE4 below.
            c = (c << 6) | (t & 0x3F);
        }
        // Only the one bad byte is consumed, and reading starts afresh at the next. A stray 0x84
        // becomes 0xDC84.
        if (!ok) {
            out.push_back(rawByteBase + b);
            ++i;
            continue;
        }
        out.push_back(foldCase(c));
        i += len;
    }
    return out;
}

bool matchFolded(std::u32string_view p, std::u32string_view n)
{
    std::size_t pi = 0, ni = 0;
    std::size_t starP = std::u32string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string_view::npos) {
            // After a mismatch the last star takes one more character and the pattern resumes
            // behind it. With "a*bc" on "abbc" the c fails against the second b, then the star
            // takes the first b and "bc" fits.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can be left over.
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

// Names that differ only in case are ordered by their bytes, "A" before "a". The order therefore
// never depends on how the folder lists them, and taking the first match gives a repeatable
// choice.
bool nameLess(const std::string &a, const std::string &b)
{
    const auto fa = foldedName(a), fb = foldedName(b);
    return fa != fb ? fa < fb : a < b;
}

// An error counts as absent, and so does a symlink whose target is missing.
bool entryExists(const fs::path &p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

bool isHidden(const std::string &name)
{
    return !name.empty() && name.front() == '.';
}

// Symlinks are judged by their target. An entry whose type cannot be read is neither a file nor a
// folder.
bool kindMatches(const fs::directory_entry &entry, EntryKind kind)
{
    std::error_code ec;
    switch (kind) {
    case EntryKind::Files: return entry.is_regular_file(ec);
    case EntryKind::Folders: return entry.is_directory(ec);
    case EntryKind::Any: return true;
    }
    return false;
}

// Names in an existing folder that pass keep, in case-blind order.
template <typename Keep>
std::vector<std::string> namesIn(const fs::path &folder, Keep keep)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An empty path means the current folder, which the iterator would not open under that name.
    // An error ends the list with the names read so far.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (keep(*it, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}

} // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return foldedName(a) == foldedName(b);
}

std::optional<fs::path> resolveCaseBlind(const fs::path &path)
{
    if (path.empty())
        return std::nullopt;
    // The exact spelling wins, and no folder has to be read for it.
    if (entryExists(path))
        return path;
    fs::path current = path.root_path();
    for (const fs::path &part : path.relative_path()) {
        const std::string name = part.string();
        if (name.empty())
            continue;
        // An exact component is kept even when a sibling differs only in case. Dots are never
        // names to search for.
        if (name == "." || name == ".." || entryExists(current / part)) {
            current /= part;
            continue;
        }
        const auto found = namesIn(current, [&](const fs::directory_entry &, const std::string &n) {
            return sameNameIgnoringCase(n, name);
        });
        if (found.empty())
            return std::nullopt;
        // Continues with the spelling on disk: for "/data/Img/a.txt" with a folder IMG, the next
        // step looks in "/data/IMG". A folder once chosen is not reconsidered.
        current /= found.front();
    }
    return current;
}

fs::path resolveForWrite(const fs::path &path)
{
    // An existing file is reused in its own spelling, so that writing does not create a second one
    // differing only in case. Failing that, the existing folder is combined with the name as
    // given. No folder is created here.
    if (auto existing = resolveCaseBlind(path))
        return *existing;
    if (!path.has_parent_path())
        return path;
    if (auto folder = resolveCaseBlind(path.parent_path()))
        return *folder / path.filename();
    return path;
}

bool existsCaseBlind(const fs::path &path)
{
    return resolveCaseBlind(path).has_value();
}

bool hasWildcard(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // "*.*" also accepts "readme": the first attempt fails for want of a dot, the second uses just
    // "*".
    const std::u32string p = foldedName(pattern), n = foldedName(name);
    if (matchFolded(p, n))
        return true;
    // "x.*" also matches "x": the dot and the extension may both be absent.
    return p.size() >= 2 && p.ends_with(U".*") &&
           matchFolded(std::u32string_view(p).substr(0, p.size() - 2), n);
}

namespace {

// listFolder with a native pattern.
std::vector<std::string> namesMatching(const fs::path &folder, std::string_view pattern, EntryKind kind)
{
    // The empty folder has to bypass resolveCaseBlind, which answers nullopt for it; namesIn takes
    // it as the current folder.
    const auto resolved = folder.empty() ? std::optional<fs::path>(fs::path()) : resolveCaseBlind(folder);
    if (!resolved)
        return {};
    return namesIn(*resolved, [&](const fs::directory_entry &entry, const std::string &name) {
        // The kind comes last because it may need a query to the file system for the entry.
        return !isHidden(name) && wildcardMatch(pattern, name) && kindMatches(entry, kind);
    });
}

} // namespace

std::vector<std::string> listFolder(const fs::path &folder, std::string_view pattern, EntryKind kind)
{
    // The pattern arrives in cp1252, while names on disk are folded as UTF-8.
    return namesMatching(folder, nameFromCp1252(pattern), kind);
}

std::vector<fs::path> findFiles(const fs::path &pathPattern)
{
    // This pattern is already native, hence namesMatching and not listFolder, which would convert
    // it again. Wildcards work only in the last component; a path ending in a slash has none and
    // finds nothing.
    const std::string pattern = pathPattern.filename().string();
    if (pattern.empty())
        return {};
    if (!hasWildcard(pattern)) {
        // One name: resolved directly instead of matched against the folder.
        const auto found = resolveCaseBlind(pathPattern);
        std::error_code ec;
        if (!found || isHidden(found->filename().string()) || !fs::is_regular_file(*found, ec))
            return {};
        return {*found};
    }
    const fs::path folder = pathPattern.parent_path();
    // Resolved here as well because the results are joined to the real folder. Without a folder
    // they stay bare names.
    const auto resolved = folder.empty() ? std::optional<fs::path>(fs::path()) : resolveCaseBlind(folder);
    if (!resolved)
        return {};
    std::vector<fs::path> out;
    for (const std::string &name : namesMatching(*resolved, pattern, EntryKind::Files))
        out.push_back(*resolved / name);
    return out;
}

std::string normalizeSeparators(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Works on the text alone, without looking at symlinks. "a\b\..\.\c" becomes "a/c". A leading ".."
// stays in a relative path but is dropped at the root, so "/../x" gives "/x". A trailing slash is
// lost.
std::string normalizePath(std::string_view text)
{
    const std::string path = normalizeSeparators(text);
    const bool absolute = path.starts_with('/');
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return out;
}

fs::path pathFromText(std::string_view cp1252Text)
{
    // The separators can be replaced before the conversion because cp1252 uses one byte per
    // character.
    return fs::path(nameFromCp1252(normalizeSeparators(cp1252Text)));
}

std::string textFromPath(const fs::path &path)
{
    return nameToCp1252(path.native());
}

bool isSafeComponent(std::string_view name)
{
    // The length 5 is needed as the list contains a NUL, at which a plain literal would end,
    // leaving out * and ?.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0*?", 5)) == std::string_view::npos;
}

bool overwriteOpenFile(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool overwriteFile(const fs::path &path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (!overwriteOpenFile(fd, bytes)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

bool canWriteFile(const fs::path &path)
{
    // Existing content is untouched, but a missing file is created and remains, empty.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

ReadResult readWholeFile(const fs::path &path, std::string &bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::CannotOpen;
    struct stat st {};
    // The size is only a hint for the buffer. Reading goes on to the end, so files that report
    // size 0, as under /proc, are read too.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            // bytes still holds what was read before the error.
            return ReadResult::CannotRead;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool copyFileOver(const fs::path &from, const fs::path &to)
{
    std::string bytes;
    // The source is read completely before the target is opened, so an unreadable source leaves
    // the target as it was. Only content is copied, not permissions or times.
    return readWholeFile(from, bytes) == ReadResult::Read && overwriteFile(to, bytes);
}

} // namespace platform
