// The comparison rules every connection gets: the LATIN1_NOCASE collation and
// the LIKE function. Kept apart from the connection code so that the Jet
// converter and the shell extension build them from the same source.
#include "database_p.h"

#include <sqlite3.h>

namespace platform {

namespace {

// The SQL function behind the LIKE operator: like(pattern, text).
void likeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = [](sqlite3_value *v) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
    };
    sqlite3_result_int(ctx, dbtext::likeUtf8(text(argv[0]), text(argv[1])) ? 1 : 0);
}

} // namespace

void registerComparisonRules(sqlite3 *db)
{
    sqlite3_create_collation(db, "LATIN1_NOCASE", SQLITE_UTF8, nullptr, dbtext::collateNoCase);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
}

} // namespace platform
