/*
 * Lays validity rows into a line list and turns the observations of a page's lines into rows of
 * TYPE "X". Insert_Validity_Lines hands the window's list and the shared ListBase to
 * Lay_Validity_Lines, which reads the rows and leaves the placing to Lay_Validity_Rows.
 * Observations take another path: they are read for a whole page, put in RANG order, indexed by
 * part, and stored one part at a time through an insert function. Read failures are logged or
 * passed over, and what was read before them is still used.
 */
#include "sub_Page_validity.h"

#include "frmPage_lines.h"
#include "sub_Page_db.h"
#include "sub_Page_util.h"
#include "sub_Page_worktables.h"

#include "failures.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_validity.h"

#include <algorithm>

namespace sub_Page {

using namespace detail;

// Set to 0 or the item count when a call starts, then raised by one for each line inserted, so
// after a call it no longer holds the starting index.
int16_t ListBase = 0;

void Insert_List_Item(LineList &list, const std::string &text, int16_t &place, int16_t itemNumber)
{
    if (place < list.ListCount()) {
        // The number is set only after a successful insert; otherwise it would land on the item
        // already at place.
        if (list.AddItem(text, place))
            list.SetItemData(place, itemNumber);
    } else {
        list.AddItem(text);
        // The real index goes back to the caller, which may have asked for one beyond the end and
        // writes to it next.
        place = static_cast<int16_t>(list.NewIndex());
        list.SetItemData(place, itemNumber);
    }
}

void Set_List_Item(LineList &list, const std::string &text, int16_t place)
{
    // An index off the list fails and is passed over.
    if (place < list.ListCount())
        list.SetList(place, text);
    else
        list.SetList(list.ListCount() - 1, text);
}

namespace {

const std::string kSix = "      ";
const std::string kFour = "    ";

struct Halves {
    std::string from;
    std::string to;
};

Halves halvesOf(const std::string &validite)
{
    // The size test keeps substr from throwing on a text shorter than 21 characters, whose second
    // half is then empty.
    return {validite.substr(0, 21), validite.size() > 21 ? validite.substr(21) : std::string()};
}

// The form that opens a line; columnsText gives the form appended to an open one.
std::string rangeText(const std::string &validite)
{
    Halves h = halvesOf(validite);
    return sub_Routines::Format_Validity_Range(h.from, h.to);
}

std::string columnsText(const std::string &validite)
{
    Halves h = halvesOf(validite);
    return sub_Routines::Format_Validity_Columns(h.from, h.to);
}

} // namespace

void Lay_Validity_Lines(LineList &list, int16_t &base, const std::string &query, const platform::DbValues &params,
                        bool reset, ValidityVariant variant)
{
    Lay_Validity_Rows(list, base, Read_Valid_Rows(query, params), reset, variant);
}

// A row with the TYPE and NUMLIGNE of the row before extends that row's line, up to three
// validities a line; other rows open a new one. Rows that belong together must therefore arrive
// next to each other. Example for the part list, with an empty list, base 0 and two rows of slot
// 0, TYPE "1": the first is added at index 0 and base becomes 1; the second computes place 1 and
// rewrites place - 1, the same line.
void Lay_Validity_Rows(LineList &list, int16_t &base, const std::vector<ValidRow> &rows, bool reset,
                       ValidityVariant variant)
{
    const bool window = variant == ValidityVariant::Window;
    // For the window without reset, base keeps the caller's value, so a call can go on from the
    // lines laid before.
    if (reset)
        base = static_cast<int16_t>(list.ListCount());
    else if (!window)
        base = 0;

    // The first row decides the prefix, so without its slot nothing is laid; base has been set all
    // the same.
    if (rows.empty() || !rows.front().NUMLIGNE)
        return;
    try {
        std::string lineText;
        int runCount = 1;
        int prevSlot = -1;
        std::string prevType;
        int typeChanges = 0;
        int16_t itemNumber = 0;
        const int firstSlot = static_cast<int>(*rows.front().NUMLIGNE);
        std::string prefix = firstSlot == 0 || firstSlot == 9 ? "- " : kSix;

        for (const ValidRow &row : rows) {
            if (!row.readable)
                continue; // a row that cannot be read is passed over
            const std::string &validite = row.VALIDITE;
            const int slot = static_cast<int>(*row.NUMLIGNE);
            const std::string &type = row.TYPE;

            const int offset = window && type != "1" ? 1 : 0;
            // In the window, a change of TYPE within a slot moves the later rows one more item
            // down. In the part list it only restarts the count of validities on the line.
            if (type != prevType && slot == prevSlot) {
                if (window)
                    ++typeChanges;
                else
                    runCount = 1;
            }
            // base already counts the lines inserted in this call, which pushes later slots down
            // by as many items.
            int16_t place = static_cast<int16_t>(std::max(offset + base + slot + typeChanges, 0));
            if (place < list.ListCount()) {
                // The number held by the item found there shifts place once more and is passed on
                // to the inserted line. Past the end of the list, the number from an earlier row
                // stays in use.
                itemNumber = static_cast<int16_t>(list.ItemData(place).value_or(0));
                place = static_cast<int16_t>(place + itemNumber);
            }

            bool newLine = false;
            // A validity with both ends takes a line alone, so two of them in one slot give two
            // lines.
            if (type == "2") {
                runCount = 1;
                lineText = rangeText(validite);
                newLine = true;
            } else if (type == prevType && slot == prevSlot) {
                ++runCount;
                bool continued = false;
                // The fourth validity starts a continuation line: an empty item goes in at place
                // and is counted in base. Prefix and text each bring four blanks, so the line
                // begins with eight.
                if (runCount == 4) {
                    Insert_List_Item(list, std::string(), place, itemNumber);
                    ++base;
                    prefix = kFour;
                    lineText = kFour;
                    runCount = 1;
                    continued = true;
                }
                const std::string columns = columnsText(validite);
                // Columns already on the line are not repeated, and the count is taken back so
                // that they use up none of the three places.
                if (!contains(lineText, columns))
                    lineText += columns;
                else
                    --runCount;
                // After a continuation, place is the new item. Otherwise base has moved past the
                // line being extended, which lies one item above.
                Set_List_Item(list, prefix + lineText, continued ? place : static_cast<int16_t>(place - 1));
            } else {
                // In the part list an "X" row holds an observation rather than a validity and is
                // shown as it stands.
                lineText = !window && type == "X" ? validite : rangeText(validite);
                newLine = true;
            }
            if (newLine) {
                Insert_List_Item(list, prefix + lineText, place, itemNumber);
                ++base;
            }
            prevSlot = slot;
            prevType = type;
        }
    } catch (const std::exception &e) {
        // The rows read so far stay laid out.
        platform::Log_Swallowed(e.what());
    }
}

void Insert_Validity_Lines(const std::string &query, const platform::DbValues &params, bool reset)
{
    Lay_Validity_Lines(frmPage_Lines().lstLignes, ListBase, query, params, reset, ValidityVariant::PartList);
}

void Insert_Validity_Lines(const std::string &query, bool reset)
{
    Insert_Validity_Lines(query, {}, reset);
}

namespace {

// The sort of byPart and both searches in it must share this comparison, or the searches would
// miss lines.
bool partBefore(const std::string &a, const std::string &b)
{
    return platform::compareNoCase(a, b) < 0;
}

} // namespace

ObservationColumns Observation_Columns(const platform::Recordset &rows)
{
    return {rows.fieldIndex("NUMPR"), rows.fieldIndex("RANG"), rows.fieldIndex("OBSLIG")};
}

StoredObservation Read_Stored_Observation(const platform::Recordset &rows, const ObservationColumns &columns)
{
    StoredObservation stored;
    const auto text = [&](int index) -> std::optional<std::string> {
        const platform::DbValue value = rows.field(index);
        if (value.isNull())
            return std::nullopt;
        return sub_Commun::Empty_If_Null(value);
    };
    // Line and rank are read apart. A failing NUMPR or OBSLIG clears the line but keeps its rank;
    // a failing RANG keeps the observation and sorts it with the nulls.
    try {
        stored.line.NUMPR = text(columns.numPR);
        stored.line.OBSLIG = text(columns.obsLig).value_or(std::string());
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        stored.line = {}; // a line that cannot be read holds no observation
    }
    try {
        stored.RANG = text(columns.rang);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        stored.RANG.reset();
    }
    return stored;
}

LineObservations Order_Line_Observations(std::vector<StoredObservation> stored)
{
    // Indexes are sorted instead of rows; each occurs once, so its line can be moved out below.
    std::vector<std::size_t> order(stored.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t ia, std::size_t ib) {
        const std::optional<std::string> &a = stored[ia].RANG;
        const std::optional<std::string> &b = stored[ib].RANG;
        // Two nulls count as equal, which the sort needs for a consistent order. Ranks compare as
        // text: "2", null and "10" come out as null, "10", "2".
        if (!a || !b)
            return !a && b;
        return platform::compareNoCase(*a, *b) < 0;
    });
    LineObservations page;
    std::vector<LineObservation> &lines = page.lines;
    lines.reserve(stored.size());
    for (const std::size_t i : order)
        lines.push_back(std::move(stored[i].line));
    // Lines without a NUMPR stay in lines but get no index here, so the sort and the searches can
    // dereference NUMPR.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].NUMPR)
            page.byPart.push_back(i);
    std::stable_sort(page.byPart.begin(), page.byPart.end(),
                     [&](std::size_t a, std::size_t b) { return partBefore(*lines[a].NUMPR, *lines[b].NUMPR); });
    return page;
}

