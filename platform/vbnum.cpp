/*
 * Reads numbers from text, rounds them half-to-even and writes them back as text. val() reduces
 * its input to a plain "int.frac" form with an exponent and leaves the conversion to from_chars;
 * the writers go through to_chars, so neither depends on the C locale. roundHalfEven() is the
 * shared rounding step of cInt, cLng and formatFixed. cStr rounds separately, by significant
 * digits, in generalForm().
 */
#include "vbnum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text without blanks, tabs and line feeds, which the reader skips anywhere.
std::string squeezed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!isBlank(c))
            out += c;
    return out;
}

// The decimal exponent of the leading digit of digits "int.frac", for telling
// overflow from underflow.
long leadingMagnitude(std::string_view intPart, std::string_view fracPart)
{
    // Counts the places before the point from the first nonzero digit: "0012" gives 2. Without
    // one, the zeros after the point count negatively: ".005" gives -2.
    const auto nz = intPart.find_first_not_of('0');
    if (nz != std::string_view::npos)
        return static_cast<long>(intPart.size() - nz);
    const auto fz = fracPart.find_first_not_of('0');
    return fz == std::string_view::npos ? 0 : -static_cast<long>(fz);
}

std::string chars(double value, std::chars_format format, int precision)
{
    // The largest double has 309 digits before the point, so the buffer suffices for the small
    // precisions used here.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return std::string(buf, r.ptr);
}

std::string stripTrailingZeros(std::string s)
{
    // Without a point the zeros carry value: "100" must stay as it is.
    if (s.find('.') == std::string::npos)
        return s;
    // The point ends this loop at the latest, so s never runs empty.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string generalForm(double value, int precision)
{
    // Zero is written without a sign, even for -0. Infinity and NaN have no exponent to parse
    // below.
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? "0" : chars(value, std::chars_format::general, precision);
    // The exponent is taken after rounding: 9999999.6 at 7 digits becomes 1.000000e+07, so its
    // exponent is 7, not 6.
    const std::string sci = chars(value, std::chars_format::scientific, precision - 1);
    const auto e = sci.find('e');
    const int exponent = std::stoi(sci.substr(e + 1));
    if (exponent < -4 || exponent >= precision) {
        const int magnitude = std::abs(exponent);
        return stripTrailingZeros(sci.substr(0, e)) + "E" + (exponent < 0 ? "-" : "+") +
               (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    }
    // Spends the remaining digits after the point: 12.5 at precision 15 has exponent 1 and gets 13
    // decimals, then loses its zeros. The test above keeps this count from going negative.
    return stripTrailingZeros(chars(value, std::chars_format::fixed, precision - 1 - exponent));
}

template <typename Int>
std::optional<Int> roundedTo(double value)
{
    const double r = roundHalfEven(value);
    // NaN needs its own test, as it compares false with both limits. The cast below is defined
    // only for values in range.
    if (std::isnan(r) || r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace

double val(std::string_view text)
{
    // Must stay alive to the end: intPart and fracPart are views into it.
    const std::string s = squeezed(text);
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    const std::string_view intPart = std::string_view(s).substr(intStart, i - intStart);
    std::string_view fracPart;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        fracPart = std::string_view(s).substr(fracStart, i - fracStart);
    }
    // A lone sign or point ends here and gives a plain 0.
    if (intPart.empty() && fracPart.empty())
        return 0;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        const bool expNegative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        // The cap keeps a long run of digits from overflowing the exponent, and is still far
        // beyond what a double can hold.
        for (; i < s.size() && isDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        exponent = expNegative ? -exponent : exponent;
    }
    // Gives from_chars a form it accepts: ".5" becomes "0.5e0", and "1D2" becomes "1.e2".
    const std::string canonical = std::string(intPart.empty() ? "0" : intPart) + "." + std::string(fracPart) + "e" +
                                  std::to_string(exponent);
    double value = 0;
    const auto r = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    // from_chars reports both directions with the same error and leaves value alone. For "1e400"
    // the sum is 1 + 400, so infinity; for "1e-400" it is 1 - 400, so 0.
    if (r.ec == std::errc::result_out_of_range)
        value = leadingMagnitude(intPart, fracPart) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

double roundHalfEven(double value)
{
    // Infinity minus its own floor would be NaN.
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    // An exact half: -1.5 has the even floor -2 and stays there, -0.5 has the odd floor -1 and
    // goes up to 0.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::optional<std::int16_t> cInt(double value)
{
    return roundedTo<std::int16_t>(value);
}

std::optional<std::int32_t> cLng(double value)
{
    return roundedTo<std::int32_t>(value);
}

std::string formatZeroPadded(std::int64_t value, int width)
{
    // Negating in unsigned arithmetic also works for the smallest value, whose magnitude does not
    // fit int64_t.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // The width counts digits only; a minus sign comes on top.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string formatFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 30);
    double scaled = roundHalfEven(value * std::pow(10.0, decimals));
    if (!std::isfinite(scaled))
        scaled = 0;
    std::string digits = chars(std::fabs(scaled), std::chars_format::fixed, 0);
    const auto width = static_cast<std::size_t>(decimals) + 1;
    // Leaves at least one digit before the point: 0.05 with 2 decimals is scaled to "5", padded to
    // "005" and becomes "0.05".
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    // The sign comes from the rounded value, so -0.001 with 2 decimals gives "0.00".
    return scaled < 0 ? "-" + digits : digits;
}

std::string cStr(double value)
{
    return generalForm(value, 15);
}

std::string cStr(float value)
{
    // Widening is exact but exposes digits beyond a float's precision; seven digits cut them off
    // again.
    return generalForm(static_cast<double>(value), 7);
}

} // namespace platform
