#include "sub_Commun_files.h"

#include "sub_Commun_text.h"
#include "sub_Declare.h"

#include "cp1252.h"
#include "drives.h"
#include "failures.h"
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace sub_Commun {

namespace fs = std::filesystem;

namespace {

// text points to string literals, so copies need no ownership.
struct FileError {
    std::int32_t number;
    const char *text;
};

// The file error number and text of a system error.
FileError fileError(const std::error_code &ec)
{
    // The cases are errno values. ENOENT gives 53 here; callers that know a folder is missing
    // replace it with 76.
    switch (ec.value()) {
    case ENOENT: return {53, "File not found"};
    case ENOTDIR: return {76, "Path not found"};
    case EACCES:
    case EPERM: return {70, "Permission denied"};
    case ENOSPC:
    case EDQUOT: return {61, "Disk full"};
    case ENAMETOOLONG:
    case EINVAL: return {52, "Bad file name or number"};
    case EROFS:
    case EISDIR:
    case EEXIST: return {75, "Path/File access error"};
    default: return {57, "Device I/O error"};
    }
}

void keepError(std::int32_t number, const std::string &text)
{
    sub_Declare.LastErrNumber = number;
    sub_Declare.LastErrText = text;
}

// A link where the copy goes, or a file that is also named elsewhere, is
// replaced, never written through.
void dropLink(const fs::path &file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)))
        ::unlink(file.c_str());
}

// Creates folder unless it exists; 0 or a file error number.
std::int32_t createFolder(const std::string &folder, std::string &errorText)
{
    const fs::path path = platform::pathFromText(folder);
    if (platform::existsCaseBlind(path))
        return 0;
    std::error_code ec;
    // Success is a folder created, no error reported, or EEXIST when something took the name since
    // the check above.
    if (fs::create_directory(platform::resolveForWrite(path), ec) || !ec || ec.value() == EEXIST)
        return 0;
    FileError error = fileError(ec);
    // Creating one level reports ENOENT when its parent is missing, so the path is at fault and
    // not a file.
    if (ec.value() == ENOENT)
        error = {76, "Path not found"};
    errorText = error.text;
    return error.number;
}

} // namespace

bool File_Exists(const std::string &path)
{
    if (path.empty())
        return false;
    try {
        return !platform::findFiles(platform::pathFromText(path)).empty();
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what() + (" : " + path));
        return false;
    }
}

bool Literal_File_Exists(const std::string &path)
{
    return !platform::hasWildcard(platform::textFromPath(platform::pathFromText(path).filename())) &&
           File_Exists(path);
}

std::int32_t Copy_File(const std::string &source, const std::string &destination, bool makeFolders)
{
    const fs::path from = platform::resolveCaseBlind(platform::pathFromText(source))
                              .value_or(platform::pathFromText(source));
    const std::string target = platform::normalizeSeparators(destination);
    const int slash = Find_Last(target, "/");
    if (makeFolders && slash > 0)
        MakeSubDir(target.substr(0, static_cast<std::size_t>(slash - 1)));
    if (destination == source)
        return 0;
    const fs::path to = platform::resolveForWrite(platform::pathFromText(target));
    std::error_code ec;
    if (fs::equivalent(from, to, ec))
        return 0;
    ec.clear();
    if (!fs::is_regular_file(from, ec)) {
        keepError(53, "File not found");
        return 53;
    }
    dropLink(to);
    if (platform::copyFileOver(from, to))
        return 0;
    ec.assign(errno, std::generic_category());
    FileError error = fileError(ec);
    if (ec.value() == ENOENT)
        error = {76, "Path not found"}; // the source exists: the destination's folder is missing
    keepError(error.number, error.text);
    return error.number;
}

std::int32_t MakeSubDir(const std::string &path)
{
    int last = 0;
    try {
        last = Split_Tokens(platform::normalizeSeparators(path), "/");
    } catch (const platform::VbError &e) {
        keepError(e.number(), std::string("MakeSubDir() ") + e.what());
        return e.number();
    }
    if (last <= 0)
        return -1;
    std::string folder = Tokens[0];
    for (int i = 1; i <= last; ++i) {
        folder += "/" + Tokens[i];
        std::string errorText;
        if (const std::int32_t number = createFolder(folder, errorText)) {
            keepError(number, "MakeSubDir() " + errorText);
            return number;
        }
    }
    return 0;
}

std::string Find_CD_Drive()
{
    const std::vector<fs::path> mounts = platform::driveProbe().opticalMounts();
    // Mount order decides when several drives hold a disc.
    for (const fs::path &root : mounts)
        if (!platform::listFolder(root, "*", platform::EntryKind::Any).empty())
            return platform::textFromPath(root);
    return mounts.empty() ? std::string() : platform::textFromPath(mounts.front());
}

std::string Get_Volume_Label(const std::string &root)
{
    constexpr std::size_t size = 256;
    std::string buffer(size, ' ');
    const std::optional<std::string> label = platform::driveProbe().volumeLabel(platform::pathFromText(root));
    if (!label)
        return buffer;
    // Cut to 255 characters so that the NUL still fits. "DISC1" fills places 0 to 4, the NUL place
    // 5, and 250 blanks follow.
    const std::string text = platform::utf8ToCp1252(*label).substr(0, size - 1);
    buffer.replace(0, text.size(), text);
    buffer[text.size()] = '\0';
    return buffer;
}

platform::RunResult Run_And_Wait(const std::string &program, const std::vector<std::string> &args,
                                 std::chrono::milliseconds limit)
{
    platform::RunOptions options;
    options.hidden = true;
    options.limit = limit;
    // The arguments travel as a list, so a blank inside one needs no quoting.
    return platform::runAndWait(platform::pathFromText(program), platform::nativeArgs(args), options);
}

} // namespace sub_Commun
