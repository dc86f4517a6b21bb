#include "jet.h"

#include "cp1252.h"
#include "database.h"
#include "database_p.h"
#include "files.h"
#include "folders.h"
#include "process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>

#ifndef ORVA_JET_HELPER_BUILD
#define ORVA_JET_HELPER_BUILD ""
#endif

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char *kHelperName = "jet2sqlite";
// Part of the cache key: a change of the conversion's output makes new copies.
constexpr const char *kFormatVersion = "1";
// A conversion that outlasts this is taken for a reader gone round in circles:
// a fixed part, and a second for each 2 MB (it converts some 80 MB a second).
constexpr std::chrono::seconds kConversionBase{30};
constexpr std::uintmax_t kBytesPerSecond = 2u << 20;

std::function<void(bool)> &observer()
{
    static std::function<void(bool)> o;
    return o;
}

// Tells the observer that a conversion runs while it lives.
class Converting {
public:
    Converting()
    {
        if (observer())
            observer()(true);
    }
    ~Converting()
    {
        if (observer())
            observer()(false);
    }
    Converting(const Converting &) = delete;
    Converting &operator=(const Converting &) = delete;
};

[[noreturn]] void notADatabase(const fs::path &jet)
{
    fail(dberr::kNotADatabase, "Unrecognized database format " + quotedPath(jet) + ".");
}

[[noreturn]] void cannotWrite(const fs::path &jet, const fs::path &file, const std::error_code &ec)
{
    fail(dberr::kCannotOpen, "Could not open " + quotedPath(jet) + ": cannot write " + quotedPath(file) + ": " +
                                 utf8ToCp1252(ec.message()));
}

// The converter beside the running program (the program folder), else the
// one of the build tree (tests and benchmarks).
fs::path helper()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / kHelperName;
        if (fs::is_regular_file(beside, ec))
            return beside;
    }
    return fs::path(ORVA_JET_HELPER_BUILD);
}

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 1469598103934665603ull)
{
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string hex(std::uint64_t v)
{
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// A name for a file being written beside target, unique to this process.
fs::path partialName(const fs::path &target)
{
    static std::atomic<unsigned> counter{0};
    fs::path partial = target;
    partial += ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return partial;
}

void removeQuietly(const fs::path &path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// Converts jet into the new file out; throws kNotADatabase, out then gone.
void convert(const fs::path &jet, const fs::path &out)
{
    const fs::path program = helper();
    fs::path errors = out;
    errors += ".stderr";
    RunOptions options;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(jet, ec);
    options.limit = kConversionBase + std::chrono::seconds(ec ? 0 : size / kBytesPerSecond);
    options.errorFile = errors;
    RunResult result;
    {
        Converting busy;
        result = runAndWait(program, {jet.native(), out.native()}, options);
    }
    std::string said;
    readWholeFile(errors, said);
    removeQuietly(errors);
    if (!result.started()) {
        removeQuietly(out);
        fail(dberr::kCannotOpen, "Could not open " + quotedPath(jet) + ": the Jet converter " + quotedPath(program) +
                                     " cannot be started.");
    }
    if (result.status != RunStatus::Exited || result.exitCode != 0 || !said.empty()) {
        removeQuietly(out);
        notADatabase(jet);
    }
}

} // namespace

void setConversionObserver(std::function<void(bool converting)> o)
{
    observer() = std::move(o);
}

namespace jet {

bool isJetFile(const fs::path &path)
{
    static constexpr std::string_view kSignature("\0\1\0\0Standard Jet DB\0", 20);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::array<char, kSignature.size()> head{};
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    ::close(fd);
    return got == static_cast<ssize_t>(head.size()) && std::string_view(head.data(), head.size()) == kSignature;
}

fs::path keptName(const fs::path &path)
{
    fs::path kept = path;
    kept += ".jet";
    return kept;
}

fs::path cachedCopy(const fs::path &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        fail(dberr::kFileNotFound, "Could not find file " + quotedPath(path) + ".");
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    const std::uint64_t placeHash = fnv1a(absolute.native());
    const std::string place = hex(placeHash);
    const std::string state = std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                              std::to_string(st.st_mtim.tv_nsec) + ":" + kFormatVersion;
    const fs::path folder = cacheDir() / "jet";
    const fs::path copy = folder / (place + "-" + hex(fnv1a(state, placeHash)) + ".sqlite");
    if (fs::is_regular_file(copy, ec))
        return copy;
    fs::create_directories(folder, ec);
    if (ec)
        cannotWrite(path, folder, ec);
    const fs::path partial = partialName(copy);
    convert(path, partial);
    fs::rename(partial, copy, ec);
    if (ec) {
        removeQuietly(partial);
        cannotWrite(path, copy, ec);
    }
    // The copies of the file's earlier states serve no one any more.
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().native();
        if (entry.path() != copy && name.starts_with(place + "-") && name.ends_with(".sqlite"))
            removeQuietly(entry.path());
    }
    return copy;
}

void convertInPlace(const fs::path &path)
{
    // One program converts at a time; the others find the SQLite file after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(dberr::kCannotOpen, "Could not open " + quotedPath(path) + ".");
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{fd};
    ::flock(fd, LOCK_EX);
    if (!isJetFile(path))
        return;
    const fs::path partial = partialName(path);
    convert(path, partial);
    std::error_code ec;
    const fs::path kept = keptName(path);
    fs::remove(kept, ec);
    fs::create_hard_link(path, kept, ec);
    if (ec)
        fs::copy_file(path, kept, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, path, ec);
    if (ec) {
        removeQuietly(partial);
        cannotWrite(path, path.parent_path(), ec);
    }
}

} // namespace jet

} // namespace platform
