#pragma once

#include <cstdint>
#include <string_view>

// The system's default language as a Windows language identifier.
namespace platform {

// Language identifiers of the languages the catalogues come in.
inline constexpr std::uint16_t langFrenchFrance = 0x040C;
inline constexpr std::uint16_t langEnglishUS = 0x0409;
inline constexpr std::uint16_t langEnglishUK = 0x0809;
inline constexpr std::uint16_t langGermanGermany = 0x0407;
inline constexpr std::uint16_t langItalianItaly = 0x0410;
inline constexpr std::uint16_t langSpanishSpain = 0x0C0A;

// The identifier of a POSIX locale name ("fr_CA.UTF-8@euro"): primary
// language from the language code, sub-language from the territory (the
// language's default sub-language when the territory is missing or unknown).
// "C", "POSIX", an empty name and an unknown language give 0 (neutral).
std::uint16_t langIdFromLocale(std::string_view localeName);

// langIdFromLocale of the first non-empty of LC_ALL, LC_MESSAGES, LANG.
std::uint16_t systemDefaultLangId();

} // namespace platform
