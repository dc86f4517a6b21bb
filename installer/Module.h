#pragma once

#include "Controls.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Small routines of the installer. Paths are cp1252 texts with '/' as
// separator (a '\' is read as '/').
namespace Module {

// Waits while the time of day (whole seconds) plus n is later than now,
// sleeping 100 ms and then processing the window events on each pass: between
// n - 1 and n seconds.
void Wait_Seconds(std::int16_t n, installer::EventLoop &loop);

// The key's value in the profile file, whole whatever its length, cut at a
// NUL; empty when missing.
std::string Read_Ini_File(const std::string &section, const std::string &key, const std::string &file);

// The trimmed path without one trailing separator, cut after its last
// separator ("/cd/GO" and "/cd/GO/" give "/cd/"); empty without a separator.
std::string Get_Parent_Folder(const std::string &path);

// The program part of a command line: the text up to the extension of the
// program's last path component, with the blank after it when arguments
// follow; the first four characters of a text whose last component has no
// dot. The arguments begin at the first blank followed by a separator ("/Q",
// "/tmp/x"), so the folders may hold dots and blanks ("/media/ORVA 3.0/first.last/
// Install/DAO1/setup.exe /QT" gives ".../setup.exe ").
std::string Get_Program_Path(const std::string &commandLine);

// True when folder is the root of a mount (a disc's mount point, a folder
// bound onto another, or "/"), as the mount table names it; the device test
// when the table cannot be read.
bool Is_Mount_Point(const std::string &folder,
                    const std::filesystem::path &mountInfo = "/proc/self/mountinfo");

// A command line as a program and its arguments: the trimmed program part,
// then the rest cut at blanks.
struct CommandLine {
    std::string program;
    std::vector<std::string> args;
};
CommandLine splitCommandLine(const std::string &commandLine);

// True when version a is newer than version b, comparing their
// dot-separated components as numbers ("3.10" is newer than "3.9"); a missing
// component counts 0, a component that is no number too.
bool isNewerVersion(const std::string &a, const std::string &b);

} // namespace Module

// Starting the setup programs and the viewer (an argument vector, no shell).
namespace Exec {

// Runs the command line and waits for its end without a time limit; its exit
// code, or -1 when it could not be started or did not exit by itself.
std::int32_t Run_And_Wait(const std::string &commandLine);

// Starts the command line and returns at once; false when it could not start.
bool Start(const std::string &commandLine);

} // namespace Exec
