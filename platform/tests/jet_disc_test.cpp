// The sample disc written as Jet files reads through the layer exactly as the
// same disc written as SQLite files.
#include "database.h"
#include "jet.h"

#include "files.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using platform::Database;
using platform::DbValue;
using platform::DbValues;
using platform::OpenMode;

namespace fs = std::filesystem;

namespace {

// Makes the sample disc into folder, with the given options; false on failure.
bool makeDisc(const fs::path &folder, const std::string &options)
{
    // Both paths are quoted for the shell, while the options go in as they are, so an empty string
    // adds no argument. Only standard output is dropped; error messages still reach the test log.
    const std::string command = testsupport::shellWord(testsupport::sourceDir() / "sample" / "make-disc") + " " +
                                options + " " + testsupport::shellWord(folder) + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Copies the whole result into memory, in the order the layer delivers it, so two databases can be
// compared with a plain ==. The params fill the question marks of the statement in order.
std::vector<DbValues> rows(Database &db, const std::string &sql, const DbValues &params = {})
{
    std::vector<DbValues> out;
    auto rs = db.openRecordset(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        DbValues row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row.push_back(rs->field(i));
        out.push_back(std::move(row));
    }
    return out;
}

// Lists the tables or the indexes, depending on type. The names are sorted so that the order in
// which they were created does not matter.
std::vector<std::string> names(Database &db, const std::string &type)
{
    std::vector<std::string> out;
    for (const DbValues &row : rows(db, "SELECT name FROM sqlite_master WHERE type = ? ORDER BY name", {type}))
        out.push_back(row[0].text());
    return out;
}

std::vector<std::string> fieldNames(Database &db, const std::string &table)
{
    std::vector<std::string> out;
    // WHERE 0 selects no rows, but the recordset still knows its fields, so an empty table can be
    // compared as well.
    auto rs = db.openRecordset("SELECT * FROM \"" + table + "\" WHERE 0");
    for (int i = 0; i < rs->fieldCount(); ++i)
        out.push_back(rs->fieldName(i));
    return out;
}

// The Jet version byte of a file's header: 0 for Jet 3, 1 for Jet 4.
int jetVersion(const fs::path &path)
{
    // The version is the last of the first 0x15 bytes. A shorter file gives -1, which equals no
    // expected version, and the unsigned cast keeps a byte of 0x80 or more from turning negative.
    const std::string head = testsupport::readFile(path).substr(0, 0x15);
    return head.size() == 0x15 ? static_cast<unsigned char>(head[0x14]) : -1;
}

// Making the two discs is slow work, so it is done once for the suite and the outcome kept in
// made. Each test then asserts it, and a failed build shows as a failure of the test and not as
// missing files later on.
class JetDiscTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = testsupport::freshDir("JetDiscTest");
        // Must be set before the first Jet file is opened, so that converted copies land below
        // this folder and not in the user's own cache.
        setenv("XDG_CACHE_HOME", (root / ".cache").c_str(), 1);
        made = makeDisc(root / "sqlite", "") && makeDisc(root / "jet", "--jet");
    }
    void SetUp() override { ASSERT_TRUE(made) << "sample/make-disc --jet failed"; }

    static inline fs::path root;
    static inline bool made = false;
};

// The version is the header byte as jetVersion returns it. One database is Jet 3 and the others
// are Jet 4, so both formats are compared.
struct DiscDatabase {
    const char *file;
    int jetVersion;
};
const DiscDatabase kDatabases[] = {{"disc/DATA/ORVA_ALL.MDB", 1},
                                   {"disc/DATA/FR/ORVA_FR.MDB", 1},
                                   {"disc/DATA/GB/ORVA_GB.MDB", 0},
                                   {"program/ORVA_WORK.MDB", 1}};

} // namespace

