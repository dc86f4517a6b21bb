/*
 * Offers waiting, profile, path, command-line and version helpers, and two ways of starting a
 * program. To start one, the command line is cut into a program and its arguments, the program is
 * made absolute, and the platform layer then runs it to its end or detached. No state is kept
 * between calls; the event loop is handed in where a wait has to keep the window alive.
 */
#include "Module.h"

#include "cp1252.h"
#include "files.h"
#include "ini.h"
#include "process.h"
#include "sub_Commun_text.h"
#include "vbstring.h"

#include <filesystem>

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

std::string Get_Program_Path(const std::string &commandLine)
{
    // The extension's dot is the first one that no separator follows before
    // the next blank: dots of folder names ("ORVA_3.0/", "first.last/") are
    // passed over.
    for (std::size_t dot = commandLine.find('.'); dot != std::string::npos; dot = commandLine.find('.', dot + 1)) {
        // In "/ORVA_3.0/setup.exe /Q" the first dot's piece is ".0/setup.exe", which holds a slash
        // and is skipped; the second gives "/ORVA_3.0/setup.exe " with its blank.
        const std::size_t blank = commandLine.find(' ', dot);
        const std::string component = commandLine.substr(dot, blank == std::string::npos ? blank : blank - dot);
        if (component.find_first_of("/\\") == std::string::npos)
            return platform::left(commandLine, dot + 5);
    }
    return platform::left(commandLine, 4);
}

bool Is_Mount_Point(const std::string &folder)
{
    struct stat self {};
    struct stat parent {};
    const fs::path path = platform::pathFromText(folder);
    if (::stat(path.c_str(), &self) != 0 || ::stat((path / "..").c_str(), &parent) != 0)
        return false;
    // A mount shows as a change of device between folder and parent. The root is its own parent,
    // hence the inode test.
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
