/*
 * Opens SQLite files, and Jet files by way of a conversion, and runs queries on them with cp1252
 * text on the caller's side and UTF-8 on the engine's. A Database shares one Impl with its
 * recordsets; the Impl owns the connection, the file lock and a cache of prepared statements keyed
 * by query text. A query is rewritten by queryText, prepared and bound by prepare, advanced by
 * step and given back by release. Engine errors become a DbError through numberFor. The connection
 * is opened without the engine's mutexes, so calls on it must not overlap between threads.
 */
#include "database.h"

#include "cp1252.h"
#include "database_p.h"
#include "files.h"
#include "jet.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

namespace platform {

namespace {

constexpr std::size_t kMaxIdleStatements = 64;
constexpr int kBusyTimeoutMs = 2000;
// A negative cache_size counts KiB, so this allows 32 MiB of pages.
constexpr const char *kReadOnlyPragmas = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-32768";

} // namespace

std::string quotedPath(const std::filesystem::path &path)
{
    return "'" + textFromPath(path) + "'";
}

namespace {

// Maps an engine result to the program's error number. The mask drops the extended part of a code;
// SQLITE_ERROR covers many causes, which only the message text tells apart, so these tests depend
// on the engine's wording.
int numberFor(int rc, std::string_view message)
{
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return dberr::kNotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return dberr::kFileInUse;
    case SQLITE_READONLY: return dberr::kReadOnly;
    case SQLITE_CONSTRAINT: return dberr::kDuplicateKey;
    case SQLITE_CANTOPEN: return dberr::kCannotOpen;
    case SQLITE_RANGE: return dberr::kColumnNotFound;
    case SQLITE_FULL: return dberr::kDiskFull;
    case SQLITE_ERROR:
        if (message.starts_with("no such table"))
            return dberr::kTableNotFound;
        if (message.starts_with("no such column"))
            return dberr::kColumnNotFound;
        if (message.find("syntax error") != std::string_view::npos ||
            message.find("incomplete input") != std::string_view::npos)
            return dberr::kSyntax;
        return dberr::kGeneric;
    default: return dberr::kGeneric;
    }
}

} // namespace

namespace {

struct ConnectionCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens path with flags; throws DbError naming the file, or shown when given
// (the Jet file that path is the conversion of).
ConnectionPtr openConnection(const std::filesystem::path &path, int flags, const std::filesystem::path &shown = {})
{
    const std::filesystem::path &named = shown.empty() ? path : shown;
    std::error_code ec;
    // A missing file gets its own error here, before the engine would report a general failure to
    // open. With the create flag the file may be absent.
    if ((flags & SQLITE_OPEN_CREATE) == 0 && !std::filesystem::is_regular_file(path, ec))
        fail(dberr::kFileNotFound, "Could not find file " + quotedPath(named) + ".");
    sqlite3 *raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // The engine can hand back a connection even when opening failed. Owning it before rc is
    // looked at closes it on the throw, and raw stays readable for the message until then.
    ConnectionPtr db(raw);
    if (rc != SQLITE_OK) {
        std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        fail(numberFor(rc, msg), utf8ToCp1252(msg) + " " + quotedPath(named));
    }
    sqlite3_extended_result_codes(db.get(), 0);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // A file that is no database fails only on its first read: read now.
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db.get());
        int number = numberFor(rc, msg);
        if (number == dberr::kNotADatabase)
            fail(number, "Unrecognized database format " + quotedPath(named) + ".");
        fail(number, utf8ToCp1252(msg) + " " + quotedPath(named));
    }
    return db;
}

} // namespace

DbError::DbError(int number, std::string text)
    : std::runtime_error(text), m_number(number), m_text(std::move(text))
{
}

void fail(int number, std::string text)
{
    throw DbError(number, std::move(text));
}

// Reads the connection's current message, so it must be called before another engine call on db
// replaces it. Without a connection the text comes from rc alone.
DbError lastError(sqlite3 *db, int rc)
{
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return DbError(numberFor(rc, msg), utf8ToCp1252(msg));
}

void StmtDeleter::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

