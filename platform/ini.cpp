#include "ini.h"

#include "files.h"

#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view blanks = " \t";

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string_view unquote(std::string_view v)
{
    // The length test keeps a lone quote from being taken as its own partner. Mismatched quotes
    // stay: "a' comes back unchanged.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// One line of a profile file, as far as lookups care.
struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed
};

// The views in the result point into raw, so the line must stay alive and unchanged while they are
// used.
Line classify(std::string_view raw)
{
    const std::string_view t = trim(raw);
    if (t.empty() || t.front() == ';')
        return {};
    if (t.front() == '[') {
        // Text after the bracket is ignored: "[ Main ] x" names the section "Main". A header
        // without ']' counts as no header, so the section before it goes on.
        const auto close = t.find(']');
        if (close == std::string_view::npos)
            return {};
        return {Line::Section, trim(t.substr(1, close - 1)), {}};
    }
    // Only the first '=' separates: "a=b=c" is key "a" with value "b=c".
    const auto eq = t.find('=');
    if (eq == std::string_view::npos || trim(t.substr(0, eq)).empty())
        return {};
    return {Line::Key, trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line: "a\r\nb\r\n" gives just "a" and "b".
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // Only a real read error fails here. An empty file sets the fail bit of s, not of in, and so
    // gives an empty text.
    if (in.bad())
        return std::nullopt;
    return s.str();
}

// True when a file whose last change is at changed was not changed within the
// granularity of file times (a tick of the coarse clock, at most 10 ms): a
// change after now then shows in its times.
bool changedLongAgo(const timespec &changed)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long margin = 100'000'000; // ns, ten times the coarsest tick
    const long long age = (now.tv_sec - changed.tv_sec) * 1'000'000'000LL + (now.tv_nsec - changed.tv_nsec);
    return age > margin;
}

// The lines of the profile file at path, read again only when the file has
// changed since the last read (a program reads a dozen keys of its settings as
// it starts); nullptr when it cannot be read.
std::shared_ptr<const std::vector<std::string>> profileLines(const fs::path &path)
{
    struct State {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
        bool operator==(const State &o) const
        {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
                   changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    struct Read {
        State state;
        bool settled; // changed long enough before the read for a later change to show
        std::shared_ptr<const std::vector<std::string>> lines;
    };
    static std::mutex mutex;
    static std::map<fs::path, Read> known;

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    // Taken before the read: a change while it reads is seen at the next one.
    const State state{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    const std::lock_guard lock(mutex);
    if (const auto it = known.find(path); it != known.end() && it->second.settled && it->second.state == state)
        return it->second.lines;
    const auto text = readAll(path);
    if (!text) {
        known.erase(path);
        return nullptr;
    }
    auto lines = std::make_shared<const std::vector<std::string>>(splitLines(*text));
    known.insert_or_assign(path, Read{state, changedLongAgo(st.st_ctim), lines});
    return lines;
}

// Where a section and a key sit among the lines; npos when absent.
struct Place {
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t header = none;  // the section's first header
    std::size_t key = none;     // the key's first line in that section
    std::size_t lastKey = none; // the section's last key line
};

Place locate(const std::vector<std::string> &lines, std::string_view section, std::string_view key)
{
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = classify(lines[i]);
        if (line.kind == Line::Section) {
            // Any further header ends the search, even one repeating the same name, so keys under
            // a repeated section are not found.
            if (place.header != Place::none)
                break;
            // lastKey starts at the header, so that a key added to a section without keys lands
            // right below it.
            if (sameNameIgnoringCase(line.name, section))
                place.header = place.lastKey = i;
        } else if (line.kind == Line::Key && place.header != Place::none) {
            place.lastKey = i;
            if (place.key == Place::none && sameNameIgnoringCase(line.name, key))
                place.key = i;
        }
    }
    return place;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool validNames(std::string_view section, std::string_view key, std::string_view value)
{
    // A key starting with '[' or ';' would be read back as a header or a comment and never be
    // found again, so it is refused.
    const std::string_view s = trim(section), k = trim(key);
    return !s.empty() && !k.empty() && !hasLineBreak(section) && !hasLineBreak(key) && !hasLineBreak(value) &&
           s.find(']') == std::string_view::npos && k.find('=') == std::string_view::npos && k.front() != '[' &&
           k.front() != ';';
}

// Writes bytes to a new file beside target and renames it over target.
bool replaceFile(const fs::path &target, const std::string &bytes, mode_t mode)
{
    // The temporary file sits in the target's own folder because rename can only replace a file
    // within one filesystem.
    std::string tmp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file with mode 0600; the wanted mode is set before the file gets its
    // final name.
    bool ok = fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The data is flushed before the rename, so that a crash cannot leave the final name on
    // unwritten content.
    ok = ok && fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is released even after an earlier
    // failure.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}

} // namespace

std::string readProfileString(const fs::path &file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t maxLength)
{
    std::string result(defaultValue);
    if (const auto resolved = resolveCaseBlind(file)) {
        if (const auto lines = profileLines(*resolved)) {
            const Place place = locate(*lines, trim(section), trim(key));
            if (place.key != Place::none)
                result = unquote(classify((*lines)[place.key]).value);
        }
    }
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

bool writeProfileString(const fs::path &file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    if (!validNames(section, key, value))
        return false;
    fs::path target = resolveForWrite(file);
    std::error_code ec;
    mode_t mode = S_IRUSR | S_IWUSR;
    std::vector<std::string> lines;
    if (fs::exists(target, ec)) {
        // A link is read through but replaced by the new file, never written
        // through: the file it names stays as it is.
        struct stat st {};
        const auto text = readAll(target);
        // Never replace a file that could not be read, nor one that is read-only.
        if (!text || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 ||
            access(target.c_str(), W_OK) != 0)
            return false;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            mode = st.st_mode & 07777;
        lines = splitLines(*text);
    }
    const std::string_view s = trim(section), k = trim(key);
    const Place place = locate(lines, s, k);
    if (place.key != Place::none) {
        lines[place.key] = std::string(classify(lines[place.key]).name) + "=" + std::string(value);
    } else if (place.header != Place::none) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.lastKey) + 1,
                     std::string(k) + "=" + std::string(value));
    } else {
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(s) + "]");
        lines.push_back(std::string(k) + "=" + std::string(value));
    }
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line + "\r\n";
    return replaceFile(target, bytes, mode);
}

} // namespace platform
