// Zip extraction of any archive: nothing may be written outside the target.
#include "VBUnzBas.h"
#include "fuzz_input.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace fs = std::filesystem;
    const fs::path archive = fuzz::workFolder() / "pack.zip";
    const fs::path target = fuzz::workFolder() / "target";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    // Emptied so that files extracted from an earlier input cannot affect this one.
    fs::remove_all(target);
    fs::create_directories(target);
    VBUnzBas::Unzip_Files(archive, target, true);
    VBUnzBas::Unzip_Files(archive, target, false, "R2120001.TIF");
    // The work folder may hold the archive and the target, nothing else. An entry such as "../x"
    // written beside the target would show up here and end the run.
    for (const auto &entry : fs::directory_iterator(fuzz::workFolder()))
        if (entry.path() != archive && entry.path() != target)
            __builtin_trap();
    return 0;
}
