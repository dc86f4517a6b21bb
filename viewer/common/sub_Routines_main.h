#pragma once

#include <functional>
#include <string>

// The viewer's start procedure.
namespace sub_Routines {

// True while the disc checks are on ([System] VerifCD not beginning with N or n).
extern bool VerifCD;

// Shows the main window, modeless; the last step of Main. The program sets it
// before calling Main; while it is empty Main shows nothing.
extern std::function<void()> Show_Main_Window;

// The two editions and the title of their message boxes.
enum class Edition { XP, VoVU };
void Set_Edition(Edition edition);
// "ORVA_XP" or "ORVA_VoVU": the title of message boxes without one of their own.
const std::string &App_Title();

// The start procedure: makes the private work folder, installs ORVA.INI into
// the Windows directory when it is missing there, reads the settings with
// their defaults (writing most of them back), finds the catalogue data,
// unpacks the local pages when they are missing, brings the settings file up
// to date and shows the main window. From the settings on, the first failure
// shows "Erreur : " with its text and ends the procedure without showing the
// window.
void Main();

// The Windows directory: the folder of ORVA.INI.
std::string Get_Windows_Dir();

// Replaces ORVA.INI of the Windows directory by the program folder's when
// their [System] Version differ, then writes back the settings of the user
// held in memory: VerifCD (only "N", when the checks are off), CDPath,
// HtmlDir_Local, Lang, TailleX and TailleY.
void Upgrade_Ini();

} // namespace sub_Routines