LineObservations Read_Line_Observations(const std::string &NUMPAGE)
{
    std::vector<StoredObservation> stored;
    auto rs = openIgnoringErrors(sub_Declare.DbLang, "SELECT NUMPR, OBSLIG, RANG FROM T_PG WHERE NUMPAGE=?",
                                 {NUMPAGE}, platform::RecordsetType::ForwardOnly);
    if (rs) {
        try {
            const ObservationColumns columns = Observation_Columns(*rs);
            for (; !rs->eof(); rs->moveNext())
                stored.push_back(Read_Stored_Observation(*rs, columns));
        } catch (const std::exception &e) {
            platform::Log_Swallowed(e.what());
        }
    }
    // The query asks for no order, so the ranking is done here, also for rows kept after a
    // failure.
    return Order_Line_Observations(std::move(stored));
}

void Store_Line_Observations(const std::string &NUMPR, const std::string &NUMPAGE)
{
    Store_Line_Observations(NUMPR, Read_Line_Observations(NUMPAGE));
}

std::optional<std::string> Store_Line_Observations(const std::string &NUMPR, const LineObservations &page)
{
    return Store_Line_Observations(NUMPR, page, [](int rank, const std::string &obs, const std::string &part) {
        return Insert_Lib_Valid(rank, obs, "X", part);
    });
}

