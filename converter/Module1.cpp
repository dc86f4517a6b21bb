#include "Module1.h"

#include "sub_Commun_text.h"

#include "cp1252.h"
#include "files.h"
#include "folders.h"
#include "vbnum.h"
#include "vbstring.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace Module1 {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// True for an empty text, which Valid_Size relies on for "400x" and "x473". The cast is needed
// because isdigit is undefined for negative values, which accented letters can give.
bool allDigits(const std::string &text)
{
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The executable file named convert in folder, looked up without regard to case.
bool findConverterIn(const fs::path &folder, fs::path &program)
{
    // An empty folder would turn the lookup into a plain "convert" in the current folder.
    if (folder.empty())
        return false;
    const auto found = platform::resolveCaseBlind(folder / "convert");
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec) || ::access(found->c_str(), X_OK) != 0)
        return false;
    program = *found;
    return true;
}

} // namespace

// The position counts from 1, with 0 for no separator, so substr starts just behind it: "a/b.tif"
// gives 2 and "b.tif". It is found in the normalized text but applied to the original, so both
// must have the same length.
std::string Get_FileName(const std::string &path)
{
    const int last = sub_Commun::Find_Last(platform::normalizeSeparators(path), "/");
    return last > 0 ? path.substr(static_cast<std::size_t>(last)) : path;
}

std::string Add_Backslash(const std::string &path)
{
    return !path.empty() && isSeparator(path.back()) ? path : path + "/";
}

// "12345678.TIF" under root "out" gives out/123/12345678.gif. The last four characters are cut
// without looking for a dot, so a name needs at least five; on false, place is left untouched.
bool Output_Place(const std::string &source, const std::string &root, OutputPlace &place)
{
    // A letter outside cp1252 is one character of the name (cp1252.h).
    const std::string name = Get_FileName(source);
    const std::size_t length = platform::nameLength(name);
    if (length <= 4)
        return false;
    const std::string group(platform::namePrefix(name, 3));
    const std::string base(platform::namePrefix(name, length - 4));
    place.folder = Add_Backslash(root) + group;
    place.file = place.folder + "/" + base + ".gif";
    return true;
}

// Accepts "400", "400x", "x473" and "400x473"; refuses an empty text, "x", a capital X, blanks,
// and "1x2x3", whose height part "2x3" is not all digits.
bool Valid_Size(const std::string &size)
{
    const std::size_t x = size.find('x');
    if (x == std::string::npos)
        return !size.empty() && allDigits(size);
    const std::string width = size.substr(0, x);
    const std::string height = size.substr(x + 1);
    return (!width.empty() || !height.empty()) && allDigits(width) && allDigits(height);
}

fs::path Converter_Program()
{
    fs::path program;
    if (findConverterIn(platform::programDir(), program) || findConverterIn(platform::installDir(), program))
        return program;
    return "convert";
}

platform::ImageConversion Convert_Args(const fs::path &input, const std::string &size, const fs::path &output)
{
    return platform::imageConversion(input, "tiff", {"-geometry", platform::trim(size) + ">", "-colors", "16"}, output,
                                     "gif");
}

namespace {

// The lines of the converter's messages, trimmed, without their line ends.
std::vector<std::string> messageLines(const std::string &messages)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < messages.size();) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos)
            end = messages.size();
        std::string line = platform::trim(messages.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line = platform::trim(line.substr(0, line.size() - 1));
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool isRoutineName(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// A message line without the converter's name and the place in its source.
std::string messageText(std::string line)
{
    // "convert-im6.q16: text `Routine' @ error/file.c/Function/123."
    if (const std::size_t colon = line.find(": "); colon != std::string::npos && line.find(' ') > colon)
        line = line.substr(colon + 2);
    if (const std::size_t place = line.rfind(" @ "); place != std::string::npos)
        line = platform::trim(line.substr(0, place));
    // The reader's routine that failed, "`TIFFFetchDirectory'", says nothing
    // to a user; a file name between the same quotes stays.
    if (const std::size_t routine = line.rfind(" `"); routine != std::string::npos && line.back() == '\'' &&
                                                       isRoutineName(line.substr(routine + 2, line.size() - routine - 3)))
        line = line.substr(0, routine);
    return platform::nameToCp1252(platform::trim(line));
}

} // namespace

std::string First_Message(const std::string &messages)
{
    const std::vector<std::string> lines = messageLines(messages);
    return lines.empty() ? std::string() : messageText(lines.front());
}

std::string Damage_Warning(const std::string &messages)
{
    static const char *const damage[] = {"premature", "corrupt", "truncat", "unexpected end", "bad code",
                                         "read error", "damaged", "insufficient image data", "not enough data",
                                         "bogus"};
    for (const std::string &line : messageLines(messages)) {
        const std::string lower = platform::lcase(line);
        for (const char *word : damage)
            if (lower.find(word) != std::string::npos)
                return messageText(line);
    }
    return {};
}

std::string Progress_Text(std::int64_t i, std::int64_t n)
{
    // Rounds to the nearest hundredth of a percent in whole numbers: 2 of 3 gives 40003 / 6 =
    // 6667, shown as 66.67.
    const std::int64_t hundredths = n > 0 ? (i * 20000 + n) / (2 * n) : 0;
    return " (" + platform::formatZeroPadded(hundredths / 100, 2) + "." +
           platform::formatZeroPadded(hundredths % 100, 2) + "%)";
}

std::string Time_Left(std::chrono::milliseconds elapsed, std::int64_t done, std::int64_t total)
{
    if (done <= 0)
        return "00:00:00";
    // Assumes the remaining files take as long on average as those done: 30 seconds for 10 of 50
    // leaves 30000 * 40 / 10 = 120000 ms, or 00:02:00.
    const long double left = static_cast<long double>(elapsed.count()) * static_cast<long double>(total - done) /
                             static_cast<long double>(done);
    // The floor of 0 covers a system clock set back during the run.
    const std::int64_t seconds = std::max<std::int64_t>(0, static_cast<std::int64_t>((left + 500) / 1000));
    return platform::formatZeroPadded(seconds / 3600, 2) + ":" + platform::formatZeroPadded(seconds / 60 % 60, 2) +
           ":" + platform::formatZeroPadded(seconds % 60, 2);
}

std::string Listing_Time(float startSeconds, float endSeconds)
{
    float elapsed = endSeconds - startSeconds;
    // The listing ran past midnight: from 86390 to 5 is -86385, plus 86400 makes 15 seconds.
    if (elapsed < 0)
        elapsed += 86400.0f;
    return "Temps : " + platform::cStr(elapsed) + " secondes";
}

} // namespace Module1
