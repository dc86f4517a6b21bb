// jet-nulls FILE TABLE: one line per row of TABLE, in stored order, with a
// character per column: 'N' where the row's null mask says null, '.' where
// it holds a value. mdb-export prints a null and an empty text alike; this
// is what tells them apart when the sample disc's Jet form is checked.
#include <glib.h>
// glib first: the reader's header uses its types without including it.
#include <mdbtools.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int fail(const char* what, const char* name)
{
    std::fprintf(stderr, "jet-nulls: %s: %s\n", what, name);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: jet-nulls FILE TABLE\n", stderr);
        return 2;
    }
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS);
    if (!mdb)
        return fail("cannot open", argv[1]);
    int rc = 0;
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        rc = fail("no catalogue in", argv[1]);
    } else if (MdbTableDef* table = mdb_read_table_by_name(mdb, argv[2], MDB_TABLE)) {
        mdb_read_columns(table);
        mdb_rewind_table(table);
        std::vector<MdbField> fields(table->num_cols);
        std::string line;
        while (mdb_fetch_row(table)) {
            int start = 0;
            size_t len = 0;
            if (mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &len) != 0) {
                rc = fail("a row it cannot find again in", argv[2]);
                break;
            }
            const int n = mdb_crack_row(table, start, len, fields.data());
            line.assign(table->num_cols, '?');
            for (int i = 0; i < n; ++i)
                line[static_cast<size_t>(fields[static_cast<size_t>(i)].colnum)] =
                    fields[static_cast<size_t>(i)].is_null ? 'N' : '.';
            line += '\n';
            std::fputs(line.c_str(), stdout);
        }
        mdb_free_tabledef(table);
    } else {
        rc = fail("no such table", argv[2]);
    }
    mdb_close(mdb);
    return rc;
}
