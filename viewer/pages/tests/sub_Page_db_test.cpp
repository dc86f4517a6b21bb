#include "sub_Page_db.h"

#include "log_capture.h"
#include "sqlite_fixture.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A statement or query that fails gives its default, and the ignored-failure
// log names the caller's line and the statement.
TEST(IgnoringErrors, FailureIsLoggedAtTheCallersPlace)
{
    const auto path = testsupport::freshDir("sub_Page_db") / "work.db";
    testsupport::makeDatabase(path, {"CREATE TABLE T_LIB_POSTE (NUMLIGNE INTEGER)"});
    const sub_Page::DbHandle db = platform::Database::open(path, platform::OpenMode::SharedWritable);
    testsupport::LogCapture log("orva.ignored*.debug=true");

    const int executeLine = __LINE__ + 1;
    EXPECT_FALSE(sub_Page::executeIgnoringErrors(db, "DELETE FROM T_MISSING", {}));
    const auto type = platform::RecordsetType::Snapshot;
    // Each call on one line: the compilers name different lines of a call
    // that spans several.
    const int openLine = __LINE__ + 1;
    const auto rows = sub_Page::openIgnoringErrors(db, "SELECT NOPE FROM T_LIB_POSTE", {}, type);
    EXPECT_EQ(rows, nullptr);
    EXPECT_TRUE(sub_Page::executeIgnoringErrors(db, "DELETE FROM T_LIB_POSTE", {}));

    const std::vector<std::string> logged = log.texts("orva.ignored.pages");
    ASSERT_EQ(logged.size(), 2u) << ::testing::PrintToString(logged);
    const struct {
        int line;
        const char *sql;
    } expected[] = {{executeLine, "DELETE FROM T_MISSING"}, {openLine, "SELECT NOPE FROM T_LIB_POSTE"}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_NE(logged[i].find("sub_Page_db_test.cpp:" + std::to_string(expected[i].line)), std::string::npos)
            << logged[i];
        EXPECT_NE(logged[i].find(expected[i].sql), std::string::npos) << logged[i];
    }
}

} // namespace
