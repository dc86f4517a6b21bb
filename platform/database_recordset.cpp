// The three kinds of recordset.
#include "cp1252.h"
#include "database_p.h"

#include <sqlite3.h>

#include <optional>

namespace platform {

namespace {

// Names are cp1252, one byte a character, so names of different length cannot match. Equal bytes
// pass at once. Two ASCII bytes may differ only in bit 0x20, and only as letters: 'A' (0x41)
// matches 'a' (0x61), while '[' (0x5B) and '{' (0x7B) differ by the same bit but fail the range
// test. A pair with a byte from 0x80 up is compared by its Unicode case folding.
bool sameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == cb)
            continue;
        if (ca < 0x80 && cb < 0x80) {
            if ((ca | 0x20) != (cb | 0x20) || (ca | 0x20) < 'a' || (ca | 0x20) > 'z')
                return false;
            continue;
        }
        if (dbtext::foldCase(cp1252ToUnicode(ca)) != dbtext::foldCase(cp1252ToUnicode(cb)))
            return false;
    }
    return true;
}

[[noreturn]] void noCurrentRecord()
{
    fail(dberr::kNoCurrentRecord, "No current record.");
}

[[noreturn]] void invalidOperation()
{
    fail(dberr::kInvalidOperation, "Invalid operation.");
}

[[noreturn]] void closedObject()
{
    fail(dberr::kObjectClosed, "Object invalid or no longer set.");
}

[[noreturn]] void fieldNotFound(std::string_view name)
{
    fail(dberr::kFieldNotFound, "Item not found in this collection: '" + std::string(name) + "'.");
}

// All rows read at opening; moves both ways.
class SnapshotRecordset : public Recordset {
public:
    SnapshotRecordset() = default;

    // Reads the rows of sql; with skipFirst, its first column is not one of
    // the fields.
    void load(Database::Impl &impl, std::string_view sql, const DbValues &params, bool skipFirst = false)
    {
        // Lent binding fits here because every step runs inside this call and the statement is
        // released before params can go.
        StmtPtr stmt = impl.prepare(sql, params, Database::Impl::Binding::Lent);
        const int skipColumns = skipFirst ? 1 : 0;
        std::shared_ptr<const ColumnList> columns = impl.columns(sql, stmt.get(), skipFirst);
        // The width must be read before columns is moved into m_names in the next step.
        m_width = static_cast<int>(columns->names.size());
        m_names = FieldNames(std::move(columns));
        try {
            while (impl.step(stmt.get())) {
                // The hook sees the row before its values are stored and can still read the
                // skipped first column. load() is called after the base object is built, so a call
                // from a derived constructor's body reaches that class's overrides.
                onRow(stmt.get());
                for (int i = 0; i < m_width; ++i)
                    m_values.push_back(columnValue(stmt.get(), i + skipColumns));
            }
            afterLoad(impl, sql, stmt.get());
        } catch (...) {
            // A failed step or hook still gives the statement back. m_open is not set on this
            // path, so a recordset whose load failed stays closed.
            impl.release(sql, std::move(stmt));
            throw;
        }
        impl.release(sql, std::move(stmt));
        // m_values is one flat list, so 12 values at width 3 make 4 rows. The test for width 0
        // avoids a division by zero.
        m_rows = m_width > 0 ? static_cast<int>(m_values.size()) / m_width : 0;
        m_pos = 0;
        m_open = true;
    }

    bool eof() const override { return checked().m_pos >= m_rows; }
    // With no rows both bof() and eof() are true, whatever the position.
    bool bof() const override { return checked().m_pos < 0 || m_rows == 0; }

    // Moving on from the last row is allowed and leaves m_pos at m_rows, where eof() is true; only
    // a further call fails. movePrevious mirrors this, with -1 as the place before the first row.
    void moveNext() override
    {
        if (eof())
            noCurrentRecord();
        ++m_pos;
    }
    void movePrevious() override
    {
        if (bof())
            noCurrentRecord();
        --m_pos;
    }
    void moveFirst() override
    {
        if (checked().m_rows == 0)
            noCurrentRecord();
        m_pos = 0;
    }
    void moveLast() override
    {
        // checked() settles before m_rows is read, so in a dynaset a row just added counts as the
        // last one.
        if (checked().m_rows == 0)
            noCurrentRecord();
        m_pos = m_rows - 1;
    }

