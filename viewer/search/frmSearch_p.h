#pragma once

#include "frmSearch.h"

#include "database.h"
#include "failures.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

// Helpers of the search window's sources.
namespace orva::search {

using platform::Ignore;

inline const std::string kCrLf = "\r\n";
// What a result template holds where the rows go.
inline const std::string kResultMarker = "<FONT COLOR=\"#FFFF00\">%RESULT%</FONT>";

// One result cell: alignment "center" or "left", font size, content (markup).
std::string Result_Cell(const std::string &align, const std::string &size, const std::string &content);

// A field as the content of a data cell: its text made safe for the page and
// a non-breaking blank.
std::string Data_Content(const platform::DbValue &value);

// The data folder's folder of the current language.
std::string Language_Dir();

// The address of a data folder's subfolder (a "/" at its end), made safe to
// stand in a page.
std::string Data_Folder_Url(const std::string &subfolder);

// The text without its double quotes, then without its single quotes.
std::string Remove_Quotes(std::string text);

// The error state of a procedure that ignores its failures one statement at a
// time: the first failure sets it and it stays set until cleared.
class ErrorState {
public:
    template <class Statement>
    void step(Statement statement, std::source_location where = std::source_location::current())
    {
        try {
            statement();
        } catch (const std::exception &e) {
            platform::Log_Swallowed(e.what(), where);
            m_set = true;
        }
    }
    void set() { m_set = true; }
    bool isSet() const { return m_set; }
    void clear() { m_set = false; }

private:
    bool m_set = false;
};

// What varies from one search to another in the run that shows its result.
struct Query {
    std::shared_ptr<platform::Database> db;
    std::string sql;
    platform::DbValues params;
    // The HTML of the current record's row; may throw.
    std::function<std::string(platform::Recordset &, ErrorState &)> row;
    // Appended after SearchRowLimit rows; empty: none.
    std::string ellipsis;
    std::string resultTemplate;
    // The search's own replacements in a template line, before the marker.
    std::function<void(std::string &)> replacements;
    std::string marker = kResultMarker;
    // Shown instead of a result when the query finds no record; empty: the
    // template with no row.
    std::string emptyPage;
};

using sub_Commun::BusySpan;

// A snapshot of the query's records; throws DbError when db is not open.
std::unique_ptr<platform::Recordset> Open_Snapshot(const std::shared_ptr<platform::Database> &db,
                                                   const std::string &sql, const platform::DbValues &params = {});

// Calls each for the records from the current one on, until the last, limit
// records, or the error state is set; returns how many were read.
int Read_Records(platform::Recordset *records, ErrorState &err, const std::function<void()> &each,
                 int limit = 1 << 30);

// Writes the template's lines into the page at outPath, each through
// transform and then sub_Commun::Encode_Html, stopping after the first line
// written while the error state is set. A template that cannot be read gives
// one empty line.
void Write_Page(const std::string &templatePath, const std::string &outPath, ErrorState &err,
                const std::function<void(std::string &)> &transform);

// "<OPTION value = "v">label</OPTION>" and a line break; value and label are
// markup.
std::string Option(const std::string &value, const std::string &label);

} // namespace orva::search
