#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File names looked up the way Windows does: without regard to case, with the
// Windows wildcard rules. Paths are native (UTF-8 on Linux); text of the
// programs (cp1252) crosses over with pathFromText / textFromPath.
namespace platform {

// Case-blind comparison of two file names (ASCII and Latin-1 letters).
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The existing path that differs from path at most in the case of its
// components, or nullopt. Each component is looked up in its folder: the exact
// name first, then the first case-blind match in name order. "." and ".."
// components are kept as they are.
std::optional<std::filesystem::path> resolveCaseBlind(const std::filesystem::path &path);

// The path to write to: the existing file whose name differs only in case when
// there is one (so "a.GIF" is not created beside "a.gif"); otherwise the
// folder resolved case-blind (when it exists) with the name as given.
std::filesystem::path resolveForWrite(const std::filesystem::path &path);

// True when something (file or folder) exists at path, looked up case-blind.
bool existsCaseBlind(const std::filesystem::path &path);

// True when pattern holds '*' or '?'.
bool hasWildcard(std::string_view pattern);

// Windows wildcard match, without regard to case: '*' any run of characters
// (dots included), '?' exactly one. A pattern ending in ".*" also matches the
// name without that dot ("*.*" matches "README", "tarv*.*" matches "tarv").
bool wildcardMatch(std::string_view pattern, std::string_view name);

enum class EntryKind { Files, Folders, Any };

// Native names in folder (looked up case-blind) that match pattern (the
// system's text), in case-blind name order. Files are regular files (symbolic links followed); names starting
// with '.' count as hidden and are never listed. Empty when the folder cannot
// be read.
std::vector<std::string> listFolder(const std::filesystem::path &folder, std::string_view pattern,
                                    EntryKind kind = EntryKind::Files);

// The ordinary files matching a path whose last component may hold wildcards
// (folder/pattern), as full paths in name order; the folder part is looked up
// case-blind. Empty when nothing matches or the folder cannot be read.
std::vector<std::filesystem::path> findFiles(const std::filesystem::path &pathPattern);

// A path as written in settings or data, with every '\' turned into '/'.
std::string normalizeSeparators(std::string_view text);
// A path text with '\\' read as '/', "." and empty components dropped and
// ".." taking away the component before it ("/a/./b//../c/" gives "/a/c"):
// one spelling of each path, so that paths compare as text.
std::string normalizePath(std::string_view text);

// The one crossing between paths and the system's text. A native path from
// program text: cp1252 to UTF-8, the escapes of nameToCp1252 undone, '\' read
// as '/'.
std::filesystem::path pathFromText(std::string_view cp1252Text);

// Program text (cp1252) from a native path, without loss: letters outside
// cp1252 are carried as the escapes of nameToCp1252 (cp1252.h).
std::string textFromPath(const std::filesystem::path &path);

// True when name is one non-empty path component that names one file of its
// folder: no '/', '\', NUL, no wildcard, and not "." or "..". Names taken from
// data or links must pass before they are joined to a folder.
bool isSafeComponent(std::string_view name);

// Replaces the content of the file at path with bytes (creating it, mode
// 0644 less the umask). An existing file is written over in place and then
// cut to its new length: a truncate-then-write makes the filesystem flush the
// file at close, which costs far more than the write. False, with errno set,
// when the file cannot be written.
bool overwriteFile(const std::filesystem::path &path, std::string_view bytes);
// The same on a file already open for writing (from its start; the
// descriptor stays open). False, with errno set, when it cannot be written.
bool overwriteOpenFile(int fd, std::string_view bytes);

// True when the file at path can be written (it is created when missing).
bool canWriteFile(const std::filesystem::path &path);

// How readWholeFile ended; errno tells why for the failures.
enum class ReadResult { Read, CannotOpen, CannotRead };
// The whole content of the file at path into bytes (what was read, on a
// failure).
ReadResult readWholeFile(const std::filesystem::path &path, std::string &bytes);

// Copies the file from over the file to, as overwriteFile writes; false, with
// errno set, when from cannot be read or to cannot be written.
bool copyFileOver(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace platform