    bool findFirst(std::string_view field, const Criterion &criterion) override
    {
        return findFrom(field, criterion, 0, 1);
    }
    bool findLast(std::string_view field, const Criterion &criterion) override
    {
        return findFrom(field, criterion, m_rows - 1, -1);
    }

    int fieldCount() const override { return checked().m_names.size(); }
    std::string fieldName(int index) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        return m_names.name(index);
    }
    int fieldIndex(std::string_view name) const override { return checked().m_names.find(name); }
    const std::string &fieldLayout() const override { return checked().m_names.layout(); }

    DbValue field(int index) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        return current(index);
    }

    // Copies straight from the stored value into out, without a DbValue in between. When the field
    // is not text, out keeps its old content.
    bool textInto(int index, std::string &out) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        const DbValue &value = current(index);
        if (!value.isText())
            return false;
        out.assign(value.text());
        return true;
    }

    void close() override
    {
        m_open = false;
        m_values.clear();
        m_rows = 0;
    }
    bool isOpen() const override { return m_open; }

protected:
    virtual void onRow(sqlite3_stmt *) {}
    virtual void afterLoad(Database::Impl &, std::string_view, sqlite3_stmt *) {}

    // The gate for public reads: it refuses a closed recordset, then settles, so a member read
    // through the returned reference is already up to date. A new reading method must come through
    // here before it uses m_rows or m_values.
    const SnapshotRecordset &checked() const
    {
        if (!m_open)
            closedObject();
        settle();
        return *this;
    }
    // Brings the rows up to date before they are read.
    virtual void settle() const {}
    bool hasCurrent() const { return m_pos >= 0 && m_pos < m_rows; }
    // Does not settle by itself; callers reach it after fieldCount(), which does. With width 3,
    // row 2 and index 1 the value is at 2 * 3 + 1 = 7. The reference lasts only until m_values
    // changes, as when an added row is appended.
    const DbValue &current(int index) const
    {
        if (!hasCurrent())
            noCurrentRecord();
        return m_values[static_cast<std::size_t>(m_pos * m_width + index)];
    }

    FieldNames m_names;
    std::vector<DbValue> m_values; // row after row
    int m_width = 0;
    int m_rows = 0;
    // Runs from -1 (before the first row) to m_rows (past the last); only 0 to m_rows - 1 is a
    // current row.
    int m_pos = 0;
    bool m_open = false;

private:
    // One loop serves both directions, as its condition stops it at either end. A match moves the
    // position to that row; without one the position stays and only m_noMatch tells the outcome.
    // An unknown field is an error, not a missing match.
    bool findFrom(std::string_view field, const Criterion &criterion, int start, int stepBy)
    {
        int index = checked().m_names.find(field);
        if (index < 0)
            fieldNotFound(field);
        for (int row = start; row >= 0 && row < m_rows; row += stepBy) {
            if (criterion.matches(m_values[static_cast<std::size_t>(row * m_width + index)])) {
                m_pos = row;
                m_noMatch = false;
                return true;
            }
        }
        m_noMatch = true;
        return false;
    }
};

// Rows read from the statement as the recordset moves.
class ForwardOnlyRecordset : public Recordset {
public:
    ForwardOnlyRecordset(std::shared_ptr<Database::Impl> impl, std::string_view sql, const DbValues &params)
        : m_impl(std::move(impl)), m_sql(sql)
    {
        // The values are bound as copies, the default, because later moves step the statement
        // after the caller's params may be gone. m_sql keeps its own text for the same reason:
        // release() needs it as the cache key.
        m_stmt = m_impl->prepare(sql, params);
        m_names = FieldNames(m_impl->columns(sql, m_stmt.get()));
        try {
            // The first row is fetched at opening, so eof() and bof() can answer without stepping.
            m_onRow = m_impl->step(m_stmt.get());
        } catch (...) {
            // The destructor does not run when a constructor throws, so the statement is given
            // back to the cache here.
            close();
            throw;
        }
        m_empty = !m_onRow;
    }
    ~ForwardOnlyRecordset() override { close(); }

