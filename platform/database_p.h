#pragma once

// Internals shared by the database layer's source files.
#include "database.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

namespace dbtext {
char32_t foldCase(char32_t c);
int compareUtf8NoCase(std::string_view a, std::string_view b);
bool likeUtf8(std::string_view pattern, std::string_view text);
// compareUtf8NoCase in the form of an SQLite collation.
int collateNoCase(void *, int na, const void *a, int nb, const void *b);
} // namespace dbtext

// The one table of a query as its text names it after FROM, and the name
// that qualifies its columns there (its alias, else the same text).
struct StoredOrderTable {
    std::string table;
    std::string qualifier;
};
// The ORDER BY terms that give the table's stored order; empty: none known.
using StoredOrderTerms = std::function<std::string(const StoredOrderTable &)>;

// sql with an ORDER BY of the stored order added when it is a query of one
// table that asks for no order, groups and limits nothing; otherwise sql
// unchanged. The terms come from terms, "rowid" without it.
std::string inStoredOrder(std::string_view sql, const StoredOrderTerms &terms = {});

// name in double quotes, a double quote in it doubled.
std::string quoteIdentifier(std::string_view name);
// The name a query's text writes as name: without its quotes or brackets
// (a doubled quote in it read once); a bare word as it stands.
std::string unquoteIdentifier(std::string_view name);

// A file's path for a message: 'path'.
std::string quotedPath(const std::filesystem::path &path);

// The error of the connection's last failing call, with its number.
DbError lastError(sqlite3 *db, int rc);
[[noreturn]] void fail(int number, std::string text);

struct StmtDeleter {
    void operator()(sqlite3_stmt *stmt) const;
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// The column names of a statement, cp1252, and their layout text.
struct ColumnList {
    std::vector<std::string> names;
    std::string layout;
};

// The table that a dynaset's fields come from, with the table's names of
// them.
struct TableOrigin {
    std::string table;
    std::vector<std::string> names;
};

// A connection and its idle prepared statements, keyed by query text. A
// statement in use is taken out of the cache and given back when done; the
// texts stay, with the column names found once for each.
struct Database::Impl {
    sqlite3 *db = nullptr;
    bool readOnly = false;
    int lockFd = -1; // holds the exclusive lock of the file; -1: none
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Slot {
        std::vector<StmtPtr> idle;
        std::shared_ptr<const ColumnList> columns;
        std::shared_ptr<const ColumnList> shown; // columns after the first
        std::shared_ptr<const TableOrigin> origin;
    };
    std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> statements;
    // The entry found last, tried first: a query's statement, its columns and
    // its return ask for the same text in turn. Null once the entries go.
    std::pair<const std::string, Slot> *recent = nullptr;
    // A query text as the connection runs it, worked out once for each text.
    struct QueryText {
        std::string sql;   // in stored order (inStoredOrder)
        bool mentionsLike; // a plain prefix Like may narrow it (likePrefixRange)
    };
    std::unordered_map<std::string, QueryText, TextHash, std::equal_to<>> queryTexts;

    ~Impl();
    bool isOpen() const { return db != nullptr; }
    void checkOpen() const;
    void close();

    // How long the values bound to a statement must last.
    enum class Binding {
        Copied, // the statement copies them: it may step after they are gone
        Lent,   // they outlive every step, up to release
    };
    // The cache entry of sql; nullptr when it has none.
    Slot *slotOf(std::string_view sql);
    // Drops every cached statement and entry.
    void forgetStatements();
    // A statement for sql with params bound; throws DbError.
    StmtPtr prepare(std::string_view sql, const DbValues &params, Binding binding = Binding::Copied);
    // Resets stmt and keeps it for the next query with the same text.
    void release(std::string_view sql, StmtPtr stmt);
    // sql as the connection runs it, from the cache.
    const QueryText &queryText(std::string_view sql);
    // The ORDER BY terms of the table's stored order: its primary key's for a
    // table without rowid (stored in the key's order), its rowid for any
    // other (a view, or a table not made yet, included).
    std::string storedOrderTerms(const StoredOrderTable &table);
    // Steps stmt; true for a row, false when done; throws DbError.
    bool step(sqlite3_stmt *stmt);
    // The column names of stmt, prepared from sql, without its first column
    // when skipFirst.
    std::shared_ptr<const ColumnList> columns(std::string_view sql, sqlite3_stmt *stmt, bool skipFirst = false);
    // Where the columns of stmt after the first come from; throws DbError
    // when they do not all come from one table.
    std::shared_ptr<const TableOrigin> origin(std::string_view sql, sqlite3_stmt *stmt);
};

// The value of column i of stmt's current row.
DbValue columnValue(sqlite3_stmt *stmt, int i);
// When column i of stmt's current row is text, copies it into out and
// returns true; otherwise returns false.
bool columnTextInto(sqlite3_stmt *stmt, int i, std::string &out);
// The column names of stmt, cp1252.
std::vector<std::string> columnNames(sqlite3_stmt *stmt);

// Case-blind field lookup over a list of names, fastest when fields are asked
// for in column order.
class FieldNames {
public:
    FieldNames() : m_list(std::make_shared<const ColumnList>()) {}
    explicit FieldNames(std::shared_ptr<const ColumnList> list) : m_list(std::move(list)) {}
    const std::string &layout() const { return m_list->layout; }
    int size() const { return static_cast<int>(m_list->names.size()); }
    const std::string &name(int i) const { return m_list->names.at(static_cast<std::size_t>(i)); }
    int find(std::string_view name) const;

private:
    std::shared_ptr<const ColumnList> m_list;
    mutable int m_next = 0;
};

// A query text with its bound values.
struct RewrittenQuery {
    std::string sql;
    DbValues params;
};
// When sql compares a column by "COLUMN Like ?" with a plain prefix pattern
// ("ABC*") and is ordered by that column first, the same query with the
// comparison narrowed to the index range of the texts that begin with the
// prefix under LATIN1_NOCASE: the same rows in the same order. Otherwise
// nullopt.
std::optional<RewrittenQuery> likePrefixRange(std::string_view sql, const DbValues &params);
// True when sql holds "like" in any case: only then can likePrefixRange
// narrow it.
bool mentionsLike(std::string_view sql);

std::unique_ptr<Recordset> makeSnapshot(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                        const DbValues &params);
std::unique_ptr<Recordset> makeForwardOnly(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                           const DbValues &params);
std::unique_ptr<Recordset> makeDynaset(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                       const DbValues &params);

} // namespace platform
