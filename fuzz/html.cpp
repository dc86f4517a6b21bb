// The HTML encoder and escaper over any line.
#include "fuzz_input.h"
#include "sub_Commun_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string line(reinterpret_cast<const char *>(data), size);
    const std::string escaped = orva::escapeHtml(line);
    if (escaped.find_first_of("<>\"") != std::string::npos)
        __builtin_trap();
    sub_Commun::Encode_Html(line);
    return 0;
}
