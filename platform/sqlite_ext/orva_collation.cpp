// The LATIN1_NOCASE collation of the catalogue databases, as a loadable
// extension of the sqlite3 shell (`.load orva_collation`).
#include "database_p.h"

#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

extern "C" int sqlite3_extension_init(sqlite3 *db, char **, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation(db, "LATIN1_NOCASE", SQLITE_UTF8, nullptr, platform::dbtext::collateNoCase);
}
