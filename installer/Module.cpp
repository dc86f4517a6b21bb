#include "Module.h"

#include "cp1252.h"
#include "drives.h"
#include "files.h"
#include "ini.h"
#include "process.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "vbstring.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace Module {

void Wait_Seconds(std::int16_t n, installer::EventLoop &loop)
{
    // Whole seconds explain the spread: with n = 2, a start at 10.9 aims at 12 and waits about 1.1
    // seconds. With n = 0 no event is processed.
    const std::int64_t until = loop.nowSeconds() + n;
    while (until > loop.nowSeconds()) {
        loop.sleepMilliseconds(100);
        loop.doEvents();
    }
}

std::string Read_Ini_File(const std::string &section, const std::string &key, const std::string &file)
{
    return sub_Commun::Cut_At_Nul(platform::readProfileString(platform::pathFromText(file), section, key));
}

std::string Get_Parent_Folder(const std::string &path)
{
    std::string folder = platform::trim(platform::normalizeSeparators(path));
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // The position counts from 1, with 0 for none, so the cut keeps the slash: in "/cd/GO" it is
    // 4, giving "/cd/".
    const int at = sub_Commun::Find_Last(folder, "/");
    return at > 0 ? folder.substr(0, static_cast<std::size_t>(at)) : std::string();
}

namespace {

// Where the last path component of the text's first end characters begins.
std::size_t lastComponent(const std::string &text, std::size_t end)
{
    const std::size_t separator = end == 0 ? std::string::npos : text.find_last_of("/\\", end - 1);
    return separator == std::string::npos ? 0 : separator + 1;
}

// True when that last component holds a dot.
bool hasExtension(const std::string &text, std::size_t end)
{
    return text.find('.', lastComponent(text, end)) < end;
}

// The next blank at or after from that a separator follows.
std::size_t nextSwitch(const std::string &text, std::size_t from)
{
    return std::min(text.find(" /", from), text.find(" \\", from));
}

} // namespace

std::string Get_Program_Path(const std::string &commandLine)
{
    // The arguments begin at a blank followed by a separator (a switch such
    // as "/Q", or an absolute path) where the path before it ends in a name
    // with a dot, or at the end; the extension is the first dot of that name,
    // so dots and blanks in folder names ("ORVA_3.0 beta/", "first.last/")
    // are passed over. Where folder names leave several such blanks, the first
    // that ends an existing file's name is taken, else the first.
    std::vector<std::string> programs;
    for (std::size_t at = nextSwitch(commandLine, 0);; at = nextSwitch(commandLine, at + 1)) {
        const std::size_t arguments = std::min(at, commandLine.size());
        if (hasExtension(commandLine, arguments)) {
            const std::size_t blank = commandLine.find(' ', commandLine.find('.', lastComponent(commandLine, arguments)));
            programs.push_back(blank == std::string::npos ? commandLine : commandLine.substr(0, blank + 1));
            if (sub_Commun::File_Exists(platform::trim(programs.back())))
                return programs.back();
        }
        if (at == std::string::npos)
            break;
    }
    return programs.empty() ? std::string(platform::namePrefix(commandLine, 4)) : programs.front();
}

bool Is_Mount_Point(const std::string &folder, const fs::path &mountInfo)
{
    std::error_code ec;
    const fs::path path = fs::canonical(platform::pathFromText(folder), ec);
    if (ec)
        return false;
    std::ifstream in(mountInfo, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        for (const platform::MountEntry &mount : platform::parseMountInfo(text.str()))
            if (fs::path(mount.mountPoint) == path)
                return true;
        return false;
    }
    // Without a mount table: the root of another filesystem than its parent's.
    struct stat self {};
    struct stat parent {};
    if (::stat(path.c_str(), &self) != 0 || ::stat((path / "..").c_str(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

CommandLine splitCommandLine(const std::string &commandLine)
{
    const std::string head = Get_Program_Path(commandLine);
    CommandLine result{platform::trim(head), {}};
    // Uses the untrimmed head's length, since trimming may have shortened the program's name.
    std::string rest = commandLine.substr(head.size());
    while (!rest.empty()) {
        const std::string arg = sub_Commun::Take_Token(rest, " ");
        // Several blanks in a row give empty tokens, which are no arguments.
        if (!arg.empty())
            result.args.push_back(arg);
    }
    return result;
}

namespace {

std::vector<std::uint64_t> versionComponents(const std::string &version)
{
    std::vector<std::uint64_t> parts;
    std::string rest = platform::trim(version);
    // Runs at least once, so an empty version counts as a single 0.
    do {
        const std::string part = sub_Commun::Take_Token(rest, ".");
        std::uint64_t value = 0;
        for (const char c : part) {
            // Reading stops at the first non-digit, so "5b" counts as 5. The limit is tested
            // before multiplying, which keeps the value far below the 64-bit maximum.
            if (c < '0' || c > '9' || value > 1'000'000'000'000ULL)
                break;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        parts.push_back(value);
    } while (!rest.empty());
    return parts;
}

} // namespace

bool isNewerVersion(const std::string &a, const std::string &b)
{
    const std::vector<std::uint64_t> pa = versionComponents(a);
    const std::vector<std::uint64_t> pb = versionComponents(b);
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // Padding with 0 makes "3.1" and "3.1.0" equal, so neither is newer.
        const std::uint64_t x = i < pa.size() ? pa[i] : 0;
        const std::uint64_t y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

} // namespace Module

namespace Exec {

namespace {

// The program as an absolute path, so that a bare name is never looked up
// on PATH.
fs::path programPath(const std::string &program)
{
    std::error_code ec;
    const fs::path path = platform::pathFromText(program);
    // Without a case-blind match the path is used as written, and the start itself then decides.
    const fs::path found = platform::resolveCaseBlind(path).value_or(path);
    const fs::path absolute = fs::absolute(found, ec);
    return ec ? found : absolute;
}

} // namespace

std::int32_t Run_And_Wait(const std::string &commandLine)
{
    const Module::CommandLine command = Module::splitCommandLine(commandLine);
    if (command.program.empty())
        return -1;
    platform::RunOptions options;
    options.hidden = false;
    const platform::RunResult result = platform::runAndWait(programPath(command.program), platform::nativeArgs(command.args), options);
    return result.status == platform::RunStatus::Exited ? result.exitCode : -1;
}

bool Start(const std::string &commandLine)
{
    const Module::CommandLine command = Module::splitCommandLine(commandLine);
    if (command.program.empty())
        return false;
    return platform::startDetached(programPath(command.program), platform::nativeArgs(command.args));
}

} // namespace Exec
