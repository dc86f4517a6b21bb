#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The settings file ORVA.INI (sub_Declare.IniName in the Windows directory)
// and other profile files. Texts are cp1252.
namespace sub_Commun {

// The key's value in ORVA.INI, whole whatever its length; empty when the
// file, section or key is missing.
std::string Read_Ini(const std::string &section, const std::string &key);

// The same from the profile file at the full path file.
std::string Read_Ini_File(const std::string &section, const std::string &key, const std::string &file);

// The same from a profile file given as a native path.
std::string Read_Ini_Path(const std::string &section, const std::string &key, const std::filesystem::path &file);

// Writes the key into ORVA.INI, creating the file, section or key as needed;
// nonzero on success, 0 when nothing could be written.
std::int32_t Write_Ini(const std::string &section, const std::string &key, const std::string &value);

// FR, GB, DE, IT or ES for a Windows language identifier: German, English,
// Spanish and Italian by their sub-languages; French and every other
// language give FR.
std::string Lang_From_LangId(std::uint16_t langId);

// Lang_From_LangId of the system's default language.
std::string Get_Default_Lang();

} // namespace sub_Commun
