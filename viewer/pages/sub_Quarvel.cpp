/*
 * Holds the shared generator objects and the helpers their runs rely on: error numbers, strict
 * number parsing, case-blind file look-up and page writing. Helpers report trouble by throwing
 * through Raise, and Run_Guarded at the outer edge turns the exception into a RunResult. File
 * access goes through Find_In, which keeps resolved folders in a session-wide map; Write_In,
 * Picture_Exists, Copy_Background and the template copy build on it. A page is created, filled and
 * then closed, and Fail_Page takes over when a run breaks off.
 */
#include "sub_Quarvel.h"

#include "clsGRP.h"
#include "clsRub.h"
#include "clsSGRP.h"
#include "clsSMOD.h"

#include "cp1252.h"
#include "files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_files.h"
#include "vbnum.h"

#include <cctype>
#include <cmath>
#include <map>
#include <system_error>
#include <unordered_map>

#include <sys/stat.h>
#include <time.h>

namespace sub_Quarvel {

// Every call returns the same object, so whatever a run leaves in it is still there for the next
// run. The three functions below work alike.
clsSMOD &SmodGenerator()
{
    static clsSMOD generator;
    return generator;
}

clsGRP &GrpGenerator()
{
    static clsGRP generator;
    return generator;
}

clsSGRP &SgrpGenerator()
{
    static clsSGRP generator;
    return generator;
}

clsRub &RubGenerator()
{
    static clsRub generator;
    return generator;
}

} // namespace sub_Quarvel