std::optional<std::string> Store_Line_Observations(const std::string &NUMPR, const LineObservations &page,
                                                   const ObservationInsert &insert)
{
    // The part's lines, NUMPR compared as the column compares it.
    const auto numPR = [&](std::size_t i) -> const std::string & { return *page.lines[i].NUMPR; };
    // The part's lines form one run in byPart: first is its start and last the position after its
    // end. A part without lines gives an empty run and stores nothing.
    const auto first = std::partition_point(page.byPart.begin(), page.byPart.end(),
                                            [&](std::size_t i) { return partBefore(numPR(i), NUMPR); });
    const auto last = std::partition_point(first, page.byPart.end(),
                                           [&](std::size_t i) { return !partBefore(NUMPR, numPR(i)); });
    int rank = 0;
    std::optional<std::string> stored;
    for (auto it = first; it != last; ++it) {
        const LineObservation &line = page.lines[*it];
        // Counted before the test, so a line without an observation still uses up a rank: of an
        // empty one and "A", "A" is stored under 2.
        ++rank;
        // insert is called before stored is tested, so later observations still go in once the
        // first NUMPR is noted. That NUMPR is spelled as on the line, which may differ in case
        // from the argument.
        if (!line.OBSLIG.empty() && insert(rank, line.OBSLIG, *line.NUMPR) && !stored)
            stored = *line.NUMPR;
    }
    return stored;
}

} // namespace sub_Page
