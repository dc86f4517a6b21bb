#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The catalogue databases: SQLite files used the way the programs used their
// original engine.
//
// Text crossing this interface is cp1252 (query texts, names, values); the
// files hold UTF-8. Every value reaches a query as a bound parameter: query
// texts carry '?' placeholders and a vector of values goes with them.
//
// Comparison rules kept from the original engine:
// - Every connection registers the collation LATIN1_NOCASE: text compared
//   without regard to the case of ASCII and cp1252/Latin-1 letters (é = É,
//   š = Š, ÿ = Ÿ), otherwise by character code; the shorter text counts as
//   padded with blanks, so trailing blanks never decide ("770199" equals
//   "770199 "). Schemas declare it on their
//   text columns ("NUMPAGE TEXT COLLATE LATIN1_NOCASE"), so that =, <, >,
//   IN and ORDER BY on those columns ignore case. A database whose schema does
//   not declare it opens all the same; its columns compare by character code
//   unless the query says "COLLATE LATIN1_NOCASE".
// - The LIKE operator (written Like or LIKE in query texts) takes the original
//   engine's patterns: '*' any run of characters, '?' exactly one, every other
//   character literal ('%', '_', '[' included), letters compared without
//   regard to case as above. A null operand gives null (no match).
// - Rows of a query without ORDER BY come in stored (rowid) order.
struct sqlite3;

namespace platform {

// Error numbers, those of the original engine where the programs test them.
namespace dberr {
constexpr int kGeneric = 3000;          // any other engine failure
constexpr int kUpdateWithoutEdit = 3020; // Update without AddNew or Edit
constexpr int kNoCurrentRecord = 3021;   // EOF or BOF, or no row
constexpr int kDuplicateKey = 3022;      // a constraint refused the change
constexpr int kDiskFull = 3026;          // no room left on the disk (or past the file size limit)
constexpr int kFileNotFound = 3024;      // no such database file
constexpr int kReadOnly = 3027;          // write to a read-only database or snapshot
constexpr int kFileInUse = 3045;         // locked by another process
constexpr int kCannotOpen = 3051;        // the file cannot be opened
constexpr int kFieldNotFound = 3265;     // no field of that name or position
constexpr int kSyntax = 3075;            // the query text is not valid
constexpr int kTableNotFound = 3078;     // the query names a table that does not exist
constexpr int kColumnNotFound = 3061;    // the query names a column that does not exist
constexpr int kInvalidOperation = 3219;  // e.g. MovePrevious on a forward-only recordset
constexpr int kNotADatabase = 3343;      // the file is not a database
constexpr int kObjectClosed = 3420;      // the database or recordset is closed
} // namespace dberr

// A failing database call. text() is cp1252.
class DbError : public std::runtime_error {
public:
    DbError(int number, std::string text);
    int number() const { return m_number; }
    const std::string &text() const { return m_text; }

private:
    int m_number;
    std::string m_text;
};

// A database value. Nothing (the default) stands for "no value at all" (a
// lookup that found no row); Null for a null column. Text is cp1252.
class DbValue {
public:
    struct Nothing {
        bool operator==(const Nothing &) const = default;
    };
    struct Null {
        bool operator==(const Null &) const = default;
    };

    DbValue() = default;
    static DbValue null() { return DbValue(Null{}); }
    DbValue(std::int64_t v) : m_v(v) {}
    DbValue(int v) : m_v(static_cast<std::int64_t>(v)) {}
    DbValue(double v) : m_v(v) {}
    DbValue(std::string v) : m_v(std::move(v)) {}
    DbValue(const char *v) : m_v(std::string(v)) {}
    DbValue(std::string_view v) : m_v(std::string(v)) {}

    bool isNothing() const { return std::holds_alternative<Nothing>(m_v); }
    bool isNull() const { return std::holds_alternative<Null>(m_v); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return std::holds_alternative<std::string>(m_v); }

    // The held value; each throws std::bad_variant_access for another kind.
    std::int64_t integer() const { return std::get<std::int64_t>(m_v); }
    double real() const { return std::get<double>(m_v); }
    const std::string &text() const & { return std::get<std::string>(m_v); }
    std::string text() && { return std::get<std::string>(std::move(m_v)); }
    // An integer or real as double.
    double number() const { return isInteger() ? static_cast<double>(integer()) : real(); }

    bool operator==(const DbValue &) const = default;

private:
    explicit DbValue(Null n) : m_v(n) {}
    std::variant<Nothing, Null, std::int64_t, double, std::string> m_v;
};

using DbValues = std::vector<DbValue>;

// A comparison with one bound value: equality, or the LIKE pattern match.
struct Criterion {
    enum class Op { Equal, Like };
    Op op = Op::Equal;
    DbValue value;

