#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string_view>

// Failures the programs swallow on purpose, one statement at a time. Each is
// logged at debug level with its place to the category "orva.ignored.<subsystem>"
// (the subsystem taken from the source folder; "orva.ignored" outside them),
// off unless the Qt logging rules switch it on, for instance
// QT_LOGGING_RULES="orva.ignored*.debug=true".
namespace orva {

// Logs one swallowed failure, at the place of the call unless told another:
// a catch block that goes on with a default calls it with the failure's text.
void Log_Swallowed(std::string_view message, const std::source_location &where = std::source_location::current());

// The name of the category a failure swallowed in that source file goes to.
const char *Swallowed_Category(std::string_view file);

// Runs one statement whose failure is ignored.
template <class Statement>
void Ignore(Statement statement, std::source_location where = std::source_location::current())
{
    try {
        statement();
    } catch (const std::exception &e) {
        Log_Swallowed(e.what(), where);
    }
}

// Runs a window event's handler; its failure ends the event only.
void Guarded(const std::function<void()> &action, std::source_location where = std::source_location::current());

} // namespace orva
