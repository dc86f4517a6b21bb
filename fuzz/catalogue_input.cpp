/*
 * Turns fuzz input into three databases in two stages. The constructor only splits the text into
 * tables, rows and settings; write() then builds SQL from them, taking column types and indexes
 * from schema(), which parses the statements schemaPart() reads. Both keep their result in a
 * static, so the schema file is read once per process. Statements made from the input run through
 * tryExecute(), so a table or row the database refuses is left out and the rest goes on. Names are
 * compared in upper case but created as the input spells them.
 */
#include "catalogue_input.h"

#include "files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef ORVA_FUZZ_SCHEMA
#error "ORVA_FUZZ_SCHEMA names the sample disc's schema"
#endif

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Keeps empty parts, and even empty text gives one part, so callers may take front() of the
// result. "i1,,tx" split at a comma gives "i1", "" and "tx".
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \n\t");
    if (first == std::string_view::npos)
        return {};
    // The search from the end cannot fail here, since a character to keep was found above. For "
    // AB " first is 1 and the last is 2, so the length is 2.
    return std::string(text.substr(first, text.find_last_not_of(" \n\t") - first + 1));
}

std::string unquoted(std::string name)
{
    // The length test keeps a lone quote mark as it is: it is both front and back, and size() - 2
    // would wrap.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

// Doubling the inner quote marks keeps a name from ending its own identifier early: a"b becomes
// "a""b".
std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Changes only a to z, whatever the locale; other bytes stay as they are.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The schema's tables: column declarations by table and column, and the
// index statements with the columns each needs.
struct Schema {
    struct Index {
        std::string table;
        std::vector<std::string> columns;
        // Starts with the part's name and a colon, as in "ALL:CREATE INDEX ...", which write()
        // checks and cuts off again.
        std::string sql;
    };
    // Both keys are in upper case. The value is what follows the column's name, empty when nothing
    // does. Tables of the three parts share this map.
    std::map<std::string, std::map<std::string, std::string>> declarations;
    std::vector<Index> indexes;
};

const Schema &schema()
{
    static const Schema s = [] {
        Schema out;
        for (const std::string part : {"ALL", "LANG", "WORK"}) {
            for (const std::string &sql : schemaPart(part)) {
                const std::size_t open = sql.find('(');
                // The last parenthesis closes the column list, so a type such as TEXT(10) stays
                // inside it.
                const std::size_t close = sql.rfind(')');
                if (open == std::string::npos || close == std::string::npos)
                    continue;
                const std::vector<std::string> head = split(trimmed(sql.substr(0, open)), ' ');
                const std::vector<std::string> items = split(sql.substr(open + 1, close - open - 1), ',');
                // "CREATE TABLE T (A INTEGER, B)" has the head CREATE, TABLE, T and gives T the
                // columns A, declared INTEGER, and B, with an empty declaration.
                if (head.size() >= 3 && head[1] == "TABLE") {
                    auto &table = out.declarations[upper(head[2])];
                    for (const std::string &item : items) {
                        const std::string column = trimmed(item);
                        const std::size_t blank = column.find(' ');
                        table[upper(unquoted(column.substr(0, blank)))] =
                            blank == std::string::npos ? std::string() : column.substr(blank + 1);
                    }
                } else if (head.size() >= 2 && head.back() != "TABLE") {
                    // An index statement's head ends in its table: "CREATE INDEX I ON T (A)" gives
                    // table T and column A.
                    Schema::Index index{upper(head.back()), {}, part + ":" + sql};
                    for (const std::string &item : items)
                        index.columns.push_back(upper(unquoted(trimmed(item))));
                    out.indexes.push_back(std::move(index));
                }
            }
        }
        return out;
    }();
    return s;
}

// Sets marker to the SQL that takes the value, always with one question mark, so markers and bound
// values stay in step. An unknown tag is dropped and the rest becomes text, and an empty field is
// empty text. Numbers are read as far as they parse: "i12x" gives 12 and "ix" gives 0.
platform::DbValue valueOf(const std::string &field, std::string &marker)
{
    marker = "?";
    if (field.empty())
        return platform::DbValue(std::string());
    const std::string rest = field.substr(1);
    switch (field.front()) {
    case 'n':
        return platform::DbValue::null();
    case 'i':
        return platform::DbValue(static_cast<std::int64_t>(std::strtoll(rest.c_str(), nullptr, 10)));
    case 'r':
        return platform::DbValue(std::strtod(rest.c_str(), nullptr));
    case 'b':
        // The bytes are bound like text, and the cast in the statement makes them a blob.
        marker = "CAST(? AS BLOB)";
        return platform::DbValue(rest);
    default:
        return platform::DbValue(rest);
    }
}

std::shared_ptr<platform::Database> create(const fs::path &file, bool withSchema, const std::string &part)
{
    std::error_code ec;
    // A missing file is no error here. Opening the stream below also truncates, and leaves an
    // empty file for the database to open.
    fs::remove(file, ec);
    std::ofstream(file).close();
    auto db = platform::Database::open(file, platform::OpenMode::SharedWritable);
    if (withSchema)
        for (const std::string &sql : schemaPart(part))
            db->execute(sql);
    return db;
}

// Runs a statement whose failure is part of a hostile catalogue.
void tryExecute(platform::Database &db, const std::string &sql, const platform::DbValues &values = {})
{
    // Only database errors are swallowed; other exceptions still reach the caller.
    try {
        db.execute(sql, values);
    } catch (const platform::DbError &) {
    }
}

} // namespace

