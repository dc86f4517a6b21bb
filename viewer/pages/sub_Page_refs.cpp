/*
 * Builds three HTML texts for one part: its callouts, its harnesses and its suppliers. The first
 * two read a list of items from the catalogue and share one layout. The supplier text grows row by
 * row in a small builder, which knows only after a supplier's last reference how the name is to be
 * introduced, so a marker holds that place until then. Each entry point clears the last error in
 * sub_Declare first and gives an empty text on an exception, so that error tells a failure from a
 * part without data.
 */
#include "sub_Page_refs.h"

#include "sub_Page_db.h"
#include "sub_Page_rows.h"
#include "sub_Page_util.h"
#include "sub_Page_worktables.h"

#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sub_Page {

using namespace detail;

namespace {

std::string nbsp(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "&nbsp;";
    return s;
}

// The word, then the items three to a line, " - " between them and brk
// before each further line; empty without items.
std::string itemLines(const std::string &word, const std::string &brk, const std::vector<std::string> &items)
{
    if (items.empty())
        return {};
    std::string text = escapeHtml(word) + " ";
    // Counts the items on the current line. Five items a to e give the word, a - b - c, then brk,
    // then d - e: the third item gets brk instead of a dash and sets the count back to 0.
    int i = 0;
    for (const std::string &item : items) {
        ++i;
        text += item;
        if (i < 3)
            text += " - ";
        if (i > 2) {
            text += brk;
            i = 0;
        }
    }
    // The loop also writes a separator after the last item: a dash when the last line is short,
    // brk when it is full. Hence the two cuts.
    if (endsWith(text, " - "))
        text.resize(text.size() - 3);
    if (endsWith(text, brk))
        text.resize(text.size() - brk.size());
    return text;
}

platform::Database &catalogue()
{
    // Thrown rather than returned, so that an unset DbAll ends in the same handler as a failed
    // query.
    if (!sub_Declare.DbAll)
        throw platform::DbError(91, "Object variable or With block variable not set");
    return *sub_Declare.DbAll;
}

// The callouts of part NUMPR as items: an original one in bold.
std::vector<std::string> callouts(const std::string &NUMPR)
{
    std::vector<std::string> items;
    auto rs = catalogue().openRecordset("SELECT * FROM T_REPG WHERE NUMPR=?", {NUMPR});
    for (; !rs->eof(); rs->moveNext()) {
        const std::string item = escapeHtml(fieldText(*rs, "REPORG"));
        items.push_back(fieldText(*rs, "TYPREPORG") == "O" ? "<B>" + item + "</B>" : item + " ");
    }
    return items;
}

// The harness numbers of the rows of part number NUMPR, each with its rowid,
// in stored order.
std::vector<std::pair<std::int64_t, std::string>> harnessRows(const std::string &NUMPR)
{
    std::vector<std::pair<std::int64_t, std::string>> rows;
    auto rs = catalogue().openRecordset("SELECT rowid, NUM FROM T_FAIS WHERE NUMPR=?", {NUMPR});
    for (; !rs->eof(); rs->moveNext())
        rows.emplace_back(rs->field(0).integer(), fieldText(*rs, 1));
    return rows;
}

// The harnesses of a part stored under either form of its number, in stored
// order and each once: the rows of each form, merged by rowid.
std::vector<std::string> harnesses(const std::string &NUMPR, const std::string &compact)
{
    const auto a = harnessRows(NUMPR);
    // A number without blanks has only one form, and the second query is left out.
    const auto b = compact == NUMPR ? decltype(a)() : harnessRows(compact);
    std::vector<std::string> items;
    std::size_t i = 0;
    std::size_t j = 0;
    // The merge relies on both lists rising by rowid. Rows 1 and 4 in a with 2 and 4 in b give 1,
    // 2, 4: on the equal rowid both indexes move on, so the row is listed once.
    while (i < a.size() || j < b.size()) {
        const bool fromA = j == b.size() || (i < a.size() && a[i].first <= b[j].first);
        const auto &row = fromA ? a[i] : b[j];
        if (fromA && j < b.size() && b[j].first == row.first)
            ++j; // a row of both forms
        items.push_back(escapeHtml(row.second));
        ++(fromA ? i : j);
    }
    return items;
}

// The items that read makes, as itemLines lays them; a failed read is
// recorded and gives nothing.
template <typename Read>
std::string readItemLines(const std::string &word, const std::string &brk, Read read)
{
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
    try {
        // read is called inside the try, which is why callers hand over the query as a function
        // and not its result.
        return itemLines(word, brk, read());
    } catch (const std::exception &e) {
        recordError(e);
        return {};
    }
}

// Stands before a supplier's name until FournText::close replaces it with a dash or with nothing.
const std::string kMarker = kMark + kMark;

// The supplier line being built.
struct FournText {
    std::string text;
    std::string run; // the current supplier's references, 20 characters each

