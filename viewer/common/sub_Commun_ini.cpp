/*
 * Reads and writes profile entries and turns Windows language identifiers into the viewer's
 * language codes. The readers end in Read_Ini_Path. The path of ORVA.INI is built anew at each
 * call from sub_Declare.IniName, so that name must be set before the first read or write.
 */
#include "sub_Commun_ini.h"

#include "sub_Declare.h"

#include "files.h"
#include "folders.h"
#include "ini.h"
#include "language.h"

namespace sub_Commun {

namespace {

std::filesystem::path iniFile()
{
    return platform::windowsDir() / platform::pathFromText(sub_Declare.IniName);
}

} // namespace

std::string Read_Ini(const std::string &section, const std::string &key)
{
    return Read_Ini_Path(section, key, iniFile());
}

std::string Read_Ini_File(const std::string &section, const std::string &key, const std::string &file)
{
    return Read_Ini_Path(section, key, platform::pathFromText(file));
}

std::string Read_Ini_Path(const std::string &section, const std::string &key, const std::filesystem::path &file)
{
    return platform::readProfileString(file, section, key);
}

std::int32_t Write_Ini(const std::string &section, const std::string &key, const std::string &value)
{
    return platform::writeProfileString(iniFile(), section, key, value) ? 1 : 0;
}

std::string Lang_From_LangId(std::uint16_t langId)
{
    // The low ten bits hold the primary language and the six above them the sub-language: 0x0C09
    // splits into 9 and 3, which gives GB. Sub-language 0 matches no rule and ends in FR.
    const int primary = langId & 0x3FF;
    const int sub = langId >> 10;
    struct Rule {
        int primary;
        int lastSub;
        const char *code;
    };
    static constexpr Rule rules[] = {{0x07, 5, "DE"}, {0x09, 13, "GB"}, {0x0A, 20, "ES"}, {0x10, 2, "IT"}};
    for (const Rule &rule : rules)
        if (primary == rule.primary && sub >= 1 && sub <= rule.lastSub)
            return rule.code;
    return "FR";
}

std::string Get_Default_Lang()
{
    return Lang_From_LangId(platform::systemDefaultLangId());
}

} // namespace sub_Commun