// --- values ---------------------------------------------------------------

namespace {

std::string_view valueText(sqlite3_value *v)
{
    // The text call comes first because it may convert the value, and the byte count must be that
    // of the converted form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return {p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

} // namespace

// The column's value is read through one call on the statement; the value
// calls that follow skip the statement's checks (an unprotected value, safe
// since a connection serves one thread at a time).
DbValue columnValue(sqlite3_stmt *stmt, int i)
{
    sqlite3_value *v = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return DbValue::null();
    case SQLITE_INTEGER: return DbValue(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return DbValue(sqlite3_value_double(v));
    // Text and blobs both arrive here; bytes of a blob that are not UTF-8 become '?'.
    default: {
        const std::string_view text = valueText(v);
        return DbValue(utf8ToCp1252(text));
    }
    }
}

// Returns false for null and numbers and leaves out untouched, so the caller must not read it as
// this row's value then. Assigning into out lets a loop over many rows reuse its storage.
bool columnTextInto(sqlite3_stmt *stmt, int i, std::string &out)
{
    sqlite3_value *v = sqlite3_column_value(stmt, i);
    const int type = sqlite3_value_type(v);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return false;
    const std::string_view text = valueText(v);
    if (isAscii(text))
        out.assign(text);
    else
        out = utf8ToCp1252(text);
    return true;
}

std::vector<std::string> columnNames(sqlite3_stmt *stmt)
{
    std::vector<std::string> names;
    int n = sqlite3_column_count(stmt);
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(stmt, i);
        names.push_back(utf8ToCp1252(name ? name : ""));
    }
    return names;
}

std::string Criterion::sql() const
{
    return op == Op::Like ? "Like ?" : "= ?";
}

// Null on either side matches nothing, as in SQL. Like compares both sides as text, whatever their
// types; equality compares number with number or text with text without regard to case, and a
// number never equals a text.
bool Criterion::matches(const DbValue &candidate) const
{
    if (candidate.isNull() || candidate.isNothing() || value.isNull() || value.isNothing())
        return false;
    auto asText = [](const DbValue &v) {
        if (v.isText())
            return v.text();
        if (v.isInteger())
            return std::to_string(v.integer());
        return utf8ToCp1252(std::to_string(v.real()));
    };
    // The criterion's value is the pattern and comes first; the candidate is the text tested
    // against it.
    if (op == Op::Like)
        return likeMatch(asText(value), asText(candidate));
    if (candidate.isNumber() && value.isNumber())
        return candidate.number() == value.number();
    if (candidate.isText() && value.isText())
        return compareNoCase(candidate.text(), value.text()) == 0;
    return false;
}

// Takes the exclusive lock of an opened file: a lock of the open file that
// the system drops when the holder closes it or dies. Returns its descriptor;
// throws kFileInUse when another holds it.
static int lockExclusive(const std::filesystem::path &path)
{
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // lock on after this process closed it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(dberr::kCannotOpen, "Could not open " + quotedPath(path) + ".");
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to this one
    // opening of the file, so a second exclusive open within the same process is refused too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fail(dberr::kFileInUse, "Could not use " + quotedPath(path) + "; file already in use.");
    }
    return fd;
}

// --- connection -----------------------------------------------------------

Database::Impl::~Impl()
{
    close();
}

void Database::Impl::checkOpen() const
{
    if (!db)
        fail(dberr::kObjectClosed, "Object invalid or no longer set.");
}

// Finds the cache entry of a query text, or null. The last entry found is tried first, since
// prepare, columns and release usually ask for the same text in a row.
Database::Impl::Slot *Database::Impl::slotOf(std::string_view sql)
{
    if (recent && recent->first == sql)
        return &recent->second;
    const auto it = statements.find(sql);
    if (it == statements.end())
        return nullptr;
    recent = &*it;
    return &it->second;
}

void Database::Impl::forgetStatements()
{
    // recent points into statements, so it must be dropped before the entries go.
    recent = nullptr;
    statements.clear();
}