    // Ends the supplier whose references are in run. It has to be called before the next name is
    // added, while the only marker in text is that supplier's. Three or more references turn the
    // marker into a dash and start on a new line after a colon; one or two follow the name
    // directly. Before the first supplier both strings are empty and nothing changes.
    void close(bool atEnd)
    {
        if (!platform::isBlank(run)) {
            int16_t count = 0;
            const std::string pairs = Format_Code_Pairs(run, count, 20);
            if (count > 2) {
                sub_Commun::Replace_In_Place(kMarker, "- ", text);
                text += " :<BR>" + (atEnd ? std::string() : kCrLf) + pairs;
            } else {
                sub_Commun::Replace_In_Place(kMarker, "", text);
                text += pairs;
            }
        } else {
            sub_Commun::Replace_In_Place(kMarker, "", text);
            // With no rows at all this break is the whole text, and finish cuts it down to an
            // empty one.
            if (atEnd)
                text += "<BR>";
        }
    }
};

// Blanks are made plain first, so that the trim below sees them, and non-breaking again at the
// end. The break is cut twice because a last supplier without references can end in two, one from
// the row loop and one from close.
std::string finish(std::string text)
{
    sub_Commun::Replace_In_Place("&nbsp;", " ", text);
    if (endsWith(text, kCrLf))
        text.resize(text.size() - 2);
    if (endsWith(text, "<BR>"))
        text.resize(text.size() - 4);
    if (endsWith(platform::trim(text), ",")) {
        // The position counts from 1, so at - 1 is the length in front of the comma: at 4 keeps
        // three characters.
        const int at = sub_Commun::Find_Last(text, ",");
        if (at > 0)
            text.resize(static_cast<std::size_t>(at - 1));
    }
    if (endsWith(text, "<BR>"))
        text.resize(text.size() - 4);
    sub_Commun::Replace_In_Place(" ", "&nbsp;", text);
    return text;
}

} // namespace

std::string Get_Repere_Text(const std::string &NUMPR)
{
    // Two non-breaking blanks for each character of the word indent the further lines; a word of 5
    // characters gives 10.
    const std::string brk = "<BR>" + nbsp(2 * sub_Declare.REPERE.size());
    return readItemLines(sub_Declare.REPERE, brk, [&] { return callouts(NUMPR); });
}

std::string Get_Faisceau_Text(const std::string &NUMPR)
{
    const std::string brk = "<BR>" + nbsp(2 * sub_Declare.FAISCEAU.size() + 2);
    std::string compact = NUMPR;
    sub_Commun::Remove_Spaces(compact);
    return readItemLines(sub_Declare.FAISCEAU, brk, [&] { return harnesses(NUMPR, compact); });
}

std::string Get_Fourn_Text(const std::string &NUMPR, const std::string &REFA)
{
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
    try {
        if (!sub_Declare.DbAll)
            throw platform::DbError(91, "Object variable or With block variable not set");
        auto rs = sub_Declare.DbAll->openRecordset("SELECT * FROM T_FOUR WHERE NUMPR=?", {NUMPR});
        FournText f;
        std::string prevName;
        const std::string &zoneFour = sub_Declare.ZoneFour;
        const std::string &zoneRefA = sub_Declare.ZoneRefA;
        for (; !rs->eof(); rs->moveNext()) {
            const std::string name = Filter_Codes(zoneFour, fieldText(*rs, "NOMFOUR"), 15);
            const std::string ref = REFA == "O" ? Filter_Codes(zoneRefA, fieldText(*rs, "REFA"), 19) : std::string();
            // Only neighbouring rows are compared, so a supplier that returns after another one
            // opens a new entry.
            if (name != prevName) {
                f.close(false);
                if (platform::isBlank(zoneFour) || !contains(zoneFour, name))
                    f.text += kMarker + escapeHtml(name);
                f.run.clear();
            }
            // run consists of cells of exactly 20 characters, the width close passes to
            // Format_Code_Pairs; a reference of 19 gets one blank. One already in run is skipped
            // and so does not count twice towards the three that change the layout.
            if (!platform::isBlank(ref) && !contains(f.run, ref) && !(!platform::isBlank(zoneRefA) && contains(zoneRefA, ref)))
                f.run += (ref + std::string(20, ' ')).substr(0, 20);
            // Without a reference on its first row, the name's line ends here.
            if (platform::isBlank(ref) && name != prevName)
                f.text += "<BR>";
            prevName = name;
        }
        rs->close();
        f.close(true);
        return finish(f.text);
    } catch (const std::exception &e) {
        recordError(e);
        return {};
    }
}

} // namespace sub_Page
