#pragma once

#include "database.h"
#include "sub_Page_files.h"
#include "vbstring.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class clsSMOD;
class clsGRP;
class clsSGRP;
class clsRub;

// The four generator objects of the catalogue's level pages, each created on
// its first use and kept until the process ends.
namespace sub_Quarvel {

clsSMOD &SmodGenerator();
clsGRP &GrpGenerator();
clsSGRP &SgrpGenerator();
clsRub &RubGenerator();

} // namespace sub_Quarvel

// What the level page generators share: the error of a run, text helpers and
// the line-by-line copy of a template into a page of the work folder.
namespace sub_Quarvel::level {

// Error numbers of the runs and their descriptions.
constexpr std::int32_t kErrOverflow = 6;
constexpr std::int32_t kErrSubscript = 9;
constexpr std::int32_t kErrTypeMismatch = 13;
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrFileAccess = 75;
constexpr std::int32_t kErrNull = 94;

constexpr std::int32_t kErrNoObject = 91;

// The outcome of a run: 0 or the number of the error that ended it, with its
// description.
struct RunResult {
    std::int32_t Number = 0;
    std::string Text;
};

// Runs body and turns the error that ends it (platform::VbError, a database
// error, any other exception) into its number and description.
RunResult Run_Guarded(const std::function<void()> &body);

// The database handle, or error 91 when none is open.
platform::Database &Db(const std::shared_ptr<platform::Database> &db);

// Throws platform::VbError with the number and its usual description.
[[noreturn]] void Raise(std::int32_t number);

// Text of a value that must not be null (error 94 when it is); nothing gives
// the empty text.
std::string Text_Of(const platform::DbValue &value);

// A value as a 16-bit integer, halves going to the even neighbour: nothing
// gives 0, null error 94, a text that is not a number error 13, a number out
// of range error 6.
std::int16_t Int16_Of(const platform::DbValue &value);

// The number a text stands for (blanks around it, a sign, digits, a decimal
// point, an exponent), or nullopt when it is not a number. Values of the
// position that are compared with number columns go through it.
std::optional<double> Number_Of(const std::string &text);

// A value of the position compared with a number column: its number, or
// null (which matches no row) when the text is not a number.
platform::DbValue Number_Param(const std::string &text);

// A query condition for the rows whose column begins with prefix, without
// regard to case and with every character of prefix literal (no wildcards).
// Its bounds let an index on the column serve it. Appends its values to
// params.
std::string Begins_With(const std::string &column, const std::string &prefix, platform::DbValues &params);

// folder + "/" + name, or nullopt when name would leave the folder.
std::optional<std::string> Path_In(const std::string &folder, const std::string &name);

// The file name of folder, looked up case-blind, or nullopt when there is
// none or name is no single safe component. Each folder is resolved once a session (the data disc and the work
// folder stay where they are while the program runs), so that a file in it is
// found with one look-up; a folder that moved is resolved again.
std::optional<std::filesystem::path> Find_In(const std::string &folder, const std::string &name);

// The file to write for name in folder: the existing one found case-blind, or
// the name in the folder as resolved.
std::filesystem::path Write_In(const std::string &folder, const std::string &name);

// True when name of folder (Find_In) is an ordinary file that is not hidden,
// as sub_Commun.File_Exists tells.
bool Picture_Exists(const std::string &folder, const std::string &name);

// Runs copy, which copies the background picture name of the data folder's
// Images folder to the same name in the work folder and gives whether it did,
// unless the copy made before in this session is still in place, unchanged
// (its bytes compared), and its source too: it would change nothing. The source is looked up each
// time; when it is missing, copy runs (and fails as it does).
void Copy_Background(const std::string &name, const std::function<bool()> &copy);

// A page of the work folder, written line by line in cp1252, each line ended
// by CR LF. Create() makes the file (empties an existing one); write failures
// raise error 75.
class PageFile {
public:
    PageFile() = default;
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    void Create(const std::string &path);
    // The same for the page name of the work folder sub_Declare.TempDir.
    void Create_In_Work(const std::string &name);
    // Copies the template name of folder (Find_In) line by line: fill
    // replaces the line's placeholders, Encode_Html runs on the filled line,
    // and the line is written with CR LF. A template that cannot be read
    // raises error 53.
    void Copy_Template_In(const std::string &folder, const std::string &name,
                          const std::function<void(std::string &)> &fill);

    // Closes the file; a failure to write it out raises error 75.
    void Close();
    // Closes the file, ignoring any failure (the run has already failed).
    void Close_Quietly() noexcept;

private:
    std::optional<sub_Page::PageFile> m_page;
};

// After a failed run: closes out, and when the run had not yet named its page
// in sub_Declare.LastPage, leaves that page empty and names it, so that no
// page of an earlier position is shown for this one.
void Fail_Page(PageFile &out, const std::string &page, bool named);

// Creates an empty page at path (emptying an earlier one), so that a failed
// run leaves no page of an earlier position under that name. Failures are
// ignored: the run has already failed.
void Blank_Page(const std::string &path);

} // namespace sub_Quarvel::level
