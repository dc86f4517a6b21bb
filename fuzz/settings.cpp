// The settings reader over any file content.
#include "fuzz_input.h"
#include "ini.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    // Section and key are taken before the content, so an input can name a section that its own
    // content holds.
    const std::string section = in.field();
    const std::string key = in.field();
    const std::string content = in.field();
    const auto file = fuzz::workFolder() / "ORVA.INI";
    // The temporary stream is closed here, before the reads below open the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    platform::readProfileString(file, section, key, "default");
    platform::readProfileString(file, "System", "CDPath");
    platform::readProfileString(file, section, key, {}, 144);
    return 0;
}
