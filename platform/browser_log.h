#pragma once

#include <string_view>

class QLoggingCategory;

namespace platform {

// The browsers' log, category "orva.browser": the engine adapter's reports at
// debug level, and a warning for each wait on a browser that ran to its limit
// (shown unless the logging rules switch it off).
const QLoggingCategory &browserLog();

// Logs a warning in the browsers' log; message is cp1252.
void warnBrowser(std::string_view message);

} // namespace platform
