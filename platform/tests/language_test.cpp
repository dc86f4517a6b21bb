/*
 * Checks how POSIX locale names become Windows language identifiers, and which of the environment
 * variables LC_ALL, LC_MESSAGES and LANG supplies the name.
 */
#include "language.h"

#include "env_support.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LangId, FromLocaleName)
{
    // The low ten bits give the language and the bits above them the regional variant: 0x040C and
    // 0x0C0C are both French, 0x0C, with variants 1 and 3. An unknown country falls back to the
    // language's default, so fr_XX equals fr; an unknown language gives 0. Encoding and modifier
    // are ignored, as is case.
    struct Case {
        const char *locale;
        std::uint16_t id;
    } cases[] = {
        {"fr_FR.UTF-8", 0x040C},   {"fr_CA", 0x0C0C},          {"fr_BE.ISO-8859-1@euro", 0x080C},
        {"fr", 0x040C},            {"fr_XX", 0x040C},          {"en_GB.UTF-8", 0x0809},
        {"en_US", 0x0409},         {"en_IN", 0x4009},          {"de_DE.UTF-8", 0x0407},
        {"de_CH", 0x0807},         {"de_AT@euro", 0x0C07},     {"it_IT", 0x0410},
        {"it_CH", 0x0810},         {"es_ES.UTF-8", 0x0C0A},    {"es_MX", 0x080A},
        {"es_US", 0x540A},         {"nl_NL.UTF-8", 0x0413},    {"pt_BR", 0x0416},
        {"C", 0x0000},             {"C.UTF-8", 0x0000},        {"POSIX", 0x0000},
        {"", 0x0000},              {"xx_YY", 0x0000},          {"FR_fr", 0x040C},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(langIdFromLocale(c.locale), c.id);
    }
}

TEST(LangId, FirstNonEmptyVariableWins)
{
    struct Case {
        const char *name;
        // An empty variable is passed over just like one that is not set.
        std::optional<std::string> all, messages, lang;
        std::uint16_t id;
    } cases[] = {
        {"AllFirst", "de_DE", "it_IT", "fr_FR", 0x0407},
        {"EmptyAllSkipped", "", "it_IT", "fr_FR", 0x0410},
        {"LangLast", std::nullopt, std::nullopt, "es_ES", 0x0C0A},
        {"NoneSet", std::nullopt, std::nullopt, std::nullopt, 0x0000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(systemDefaultLangId(), c.id);
    }
}