    bool eof() const override { return !checked().m_onRow; }
    bool bof() const override { return checked().m_empty; }

    void moveNext() override
    {
        if (eof())
            noCurrentRecord();
        // The shared Impl can outlive its open connection, so the connection is checked before the
        // statement is touched.
        m_impl->checkOpen();
        m_onRow = m_impl->step(m_stmt.get());
        m_first = false;
    }
    void movePrevious() override { invalidOperation(); }
    // Rows already passed cannot be read again, so this succeeds only before the first moveNext(),
    // when the position is on the first row anyway and nothing has to move.
    void moveFirst() override
    {
        if (!checked().m_first)
            invalidOperation();
        if (m_empty)
            noCurrentRecord();
    }
    void moveLast() override { invalidOperation(); }
    // invalidOperation() is marked noreturn, which is why these bodies need no return value.
    bool findFirst(std::string_view, const Criterion &) override { invalidOperation(); }
    bool findLast(std::string_view, const Criterion &) override { invalidOperation(); }

    int fieldCount() const override { return checked().m_names.size(); }
    std::string fieldName(int index) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        return m_names.name(index);
    }
    int fieldIndex(std::string_view name) const override { return checked().m_names.find(name); }
    const std::string &fieldLayout() const override { return checked().m_names.layout(); }
    DbValue field(int index) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        if (!m_onRow)
            noCurrentRecord();
        m_impl->checkOpen();
        return columnValue(m_stmt.get(), index);
    }

    bool textInto(int index, std::string &out) const override
    {
        if (index < 0 || index >= fieldCount())
            fieldNotFound(std::to_string(index));
        if (!m_onRow)
            noCurrentRecord();
        m_impl->checkOpen();
        return columnTextInto(m_stmt.get(), index, out);
    }

    // Once the statement is handed over m_stmt is null, which is also what marks the recordset
    // closed. A second call finds nothing to release, so the destructor can follow an explicit
    // close().
    void close() override
    {
        if (m_stmt)
            m_impl->release(m_sql, std::move(m_stmt));
        m_stmt.reset();
        m_onRow = false;
    }
    bool isOpen() const override { return m_stmt != nullptr; }

private:
    const ForwardOnlyRecordset &checked() const
    {
        if (!m_stmt)
            closedObject();
        return *this;
    }

    std::shared_ptr<Database::Impl> m_impl;
    std::string m_sql;
    StmtPtr m_stmt;
    FieldNames m_names;
    bool m_onRow = false;
    // Set once at opening and not changed by moves: bof() tells whether the query had any rows,
    // not where the position is.
    bool m_empty = true;
    bool m_first = true;
};

// The rows of one table with their rowids, written back on update().
class DynasetRecordset : public SnapshotRecordset {
public:
    DynasetRecordset(std::shared_ptr<Database::Impl> impl, std::string_view sql, const DbValues &params)
        : m_impl(std::move(impl))
    {
        std::size_t start = sql.find_first_not_of(" \t\r\n");
        // The seven characters compared include the blank, so the keyword must be followed by a
        // space; its case does not matter.
        if (start == std::string_view::npos || sql.size() - start < 7 ||
            !sameNameNoCase(sql.substr(start, 7), "SELECT "))
            fail(dberr::kInvalidOperation, "A dynaset needs a SELECT query.");
        // The rowid goes in front as a hidden first column: "SELECT Name FROM T" runs as "SELECT
        // rowid, Name FROM T". load() is told to skip it, so field 0 is still Name, and onRow()
        // collects it.
        std::string rewritten = "SELECT rowid, ";
        rewritten += sql.substr(start + 7);
        load(*m_impl, rewritten, params, true);
    }

