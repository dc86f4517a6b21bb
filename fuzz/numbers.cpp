// The number routines over any text.
#include "fuzz_input.h"
#include "vbnum.h"

#include <cstring>

// The same text goes through parsing, rounding, conversion and formatting, so a value that one
// routine yields is met by the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string text = in.field();
    const double value = platform::val(text);
    platform::roundHalfEven(value);
    platform::cInt(value);
    platform::cLng(value);
    platform::cStr(value);
    platform::cStr(static_cast<float>(value));
    platform::formatFixed(value, in.byte() % 8);
    std::int64_t whole = 0;
    // Input bytes are packed first byte highest; shifting as unsigned keeps a set top bit from
    // overflowing.
    for (int i = 0; i < 8; ++i)
        whole = static_cast<std::int64_t>((static_cast<std::uint64_t>(whole) << 8) | in.byte());
    platform::formatZeroPadded(whole, in.byte() % 24);
    return 0;
}
