// The path routines over any program text.
#include "files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string a = in.field();
    const std::string b = in.field();
    platform::normalizeSeparators(a);
    const std::filesystem::path path = platform::pathFromText(a);
    platform::textFromPath(path);
    platform::sameNameIgnoringCase(a, b);
    platform::hasWildcard(a);
    // A text accepted as one component may hold no separator or wildcard; accepting "a/b" would
    // end the run here.
    if (platform::isSafeComponent(a) && a.find_first_of("/\\*?") != std::string::npos)
        __builtin_trap();
    // A refused text is replaced by "x", since joining an absolute path would drop the work
    // folder.
    platform::resolveCaseBlind(fuzz::workFolder() / platform::pathFromText(platform::isSafeComponent(a) ? a : "x"));
    return 0;
}
