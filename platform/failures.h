#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

// The programs' numbered run-time errors, and the failures they swallow on
// purpose, one statement at a time. Each swallowed failure is logged at debug level with its place to the category "orva.ignored.<subsystem>"
// (the subsystem taken from the source folder; "orva.ignored" outside them),
// off unless the Qt logging rules switch it on, for instance
// QT_LOGGING_RULES="orva.ignored*.debug=true".
namespace platform {

// A run-time error with the original error number (9: subscript out of range,
// 5: invalid procedure call), raised by routines that handle no error
// themselves; the caller decides what to do with it.
class VbError : public std::runtime_error {
public:
    VbError(std::int32_t number, const std::string &text) : std::runtime_error(text), m_number(number) {}
    std::int32_t number() const { return m_number; }

private:
    std::int32_t m_number;
};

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

} // namespace platform
