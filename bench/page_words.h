#pragma once

#include "sub_Declare.h"

// The drawing page's words and sizes as the viewer's French settings give
// them, for the benchmarks that compose or show drawing pages.
namespace bench {

inline void setPageWords()
{
    auto &d = sub_Declare;
    d.TailleX = "472";
    d.TailleY = "558";
    d.DEBUT = "Debut";
    d.FIN = "Fin";
    d.GAUCHE = "Gauche";
    d.DROITE = "Droite";
    d.OU = "OU";
    d.SAUF = "SAUF";
    d.SANS_TITRE = "Sans titre";
    d.REPERE = "Repere";
    d.FAISCEAU = "Faisceau";
    d.Position.Language = "FR";
}

} // namespace bench