    // The operator with its placeholder, for a query text: "= ?" or "Like ?".
    std::string sql() const;
    // True when candidate meets the comparison by the database's rules
    // (case-blind text, LIKE patterns as above, numbers by value; null never).
    bool matches(const DbValue &candidate) const;
};

// Case-blind comparison by the LATIN1_NOCASE rule: <0, 0 or >0. cp1252 texts.
int compareNoCase(std::string_view a, std::string_view b);
// The code that compareNoCase compares for the cp1252 character c: texts of
// equal length compare as the sequences of their codes do.
char32_t noCaseCode(unsigned char c);
// Registers the LATIN1_NOCASE collation and the LIKE rule on a connection
// opened outside this layer (baselines, tools), so that it reads the
// catalogue's indexes and compares the way the layer does.
void registerComparisonRules(sqlite3 *db);
// The LIKE rule on cp1252 texts.
bool likeMatch(std::string_view pattern, std::string_view text);

enum class OpenMode {
    ExclusiveReadOnly, // the file is opened read-only; nothing can be written; while it is
                       // open, no other process opens it so (kFileInUse); the lock goes
                       // with the process
    SharedReadOnly,    // read-only, other processes not shut out (readers of a shared copy)
    SharedWritable,    // read and write; the file must exist
};

enum class RecordsetType {
    Snapshot,    // read-only copy of the rows; moves both ways, Find*
    ForwardOnly, // read-only, rows read as MoveNext reaches them; no moving back
    Dynaset,     // rows of one table, editable through AddNew/Edit/Update
};

class Recordset;

// An open database file. Every call on a closed database throws DbError
// kObjectClosed; close() on a closed one does nothing.
//
// A Jet database file (Jet 3 or Jet 4) opens through a one-time conversion
// (jet.h): read-only into a copy in the user's cache folder, which later
// openings of the unchanged file reuse; writable in place, the Jet file kept
// beside it. The lock, the modes and the messages stay on the file opened.
class Database {
public:
    // Opens an existing file; throws DbError (kFileNotFound, kNotADatabase,
    // kFileInUse, kCannotOpen).
    static std::shared_ptr<Database> open(const std::filesystem::path &path, OpenMode mode);
    // The system's text of a path is no path: it crosses with pathFromText.
    static std::shared_ptr<Database> open(const std::string &text, OpenMode mode) = delete;

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isOpen() const;
    void close();
    const std::filesystem::path &path() const { return m_path; }

    // True while a transaction is open on this connection: false after a
    // COMMIT, a ROLLBACK, or a failure the engine answered with a rollback of
    // its own (a full disk, an I/O error).
    bool inTransaction() const;

    // Runs one statement (INSERT, UPDATE, DELETE, ...) with its bound values
    // and returns the number of rows it changed.
    std::int64_t execute(std::string_view sql, const DbValues &params = {});

    // Opens a query. A dynaset's query selects from one table (no join, no
    // DISTINCT) and begins with SELECT.
    std::unique_ptr<Recordset> openRecordset(std::string_view sql, const DbValues &params = {},
                                             RecordsetType type = RecordsetType::Snapshot);

    struct Impl;

private:
    Database(std::shared_ptr<Impl> impl, std::filesystem::path path);
    std::shared_ptr<Impl> m_impl;
    std::filesystem::path m_path;
};

// The workspace that the databases are opened in.
class Workspace {
public:
    std::shared_ptr<Database> openDatabase(const std::filesystem::path &path, OpenMode mode);
    void close();
    bool isOpen() const { return m_open; }

private:
    bool m_open = true;
};

// The rows of a query and a current position. Field names are matched without
// regard to case. Reading a field with no current row throws
// kNoCurrentRecord; an unknown name or position throws kFieldNotFound.
class Recordset {
public:
    virtual ~Recordset();

    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0; // kInvalidOperation on forward-only
    virtual void moveFirst() = 0;    // forward-only: only while on the first row
    virtual void moveLast() = 0;

    // Moves to the first (last) row whose field meets the criterion and
    // returns true; otherwise stays where it was and returns false (noMatch()).
    // Not on forward-only recordsets (kInvalidOperation).
    virtual bool findFirst(std::string_view field, const Criterion &criterion) = 0;
    virtual bool findLast(std::string_view field, const Criterion &criterion) = 0;
    bool noMatch() const { return m_noMatch; }

    virtual int fieldCount() const = 0;
    virtual std::string fieldName(int index) const = 0;
    // Position of the named field, or -1.
    virtual int fieldIndex(std::string_view name) const = 0;
    // The field names in order, as one text: equal for two recordsets exactly
    // when their fields are, so a reader can keep positions found once.
    virtual const std::string &fieldLayout() const = 0;
    virtual DbValue field(int index) const = 0;
    DbValue field(std::string_view name) const;
    // When the field at index holds text, copies it into out (reusing out's
    // storage) and returns true; otherwise leaves out alone and returns false.
    // Throws as field() does.
    virtual bool textInto(int index, std::string &out) const;

    // Dynaset editing: addNew() or edit() starts a change of the new or the
    // current row, setField() fills it, update() writes it. Others throw
    // kReadOnly.
    virtual void addNew();
    virtual void edit();
    virtual void setField(std::string_view name, const DbValue &value);
    virtual void update();
    virtual void cancelUpdate();

    virtual void close() = 0;
    virtual bool isOpen() const = 0;

protected:
    bool m_noMatch = false;
};

// Told with true when an opening starts converting a Jet file, with false
// when that ends (a busy sign for the user); an empty function tells no one.
void setConversionObserver(std::function<void(bool converting)> observer);

// Copies the database at from into to (created or replaced) with the engine's
// online backup, so a copy taken while another process writes is never torn.
// A Jet file at from is converted in place first. Throws DbError (the text
// names the failing file).
void copyDatabase(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace platform
