#pragma once

#include "database.h"
#include "sub_Page_worktables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class LineList;

// Validity lines and line observations of a part, laid into the drawing page
// window's line list.
namespace sub_Page {

// The list index from which the slots of one Insert_Validity_Lines call are
// counted.
extern int16_t ListBase;

// Inserts the validity lines of the T_LIB_VALID rows that query returns into
// the window's line list. reset false starts the base at 0, true at the item
// count. Failures are passed over.
void Insert_Validity_Lines(const std::string &query, bool reset);
void Insert_Validity_Lines(const std::string &query, const platform::DbValues &params, bool reset);

// Inserts text before the item at place, or adds it at the end (place then
// becomes its index), with the item number itemNumber.
void Insert_List_Item(LineList &list, const std::string &text, int16_t &place, int16_t itemNumber);

// The item at place, or the last item when place is past the end, takes text.
void Set_List_Item(LineList &list, const std::string &text, int16_t place);

// The NUMPR and OBSLIG of every line of a page, ordered by RANG (lines of
// the same RANG in stored order).
struct LineObservation {
    std::optional<std::string> NUMPR; // nullopt for a null
    std::string OBSLIG;               // empty for a null
};
struct LineObservations {
    std::vector<LineObservation> lines;
    // The lines that have a NUMPR, by NUMPR as the column compares it and, of
    // one part, in line order.
    std::vector<std::size_t> byPart;
};
// The page's lines, read once; the lines read before a failure.
LineObservations Read_Line_Observations(const std::string &NUMPAGE);

// A line's observation and rank as a T_PG row holds them.
struct StoredObservation {
    std::optional<std::string> RANG; // nullopt for a null
    LineObservation line;
};
// The columns of a T_PG query that a StoredObservation reads.
struct ObservationColumns {
    int numPR = -1;
    int rang = -1;
    int obsLig = -1;
};
ObservationColumns Observation_Columns(const platform::Recordset &rows);
// The current row's observation; a row that cannot be read holds none.
StoredObservation Read_Stored_Observation(const platform::Recordset &rows, const ObservationColumns &columns);
// The observations of lines given in stored order, ordered as the page's
// query orders them by RANG: nulls first, then as the column compares, lines
// of the same RANG in stored order.
LineObservations Order_Line_Observations(std::vector<StoredObservation> stored);

// Adds the observations of the lines of part NUMPR on page NUMPAGE to
// T_LIB_VALID as rows of TYPE "X", ranked by RANG from 1.
void Store_Line_Observations(const std::string &NUMPR, const std::string &NUMPAGE);
// The same from the page's lines read before: a page of many parts is read
// once instead of once a part. Gives the NUMPR of the first row it stored,
// nullopt when it stored none.
std::optional<std::string> Store_Line_Observations(const std::string &NUMPR, const LineObservations &page);
// The same through insert (rank, observation, part), which gives whether the
// row was stored.
using ObservationInsert = std::function<bool(int, const std::string &, const std::string &)>;
std::optional<std::string> Store_Line_Observations(const std::string &NUMPR, const LineObservations &page,
                                                   const ObservationInsert &insert);

// How the window's and the part list's validity lines differ.
enum class ValidityVariant { Window, PartList };

// The one layout behind both Insert_Validity_Lines, of the rows a query of
// sub_Declare.DbWork returns or of rows read before.
void Lay_Validity_Lines(LineList &list, int16_t &base, const std::string &query, const platform::DbValues &params,
                        bool reset, ValidityVariant variant);
void Lay_Validity_Rows(LineList &list, int16_t &base, const std::vector<ValidRow> &rows, bool reset,
                       ValidityVariant variant);

} // namespace sub_Page
