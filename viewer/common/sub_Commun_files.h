#pragma once

#include "process.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Files, folders, optical drives and hidden runs of other programs. Paths are
// cp1252 texts; a '\' in them is read as '/', and names are looked up without
// regard to case.
namespace sub_Commun {

// True when a search for path (wildcards allowed in its last component) finds
// an ordinary file: folders and hidden files do not count. False on any error.
bool File_Exists(const std::string &path);

// True when path names an ordinary file, looked up without regard to case as
// File_Exists does, but taken as a name: one whose file name holds a wildcard
// names no file.
bool Literal_File_Exists(const std::string &path);

// Makes the source writable (failures ignored), creates the destination's
// folders when makeFolders is set, and copies source over destination unless
// both name the same file. 0, or the copy's error number, kept with its text in
// sub_Declare.LastErrNumber and LastErrText.
std::int32_t Copy_File(const std::string &source, const std::string &destination, bool makeFolders = true);

// Creates each folder of path from its second component on; existing folders
// are passed over. 0 when done, -1 when path has fewer than two components,
// else the error number (LastErrNumber, and LastErrText "MakeSubDir() ...").
std::int32_t MakeSubDir(const std::string &path);

// The mount point of the optical drive that holds a disc (the first whose root
// is not empty), else of the first optical drive; empty when there is none.
std::string Find_CD_Drive();

// 256 characters: the volume label of root, a NUL and blanks; 256 blanks when
// the label cannot be read.
std::string Get_Volume_Label(const std::string &root);

constexpr std::chrono::milliseconds kRunLimit{10000};

// Runs program with args (cp1252 texts, no shell), hidden, in the current
// folder, and waits at most limit; past it the program is killed and reaped.
// A program that cannot be started returns at once.
platform::RunResult Run_And_Wait(const std::string &program, const std::vector<std::string> &args,
                                 std::chrono::milliseconds limit = kRunLimit);

} // namespace sub_Commun
