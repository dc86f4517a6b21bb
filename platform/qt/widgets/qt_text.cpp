/*
 * Converts between the program's cp1252 strings and Qt's Unicode text with UTF-8 as the step
 * between, while native paths skip cp1252 altogether.
 */
#include "qt_text.h"

#include "cp1252.h"

namespace platform {

QString toQString(const std::string &cp1252)
{
    return QString::fromStdString(nameFromCp1252(cp1252));
}

std::string fromQString(const QString &text)
{
    return utf8ToCp1252(text.toStdString());
}

std::string nameFromQString(const QString &text)
{
    return nameToCp1252(text.toStdString());
}

QString qStringFromPath(const std::filesystem::path &path)
{
    // On POSIX systems native() is a byte string, read here as UTF-8.
    return QString::fromStdString(path.native());
}

std::filesystem::path pathFromQString(const QString &text)
{
    return std::filesystem::path(text.toStdString());
}

std::string textFromEngineFile(const QString &localFile)
{
    return engineNameToCp1252(localFile.toStdString());
}

} // namespace platform
