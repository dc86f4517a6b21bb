#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Database;
class Workspace;
} // namespace platform

// The state that the viewer's windows and modules share. Texts are cp1252.
namespace orva {

struct NavPosition {
    std::string DiscCode;
    std::string Language;
    std::string CODMOD;
    std::string SMOD;
    std::string Spare1;
    std::string GRP;
    std::string SGRP;
    std::string SNUM;
    std::string Spare2;
    std::string RUB;
    std::string LangDir;
    std::string StartPage;

    bool operator==(const NavPosition &) const = default;
};

struct PicageLine {
    int16_t LineNo = 0;
    std::string NUMPR;
    std::string DESPR;
    int16_t Qty = 0;
    float PX_HT = 0;
    float PX_TTC = 0;
    float TotalHT = 0;
    float TotalTTC = 0;

    bool operator==(const PicageLine &) const = default;
};

constexpr int kPicageSize = 201; // indexes 0 to 200

struct Declare {
    // Settings and paths
    std::string IniName;
    std::string TempDir;
    std::string CDPath;
    std::string HtmlDir;
    std::string HtmlDir_Local;
    std::string DrawingsDir;
    std::string TailleX;
    std::string TailleY;
    std::string Version;
    std::string DefIndexPage;
    std::string Lang;

    // Databases
    std::shared_ptr<platform::Workspace> Workspace;
    std::shared_ptr<platform::Database> DbAll;
    std::shared_ptr<platform::Database> DbLang;
    std::shared_ptr<platform::Database> DbWork;
    std::string DataVersion;

    // Error record
    int32_t LastErrNumber = 0;
    std::string LastErrText;

    // Words of the interface language
    std::string DEBUT;
    std::string FIN;
    std::string GAUCHE;
    std::string DROITE;
    std::string OU;
    std::string SAUF;
    std::string SANS_TITRE;
    std::string REPERE;
    std::string FAISCEAU;
    std::string DECLINAISON;
    std::string ERRMDBVERSION;
    std::string WAIT;
    std::string PIC1;
    std::string PIC2;
    std::string PIC3;
    std::string PIC4;
    std::string PIC5;

    // Navigation state
    NavPosition Position;
    std::string Level;
    std::string NavContext;
    std::string Breadcrumb;
    bool BackAllowed = false;
    bool ModelLevel = false;
    std::string LastPage;

    // Drawing page and picking list
    bool PageClosed = false;
    std::string PagePrintBlock;
    std::string ZoneFour;
    std::string ZoneRefA;
    std::string ZoneAtt;
    std::string ZoneValid;
    std::array<PicageLine, kPicageSize> Picage{};
    int16_t PicageLast = 0;
    std::string Nom;
    std::string Adresse;
    std::string Cmd;
    std::string Monnaie;
};

} // namespace orva

// The one instance, alive for the whole process.
extern orva::Declare sub_Declare;

namespace orva {
// Puts every variable back to its value at process start (tests).
void resetDeclare();
} // namespace orva
