#pragma once

#include "sub_Declare.h"

namespace testsupport {

// The drawing page's words and picture size as the French settings give them.
inline void setFrenchPageWords()
{
    auto &d = sub_Declare;
    d.TailleX = "472";
    d.TailleY = "558";
    d.DEBUT = "D\xE9" "but";
    d.FIN = "Fin";
    d.GAUCHE = "Gauche";
    d.DROITE = "Droite";
    d.OU = "OU";
    d.SAUF = "SAUF";
    d.SANS_TITRE = "Sans titre";
    d.REPERE = "Rep\xE8re";
    d.FAISCEAU = "Faisceau";
    d.Position.Language = "FR";
}

} // namespace testsupport