// Idle statements are finalized before the connection is closed; with sqlite3_close_v2 a statement
// still held by a recordset delays the real closing until it is finalized. The members are reset,
// so a second call, such as the destructor's after an explicit close, does nothing.
void Database::Impl::close()
{
    forgetStatements();
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
}

// Gives a bound statement ready for its first step, taken from the cache or compiled. It belongs
// to the caller until release; if anything here throws, it is finalized instead of going back.
// With Binding::Lent the strings in params must stay alive and unchanged while the statement is
// stepped.
StmtPtr Database::Impl::prepare(std::string_view sql, const DbValues &params, Binding binding)
{
    checkOpen();
    StmtPtr stmt;
    if (Slot *slot = slotOf(sql); slot && !slot->idle.empty()) {
        // Taking the statement out of the slot keeps a nested use of the same text from sharing
        // it; that use compiles one of its own.
        stmt = std::move(slot->idle.back());
        slot->idle.pop_back();
    } else {
        // A text prepared anew finds its column names anew.
        if (slot) {
            slot->columns.reset();
            slot->shown.reset();
            slot->origin.reset();
        }
        std::string utf8 = cp1252ToUtf8(sql);
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        // The length includes the terminating zero, which spares the engine a copy of the text.
        // The persistent flag tells it that the statement will be kept for long.
        int rc = sqlite3_prepare_v3(db, utf8.c_str(), static_cast<int>(utf8.size()) + 1, SQLITE_PREPARE_PERSISTENT,
                                    &raw, &tail);
        stmt.reset(raw);
        if (rc != SQLITE_OK)
            throw lastError(db, rc);
        // A blank text or one holding only a comment compiles without error but yields no
        // statement.
        if (!stmt)
            fail(dberr::kSyntax, "The query text holds no statement.");
        // tail points just past the first statement. "SELECT 1; ;" passes, while "SELECT 1; SELECT
        // 2" stops at the second S.
        for (; tail && *tail; ++tail) {
            if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
                fail(dberr::kSyntax, "The query text holds more than one statement.");
        }
    }
    // The counts must agree before the loop below, which indexes params by the statement's count.
    // Parameters are numbered from 1 in the engine and from 0 in params.
    int expected = sqlite3_bind_parameter_count(stmt.get());
    if (expected != static_cast<int>(params.size()))
        fail(dberr::kColumnNotFound, "Wrong number of parameters: expected " + std::to_string(expected) + ", given " +
                                         std::to_string(params.size()) + ".");
    for (int i = 0; i < expected; ++i) {
        const DbValue &v = params[static_cast<std::size_t>(i)];
        int rc;
        if (v.isInteger()) {
            rc = sqlite3_bind_int64(stmt.get(), i + 1, v.integer());
        } else if (v.isReal()) {
            rc = sqlite3_bind_double(stmt.get(), i + 1, v.real());
        } else if (v.isText()) {
            const std::string &text = v.text();
            // ASCII text is the same in both encodings, so its bytes are bound directly, and
            // without a copy when the caller lends them.
            if (isAscii(text)) {
                rc = sqlite3_bind_text64(stmt.get(), i + 1, text.data(), text.size(),
                                         binding == Binding::Lent ? SQLITE_STATIC : SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                std::string utf8 = cp1252ToUtf8(text);
                // The converted text dies at the end of this block, so the engine must copy it
                // even when params are lent.
                rc = sqlite3_bind_text64(stmt.get(), i + 1, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
        } else {
            rc = sqlite3_bind_null(stmt.get(), i + 1);
        }
        if (rc != SQLITE_OK)
            throw lastError(db, rc);
    }
    return stmt;
}

// Rewrites a query text once and keeps the result under the original text. The rewriting asks
// storedOrderTerms about the tables it meets, so the answer reflects the schema at the first use.
const Database::Impl::QueryText &Database::Impl::queryText(std::string_view sql)
{
    auto found = queryTexts.find(sql);
    if (found == queryTexts.end()) {
        std::string ordered =
            platform::inStoredOrder(sql, [this](const StoredOrderTable &table) { return storedOrderTerms(table); });
        const bool like = mentionsLike(ordered);
        found = queryTexts.emplace(std::string(sql), QueryText{std::move(ordered), like}).first;
    }
    return found->second;
}

// Gives the ORDER BY terms that reproduce the order in which a table's rows are stored: "rowid"
// for an ordinary table, the primary key's columns for one made WITHOUT ROWID.
std::string Database::Impl::storedOrderTerms(const StoredOrderTable &table)
{
    std::string name = table.table;
    // Drops a schema prefix, so main.Cars becomes Cars. A name that unquoting would change is
    // quoted, and its dot may be part of the name, so it is left whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && unquoteIdentifier(name) == name)
        name = name.substr(dot + 1);
    const std::string utf8 = cp1252ToUtf8(unquoteIdentifier(name));
    // The rows of a query of the table, bound to its name.
    const auto rows = [&](const char *sql, const std::function<void(sqlite3_stmt *)> &onRow) {
        sqlite3_stmt *raw = nullptr;
        // A query that cannot be prepared counts as one without rows, which leads to "rowid"
        // below.
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            return;
        StmtPtr stmt(raw);
        sqlite3_bind_text(raw, 1, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(raw) == SQLITE_ROW)
            onRow(raw);
    };
    bool withoutRowid = false;
    rows("SELECT wr FROM pragma_table_list(?1)",
         [&](sqlite3_stmt *stmt) { withoutRowid = sqlite3_column_int(stmt, 0) != 0; });
    if (!withoutRowid)
        return "rowid";
    // Stored in its key's order: the key's columns, collations and directions.
    std::string terms;
    // key = 1 leaves out the columns the index merely carries along. A key of a and b descending
    // on qualifier t gives, quoting aside, t.a COLLATE BINARY, t.b COLLATE BINARY DESC.
    rows("SELECT x.name, x.coll, x.desc FROM pragma_index_list(?1) AS l, pragma_index_xinfo(l.name) AS x "
         "WHERE l.origin = 'pk' AND x.key = 1 ORDER BY x.seqno",
         [&](sqlite3_stmt *stmt) {
             const auto text = [&](int i) {
                 const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                 return value ? utf8ToCp1252(value) : std::string();
             };
             terms += (terms.empty() ? "" : ", ") + table.qualifier + "." + quoteIdentifier(text(0)) + " COLLATE " +
                      quoteIdentifier(text(1)) + (sqlite3_column_int(stmt, 2) ? " DESC" : "");
         });
    return terms.empty() ? "rowid" : terms;
}

// Takes a statement back for reuse. After close there is no cache to return to, and the statement
// is finalized as stmt goes out of scope.
void Database::Impl::release(std::string_view sql, StmtPtr stmt)
{
    if (!stmt || !db)
        return;
    // Its values stay bound, unread, until its next use binds every one anew.
    sqlite3_reset(stmt.get());
    Slot *slot = slotOf(sql);
    if (!slot) {
        // The limit counts query texts. When it is reached the whole cache is emptied rather than
        // one entry chosen; the statement being returned is held by stmt and survives that.
        if (statements.size() >= kMaxIdleStatements)
            forgetStatements();
        slot = &statements.emplace(std::string(sql), Slot{}).first->second;
    }
    // One idle statement a text is enough; a second one in use at the same
    // time is finalized when given back.
    if (slot->idle.empty())
        slot->idle.push_back(std::move(stmt));
}

// Gives the column names, without the first one when skipFirst is set. The two forms are kept
// apart in the slot, as shown and columns. A slot exists only after a text's first release, so on
// the first run the list is built and not kept.
std::shared_ptr<const ColumnList> Database::Impl::columns(std::string_view sql, sqlite3_stmt *stmt, bool skipFirst)
{
    Slot *slot = slotOf(sql);
    const int count = sqlite3_column_count(stmt) - (skipFirst ? 1 : 0);
    std::shared_ptr<const ColumnList> *kept = slot ? (skipFirst ? &slot->shown : &slot->columns) : nullptr;
    // The count is compared because the engine may recompile a statement after a schema change,
    // and a "*" may then yield more or fewer columns.
    if (kept && *kept && static_cast<int>((*kept)->names.size()) == count)
        return *kept;
    auto list = std::make_shared<ColumnList>();
    list->names = columnNames(stmt);
    if (skipFirst && !list->names.empty())
        list->names.erase(list->names.begin());
    // layout joins the names with a line end after each, so Id and Name give "Id\nName\n", one
    // string that stands for the whole list.
    for (const std::string &n : list->names)
        (list->layout += n) += '\n';
    if (kept)
        *kept = list;
    return list;
}

// Finds the table and the real column names behind a dynaset's fields, whatever aliases the query
// uses. Column 0 is not a field, so names[0] belongs to column 1.
std::shared_ptr<const TableOrigin> Database::Impl::origin(std::string_view sql, sqlite3_stmt *stmt)
{
    Slot *slot = slotOf(sql);
    const int count = sqlite3_column_count(stmt);
    if (slot && slot->origin && static_cast<int>(slot->origin->names.size()) == count - 1)
        return slot->origin;
    auto origin = std::make_shared<TableOrigin>();
    for (int i = 1; i < count; ++i) {
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *name = sqlite3_column_origin_name(stmt, i);
        // An expression has no table or column of origin and is refused here, as is a field from a
        // second table.
        if (!table || !name || (!origin->table.empty() && origin->table != utf8ToCp1252(table)))
            fail(dberr::kInvalidOperation, "A dynaset's fields must all come from one table.");
        origin->table = utf8ToCp1252(table);
        origin->names.push_back(utf8ToCp1252(name));
    }
    // With no fields after column 0, that column alone names the table.
    if (origin->table.empty()) {
        if (const char *table = sqlite3_column_table_name(stmt, 0))
            origin->table = utf8ToCp1252(table);
    }
    if (slot)
        slot->origin = origin;
    return origin;
}

bool Database::Impl::step(sqlite3_stmt *stmt)
{
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is taken before the reset, which may change the connection's message.
    DbError error = lastError(db, rc);
    sqlite3_reset(stmt);
    throw error;
}

// --- Database -------------------------------------------------------------

Database::Database(std::shared_ptr<Impl> impl, std::filesystem::path path)
    : m_impl(std::move(impl)), m_path(std::move(path))
{
}

Database::~Database() = default;

std::shared_ptr<Database> Database::open(const std::filesystem::path &path, OpenMode mode)
{
    // A connection serves one thread at a time, so the engine's own mutexes
    // are not needed.
    const bool readOnly = mode != OpenMode::SharedWritable;
    // Both read-only modes open without write access; only SharedWritable may change the file.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    std::filesystem::path file = path;
    // Reading works on a converted copy and leaves the Jet file alone; writing converts the file
    // itself, so file stays equal to path. The flags need no change, as what is opened next is the
    // converted database.
    if (jet::isJetFile(path)) {
        if (readOnly)
            file = jet::cachedCopy(path);
        else
            jet::convertInPlace(path);
    }
    ConnectionPtr conn = openConnection(file, flags, path);
    // Exclusive: a second process opening the same file is refused.
    const int lockFd = mode == OpenMode::ExclusiveReadOnly ? lockExclusive(path) : -1;
    if (readOnly) {
        // The catalogue does not change while it is open: keep the read lock
        // and the page cache across queries instead of checking the file
        // again at each one.
        sqlite3_exec(conn.get(), kReadOnlyPragmas, nullptr, nullptr, nullptr);
    }
    registerComparisonRules(conn.get());
    auto impl = std::make_shared<Impl>();
    // From here the Impl owns the connection and the lock, and its close gives up both.
    impl->db = conn.release();
    impl->readOnly = readOnly;
    impl->lockFd = lockFd;
    return std::shared_ptr<Database>(new Database(std::move(impl), path));
}

bool Database::isOpen() const
{
    return m_impl->isOpen();
}

void Database::close()
{
    m_impl->close();
}

bool Database::inTransaction() const
{
    m_impl->checkOpen();
    // The engine leaves autocommit mode while a transaction is open, so 0 means inside one.
    return sqlite3_get_autocommit(m_impl->db) == 0;
}

std::int64_t Database::execute(std::string_view sql, const DbValues &params)
{
    // Lending is enough because params outlives the loop that steps the statement to its end.
    StmtPtr stmt = m_impl->prepare(sql, params, Impl::Binding::Lent);
    while (m_impl->step(stmt.get())) {
    }
    // This is the count of the connection's latest INSERT, UPDATE or DELETE; a statement of
    // another kind leaves the earlier count standing.
    std::int64_t changed = sqlite3_changes64(m_impl->db);
    m_impl->release(sql, std::move(stmt));
    return changed;
}

std::unique_ptr<Recordset> Database::openRecordset(std::string_view sql, const DbValues &params,
                                                   RecordsetType type)
{
    m_impl->checkOpen();
    // Rows without an order of their own come in stored order, not index order;
    // a plain prefix Like under an order on its column becomes an index range.
    const Impl::QueryText &query = m_impl->queryText(sql);
    const std::string &ordered = query.sql;
    // The range form brings its own text and parameter list, and the two must be used together.
    // They live in ranged, which ends with this call.
    const auto ranged = query.mentionsLike ? likePrefixRange(ordered, params) : std::nullopt;
    const std::string_view text = ranged ? std::string_view(ranged->sql) : std::string_view(ordered);
    const DbValues &values = ranged ? ranged->params : params;
    switch (type) {
    case RecordsetType::ForwardOnly: return makeForwardOnly(m_impl, text, values);
    case RecordsetType::Dynaset: return makeDynaset(m_impl, text, values);
    case RecordsetType::Snapshot: break;
    }
    return makeSnapshot(m_impl, text, values);
}

// --- Workspace ------------------------------------------------------------

std::shared_ptr<Database> Workspace::openDatabase(const std::filesystem::path &path, OpenMode mode)
{
    if (!m_open)
        fail(dberr::kObjectClosed, "Object invalid or no longer set.");
    return Database::open(path, mode);
}

// Only stops further opening; databases already opened from this workspace stay open.
void Workspace::close()
{
    m_open = false;
}

// --- backup copy ----------------------------------------------------------

void copyDatabase(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // A Jet source is itself converted on disk here, since the backup below reads only SQLite
    // files.
    if (jet::isJetFile(from))
        jet::convertInPlace(from);
    ConnectionPtr source = openConnection(from, SQLITE_OPEN_READONLY);
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the partial file cannot be created.
    if (to.has_parent_path())
        std::filesystem::create_directories(to.parent_path(), ec);
    // Written beside the destination, then renamed over it: a failed copy
    // leaves the destination as it was.
    std::filesystem::path partial = to;
    partial += ".partial";
    // A partial file left by an interrupted copy would otherwise be opened as the target.
    std::filesystem::remove(partial, ec);
    auto cleanup = [&] {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    };
    try {
        ConnectionPtr target = openConnection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
        if (!backup)
            throw lastError(target.get(), sqlite3_errcode(target.get()));
        int rc;
        for (int tries = 0;; ++tries) {
            // -1 asks for all remaining pages in one step. While the source is busy or locked the
            // step is repeated, with up to 100 pauses of 20 ms, about two seconds besides the
            // engine's own waiting.
            rc = sqlite3_backup_step(backup, -1);
            if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries >= 100)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Finishing comes before the error is read: it frees the backup and leaves its error on
        // target, where lastError finds the message.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            DbError e = lastError(target.get(), rc);
            fail(e.number(), e.text() + " " + quotedPath(to));
        }
    } catch (...) {
        // The target connection is already closed when control arrives here, so the partial file
        // can be removed.
        cleanup();
        throw;
    }
    // The partial file lies in the same folder as the destination, so the rename replaces the old
    // file in one step.
    std::filesystem::rename(partial, to, ec);
    if (ec) {
        cleanup();
        fail(dberr::kCannotOpen, "Cannot write " + quotedPath(to) + ": " + utf8ToCp1252(ec.message()));
    }
}

} // namespace platform