    void addNew() override
    {
        checkWritable();
        // Starts with every field unset, dropping whatever an unfinished edit had collected. No
        // current row is needed, so this works on an empty dynaset.
        m_edit.assign(static_cast<std::size_t>(m_width), std::nullopt);
        m_adding = true;
        m_editing = true;
    }
    void edit() override
    {
        // Settles first, so that a row added before this call can be the current one.
        checked();
        checkWritable();
        if (!hasCurrent())
            noCurrentRecord();
        m_edit.assign(static_cast<std::size_t>(m_width), std::nullopt);
        m_adding = false;
        m_editing = true;
    }
    void setField(std::string_view name, const DbValue &value) override
    {
        if (!m_editing)
            fail(dberr::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
        int index = m_names.find(name);
        if (index < 0)
            fieldNotFound(name);
        // Only kept in memory until update(); setting a field twice keeps the last value.
        m_edit[static_cast<std::size_t>(index)] = value;
    }
    void update() override
    {
        if (!m_editing)
            fail(dberr::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
        std::string sql;
        DbValues params;
        std::string columns;
        std::string marks;
        for (int i = 0; i < m_width; ++i) {
            const auto &v = m_edit[static_cast<std::size_t>(i)];
            if (!v)
                continue;
            // The table's own column name is written, not the field's name, which may be an alias
            // in the query.
            std::string quoted = quoteIdentifier(m_origin->names[static_cast<std::size_t>(i)]);
            if (!columns.empty()) {
                columns += ", ";
                marks += ", ";
            }
            // With A and C set out of A, B, C, an edit gives "A" = ?, "C" = ? and an added row
            // gives "A", "C" with the marks ?, ?. Fields left unset are not named, so an edit
            // leaves their columns alone. params grows in the same order as the marks.
            columns += m_adding ? quoted : quoted + " = ?";
            marks += "?";
            params.push_back(*v);
        }
        std::string table = quoteIdentifier(m_origin->table);
        if (m_adding) {
            // An added row with no field set is still inserted, from the table's defaults. An edit
            // with no field set leaves sql empty and runs nothing.
            sql = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                  : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
        } else if (!columns.empty()) {
            sql = "UPDATE " + table + " SET " + columns + " WHERE rowid = ?";
            // The rowid must be the last parameter, since its mark stands last in the text.
            params.emplace_back(m_rowids[static_cast<std::size_t>(m_pos)]);
        }
        if (!sql.empty()) {
            StmtPtr stmt = m_impl->prepare(sql, params, Database::Impl::Binding::Lent);
            try {
                while (m_impl->step(stmt.get())) {
                }
            } catch (...) {
                m_impl->release(sql, std::move(stmt));
                throw;
            }
            m_impl->release(sql, std::move(stmt));
        }
        if (m_adding) {
            // Read right after the insert, because a later insert on the same connection would
            // replace this number.
            m_added.push_back(sqlite3_last_insert_rowid(m_impl->db));
        } else {
            // An edited row takes the values as they were set, without being read back; an added
            // row is read from the table by settle().
            for (int i = 0; i < m_width; ++i) {
                if (const auto &v = m_edit[static_cast<std::size_t>(i)])
                    m_values[static_cast<std::size_t>(m_pos * m_width + i)] = *v;
            }
        }
        // Reached only on success. When the statement throws, the edit stays pending with its
        // values, and update() can be tried again or cancelUpdate() called.
        m_editing = false;
    }
    void cancelUpdate() override
    {
        if (!m_editing)
            fail(dberr::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
        // The collected values may stay in m_edit, as addNew() and edit() both reset it before
        // use.
        m_editing = false;
    }

protected:
    // Column 0 is the rowid put in front by the constructor. One entry for each row keeps m_rowids
    // in step with the rows, so m_pos indexes both.
    void onRow(sqlite3_stmt *stmt) override { m_rowids.push_back(sqlite3_column_int64(stmt, 0)); }
    void afterLoad(Database::Impl &impl, std::string_view sql, sqlite3_stmt *stmt) override
    {
        // Runs even when the query gave no rows, so an empty dynaset knows which table to add to.
        // A query whose fields do not come from one table throws here, and the dynaset is not
        // created.
        m_origin = impl.origin(sql, stmt);
    }

private:
    void checkWritable() const
    {
        if (!m_open)
            closedObject();
        if (m_impl->readOnly)
            fail(dberr::kReadOnly, "Cannot update. Database or object is read-only.");
        m_impl->checkOpen();
        if (!m_origin || m_origin->table.empty())
            invalidOperation();
    }

    // The rows added join the end of the rows as stored, read back when the
    // rows are next read: most recordsets are closed right after adding. The
    // position stays.
    void settle() const override
    {
        // Reading methods are const but may have to append rows, hence the cast.
        auto *self = const_cast<DynasetRecordset *>(this);
        while (!m_added.empty()) {
            // A rowid is removed only after its row has been read, so if the read throws, the next
            // one tries it again. Taking from the front keeps the order in which rows were added.
            self->appendStoredRow(m_added.front());
            self->m_added.erase(self->m_added.begin());
        }
    }

    // Selects by rowid alone: the row joins even if it does not meet the query's own condition,
    // and a row deleted in the meantime is left out. The columns follow the field order without a
    // leading rowid, so column i is field i.
    void appendStoredRow(std::int64_t rowid)
    {
        std::string cols;
        for (const auto &name : m_origin->names)
            cols += (cols.empty() ? "" : ", ") + quoteIdentifier(name);
        std::string sql = "SELECT " + cols + " FROM " + quoteIdentifier(m_origin->table) + " WHERE rowid = ?";
        // The parameter list is a temporary that is gone before the step, so this needs the
        // default copying binding.
        StmtPtr stmt = m_impl->prepare(sql, {DbValue(rowid)});
        if (m_impl->step(stmt.get())) {
            for (int i = 0; i < m_width; ++i)
                m_values.push_back(columnValue(stmt.get(), i));
            m_rowids.push_back(rowid);
            ++m_rows;
        }
        m_impl->release(sql, std::move(stmt));
    }

    std::shared_ptr<Database::Impl> m_impl;
    std::vector<std::int64_t> m_rowids;
    // Shared and read-only; its names run parallel to the fields, so one index serves m_names,
    // m_edit and these.
    std::shared_ptr<const TableOrigin> m_origin;
    // One entry for each field, empty until setField() gives that field a value.
    std::vector<std::optional<DbValue>> m_edit;
    std::vector<std::int64_t> m_added; // rowids of added rows not read back yet
    bool m_editing = false;
    bool m_adding = false;
};

} // namespace

// The search starts after the last field found and wraps around: with 4 names and field 1 found
// last, the order is 2, 3, 0, 1. Fields asked for in column order thus match at the first
// comparison. A miss returns -1 and leaves the starting point alone; with no names the loop, and
// so the division by n, is not reached.
int FieldNames::find(std::string_view name) const
{
    int n = size();
    for (int k = 0; k < n; ++k) {
        int i = (m_next + k) % n;
        if (sameNameNoCase(m_list->names[static_cast<std::size_t>(i)], name)) {
            m_next = i + 1 < n ? i + 1 : 0;
            return i;
        }
    }
    return -1;
}

Recordset::~Recordset() = default;

// The general form, by way of a DbValue from field(); the recordsets above override it to copy the
// text directly.
bool Recordset::textInto(int index, std::string &out) const
{
    DbValue value = field(index);
    if (!value.isText())
        return false;
    out = std::move(value).text();
    return true;
}

DbValue Recordset::field(std::string_view name) const
{
    int index = fieldIndex(name);
    if (index < 0)
        fieldNotFound(name);
    return field(index);
}

// The answer of a recordset that cannot be edited. The other four editing methods call this one
// virtually, so a class that overrides addNew() must override them too; otherwise its edit() would
// begin a new row.
void Recordset::addNew()
{
    fail(dberr::kReadOnly, "Cannot update. Database or object is read-only.");
}
void Recordset::edit()
{
    addNew();
}
void Recordset::setField(std::string_view, const DbValue &)
{
    addNew();
}
void Recordset::update()
{
    addNew();
}
void Recordset::cancelUpdate()
{
    addNew();
}

std::unique_ptr<Recordset> makeSnapshot(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                        const DbValues &params)
{
    auto rs = std::make_unique<SnapshotRecordset>();
    // The connection is needed only while loading; the snapshot keeps no reference to it.
    rs->load(*impl, sql, params);
    return rs;
}

std::unique_ptr<Recordset> makeForwardOnly(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                           const DbValues &params)
{
    return std::make_unique<ForwardOnlyRecordset>(std::move(impl), sql, params);
}

std::unique_ptr<Recordset> makeDynaset(std::shared_ptr<Database::Impl> impl, std::string_view sql,
                                       const DbValues &params)
{
    return std::make_unique<DynasetRecordset>(std::move(impl), sql, params);
}

} // namespace platform
