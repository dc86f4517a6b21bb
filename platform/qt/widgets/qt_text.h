#pragma once

#include <QString>

#include <string>

// Program text is cp1252; Qt's is Unicode. Every crossing goes through here.
namespace platform {

QString toQString(const std::string &cp1252);
std::string fromQString(const QString &text);

} // namespace platform