const std::vector<std::string> &schemaPart(const std::string &part)
{
    static std::map<std::string, std::vector<std::string>> parts = [] {
        std::map<std::string, std::vector<std::string>> out;
        std::ifstream in(ORVA_FUZZ_SCHEMA);
        std::string line;
        std::string current;
        std::string inside;
        // A line "-- @LANG" starts the part LANG. Lines before the first such marker and other
        // comment lines are skipped. A statement may span lines and ends at its first semicolon,
        // which is not stored, nor is what follows it on that line.
        while (std::getline(in, line)) {
            if (line.rfind("-- @", 0) == 0) {
                inside = line.substr(4);
                continue;
            }
            if (inside.empty() || line.rfind("--", 0) == 0)
                continue;
            current += line + "\n";
            if (line.find(';') != std::string::npos) {
                out[inside].push_back(current.substr(0, current.find(';')));
                current.clear();
            }
        }
        return out;
    }();
    // Indexing adds an empty list for an unknown part, so the reference returned is always valid;
    // this is why the map is not const.
    return parts[part];
}

CatalogueInput::CatalogueInput(std::string_view text)
{
    for (const std::string &line : split(text, '\n')) {
        if (line.empty())
            continue;
        std::vector<std::string> fields = split(line, '\t');
        if (line.front() == '#') {
            const std::string name = fields.front().substr(1);
            fields.erase(fields.begin());
            // emplace keeps the first line when a name comes twice. The values stay raw text,
            // without the type tags of rows.
            m_settings.emplace(name, std::move(fields));
        } else if (line.front() == '@') {
            const std::size_t blank = fields.front().find(' ');
            Table table;
            // In "@ALL T" the blank is at 4, so the database is the 3 characters from 1, and the
            // name starts at 5. Without a blank the name is empty.
            table.database = fields.front().substr(1, blank == std::string::npos ? blank : blank - 1);
            table.name = blank == std::string::npos ? std::string() : fields.front().substr(blank + 1);
            table.columns.assign(fields.begin() + 1, fields.end());
            m_tables.push_back(std::move(table));
        } else if (!m_tables.empty()) {
            // Rows belong to the latest table, even with settings lines between; rows before any
            // table are dropped.
            m_tables.back().rows.push_back(std::move(fields));
        }
    }
}

CatalogueDatabases CatalogueInput::write(const fs::path &folder, bool workSchema) const
{
    CatalogueDatabases out{create(folder / "ORVA_ALL.MDB", false, "ALL"),
                           create(folder / "ORVA_LANG.MDB", false, "LANG"),
                           create(folder / "ORVA_WORK.MDB", workSchema, "WORK")};
    const std::map<std::string, platform::Database *> byName{
        {"ALL", out.all.get()}, {"LANG", out.lang.get()}, {"WORK", out.work.get()}};
    // One transaction per database spans all the writes below. BEGIN and COMMIT are not guarded by
    // tryExecute(), so their failure ends write().
    for (auto &[name, db] : byName)
        db->execute("BEGIN");
    const Schema &s = schema();
    for (const Table &table : m_tables) {
        // A table for an unknown database is skipped along with its rows.
        const auto db = byName.find(table.database);
        if (db == byName.end())
            continue;
        const auto known = s.declarations.find(upper(table.name));
        std::string columns;
        for (const std::string &column : table.columns) {
            std::string declaration;
            if (known != s.declarations.end()) {
                const auto c = known->second.find(upper(column));
                if (c != known->second.end())
                    declaration = " " + c->second;
            }
            columns += (columns.empty() ? "" : ", ") + quoted(column) + declaration;
        }
        // With workSchema the work tables already exist from create(), so only rows are added to
        // them.
        if (table.database != "WORK" || !workSchema) {
            tryExecute(*db->second, "CREATE TABLE " + quoted(table.name) + " (" + columns + ")");
            for (const Schema::Index &index : s.indexes) {
                // The prefix test keeps an index in its own part's database, even where another
                // has a table of the same name. An index over A and B is left out when the input
                // gives only A.
                bool all = index.table == upper(table.name) && index.sql.rfind(table.database + ":", 0) == 0;
                for (const std::string &c : index.columns) {
                    bool found = false;
                    for (const std::string &column : table.columns)
                        found = found || upper(column) == c;
                    all = all && found;
                }
                if (all)
                    tryExecute(*db->second, index.sql.substr(table.database.size() + 1));
            }
        }
        for (const auto &row : table.rows) {
            std::string names;
            std::string markers;
            platform::DbValues values;
            // Values beyond the columns are dropped, and columns beyond the values are not named
            // in the insert. With columns A, B, C, the row i5, bxy names A and B and takes the
            // markers ? and CAST(? AS BLOB).
            for (std::size_t i = 0; i < row.size() && i < table.columns.size(); ++i) {
                std::string marker;
                values.push_back(valueOf(row[i], marker));
                names += (names.empty() ? "" : ", ") + quoted(table.columns[i]);
                markers += (markers.empty() ? "" : ", ") + marker;
            }
            // Empty only when the table has no columns, as a row has at least one field.
            if (!values.empty())
                tryExecute(*db->second,
                           "INSERT INTO " + quoted(table.name) + " (" + names + ") VALUES (" + markers + ")", values);
        }
    }
    for (auto &[name, db] : byName)
        db->execute("COMMIT");
    return out;
}

// An absent setting and one without values both give an empty list.
std::vector<std::string> CatalogueInput::setting(const std::string &name) const
{
    const auto found = m_settings.find(name);
    return found == m_settings.end() ? std::vector<std::string>() : found->second;
}

} // namespace fuzz
