/*
 * Waits for a browser to finish loading, reads navigation links, builds the breadcrumb strip and
 * prints pages. Printing a page that is still loading runs through the wait first, then through
 * the same print step as a finished document. Outcomes of printing go to the shared LastErrNumber
 * and LastErrText, and the breadcrumb is read from sub_Declare as well.
 */
#include "sub_Web.h"

#include "sub_Commun_html.h"

#include "browser.h"
#include "browser_log.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <array>
#include <optional>
#include <thread>

namespace sub_Web {

namespace {

// Tried in this order; the first found anywhere in the address wins.
constexpr std::array<const char *, 10> kKeywords = {"LANGUAGE(", "CD(",     "CATALOG(", "MODEL(",    "SGROUP(",
                                                    "SGROUP1(",  "SGROUP2(", "GROUP(",   "RUBRIQUE(", "PR("};

} // namespace

bool Wait_Ready(platform::Browser &browser, std::chrono::milliseconds limit, std::source_location where)
{
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int state = browser.readyState();
        const bool busy = browser.busy();
        if (state == platform::kReadyStateComplete && !busy)
            return true;
        // Tested after the state, so a limit of 0 still reads the browser once and can succeed.
        if (std::chrono::steady_clock::now() >= end) {
            platform::warnBrowser(std::string(where.file_name()) + ":" + std::to_string(where.line()) +
                                  ": not ready after " + std::to_string(limit.count()) + " ms (ready state " +
                                  std::to_string(state) + (busy ? ", busy" : "") + "): " + browser.documentUrl());
            return false;
        }
        browser.processEvents();
    }
}

void Wait_Seconds(std::int16_t seconds)
{
    const auto end = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
    while (end > std::chrono::system_clock::now())
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

std::string Get_Argument(const std::string &URL, const std::string &key)
{
    const auto at = URL.find(key);
    if (at == std::string::npos)
        return {};
    const std::string rest = URL.substr(at + key.size());
    if (rest.empty())
        throw platform::VbError(5, "Invalid procedure call or argument");
    // Drops the closing parenthesis: key "MODEL(" in "navigation:MODEL(A1)" leaves "A1)" and gives
    // "A1". A lone ")" gives the empty text.
    return rest.substr(0, rest.size() - 1);
}

std::string Parse_Navigation_Url(const std::string &URL, std::string &keyword)
{
    keyword = "???";
    const std::string upper = platform::ucase(URL);
    if (upper.find("NAVIGATION:") == std::string::npos)
        return {};
    // "SGROUP(" contains "GROUP(", so it has to stand earlier in the list, or "SGROUP(12)" would
    // be taken for a GROUP link. Keywords match in capitals only, while "navigation:" matches in
    // either case.
    for (const std::string key : kKeywords) {
        if (URL.find(key) == std::string::npos)
            continue;
        std::string value = Get_Argument(URL, key);
        keyword = key.substr(0, key.size() - 1);
        return value;
    }
    return {};
}

std::string Build_Breadcrumb(std::vector<std::string> &lstArbo)
{
    lstArbo.clear();
    const int last = sub_Commun::Split_Tokens(sub_Declare.Breadcrumb, " / ");
    // Runs from the last token down to 1 and inserts at the front, which keeps the original order;
    // token 0 is left out.
    for (int i = last; i >= 1; --i) {
        const std::string &token = sub_Commun::Tokens[size_t(i)];
        // The first two characters of a token are cut off: "M Doors" gives "Doors". Tokens of two
        // characters or fewer give no item.
        const std::string item = platform::trim(token.size() > 2 ? token.substr(2) : std::string());
        if (!item.empty())
            lstArbo.insert(lstArbo.begin(), item);
    }
    if (sub_Declare.Breadcrumb.empty())
        sub_Declare.Breadcrumb = "INDEX / ";
    const std::string &crumb = sub_Declare.Breadcrumb;
    // Takes off the trailing " / ": "INDEX / " is shown as "INDEX".
    const std::string shown = crumb.size() > 3 ? crumb.substr(0, crumb.size() - 3) : std::string();
    const std::string cr = "\r";
    return "<html>" + cr + "<head>" + cr + "<title></title>" + cr + "</head>" + cr +
           "<body topmargin=\"0\" leftmargin=\"0\" bgcolor=\"#00308F\" text=\"#FFFF00\">" + cr +
           "<small><font face=\"Arial,Helvetica,sans-serif\">" + cr + orva::escapeHtml(shown) +
           "</font></small>" + cr + "</body>" +
           cr + "</html>";
}

namespace {

// Also records a 0, so a successful print clears the error number of an earlier one.
std::int32_t Record(const platform::BrowserStatus &outcome)
{
    sub_Declare.LastErrNumber = outcome.number;
    sub_Declare.LastErrText = outcome.text;
    return outcome.number;
}

// The print command's outcome; nothing when the command is disabled.
std::optional<platform::BrowserStatus> Print_If_Enabled(platform::Browser &browser)
{
    std::int32_t status = 0;
    const platform::BrowserStatus query = browser.queryPrintStatus(status);
    // A failed query counts as the outcome, so that callers can tell it from a disabled command.
    if (query.number != 0)
        return query;
    if ((status & platform::kCommandEnabled) == 0)
        return std::nullopt;
    return browser.print();
}

} // namespace

std::int32_t Print_Document(platform::Browser &browser)
{
    const std::optional<platform::BrowserStatus> outcome = Print_If_Enabled(browser);
    return outcome ? Record(*outcome) : 0;
}

std::int32_t Print_Loaded_Page(platform::Browser &browser, std::chrono::milliseconds limit)
{
    if (!Wait_Ready(browser, limit))
        return Record({kPrintNotLoaded, "The print page did not load in time"});
    // Here a disabled command becomes an error, where Print_Document lets it pass as 0.
    return Record(Print_If_Enabled(browser).value_or(
        platform::BrowserStatus{kPrintRefused, "The browser refused to print the page"}));
}

} // namespace sub_Web
