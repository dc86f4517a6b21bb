#pragma once

#include <cstdint>
#include <string>

// Interface texts: tooltips and captions from infobulles.ini in the program
// folder, and the words of the catalogue language from ORVA.INI.
namespace sub_Routines {

// The value of the key prefix + name + number (the number left out when it is
// below 0) in section of infobulles.ini; empty when missing.
std::string Get_Tooltip(const std::string &section, const std::string &prefix, const std::string &name,
                        std::int16_t number);

// Loads DEBUT, FIN, GAUCHE, DROITE, OU, SAUF, SANS_TITRE, REPERE, FAISCEAU and
// DECLINAISON from the ORVA.INI section of the current catalogue language; a
// missing key leaves its word empty.
void Load_Vocabulary();

} // namespace sub_Routines
