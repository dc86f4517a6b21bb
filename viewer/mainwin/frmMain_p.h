#pragma once

#include <exception>
#include <string>

// Helpers of the main window's sources.
namespace orva::mainwin {

// Runs one statement whose failure is ignored.
template <class Statement>
void Ignore(Statement statement)
{
    try {
        statement();
    } catch (const std::exception &) {
    }
}

// Blanks trimmed at both ends.
std::string Trim(const std::string &text);

} // namespace orva::mainwin
