#include "frmSearch.h"

#include "frmSearch_p.h"

#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Page_files.h"
#include "vbstring.h"

using platform::Ignore;

namespace orva::search {

std::string Result_Cell(const std::string &align, const std::string &size, const std::string &content)
{
    return "<td align=\"" + align +
           "\" style=\"border-left: 1 solid; border-right: 1 solid\"><font face=\"Arial,Helvetica,sans-serif\" "
           "size=\"" +
           size + "\">" + content + "</font></td>" + kCrLf;
}

std::string Data_Content(const platform::DbValue &value)
{
    return orva::escapeHtml(sub_Commun::Empty_If_Null(value)) + "&nbsp;";
}

std::string Language_Dir()
{
    return sub_Declare.HtmlDir + "/" + sub_Declare.Position.Language;
}

std::string Data_Folder_Url(const std::string &subfolder)
{
    return orva::escapeHtml("file://" + sub_Declare.HtmlDir + "/" + subfolder);
}

std::string Remove_Quotes(std::string text)
{
    sub_Commun::Replace_In_Place("\"", "", text);
    sub_Commun::Replace_In_Place("'", "", text);
    return text;
}

std::string Option(const std::string &value, const std::string &label)
{
    return "<OPTION value = \"" + value + "\">" + label + "</OPTION>" + kCrLf;
}

std::unique_ptr<platform::Recordset> Open_Snapshot(const std::shared_ptr<platform::Database> &db,
                                                   const std::string &sql, const platform::DbValues &params)
{
    // A missing database becomes an exception, which the callers' err.step records like a failed
    // query.
    if (!db)
        throw platform::DbError(platform::dberr::kObjectClosed, "Object invalid or no longer set.");
    return db->openRecordset(sql, params, platform::RecordsetType::Snapshot);
}

int Read_Records(platform::Recordset *records, ErrorState &err, const std::function<void()> &each, int limit)
{
    int count = 0;
    if (!records)
        return 0;
    while (count < limit) {
        // Starts as true so that a failing eof() ends the loop.
        bool end = true;
        err.step([&] { end = records->eof(); });
        if (end || err.isSet())
            break;
        err.step(each);
        // Runs even when the handler has just failed, and that record still counts. The error test
        // below then ends the loop.
        err.step([&] { records->moveNext(); });
        ++count;
        if (err.isSet())
            break;
    }
    return count;
}

void Write_Page(const std::string &templatePath, const std::string &outPath, ErrorState &err,
                const std::function<void(std::string &)> &transform)
{
    std::unique_ptr<sub_Page::PageFile> page;
    err.step([&] { page = std::make_unique<sub_Page::PageFile>(outPath); });
    std::vector<std::string> lines;
    bool opened = false;
    err.step([&] {
        lines = sub_Page::readTextLines(templatePath);
        opened = true;
    });
    // The error state is set here, so the loop writes this one line and stops.
    if (!opened)
        lines.assign(1, std::string());
    for (std::string &line : lines) {
        err.step([&] { transform(line); });
        sub_Commun::Encode_Html(line);
        err.step([&] {
            if (page)
                page->writeLine(line);
        });
        if (err.isSet())
            break;
    }
    // Commits after an error too, so a shortened page still reaches its place.
    err.step([&] {
        if (page)
            page->commit();
    });
}

} // namespace orva::search

using namespace orva::search;

std::string frmSearch::Input(ErrorState &err, const std::string &id, bool typed, bool trim)
{
    std::string value;
    err.step([&] {
        const auto read = c.WebBrowser1.elementValue(id, "SEARCH");
        // A field missing from the form counts as an error, unlike an empty one: the search then
        // reads no records.
        if (read)
            value = *read;
        else
            err.set();
    });
    // Trimming comes before the quotes go, so blanks inside quotes survive: '12 ' in quotes gives
    // "12" and a blank.
    if (trim)
        value = platform::trim(value);
    if (typed)
        value = Remove_Quotes(value);
    return value;
}

void frmSearch::Show_Result(const Query &query, ErrorState &err)
{
    auto &d = sub_Declare;
    std::unique_ptr<platform::Recordset> records;
    err.step([&] { records = Open_Snapshot(query.db, query.sql, query.params); });
    bool none = false;
    // The end test is made just for searches that have an empty page; the others show their
    // template without rows.
    if (!query.emptyPage.empty() && records)
        err.step([&] { none = records->eof(); });
    if (none) {
        Ignore([&] { records->close(); });
        d.LastPage = query.emptyPage;
    } else {
        std::string rows;
        const int count =
            Read_Records(records.get(), err, [&] { rows += query.row(*records, err); }, orva::SearchRowLimit);
        if (count == orva::SearchRowLimit)
            rows += query.ellipsis;
        if (records)
            Ignore([&] { records->close(); });
        d.LastPage = d.TempDir + "/tmpORVA.HTM";
        Write_Page(query.resultTemplate, d.LastPage, err, [&](std::string &line) {
            if (query.replacements)
                query.replacements(line);
            // The rows go in last, so the search's own replacements do not touch record data. The
            // marker must stand on a single template line to be found.
            sub_Commun::Replace_In_Place(query.marker, rows, line);
        });
    }
    Ignore([&] { c.WebBrowser1.navigateFrame(d.LastPage, "RESULT"); });
    // Makes WebBrowser1_BeforeNavigate2 cancel the next navigation of the SEARCH frame.
    CancelSearchNav = true;
}
