// The drawing converter's reading of what the image converter wrote on its
// error output: the line that names a damaged drawing, as the report shows it.
#include "Module1.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string messages(reinterpret_cast<const char *>(data), size);
    const std::string damage = Module1::Damage_Warning(messages);
    // The warning is one line of the messages.
    if (damage.find('\n') != std::string::npos) {
        std::fprintf(stderr, "a damage warning of more than one line\n");
        std::abort();
    }
    return 0;
}
