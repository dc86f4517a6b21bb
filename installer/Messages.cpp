/*
 * Keeps the installer's interface texts in global strings and fills them from a built-in table
 * with one row per language. Three orders have to agree: the codes select the row, the columns
 * follow the declarations, and a list of pointers tells which string receives each column. The
 * strings are empty until LangCode is set and Load_Messages is called, so both come before the
 * first text is shown. A later change of language needs another call, because the strings hold
 * copies.
 */
#include "Messages.h"

#include <array>

namespace Messages {

// Assigning this changes no text by itself. The code also serves as a folder name in the setup
// paths and selects the imaging setup's file name, so its exact spelling matters beyond this
// table.
std::string LangCode;

// A further text needs a declaration in the header, a definition here, a pointer in kTargets, an
// entry at the same place in all five rows and a larger inner array size. A row left short still
// compiles: its last pointers are null, and assigning a null pointer to a std::string is
// undefined.
std::string TxtWarning;
std::string TxtPleaseWait;
// The three component names also begin lines of the configuration text, such as "Imaging v6.0", so
// they carry no colon or final blank.
std::string TxtImaging;
std::string TxtHtmlViewer;
std::string TxtDataAccess;
// Added after a blank to the HTML viewer's caption when a version 4 is found.
std::string TxtRecommended;
std::string TxtChooseLanguage;
std::string TxtYourConfiguration;
std::string TxtItemsToInstall;
std::string TxtLaunchApplication;
std::string TxtQuit;
std::string TxtLaunch;
std::string TxtViewer5Over4;
std::string TxtMessageToDevelopers;
std::string TxtReinstallModules;
std::string TxtContinue;
std::string TxtCloseOtherApplications;
std::string TxtWindowsVersionError;
std::string TxtWrongWindowsVersion;
std::string TxtSetupNotFound;

namespace {

// Code i belongs to row i of the table, so both must be reordered together. In the rows, a literal
// is split after an escape when the next letter is a hexadecimal digit: in "\xE9" "es" the e would
// otherwise be read as part of the escape.
constexpr const char *kCodes[] = {"FR", "GB", "DE", "IT", "ES"};

// The texts of each language, in the order of the variables above.
const std::array<std::array<const char *, 20>, 5> kTexts = {{
    // FR
    {{
        "ATTENTION",
        "Veuillez patienter...",
        "Imagerie",
        "Visualiseur HTML",
        "Acc\xE8s aux donn\xE9" "es",
        "(recommand\xE9)",
        "Choix de la langue",
        "Votre configuration :",
        "Elements \xE0 installer :",
        "Lancer l 'application",
        "Quitter",
        "Lancer",
        "L'installation du Visualiseur 5 sur un Visualiseur 4 peut entrainer des probl\xE8mes de compatibilit\xE9s avec des application existantes.",
        "Message aux d\xE9veloppeurs",
        "Vous allez r\xE9-installer des modules existants :",
        "Continuer ?",
        "Assurez-vous que toutes les autres application sont ferm\xE9" "es avant de lancer l'installation",
        "Erreur lors de la r\xE9" "cup\xE9ration du num\xE9ro de version de Windows",
        "Version de Windows incorrecte : vous ne pouvez pas installer l'application.",
        "Programme d'installation introuvable !",
    }},
    // GB
    {{
        "ATTENTION",
        "Please wait...",
        "Imaging",
        "HTML viewer",
        "Access to data",
        "(recommended)",
        "Linguist selection",
        "Your configuration :",
        "Items to be installed",
        "Launch the application",
        "Exit",
        "GO",
        "Installation of HTML viewer 5 over a HTML viewer version 4 can lead to problems of compatibility with existing applications.",
        "Message for developers",
        "You are about to re-install existing modules :",
        "Continue ?",
        "Ensure that all other applications are closed before launching the installation",
        "Error during retrieval of Windows version number",
        "Incorrect Windows version : you cannot install the application.",
        "Installation program not found !",
    }},
    // DE
    {{
        "ACHTUNG",
        "Bitte warten...",
        "Bilder",
        "HTML-Display",
        "Zugriff auf die Daten",
        "(empfohlen)",
        "Sprachenwahl",
        "Ihre Konfiguration :",
        "Zu installierende Elemente",
        "Die Applikation starten",
        "Verlassen",
        "Starten",
        "Die Installation des Displays 5 auf einem Display 4 kann zu Kompatibilit\xE4tsproblemen mit bestehenden Applikationen f\xFChren.",
        "Nachricht an die Entwickler",
        "Sie werden bestehende Module neu installieren :",
        "Fortsetzen ?",
        "Sich vergewissern, dass alle anderen Applikationen geschlossen sind, bevor Sie die Installation starten",
        "Fehler bei der R\xFC" "ckgewinnung der Versionsnummer von Windows",
        "Falsche Windows-Version: Sie k\xF6nnen die Applikation nicht installieren.",
        "Installationsprogramm nicht auffindbar !",
    }},
    // IT
    {{
        "ATTENZIONE",
        "Si prega di pazientare\x85",
        "Immagini",
        "Display HTML",
        "Accesso ai dati",
        "(raccomandato)",
        "Scelta della lingua",
        "Vostra configurazione :",
        "Elementi da installare",
        "Lanciare l\x92" "applicazione",
        "Uscire",
        "Lanciare",
        "L\x92installazione del Visualizzatore 5 su un Visualizzatore 4 pu\xF2 provocare problemi di compatibilit\xE0 con applicazioni gi\xE0 esistenti.",
        "Messaggio ai progettisti",
        "State per installare moduli esistenti :",
        "Continuare ?",
        "Assicuratevi che tutte le altre applicazioni siano chiuse prima di lanciare l\x92installazione",
        "Errore durante il recupero di versione di Windows",
        "Versione di Windows sbagliata: non potete installare l\x92" "applicazione.",
        "Programma di installazione introvabile !",
    }},
    // ES
    {{
        "ATENCI\xD3N",
        "Por favor, espere...",
        "Im\xE1genes",
        "Visualizador HTML",
        "Acceso a los datos",
        "(aconsejado)",
        "Elecci\xF3n del idioma",
        "Su configuraci\xF3n :",
        "Elementos a instalar",
        "Iniciar la aplicaci\xF3n",
        "Salir",
        "Iniciar",
        "La instalaci\xF3n del Visualizador 5 por encima de un Visualizador 4 puede provocar problemas de incompatibilidad con las aplicaciones existentes.",
        "Mensaje a los desarrolladores",
        "Va usted a volver a instalar m\xF3" "dulos ya existentes :",
        "\xBF Seguir ?",
        "Antes de iniciar la instalaci\xF3n, aseg\xFArese de que todas las dem\xE1s aplicaciones est\xE1n cerradas.",
        "Error durante la recuperaci\xF3n del n\xFAmero de versi\xF3n de Windows.",
        "La versi\xF3n de Windows no es correcta: no puede usted instalar la aplicaci\xF3n.",
        "No se pudo encontrar el programa de instalaci\xF3n.",
    }},
}};

// Column i is stored through pointer i. The copying loop runs to the row's length, so a missing
// pointer would mean a read past the end, and two swapped ones would exchange their texts; the
// compiler reports neither.
std::string *const kTargets[] = {
    &TxtWarning,
    &TxtPleaseWait,
    &TxtImaging,
    &TxtHtmlViewer,
    &TxtDataAccess,
    &TxtRecommended,
    &TxtChooseLanguage,
    &TxtYourConfiguration,
    &TxtItemsToInstall,
    &TxtLaunchApplication,
    &TxtQuit,
    &TxtLaunch,
    &TxtViewer5Over4,
    &TxtMessageToDevelopers,
    &TxtReinstallModules,
    &TxtContinue,
    &TxtCloseOtherApplications,
    &TxtWindowsVersionError,
    &TxtWrongWindowsVersion,
    &TxtSetupNotFound,
};

} // namespace

void Load_Messages()
{
    for (std::size_t lang = 0; lang < kTexts.size(); ++lang) {
        // The comparison is exact: "GB" fails on FR and takes row 1, while "gb" matches no row.
        if (LangCode != kCodes[lang])
            continue;
        for (std::size_t i = 0; i < kTexts[lang].size(); ++i)
            *kTargets[i] = kTexts[lang][i];
        return;
    }
}

} // namespace Messages