namespace sub_Quarvel::level {

namespace {

// Numbers without a case of their own, including any added later, get the general text.
const char *description(std::int32_t number)
{
    switch (number) {
    case kErrOverflow: return "Overflow";
    case kErrSubscript: return "Subscript out of range";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrFileNotFound: return "File not found";
    case kErrFileAccess: return "Path/File access error";
    case kErrNull: return "Invalid use of Null";
    case kErrNoObject: return "Object variable or With block variable not set";
    default: return "Application-defined or object-defined error";
    }
}

} // namespace

RunResult Run_Guarded(const std::function<void()> &body)
{
    // The handlers with their own number come before std::exception, which would otherwise take
    // std::bad_alloc too and report 5 instead of 7. Something thrown that does not derive from
    // std::exception passes through.
    try {
        body();
        return {};
    } catch (const platform::VbError &e) {
        return {e.number(), e.what()};
    } catch (const platform::DbError &e) {
        return {e.number(), e.text()};
    } catch (const std::bad_alloc &) {
        return {7, "Out of memory"};
    } catch (const std::exception &) {
        return {5, "Invalid procedure call or argument"};
    }
}

platform::Database &Db(const std::shared_ptr<platform::Database> &db)
{
    // The reference returned does not share ownership, so the caller's handle has to outlive its
    // use.
    if (!db)
        Raise(kErrNoObject);
    return *db;
}

void Raise(std::int32_t number)
{
    throw platform::VbError(number, description(number));
}

std::string Text_Of(const platform::DbValue &value)
{
    if (value.isNull())
        Raise(kErrNull);
    return sub_Commun::Empty_If_Null(value);
}

std::optional<double> Number_Of(const std::string &text)
{
    // The whole text must fit the pattern before val sees it. " -1.5E3 " gives -1500 and "5."
    // gives 5, while ".", "1E", "12a" and an empty text give nullopt. Only the space counts as a
    // blank; a tab makes the text no number.
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    skipBlanks();
    const std::size_t begin = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and a lone "."
    // does not.
    std::size_t count = digits();
    if (i < n && text[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    const std::size_t end = i;
    skipBlanks();
    if (i != n)
        return std::nullopt;
    return platform::val(std::string_view(text).substr(begin, end - begin));
}

std::int16_t Int16_Of(const platform::DbValue &value)
{
    // Nothing and null are told apart before the value is read: the first is 0, the second an
    // error. An empty text is neither; it fails in Number_Of and raises 13.
    if (value.isNothing())
        return 0;
    if (value.isNull())
        Raise(kErrNull);
    std::optional<double> number;
    if (value.isNumber())
        number = value.number();
    else
        number = Number_Of(value.text());
    if (!number)
        Raise(kErrTypeMismatch);
    const auto result = platform::cInt(*number);
    if (!result)
        Raise(kErrOverflow);
    return *result;
}

platform::DbValue Number_Param(const std::string &text)
{
    const auto number = Number_Of(text);
    if (!number)
        return platform::DbValue::null();
    // Whole numbers are bound as integers, so "12" and "12.0" both become 12, and "2.5" stays a
    // double. Below 1e15 a double holds every whole number exactly, so the cast loses nothing.
    if (std::trunc(*number) == *number && std::fabs(*number) < 1e15)
        return platform::DbValue(static_cast<std::int64_t>(*number));
    return platform::DbValue(*number);
}

std::string Begins_With(const std::string &column, const std::string &prefix, platform::DbValues &params)
{
    // The highest character of the case-blind order is the trade mark sign
    // (0x99, U+2122): every text that begins with prefix and is at most 64
    // characters longer lies between prefix and prefix followed by 64 of them.
    params.emplace_back(prefix);
    // The three values are appended in the order of the three question marks, so the condition has
    // to stand in the statement where params has got to. For "AB" they are "AB", "AB" with 64 top
    // characters, and "AB" again for the comparison of the first two characters.
    params.emplace_back(prefix + std::string(64, '\x99'));
    params.emplace_back(prefix);
    return "(" + column + " >= ? AND " + column + " <= ? AND substr(" + column + ", 1, " +
           std::to_string(prefix.size()) + ") = ? COLLATE LATIN1_NOCASE)";
}

std::optional<std::string> Path_In(const std::string &folder, const std::string &name)
{
    // Works on the text alone; whether the file or folder exists is not looked at.
    if (!platform::isSafeComponent(name))
        return std::nullopt;
    return folder + "/" + name;
}

namespace {

namespace fs = std::filesystem;

std::unordered_map<std::string, fs::path> &resolvedFolders()
{
    static std::unordered_map<std::string, fs::path> folders;
    return folders;
}

// The folder as resolved before in this session, or resolved now.
std::optional<fs::path> resolvedFolder(const std::string &folder)
{
    // Only folders that were found are remembered, so a missing one is looked for again at the
    // next call.
    auto &known = resolvedFolders();
    if (const auto it = known.find(folder); it != known.end())
        return it->second;
    auto found = platform::resolveCaseBlind(platform::pathFromText(folder));
    std::error_code ec;
    if (!found || !fs::is_directory(*found, ec))
        return std::nullopt;
    known.emplace(folder, *found);
    return found;
}

// What tells a file's content apart from before: where it lies, its size and
// the times of its last change.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileState &o) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
               same(changed, o.changed);
    }
};

// The state of the ordinary file at path, or nullopt.
std::optional<FileState> stateOf(const std::optional<fs::path> &path)
{
    // The path is followed through symbolic links, and a folder or device gives nullopt like a
    // missing file.
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileState{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// True when a file last changed at changed cannot change again unseen: file
// times have the coarse clock's tick (at most 10 ms), so a change within the
// tick of the one before may leave them as they were.
bool settled(const timespec &changed)
{
    // The nanosecond difference may be negative and the sum still holds: changed at 10.95 s and
    // now 11.02 s gives 1,000 ms - 930 ms = 70 ms, which is not settled. A change time in the
    // future gives a negative sum and is not settled either.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long margin = 100'000'000; // ns, ten times the coarsest tick
    return (now.tv_sec - changed.tv_sec) * 1'000'000'000LL + (now.tv_nsec - changed.tv_nsec) > margin;
}

// A copy made in this session: its source, the source's state then, and the
// bytes copied.
struct CopyMade {
    fs::path from;
    FileState source;
    std::string bytes;
};

} // namespace

std::optional<fs::path> Find_In(const std::string &folder, const std::string &name)
{
    if (!platform::isSafeComponent(name))
        return std::nullopt;
    // This is a copy, not a reference into the map, so it outlives the erase further down.
    const auto resolved = resolvedFolder(folder);
    if (!resolved)
        return std::nullopt;
    fs::path file = *resolved / platform::pathFromText(name);
    std::error_code ec;
    // The exact spelling is tried first, which spares the case-blind search in the usual case. A
    // folder of that name is also accepted, so callers needing an ordinary file check for it.
    if (fs::exists(file, ec))
        return file;
    std::error_code folderEc;
    if (!fs::is_directory(*resolved, folderEc)) {
        // The folder moved: resolved again from the start.
        resolvedFolders().erase(folder);
        const auto again = resolvedFolder(folder);
        return again ? platform::resolveCaseBlind(*again / platform::pathFromText(name)) : std::nullopt;
    }
    return platform::resolveCaseBlind(file);
}

fs::path Write_In(const std::string &folder, const std::string &name)
{
    // An existing file keeps its spelling: with "tmpgroups.htm" on disc, asking for
    // "tmpGROUPS.HTM" gives the former, and no second file differing only in case appears.
    if (auto found = Find_In(folder, name))
        return *found;
    const fs::path leaf = platform::pathFromText(name);
    const auto resolved = resolvedFolder(folder);
    return resolved ? *resolved / leaf : platform::pathFromText(folder) / leaf;
}

bool Picture_Exists(const std::string &folder, const std::string &name)
{
    const auto found = Find_In(folder, name);
    // The name as found on disc is tested for the leading dot, not the one asked for.
    return found && found->filename().string().front() != '.' && stateOf(found).has_value();
}

void Copy_Background(const std::string &name, const std::function<bool()> &copy)
{
    // Keyed by the destination path, so the same picture copied to another work folder has its own
    // entry.
    static std::map<fs::path, CopyMade> made;
    const orva::Declare &d = sub_Declare;
    const auto from = Find_In(d.HtmlDir + "/Images", name);
    // A missing path gives no state, so a filled source implies a filled from and *from below is
    // valid.
    const auto source = stateOf(from);
    const fs::path to = Write_In(d.TempDir, name);
    const auto it = made.find(to);
    if (source && it != made.end() && it->second.from == *from && it->second.source == *source &&
        settled(source->changed)) {
        std::string bytes;
        if (platform::readWholeFile(to, bytes) == platform::ReadResult::Read && bytes == it->second.bytes)
            return;
    }
    // The old entry goes before copy runs, so a failed copy leaves none behind.
    if (it != made.end())
        made.erase(it);
    // copy stands first in the condition so that it runs even without a source.
    if (!copy() || !source)
        return;
    std::string bytes;
    // The bytes are kept only when the source's state still equals the one taken before copying;
    // otherwise the next call copies again.
    if (platform::readWholeFile(*from, bytes) == platform::ReadResult::Read && stateOf(from) == source)
        made[to] = {*from, *source, std::move(bytes)};
}

void PageFile::Create(const std::string &path)
{
    // A page still open is committed first, and if that fails the error leaves before the new page
    // is opened.
    Close();
    m_page.emplace(path);
}

void PageFile::Create_In_Work(const std::string &name)
{
    Close();
    m_page.emplace(Write_In(sub_Declare.TempDir, name));
}

void PageFile::Copy_Template_In(const std::string &folder, const std::string &name,
                                const std::function<void(std::string &)> &fill)
{
    const auto found = Find_In(folder, name);
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec))
        Raise(kErrFileNotFound);
    std::string bytes;
    switch (platform::readWholeFile(*found, bytes)) {
    case platform::ReadResult::Read: break;
    case platform::ReadResult::CannotOpen: Raise(kErrFileNotFound);
    case platform::ReadResult::CannotRead: Raise(kErrFileAccess);
    }
    // All lines are filled and encoded before the first is written, so an error thrown by fill
    // adds nothing to the page. fill runs before Encode_Html, which therefore sees the inserted
    // values too. Without an open page, fill still runs but nothing is written.
    std::vector<std::string> lines = sub_Page::splitTextLines(bytes);
    for (std::string &line : lines) {
        fill(line);
        sub_Commun::Encode_Html(line);
    }
    if (m_page)
        for (const std::string &line : lines)
            m_page->writeLine(line);
}

void PageFile::Close()
{
    if (!m_page)
        return;
    // The page is dropped even when commit throws, so a later Close finds nothing to do and does
    // not raise the same error twice.
    try {
        m_page->commit();
    } catch (...) {
        m_page.reset();
        throw;
    }
    m_page.reset();
}

void PageFile::Close_Quietly() noexcept
{
    // Drops the page without calling commit, so no commit error can arise here.
    m_page.reset();
}

void Fail_Page(PageFile &out, const std::string &page, bool named)
{
    // The page is released before Blank_Page opens a file, which may be the same one.
    out.Close_Quietly();
    if (named)
        return;
    Blank_Page(page);
    sub_Declare.LastPage = page;
}

void Blank_Page(const std::string &path)
{
    // The stream is opened only for its truncating effect and closes at once; by default a failed
    // open sets its state and does not throw.
    std::ofstream out(platform::resolveForWrite(platform::pathFromText(path)),
                      std::ios::binary | std::ios::out | std::ios::trunc);
}

} // namespace sub_Quarvel::level
