/*
 * Turns a POSIX locale name into a Windows language identifier by searching a constant table.
 * systemDefaultLangId picks the environment variable and langIdFromLocale takes its value apart.
 * The environment is read at each call and nothing is stored.
 */
#include "language.h"

#include "vbstring.h"

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// The fields are compared exactly with the case-folded parts of the locale name, so a row in the
// wrong case would never match. A language also needs a row with an empty territory, or its
// unlisted territories give 0.
struct LocaleId {
    std::string_view language; // lower case
    std::string_view territory; // upper case; empty for the language's default
    // For example 0x0C0C is sub-language 3 (0x0C0C >> 10) of primary language 0x0C.
    std::uint16_t id;
};

// Windows language identifiers: primary language in the low 10 bits, the
// sub-language (the territory) above.
constexpr LocaleId localeIds[] = {
    {"fr", "", 0x040C}, {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C}, {"fr", "MC", 0x180C},
    {"en", "", 0x0409}, {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "JM", 0x2009}, {"en", "BZ", 0x2809},
    {"en", "TT", 0x2C09}, {"en", "ZW", 0x3009}, {"en", "PH", 0x3409}, {"en", "IN", 0x4009}, {"en", "MY", 0x4409},
    {"en", "SG", 0x4809},
    {"de", "", 0x0407}, {"de", "DE", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},
    {"it", "", 0x0410}, {"it", "IT", 0x0410}, {"it", "CH", 0x0810},
    {"es", "", 0x0C0A}, {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "GT", 0x100A}, {"es", "CR", 0x140A},
    {"es", "PA", 0x180A}, {"es", "DO", 0x1C0A}, {"es", "VE", 0x200A}, {"es", "CO", 0x240A}, {"es", "PE", 0x280A},
    {"es", "AR", 0x2C0A}, {"es", "EC", 0x300A}, {"es", "CL", 0x340A}, {"es", "UY", 0x380A}, {"es", "PY", 0x3C0A},
    {"es", "BO", 0x400A}, {"es", "SV", 0x440A}, {"es", "HN", 0x480A}, {"es", "NI", 0x4C0A}, {"es", "PR", 0x500A},
    {"es", "US", 0x540A},
    {"nl", "", 0x0413}, {"nl", "BE", 0x0813}, {"pt", "", 0x0816}, {"pt", "BR", 0x0416},
    {"zh", "", 0x0804}, {"zh", "TW", 0x0404},
    {"ar", "", 0x0401}, {"bg", "", 0x0402}, {"ca", "", 0x0403}, {"cs", "", 0x0405}, {"da", "", 0x0406},
    {"el", "", 0x0408}, {"fi", "", 0x040B}, {"he", "", 0x040D}, {"hu", "", 0x040E}, {"is", "", 0x040F},
    {"ja", "", 0x0411}, {"ko", "", 0x0412}, {"nb", "", 0x0414}, {"no", "", 0x0414}, {"pl", "", 0x0415},
    {"ro", "", 0x0418}, {"ru", "", 0x0419}, {"hr", "", 0x041A}, {"sk", "", 0x041B}, {"sq", "", 0x041C},
    {"sv", "", 0x041D}, {"th", "", 0x041E}, {"tr", "", 0x041F}, {"uk", "", 0x0422}, {"sl", "", 0x0424},
    {"et", "", 0x0425}, {"lv", "", 0x0426}, {"lt", "", 0x0427},
};

} // namespace

std::uint16_t langIdFromLocale(std::string_view name)
{
    // Codeset and modifier are cut off: "fr_CA.UTF-8@euro" becomes "fr_CA".
    name = name.substr(0, name.find_first_of(".@"));
    // The C locale names no language: neutral, like an unknown one.
    if (name.empty() || name == "C" || name == "POSIX")
        return 0;
    const auto underscore = name.find('_');
    const std::string language = lcase(name.substr(0, underscore));
    const std::string territory =
        underscore == std::string_view::npos ? std::string() : ucase(name.substr(underscore + 1));
    // "fr_CA" passes the row with the empty territory, which sets the fallback 0x040C, then
    // returns 0x0C0C from its own row. "fr_XX" finds no row of its own and ends with 0x040C.
    std::uint16_t fallback = 0;
    for (const LocaleId &l : localeIds) {
        if (l.language != language)
            continue;
        if (l.territory == territory)
            return l.id;
        if (l.territory.empty())
            fallback = l.id;
    }
    return fallback;
}

std::uint16_t systemDefaultLangId()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(var);
        // The first non-empty variable decides even when it names no known language: LC_ALL=C
        // gives 0 although LANG may be fr_FR.
        if (value && *value)
            return langIdFromLocale(value);
    }
    return langIdFromLocale("");
}

} // namespace platform
