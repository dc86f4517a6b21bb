#pragma once

#include <chrono>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

namespace platform {
class Browser;
}

// The viewer's routines around its browsers and the navigation links.
namespace sub_Web {

// How long Wait_Ready waits at most by default.
inline constexpr std::chrono::milliseconds kWaitReadyLimit{20000};

// Processes window events until the browser is complete (ready state 4) and
// not busy, reading both on every pass. Gives up after limit: false then, and
// the caller goes on as after a failed load, and a warning in the browsers'
// log (platform/browser_log.h) names the caller's place.
bool Wait_Ready(platform::Browser &browser, std::chrono::milliseconds limit = kWaitReadyLimit,
                std::source_location where = std::source_location::current());

// Blocks the thread, in one-second sleeps, until about seconds have passed;
// processes no events. Zero or less returns at once.
void Wait_Seconds(std::int16_t seconds);

// The value of a navigation link, and its keyword (without "(") in keyword;
// the empty text and "???" for an address that is no link or holds no known
// keyword. The address is read as it arrives: decoding of "%20" happens
// before, where the browser reports it. Throws platform::VbError 5 when nothing
// follows the keyword's "(" (keyword then still "???").
std::string Parse_Navigation_Url(const std::string &URL, std::string &keyword);

// The text after the first occurrence of key, without the URL's last
// character; empty when key does not occur. Throws platform::VbError 5 when
// nothing follows key.
std::string Get_Argument(const std::string &URL, const std::string &key);

// Refills lstArbo (the main window's hidden list) with the breadcrumb's items
// after the first; stores "INDEX / " in sub_Declare.Breadcrumb when it is
// empty; returns the strip's page (lines joined by CR).
std::string Build_Breadcrumb(std::vector<std::string> &lstArbo);

// Prints the browser's document through the print dialog when its print
// command is enabled. Returns 0 or the error number, which it also records in
// sub_Declare.LastErrNumber and LastErrText; a disabled command gives 0 and
// records nothing.
std::int32_t Print_Document(platform::Browser &browser);

// Error numbers of a print page that did not print: its load outran the
// wait, or the engine refused the print command.
inline constexpr std::int32_t kPrintNotLoaded = 1001;
inline constexpr std::int32_t kPrintRefused = 1002;

// Waits at most limit for the print page the browser is loading, then prints
// it. A wait that runs out, a disabled print command and a failed print are
// failures: returns their number (0 when printed), which it also records in
// sub_Declare.LastErrNumber and LastErrText.
std::int32_t Print_Loaded_Page(platform::Browser &browser, std::chrono::milliseconds limit = kWaitReadyLimit);

} // namespace sub_Web
