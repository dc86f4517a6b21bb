/*
 * Provides the logging category the browsers share and a warning helper that turns cp1252 text,
 * name escapes included, back into Unicode.
 */
#include "browser_log.h"

#include "cp1252.h"

#include <QLoggingCategory>
#include <QString>

namespace platform {

const QLoggingCategory &browserLog()
{
    static const QLoggingCategory category("orva.browser", QtWarningMsg);
    return category;
}

void warnBrowser(std::string_view message)
{
    qCWarning(browserLog).noquote() << QString::fromStdString(nameFromCp1252(message));
}

} // namespace platform
