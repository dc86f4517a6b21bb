#pragma once

#include "cp1252.h"

#include <QString>

#include <string>

namespace orva {

// Program text (cp1252) for Qt.
inline QString fromText(const std::string &text)
{
    return QString::fromUtf8(platform::cp1252ToUtf8(text));
}

} // namespace orva
