/*
 * Fetches interface wording from two ini files: one tooltip per call from the program folder, and
 * a fixed set of catalogue words written into the shared sub_Declare. The words come from the
 * section named by Position.Language, so the language must be set before they are loaded, and
 * loaded again after it changes.
 */
#include "sub_Routines_texts.h"

#include "sub_Commun_ini.h"
#include "sub_Declare.h"

#include "folders.h"

namespace sub_Routines {

std::string Get_Tooltip(const std::string &section, const std::string &prefix, const std::string &name,
                        std::int16_t number)
{
    std::string key = prefix + name;
    // Zero is a real number here: prefix "A", name "b" and 0 give the key "Ab0", while -1 gives
    // "Ab".
    if (number >= 0)
        key += std::to_string(number);
    return sub_Commun::Read_Ini_Path(section, key, platform::programDir() / "infobulles.ini");
}

void Load_Vocabulary()
{
    const std::string &section = sub_Declare.Position.Language;
    const struct {
        const char *key;
        std::string orva::Declare::*word;
    } words[] = {
        {"DEBUT", &orva::Declare::DEBUT},
        {"FIN", &orva::Declare::FIN},
        {"GAUCHE", &orva::Declare::GAUCHE},
        {"DROITE", &orva::Declare::DROITE},
        {"OU", &orva::Declare::OU},
        {"SAUF", &orva::Declare::SAUF},
        {"SANS_TITRE", &orva::Declare::SANS_TITRE},
        {"REPERE", &orva::Declare::REPERE},
        {"FAISCEAU", &orva::Declare::FAISCEAU},
        {"DECLINAISON", &orva::Declare::DECLINAISON},
    };
    for (const auto &w : words)
        sub_Declare.*w.word = sub_Commun::Read_Ini(section, w.key);
}

} // namespace sub_Routines
