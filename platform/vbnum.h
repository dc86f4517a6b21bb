#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers the way the programs' original language reads and rounds them,
// independent of the C locale.
namespace platform {

// The number the text begins with. Blanks, tabs and line feeds are skipped
// anywhere; a sign may lead; '.' is the decimal point; an exponent introduced
// by E or D (either case) is read; reading stops at the first character that
// cannot continue the number (so a second '.' ends it). A text that does not
// begin with a number gives 0. A number beyond the double range gives
// +/-infinity (which cInt/cLng then report as overflow).
double val(std::string_view text);

// Rounds to the nearest whole number, a half going to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2).
double roundHalfEven(double value);

// Half-to-even rounding to a 16-bit or 32-bit integer; nullopt on overflow
// (or NaN), where the original raises its overflow error.
std::optional<std::int16_t> cInt(double value);
std::optional<std::int32_t> cLng(double value);

// value written in decimal with at least width digits, zero-padded after the
// sign ("03", "-07").
std::string formatZeroPadded(std::int64_t value, int width);

// value rounded half-to-even to the given number of decimals and written with
// '.' and exactly that many decimals, without an exponent ("12.50", "0.05").
std::string formatFixed(double value, int decimals);

// The standard conversion of a number to text with '.' as decimal point: at
// most 15 significant digits (7 for a single-precision value), no trailing
// zeros, no point for a whole number; an exponent form ("1.5E+20", "1E-05")
// for very large or small magnitudes.
std::string cStr(double value);
std::string cStr(float value);

} // namespace platform
