#pragma once

#include "database.h"

#include <memory>
#include <string>

// The catalogue databases: opening, the data-version check and single-value
// lookups. Handles live in sub_Declare (Workspace, DbAll, DbLang, DbWork).
namespace Sub_Bdd {

using DbHandle = std::shared_ptr<platform::Database>;

// The program's own version, whose numeric value the data version may match.
inline constexpr const char *kProgramVersion = "3.0.3";

// Closes DbAll and the workspace, opens a new workspace, checks the data
// version of <HtmlDir>/ORVA_ALL.MDB and opens it read-only into DbAll. A
// failure shows "ERREUR : " with its text and ends the process at once.
void Open_DB_All();

// Closes DbLang, opens <HtmlDir>/<Language>/ORVA_<Language>.MDB read-only into
// DbLang, then DbWork := Open_DB_Work(). A failure ends as Open_DB_All's.
void Open_DB_Lang();

// Closes DbWork, copies the program folder's ORVA_WORK.MDB over the work
// folder's (a failed copy warns and the existing copy is used), and opens the
// work copy shared and writable. A failure shows "ERREUR : " titled with the
// copy's path and ends the process at once.
DbHandle Open_DB_Work();

// Gives the work connection its own copies of the page's scratch tables
// (T_LIB_POSTE, T_LIB_VALID) in the connection's memory, with their columns
// and rows, in front of the file's: a page's scratch rows are emptied by the
// next page and need no durability, so its commits no longer wait for the
// disc, and the rest of the file (the prices) keeps its own. A table that
// cannot be copied stays the file's.
void Keep_Scratch_Tables_In_Memory(const DbHandle &db);

// Warns, with OK and Cancel, when the common database at path cannot be
// opened, lacks T_SYS, or holds a data version that is not accepted; sets
// sub_Declare.DataVersion. Cancel ends the program (sub_Commun::Clean_Up_And_End).
// Nothing happens when no file exists at path.
void Check_Db_Version(const std::string &path);

// True when version equals one item of sub_Declare.Version split at commas
// (exactly, blanks kept), or when its numeric value equals that of the
// program's version.
bool Is_Accepted_Version(const std::string &version);

// The first column of the first row of "SELECT field FROM table WHERE
// condition", condition holding '?' for each of params. Nothing when the
// query fails, finds no row or the database is closed or missing; never
// throws. Table and field come from the program's code only.
platform::DbValue Aff_Field(const DbHandle &db, const std::string &table, const std::string &field,
                            const std::string &condition, const platform::DbValues &params = {});

// The comparison for a typed search text: Like when it holds '?' or '*',
// equality otherwise; the text itself is the bound value. Write
// "COLUMN " + criterion.sql() into the query and bind criterion.value.
platform::Criterion Make_Criterion(const std::string &text);

// "L" when the DECOUP of the sub-model's T_SMOD row is "LASER", otherwise
// "NL" (also for a sub-model without a row). A null DECOUP throws
// platform::VbError 94, for the caller to handle.
std::string Get_Cut_Type(const std::string &SMOD);

} // namespace Sub_Bdd
