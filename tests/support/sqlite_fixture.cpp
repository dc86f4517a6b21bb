/*
 * Builds a test database by emptying the file, then running the statements in order on one
 * connection, which it closes.
 */
#include "sqlite_fixture.h"

#include "database.h"
#include "test_paths.h"

namespace testsupport {

void makeDatabase(const std::filesystem::path &path, const std::vector<std::string> &statements)
{
    writeFile(path, "");
    auto db = platform::Database::open(path, platform::OpenMode::SharedWritable);
    for (const std::string &sql : statements)
        db->execute(sql);
    db->close();
}

} // namespace testsupport
