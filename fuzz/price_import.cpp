// The price import over any price file, into a small work database.
#include "clsStavrix.h"
#include "files.h"
#include "fuzz_input.h"

#include <fstream>

namespace {

// The tables and the single T_SYS row are created only when the file is absent; an existing file
// is opened as it stands.
std::shared_ptr<platform::Database> workDatabase()
{
    const auto path = fuzz::workFolder() / "ORVA_WORK.MDB";
    if (!std::filesystem::exists(path)) {
        // The empty file is closed before the open; SQLite takes a zero-length file as an empty
        // database.
        std::ofstream(path).close();
        auto db = platform::Database::open(path, platform::OpenMode::SharedWritable);
        for (const char *sql : {"CREATE TABLE T_PRPX (NUMPR TEXT COLLATE NOCASE, PX_HT REAL, PX_TTC REAL)",
                                "CREATE UNIQUE INDEX IX_PRPX_NUMPR ON T_PRPX (NUMPR)",
                                "CREATE TABLE T_SYS (OFFSET INTEGER, DT_MAJPX TEXT, FICHIER TEXT, TAILLE INTEGER, "
                                "DT_FICHIER TEXT)",
                                "INSERT INTO T_SYS (OFFSET) VALUES (0)"})
            db->execute(sql);
        return db;
    }
    return platform::Database::open(path, platform::OpenMode::SharedWritable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Opened once per process, so whatever one import leaves in the tables is there for the next
    // input.
    static const std::shared_ptr<platform::Database> db = workDatabase();
    const auto file = fuzz::workFolder() / "tarv0101.dat";
    // The temporary stream closes at the end of this statement, so the whole input is on disk
    // before Import reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    orva::clsStavrix importer;
    importer.DB_Work(db);
    importer.Import(platform::textFromPath(file), true);
    return 0;
}
