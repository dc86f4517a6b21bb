#include "VBUnzBas.h"

#include "sub_Declare.h"

#include "cp1252.h"
#include "failures.h"
#include "files.h"
#include "folders.h"
#include "vbstring.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace VBUnzBas {

namespace {

// The archive is opened read-only, so discarding it loses no change.
struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

// A Windows device name stays reserved whatever its extension and case: "nul.txt" is cut to "nul",
// raised to "NUL" and found in the list.
bool isDeviceName(std::string_view component)
{
    std::string base(component.substr(0, component.find('.')));
    // Blanks before the dot do not count either: "con .txt" is still CON.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char &c : base)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    static constexpr std::array<std::string_view, 7> fixed = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$",
                                                              "CONOUT$"};
    if (std::find(fixed.begin(), fixed.end(), base) != fixed.end())
        return true;
    // COM1 to COM9 and LPT1 to LPT9 only; "COM10" has five characters and passes as an ordinary
    // name.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

// The folder components and the file name of a member (the name empty for a
// folder entry), or nullopt when the member would leave the target folder.
struct MemberPath {
    std::vector<std::string> folders;
    std::string name;
};

std::optional<MemberPath> splitMember(std::string_view stored)
{
    // Separators are unified before the checks, so both spellings of a path meet the same rules.
    const std::string text = platform::normalizeSeparators(stored);
    if (text.empty() || text.front() == '/' || text.find(':') != std::string::npos ||
        text.find('\0') != std::string::npos)
        return std::nullopt;
    MemberPath result;
    std::size_t start = 0;
    // With "a/b/" the last round starts at the text's end and yields an empty part, which is
    // skipped. min turns the npos of a failed find into the text's length.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = std::string_view(text).substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".") {
            if (isDeviceName(part))
                return std::nullopt;
            result.folders.emplace_back(part);
        }
        start = end + 1;
    }
    // "img/a.tif" gives the folder img and the name a.tif; "img/" keeps img as a folder and leaves
    // the name empty.
    if (!text.ends_with('/') && !result.folders.empty()) {
        result.name = std::move(result.folders.back());
        result.folders.pop_back();
    }
    return result;
}

bool isSymlink(const fs::path &path)
{
    // symlink_status looks at the link itself, not at what it points to; a missing path answers
    // false.
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// The folder under root for the components, created where missing. Existing
// folders are matched without regard to case; a symbolic link on the way is
// refused, so the result stays under root.
std::optional<fs::path> makeFolders(const fs::path &root, const std::vector<std::string> &folders)
{
    fs::path current = root;
    for (const std::string &part : folders) {
        fs::path next = current / part;
        std::error_code ec;
        // The exact spelling wins. Only when nothing has that name is a folder differing in case
        // reused.
        if (!fs::exists(fs::symlink_status(next, ec)))
            if (auto found = platform::resolveCaseBlind(next))
                next = *found;
        // This must follow the lookup above, which may have found a link, and precede
        // is_directory, which would follow one out of root.
        if (isSymlink(next))
            return std::nullopt;
        // An ordinary file of that name makes the creation fail, and the member with it.
        if (!fs::is_directory(next, ec) && !fs::create_directory(next, ec))
            return std::nullopt;
        current = std::move(next);
    }
    return current;
}

// The size a member may have: a drawing or the page pack is far smaller than
// the upper limit, and compresses far less than a member built to fill the disk.
constexpr zip_uint64_t kMemberLimit = zip_uint64_t(256) << 20;
constexpr zip_uint64_t kRatioFloor = zip_uint64_t(4) << 20;
constexpr zip_uint64_t kMaxRatio = 100;

zip_uint64_t memberAllowance(zip_uint64_t archiveSize)
{
    return std::min(kMemberLimit, std::max(kRatioFloor, archiveSize * kMaxRatio));
}

// The member's stated size when it is within allowance, else nullopt with the
// reason written to the error stream.
std::optional<zip_uint64_t> memberSize(zip_t *archive, zip_uint64_t index, zip_uint64_t allowance,
                                       const fs::path &archivePath, const char *stored)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    if (st.size <= allowance)
        return st.size;
    std::fprintf(stderr, "%s: member %s refused: %llu bytes, more than the %llu bytes allowed for this archive\n",
                 archivePath.c_str(), stored, static_cast<unsigned long long>(st.size),
                 static_cast<unsigned long long>(allowance));
    return std::nullopt;
}

// True when the file system of fd has room for size bytes.
bool hasRoom(int fd, zip_uint64_t size)
{
    struct statvfs fsInfo;
    return fstatvfs(fd, &fsInfo) != 0 || zip_uint64_t(fsInfo.f_bavail) * fsInfo.f_frsize > size;
}

// Writes the member's content (at most size bytes, whatever the data hold) to
// a new file in folder, then renames it over destination: an existing file
// (or link) there is replaced, never written through.
bool writeMember(zip_t *archive, zip_uint64_t index, zip_uint64_t size, const fs::path &folder,
                 const fs::path &destination)
{
    ZipFilePtr file(zip_fopen_index(archive, index, 0));
    if (!file)
        return false;
    std::string tempName = (folder / ".unz-XXXXXX").string();
    const int fd = mkstemp(tempName.data());
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0644) == 0 && hasRoom(fd, size);
    std::array<char, 64 * 1024> buffer;
    zip_uint64_t total = 0;
    while (ok) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        total += n > 0 ? static_cast<zip_uint64_t>(n) : 0;
        if (n < 0 || total > size)
            ok = false;
        if (n <= 0 || !ok)
            break;
        for (zip_int64_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, static_cast<std::size_t>(n - done));
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tempName.c_str(), destination.c_str()) == 0;
    if (!ok)
        ::unlink(tempName.c_str());
    return ok;
}

} // namespace