TEST_F(JetDiscTest, EveryTableReadsAsTheSqliteDiscsOne)
{
    for (const DiscDatabase &d : kDatabases) {
        SCOPED_TRACE(d.file);
        const fs::path jetFile = root / "jet" / d.file;
        // Without this check a disc made as SQLite twice would pass by being compared with itself.
        ASSERT_TRUE(platform::jet::isJetFile(jetFile));
        EXPECT_EQ(jetVersion(jetFile), d.jetVersion);
        auto sqlite = Database::open(root / "sqlite" / d.file, OpenMode::SharedReadOnly);
        auto jet = Database::open(jetFile, OpenMode::SharedReadOnly);
        const auto tables = names(*sqlite, "table");
        // With no tables the loop below would compare nothing and still pass.
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(names(*jet, "table"), tables);
        // The indexes the queries use come with the conversion.
        EXPECT_EQ(names(*jet, "index"), names(*sqlite, "index"));
        for (const std::string &table : tables) {
            SCOPED_TRACE(table);
            EXPECT_EQ(fieldNames(*jet, table), fieldNames(*sqlite, table));
            const std::string all = "SELECT * FROM \"" + table + "\"";
            // There is no ORDER BY, so the rows must also come back in the same order, not just be
            // the same set.
            const auto expected = rows(*sqlite, all);
            const auto got = rows(*jet, all);
            // The sizes have to agree before the loop, which indexes both lists with one counter.
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t r = 0; r < got.size(); ++r)
                ASSERT_EQ(got[r], expected[r]) << "row " << r;
        }
    }
}

TEST_F(JetDiscTest, CaseBlindEqualityLikeAndOrderGiveTheSameRows)
{
    struct Query {
        const char *file;
        const char *sql;
        DbValues params;
    };
    // The patterns use Jet's wildcards: * for any run of characters and ? for exactly one. In
    // "?OUP\xC9*" the fourth letter after the ? is the cp1252 byte of an accented capital, so the
    // match must also work beyond ASCII.
    const Query queries[] = {
        {"disc/DATA/FR/ORVA_FR.MDB", "SELECT SMOD, LIB FROM T_SMOD ORDER BY LIB, SMOD", {}},
        {"disc/DATA/GB/ORVA_GB.MDB", "SELECT SMOD, LIB FROM T_SMOD ORDER BY LIB DESC, SMOD", {}},
        {"disc/DATA/FR/ORVA_FR.MDB", "SELECT * FROM T_SMOD WHERE LIB Like ?", {"*a*"}},
        {"disc/DATA/GB/ORVA_GB.MDB", "SELECT * FROM T_SMOD WHERE LIB Like ?", {"?OUP\xC9*"}},
        {"disc/DATA/GB/ORVA_GB.MDB", "SELECT * FROM T_SMOD WHERE LIB Like ?", {"*DIESEL"}},
        {"disc/DATA/GB/ORVA_GB.MDB", "SELECT LIB FROM T_GRP ORDER BY LIB", {}},
        {"disc/DATA/ORVA_ALL.MDB", "SELECT CODMOD, LIB FROM T_MOD ORDER BY LIB", {}},
    };
    for (const Query &q : queries) {
        SCOPED_TRACE(std::string(q.file) + ": " + q.sql);
        auto sqlite = Database::open(root / "sqlite" / q.file, OpenMode::SharedReadOnly);
        auto jet = Database::open(root / "jet" / q.file, OpenMode::SharedReadOnly);
        const auto expected = rows(*sqlite, q.sql, q.params);
        // Two empty results would be equal too, so a query that finds nothing is a failure.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(rows(*jet, q.sql, q.params), expected);
    }
    // Equality without regard to case, on every page of the French database.
    auto sqlite = Database::open(root / "sqlite" / "disc/DATA/FR/ORVA_FR.MDB", OpenMode::SharedReadOnly);
    auto jet = Database::open(root / "jet" / "disc/DATA/FR/ORVA_FR.MDB", OpenMode::SharedReadOnly);
    int pages = 0;
    // Page numbers are taken from the SQLite side and looked up in lower case on both sides. Rows
    // must be found for each, so equality has to ignore case in both databases.
    for (const DbValues &page : rows(*sqlite, "SELECT DISTINCT NUMPAGE FROM T_PG")) {
        std::string lower = page[0].text();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which cp1252 letters above 0x7F have where char is signed.
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string sql = "SELECT NUMLIGNE, NUMPR, DESPR FROM T_PG WHERE NUMPAGE = ?";
        const auto expected = rows(*sqlite, sql, {lower});
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(rows(*jet, sql, {lower}), expected) << page[0].text();
        ++pages;
    }
    // Fails if T_PG had no pages, when the loop would have checked nothing.
    EXPECT_GT(pages, 0);
}
