#pragma once

#include <QString>

#include <filesystem>
#include <string>

// Program text is cp1252; Qt's is Unicode. Every crossing goes through here.
namespace platform {

// The escapes of letters outside cp1252 (nameToCp1252) come out as those letters.
QString toQString(const std::string &cp1252);
// Letters outside cp1252 become '?': for typed and shown text, not for paths.
std::string fromQString(const QString &text);

// The system's text of a control that holds file names or paths (set from
// toQString), without loss: letters outside cp1252 become escapes again.
std::string nameFromQString(const QString &text);

// A native path as Qt text and back, without loss.
QString qStringFromPath(const std::filesystem::path &path);
std::filesystem::path pathFromQString(const QString &text);

// The system's text of a file path that the browser engine reports for a page
// the programs wrote (engineNameToCp1252).
std::string textFromEngineFile(const QString &localFile);

} // namespace platform