namespace {

// A member chosen for extraction; size empty when it is refused for its size.
struct PlannedMember {
    zip_uint64_t index;
    MemberPath path;
    std::optional<zip_uint64_t> size;
};

struct Plan {
    std::vector<PlannedMember> members;
    zip_uint64_t total = 0; // of the files that may be written
    int code = UnzOk;       // of the members refused for their names
    bool matched = false;   // a file member has the name asked for
};

// The members to extract: every one, or the first file named include; a
// member whose name would leave the target folder is refused.
Plan planMembers(zip_t *archive, const std::string &includeUtf8, zip_uint64_t allowance, const fs::path &archivePath)
{
    Plan plan;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && !plan.matched; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char *stored = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!stored)
            continue;
        auto member = splitMember(stored);
        if (!member) {
            plan.code = std::max(plan.code, static_cast<int>(UnzWarning));
            continue;
        }
        if (!includeUtf8.empty() && !platform::sameNameIgnoringCase(member->name, includeUtf8))
            continue;
        std::optional<zip_uint64_t> size;
        if (!member->name.empty()) {
            size = memberSize(archive, index, allowance, archivePath, stored);
            plan.total += size.value_or(0);
            plan.matched = !includeUtf8.empty();
        }
        plan.members.push_back({index, std::move(*member), size});
    }
    return plan;
}

// True when the members together stay within allowance and the target's file
// system has room for them; otherwise the reason goes to the error stream.
bool wholeArchiveFits(const Plan &plan, zip_uint64_t allowance, const fs::path &archivePath, const fs::path &root)
{
    struct statvfs fsInfo;
    const bool room =
        statvfs(root.c_str(), &fsInfo) != 0 || zip_uint64_t(fsInfo.f_bavail) * fsInfo.f_frsize > plan.total;
    if (plan.total <= allowance && room)
        return true;
    std::fprintf(stderr, "%s: refused: its members hold %llu bytes, %s\n", archivePath.c_str(),
                 static_cast<unsigned long long>(plan.total),
                 room ? ("more than the " + std::to_string(allowance) + " bytes allowed for this archive").c_str()
                      : "more than the target's file system has room for");
    return false;
}

} // namespace

int Unzip_Files(const fs::path &archive, const fs::path &target, bool keepFolders, const std::string &include,
                fs::path *written)
{
    const auto archivePath = platform::resolveCaseBlind(archive);
    std::error_code ec;
    if (!archivePath || !fs::is_regular_file(*archivePath, ec))
        return UnzNoArchive;
    const auto targetFound = platform::resolveCaseBlind(target);
    const fs::path root = targetFound ? fs::canonical(*targetFound, ec) : fs::path();
    if (root.empty() || !fs::is_directory(root, ec))
        return UnzError;

    int openError = 0;
    ZipPtr zip(zip_open(archivePath->c_str(), ZIP_RDONLY, &openError));
    if (!zip)
        return UnzBadArchive;

    const std::uintmax_t archiveSize = fs::file_size(*archivePath, ec);
    const zip_uint64_t allowance = memberAllowance(ec ? 0 : archiveSize);
    const std::string includeUtf8 = platform::nameFromCp1252(include);
    const Plan plan = planMembers(zip.get(), includeUtf8, allowance, *archivePath);
    if (!include.empty() && !plan.matched)
        return UnzNoMatch;
    if (!wholeArchiveFits(plan, allowance, *archivePath, root))
        return UnzError;
    int code = plan.code;
    for (const PlannedMember &member : plan.members) {
        if (member.path.name.empty()) {
            if (keepFolders && !makeFolders(root, member.path.folders))
                code = std::max(code, static_cast<int>(UnzError));
            continue;
        }
        const auto folder = keepFolders ? makeFolders(root, member.path.folders) : std::optional<fs::path>(root);
        // A member asked for by name is written under that name.
        const std::string &name = include.empty() ? member.path.name : includeUtf8;
        const fs::path destination = folder ? platform::resolveForWrite(*folder / name) : fs::path();
        if (!member.size || !folder || fs::is_directory(fs::symlink_status(destination, ec)) ||
            !writeMember(zip.get(), member.index, *member.size, *folder, destination)) {
            code = std::max(code, static_cast<int>(UnzError));
        } else if (written) {
            *written = destination;
        }
    }
    return code;
}

std::string Extract_Drawing(const std::string &NUMIMG, const std::string &SMOD)
{
    try {
        const std::string member = platform::ucase(NUMIMG + ".tif");
        const std::string archiveName = SMOD + ".zip";
        if (!platform::isSafeComponent(member) || !platform::isSafeComponent(archiveName) ||
            sub_Declare.DrawingsDir.empty() || sub_Declare.TempDir.empty())
            return {};
        const fs::path archive = platform::pathFromText(sub_Declare.DrawingsDir) / platform::pathFromText(archiveName);
        fs::path written;
        if (Unzip_Files(archive, platform::pathFromText(sub_Declare.TempDir), false, member, &written) != UnzOk)
            return {};
        return sub_Declare.TempDir + "/" + platform::textFromPath(written.filename());
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        return {};
    } catch (...) {
        platform::Log_Swallowed("unknown failure extracting " + NUMIMG);
        return {};
    }
}

void Extract_Local_Pack()
{
    const fs::path program = platform::programDir();
    // Without a local.zip this returns UnzNoArchive before anything is touched.
    Unzip_Files(program / "local.zip", program, true);
}

} // namespace VBUnzBas
