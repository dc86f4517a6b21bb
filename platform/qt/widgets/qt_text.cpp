#include "qt_text.h"

#include "cp1252.h"

namespace platform {

QString toQString(const std::string &cp1252)
{
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

std::string fromQString(const QString &text)
{
    return utf8ToCp1252(text.toStdString());
}

} // namespace platform
