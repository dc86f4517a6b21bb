// The Like operator and the file-name wildcards over any pattern and text.
#include "database.h"
#include "files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string pattern = in.field();
    const std::string text = in.field();
    platform::likeMatch(pattern, text);
    platform::wildcardMatch(pattern, text);
    // A pattern without wildcards matches exactly the texts equal to it.
    if (pattern.find_first_of("*?") == std::string::npos && !platform::likeMatch(pattern, pattern))
        __builtin_trap();
    return 0;
}
