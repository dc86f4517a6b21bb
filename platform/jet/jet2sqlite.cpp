// jet2sqlite JET OUT: writes every user table of the Jet file JET into the new
// SQLite file OUT (rows in stored order, text columns under LATIN1_NOCASE, the
// catalogue's indexes). Ends with 0 when the file was read whole; otherwise
// with 1 and the reason on stderr, OUT then being incomplete. The caller takes
// anything libmdb says on stderr as damage too; with stderr in a file, the
// first word there ends the conversion.
//
// Values are taken from the rows' bytes, not from libmdb's text forms: those
// keep 16 digits of a Double, give NULL and "" alike and miss dates outside
// 1899 to about 4637.
#include <glib.h>

#include <mdbtools.h>

#include "cp1252.h"
#include "database.h"

#include <sqlite3.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Once libmdb has said anything on stderr (a file), the file is refused: end
// at once, since a damaged file can keep it warning in a loop for ever.
void endOnFirstWarning()
{
    std::thread([] {
        for (;;) {
            struct stat st {};
            if (::fstat(STDERR_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
                return;
            if (st.st_size > 0)
                std::_Exit(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
}

// The sanitizer build's leak report would read as a warning of the reader.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

// The catalogue's CREATE INDEX statements (from the sample schema).
constexpr const char *kIndexes =
#include "jet_indexes.inc"
    ;

// Bytes of one memo at most: a damaged length must not ask for all memory.
constexpr std::uint32_t kMaxMemoBytes = 1u << 26;
constexpr unsigned kOffsetMask = 0x1FFF;
constexpr unsigned kDeletedRow = 0x4000;
// Days from 0000-03-01 (the civil calendar's start below) to 1899-12-30.
constexpr std::int64_t kJetEpochDays = 693899;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quotedName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// libmdb's UTF-8 of text it read as ISO-8859-1 (Jet 3): the file's bytes,
// which are cp1252, in UTF-8.
std::string jet3Text(std::string_view latin1Utf8)
{
    std::string bytes;
    bytes.reserve(latin1Utf8.size());
    for (std::size_t i = 0; i < latin1Utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(latin1Utf8[i]);
        if (b >= 0xC0 && b <= 0xC3 && i + 1 < latin1Utf8.size()) {
            const auto next = static_cast<unsigned char>(latin1Utf8[++i]);
            bytes += static_cast<char>(((b & 0x03) << 6) | (next & 0x3F));
        } else {
            bytes += static_cast<char>(b);
        }
    }
    return platform::isAscii(bytes) ? bytes : platform::cp1252ToUtf8(bytes);
}

// A Jet 3 text value (cp1252 bytes) as UTF-8, into out.
void jet3Value(const unsigned char *p, std::size_t n, std::string &out)
{
    out.clear();
    for (const unsigned char *end = p + n; p < end; ++p) {
        if (*p < 0x80)
            out += static_cast<char>(*p);
        else
            platform::appendUtf8(out, platform::cp1252ToUnicode(*p));
    }
}

// A Jet 4 text value as UTF-8, into out: UCS-2, or after FF FE its compressed
// form, one byte a character, a 0 byte switching between the two. A unit the
// reader cannot convert becomes '?', as in the reader's own conversion.
void jet4Value(const unsigned char *p, std::size_t n, std::string &out)
{
    out.clear();
    bool compressed = n >= 2 && p[0] == 0xFF && p[1] == 0xFE;
    std::size_t i = compressed ? 2 : 0;
    const bool switching = compressed;
    while (i < n) {
        if (switching && p[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            platform::appendUtf8(out, p[i++]);
        } else if (i + 1 < n) {
            char32_t unit = p[i] | static_cast<char32_t>(p[i + 1]) << 8;
            i += 2;
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC && p[i + 1] < 0xE0) {
                const char32_t low = p[i] | static_cast<char32_t>(p[i + 1]) << 8;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else if (unit >= 0xD800 && unit < 0xE000) {
                unit = '?';
            }
            platform::appendUtf8(out, unit);
        } else {
            break;
        }
    }
}

template <typename T> T raw(const unsigned char *page, int start)
{
    T v;
    std::memcpy(&v, page + start, sizeof v);
    return v;
}

// A Jet date (days since 1899-12-30, the fraction the time of day, counted
// away from the epoch for days before it) as "YYYY-MM-DD HH:MM:SS".
std::string dateText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        throw Failure("date out of range");
    const double whole = std::trunc(value);
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * 86400.0));
    std::int64_t days = static_cast<std::int64_t>(whole) + kJetEpochDays;
    days += seconds / 86400;
    seconds %= 86400;
    // Civil date of a day count from 0000-03-01.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

const char *declaredType(int type)
{
    switch (type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: return "INTEGER";
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE: return "REAL";
    // A decimal is bound as its exact text; the column's affinity makes it
    // an integer when it is whole and fits, a real otherwise.
    case MDB_NUMERIC: return "NUMERIC";
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: return "TEXT COLLATE LATIN1_NOCASE";
    case MDB_DATETIME: return "TEXT";
    case MDB_BINARY:
    case MDB_OLE: return "BLOB";
    default: throw Failure("column of unknown type " + std::to_string(type));
    }
}

class Writer {
public:
    explicit Writer(const char *path)
    {
        if (sqlite3_open_v2(path, &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw Failure(std::string("cannot write ") + path);
        platform::registerComparisonRules(m_db);
        exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; "
             "PRAGMA cache_size=-65536; BEGIN");
    }
    ~Writer()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close_v2(m_db);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void exec(const std::string &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "failed";
            sqlite3_free(error);
            throw Failure(text);
        }
    }
    // Runs one statement and says whether it succeeded.
    bool tryExec(const std::string &sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

    void prepareInsert(const std::string &sql)
    {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            throw Failure(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt *insert() { return m_insert; }
    void step()
    {
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            throw Failure(sqlite3_errmsg(m_db));
        sqlite3_reset(m_insert);
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};

class Reader {
public:
    explicit Reader(const char *path)
    {
        m_mdb = mdb_open(path, MDB_NOFLAGS);
        if (!m_mdb)
            throw Failure("not a Jet file");
        m_jet3 = IS_JET3(m_mdb);
        if (!mdb_read_catalog(m_mdb, MDB_TABLE))
            throw Failure("no catalogue");
    }
    ~Reader() { mdb_close(m_mdb); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    std::string text(const char *utf8) const { return m_jet3 ? jet3Text(utf8) : std::string(utf8); }

    void copyTables(Writer &out)
    {
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                continue;
            MdbTableDef *table = mdb_read_table(entry);
            if (!table)
                throw Failure("unreadable table definition: " + std::string(entry->object_name));
            try {
                copyTable(table, out);
            } catch (...) {
                mdb_free_tabledef(table);
                throw;
            }
            mdb_free_tabledef(table);
        }
    }

private:
    void copyTable(MdbTableDef *table, Writer &out)
    {
        if (!mdb_read_columns(table) || table->num_cols == 0 || table->columns->len != table->num_cols)
            throw Failure("unreadable columns: " + std::string(table->name));
        const std::string name = quotedName(text(table->name));
        std::string create = "CREATE TABLE " + name + " (";
        std::string insert = "INSERT INTO " + name + " VALUES (";
        for (unsigned c = 0; c < table->num_cols; ++c) {
            const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            create += (c ? ", " : "") + quotedName(text(col->name)) + " " + declaredType(col->col_type);
            insert += c ? ", ?" : "?";
        }
        out.exec(create + ")");
        out.prepareInsert(insert + ")");
        const std::uint64_t rows = copyRows(table, out);
        if (rows != table->num_rows)
            throw Failure("table " + std::string(table->name) + ": " + std::to_string(rows) + " rows of " +
                          std::to_string(table->num_rows));
    }

    std::uint64_t copyRows(MdbTableDef *table, Writer &out)
    {
        std::vector<MdbField> fields(table->num_cols);
        m_values.assign(table->num_cols, std::string());
        const int rowCountOffset = m_mdb->fmt->row_count_offset;
        std::uint64_t count = 0;
        mdb_rewind_table(table);
        while (mdb_read_next_dpg(table)) {
            const int rows = mdb_get_int16(m_mdb->pg_buf, rowCountOffset);
            for (int r = 0; r < rows; ++r) {
                int start = 0;
                size_t size = 0;
                if (mdb_find_row(m_mdb, r, &start, &size) != 0 || size == 0 ||
                    (static_cast<unsigned>(start) & kDeletedRow))
                    continue;
                const int n = mdb_crack_row(table, static_cast<int>(static_cast<unsigned>(start) & kOffsetMask), size,
                                            fields.data());
                if (n < static_cast<int>(table->num_cols))
                    throw Failure("unreadable row in " + std::string(table->name));
                for (unsigned i = 0; i < table->num_cols; ++i) {
                    const MdbField &f = fields[i];
                    if (f.colnum < 0 || static_cast<unsigned>(f.colnum) >= table->num_cols)
                        throw Failure("unreadable row in " + std::string(table->name));
                    bindField(out.insert(), f.colnum + 1,
                              static_cast<MdbColumn *>(g_ptr_array_index(table->columns, f.colnum)), f);
                }
                // A damaged page map can lead round the same pages for ever.
                if (++count > table->num_rows)
                    return count;
                out.step();
            }
        }
        return count;
    }

    // The text stays in the column's storage until the next row binds anew.
    void bindText(sqlite3_stmt *stmt, int index, std::string value)
    {
        std::string &kept = m_values[static_cast<std::size_t>(index - 1)];
        kept = std::move(value);
        bindKept(stmt, index);
    }
    void bindKept(sqlite3_stmt *stmt, int index)
    {
        const std::string &kept = m_values[static_cast<std::size_t>(index - 1)];
        sqlite3_bind_text64(stmt, index, kept.data(), kept.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    void bindField(sqlite3_stmt *stmt, int index, MdbColumn *col, const MdbField &f)
    {
        const unsigned char *page = m_mdb->pg_buf;
        if (col->col_type == MDB_BOOL) {
            // A Yes/No value lives in the null mask: set is Yes.
            sqlite3_bind_int(stmt, index, f.is_null ? 0 : -1);
            return;
        }
        if (f.is_null) {
            sqlite3_bind_null(stmt, index);
            return;
        }
        if (f.start < 0 || f.siz < 0 || f.start + f.siz > static_cast<int>(m_mdb->fmt->pg_size))
            throw Failure("value outside its page");
        const int fixed = mdb_col_fixed_size(col);
        if (fixed > 0 && col->col_type != MDB_DATETIME && f.siz < fixed)
            throw Failure("short value");
        switch (col->col_type) {
        case MDB_BYTE: sqlite3_bind_int(stmt, index, page[f.start]); return;
        case MDB_INT: sqlite3_bind_int(stmt, index, raw<std::int16_t>(page, f.start)); return;
        case MDB_LONGINT:
        case MDB_COMPLEX: sqlite3_bind_int(stmt, index, raw<std::int32_t>(page, f.start)); return;
        case MDB_FLOAT: sqlite3_bind_double(stmt, index, raw<float>(page, f.start)); return;
        case MDB_DOUBLE: sqlite3_bind_double(stmt, index, raw<double>(page, f.start)); return;
        case MDB_MONEY:
            sqlite3_bind_double(stmt, index, static_cast<double>(raw<std::int64_t>(page, f.start)) / 10000.0);
            return;
        case MDB_DATETIME:
            if (f.siz < 8)
                throw Failure("short date");
            bindText(stmt, index, dateText(raw<double>(page, f.start)));
            return;
        case MDB_NUMERIC: {
            char *text = mdb_numeric_to_string(m_mdb, f.start, col->col_scale, col->col_prec);
            bindText(stmt, index, text);
            g_free(text);
            return;
        }
        case MDB_TEXT:
            (m_jet3 ? jet3Value : jet4Value)(page + f.start, static_cast<std::size_t>(f.siz),
                                             m_values[static_cast<std::size_t>(index - 1)]);
            bindKept(stmt, index);
            return;
        case MDB_MEMO: bindText(stmt, index, memo(f)); return;
        case MDB_REPID: {
            if (f.siz < 16)
                throw Failure("short replication id");
            char *text = mdb_uuid_to_string(page, f.start);
            bindText(stmt, index, text);
            g_free(text);
            return;
        }
        case MDB_BINARY:
            sqlite3_bind_blob64(stmt, index, page + f.start, static_cast<sqlite3_uint64>(f.siz), SQLITE_TRANSIENT);
            return;
        case MDB_OLE: bindOle(stmt, index, col, f); return;
        default: throw Failure("column of unknown type");
        }
    }

    // A memo read whole: the bind size is raised to what its length asks.
    std::string memo(const MdbField &f)
    {
        if (f.siz < MDB_MEMO_OVERHEAD)
            return {};
        const std::uint32_t length = raw<std::uint32_t>(m_mdb->pg_buf, f.start) & 0x3FFFFFFFu;
        if (length > kMaxMemoBytes)
            throw Failure("memo too long");
        const std::size_t room = static_cast<std::size_t>(length) * 2 + 16;
        mdb_set_bind_size(m_mdb, room);
        char *text = mdb_col_to_string(m_mdb, m_mdb->pg_buf, f.start, MDB_MEMO, f.siz);
        const std::size_t got = std::strlen(text);
        std::string value = m_jet3 ? jet3Text(std::string_view(text, got)) : std::string(text, got);
        g_free(text);
        if (got + 1 >= room)
            throw Failure("memo cut short");
        return value;
    }

    void bindOle(sqlite3_stmt *stmt, int index, MdbColumn *col, const MdbField &f)
    {
        if (f.siz < MDB_MEMO_OVERHEAD) {
            sqlite3_bind_zeroblob(stmt, index, 0);
            return;
        }
        // The reader takes the value's header from the column's binding.
        std::vector<char> bound(static_cast<std::size_t>(MDB_BIND_SIZE) * 64 + MDB_PGSIZE);
        std::memcpy(bound.data(), m_mdb->pg_buf + f.start, MDB_MEMO_OVERHEAD);
        col->bind_ptr = bound.data();
        col->cur_value_start = f.start;
        col->cur_value_len = f.siz;
        size_t size = 0;
        void *data = mdb_ole_read_full(m_mdb, col, &size);
        col->bind_ptr = nullptr;
        sqlite3_bind_blob64(stmt, index, data, static_cast<sqlite3_uint64>(size), SQLITE_TRANSIENT);
        std::free(data);
    }

    MdbHandle *m_mdb = nullptr;
    bool m_jet3 = false;
    std::vector<std::string> m_values; // the text bound to each column of the row
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: jet2sqlite JET OUT\n");
        return 2;
    }
    // Jet 3 text comes through byte for byte: the port's cp1252 table reads it.
    setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    setenv("MDBICONV", "UTF-8", 1);
    // The conversion serves the program that started it, and ends with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    endOnFirstWarning();
    try {
        Reader reader(argv[1]);
        Writer writer(argv[2]);
        reader.copyTables(writer);
        for (const char *sql = kIndexes; *sql;) {
            const char *end = std::strchr(sql, ';');
            const std::string statement(sql, end ? static_cast<std::size_t>(end - sql) : std::strlen(sql));
            // An index of a table or column this file lacks is not made.
            writer.tryExec(statement);
            sql = end ? end + 1 : sql + statement.size();
        }
        writer.exec("COMMIT");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "jet2sqlite: %s\n", e.what());
        return 1;
    }
    return 0;
}
