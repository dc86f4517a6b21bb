// T_SYS of a hostile database (values of any type, missing columns or table):
// the viewer's data-version check of the catalogue, and the price tool's
// resume point and import dates in the work database, over a few records of
// the staged price file. The input is a catalogue input (catalogue_input.h);
// its work database is made from the input alone.
#include "Sub_Bdd.h"
#include "catalogue_input.h"
#include "catalogue_run.h"
#include "clsStavrix.h"
#include "fake_end.h"
#include "fake_ui.h"
#include "files.h"
#include "fuzz_input.h"
#include "sub_Declare.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The first records of the staged price file.
std::string priceRecords()
{
    const fs::path program = fuzz::CatalogueRun::dataFolder().parent_path().parent_path() / "program";
    for (const auto &entry : fs::directory_iterator(program)) {
        if (entry.path().extension() == ".dat") {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string records(52 * 4, '\0');
            in.read(records.data(), std::streamsize(records.size()));
            records.resize(std::size_t(in.gcount()));
            return records;
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string records = priceRecords();
    const fuzz::CatalogueInput input(std::string_view(reinterpret_cast<const char *>(data), size));
    const fuzz::CatalogueDatabases databases = input.write(fuzz::workFolder(), false);
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder end;
    orva::resetDeclare();
    auto &d = sub_Declare;
    d.Version = "3.0,3.0.3";
    d.ERRMDBVERSION = "Version";
    databases.all->close();
    try {
        Sub_Bdd::Check_Db_Version(platform::textFromPath(fuzz::workFolder() / "ORVA_ALL.MDB"));
    } catch (const testsupport::ProcessEnded &) {
        // the user chose to end the program over a version warning
    }

    const fs::path file = fuzz::workFolder() / "tarv0205.dat";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << records;
    for (const bool force : {false, true}) {
        orva::clsStavrix importer;
        importer.DB_Work(databases.work);
        importer.Import(platform::textFromPath(file), force);
    }
    orva::resetDeclare();
    return 0;
}
