/*
 * Reads a file's name, times, size and attributes from the file system, and turns stored dates
 * into text in the user's locale. Get_FileInfo splits the path first, then takes the times through
 * an open descriptor and the size and attributes from a separate stat, so either half can fail
 * alone. Import uses the name, size and last-write time to decide whether to resume, restart or
 * skip a file. Format_SysTime works apart from that and reports a failure by throwing through
 * Raise_NlsError.
 */
#include "clsStavrix.h"

#include "sub_Commun_text.h"

#include "files.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::VbError;

namespace orva {

namespace {

constexpr std::int32_t kNlsErrorNumber = -2147221504; // hexadecimal 80040000

// Windows attribute bits.
constexpr std::uint32_t kReadOnly = 0x1;
constexpr std::uint32_t kHidden = 0x2;
constexpr std::uint32_t kSystem = 0x4;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
constexpr std::uint32_t kNormal = 0x80;
constexpr std::uint32_t kTemporary = 0x100;
constexpr std::uint32_t kCompressed = 0x800;

// Local time in whole seconds. Import stores the last-write time in this form in T_SYS and
// compares it as text, so another zone or precision here would make a known file look different
// and restart its import. The tm fields count years from 1900 and months from 0: 124 and 2 become
// 2024 and 3.
SysTime localTime(std::time_t seconds)
{
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The user's time formats (LC_TIME of the environment), for the call's length.
class UserLocale {
public:
    UserLocale() : m_locale(newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0)))
    {
        // An environment naming a locale that is not installed yields null; the C locale then
        // stands in.
        if (!m_locale)
            m_locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    ~UserLocale()
    {
        if (m_locale)
            freelocale(m_locale);
    }
    // The locale handle is freed once, by its single owner.
    UserLocale(const UserLocale &) = delete;
    UserLocale &operator=(const UserLocale &) = delete;

    // The time formatted by the locale's format item; empty on failure.
    std::string format(nl_item item, const std::tm &tm) const
    {
        if (!m_locale)
            return {};
        const char *pattern = nl_langinfo_l(item, m_locale);
        char buffer[255];
        // Returns 0 when the text does not fit, leaving the buffer unspecified; building the
        // string from n gives an empty one then.
        const std::size_t n = strftime_l(buffer, sizeof buffer, pattern, &tm, m_locale);
        return std::string(buffer, n);
    }

private:
    locale_t m_locale;
};

} // namespace

std::string clsStavrix::Get_FilePath(const std::string &path)
{
    // The separator is sought in the normalized copy but the cut is made in the original, so both
    // must have the same length. The trailing separator stays: "a/b.txt" gives "a/".
    const std::string p = platform::normalizeSeparators(path);
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string clsStavrix::Get_FileName(const std::string &path)
{
    const std::string p = platform::normalizeSeparators(path);
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void clsStavrix::Raise_NlsError(std::int32_t code)
{
    std::string text;
    switch (code) {
    case 87: text = "Invalid parameter."; break;
    case 122: text = "Insufficient buffer."; break;
    case 1004: text = "Invalid flags."; break;
    default: {
        char hex[16];
        // The cast prints a negative code as its 32-bit pattern: -1 gives FFFFFFFF.
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
        text = std::string("Unknown system error (") + hex + ").";
    }
    }
    throw VbError(kNlsErrorNumber, text);
}

std::string clsStavrix::Format_SysTime(const SysTime &time)
{
    const UserLocale locale;
    std::tm tm{};
    tm.tm_year = time.Year - 1900;
    tm.tm_mon = time.Month - 1;
    tm.tm_mday = time.Day;
    tm.tm_hour = time.Hour;
    tm.tm_min = time.Minute;
    tm.tm_sec = time.Second;
    tm.tm_isdst = -1;

    std::string datePart;
    const bool zeroDate = time.Year == 1899 && time.Month == 12 && time.Day == 30;
    if (!zeroDate) {
        const std::string date = locale.format(D_FMT, tm);
        if (!date.empty())
            datePart = date + " ";
    }
    // The zero date at midnight has no date part, so it passes this test and shows its time.
    if (!datePart.empty() && time.Hour == 0 && time.Minute == 0 && time.Second == 0)
        return datePart.substr(0, datePart.size() - 1);
    const std::string clock = locale.format(T_FMT, tm);
    if (clock.empty())
        Raise_NlsError(87);
    return datePart + clock;
}

bool clsStavrix::Get_FileInfo(const std::string &path, FileInfo &record)
{
    // Files here carry no version resource: the version words stay 0.
    record.FullPath = path;
    record.FileName = Get_FileName(path);
    record.FilePath = Get_FilePath(path);

    const std::string native = platform::pathFromText(path).string();
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct statx sx {};
        if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
            record.LastAccess = localTime(sx.stx_atime.tv_sec);
            // Not every file system records a birth time; the mask tells, and the last status
            // change replaces it.
            record.Created = localTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec);
            record.LastWrite = localTime(sx.stx_mtime.tv_sec);
        }
        ::close(fd);
    }

    record.FileType = 0;
    record.TypeText = "Unknown";

    // When this fails, size and attributes keep the caller's values; Import ignores the result and
    // goes on with a size of 0.
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return false;
    std::uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= kDirectory;
    // Tests the owner's write bit, not whether this process may write.
    if (!(st.st_mode & S_IWUSR))
        attributes |= kReadOnly;
    if (!record.FileName.empty() && record.FileName[0] == '.')
        attributes |= kHidden;
    // Normal stands only alone: a read-only dot directory gets 0x13, a plain writable file 0x80.
    if (attributes == 0)
        attributes = kNormal;
    record.Attributes = attributes;
    record.IsArchive = attributes & kArchive;
    record.IsCompressed = attributes & kCompressed;
    record.IsDirectory = attributes & kDirectory;
    record.IsHidden = attributes & kHidden;
    record.IsNormal = attributes & kNormal;
    record.IsReadOnly = attributes & kReadOnly;
    record.IsSystem = attributes & kSystem;
    record.IsTemporary = attributes & kTemporary;

    record.Size = static_cast<std::int64_t>(st.st_size);
    return true;
}

} // namespace orva
