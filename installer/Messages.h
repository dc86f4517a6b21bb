#pragma once

#include <string>

// The installer's interface texts, built in for five languages. Texts are
// cp1252.
namespace Messages {

// FR, GB, DE, IT or ES.
extern std::string LangCode;

extern std::string TxtWarning;
extern std::string TxtPleaseWait;
extern std::string TxtImaging;
extern std::string TxtHtmlViewer;
extern std::string TxtDataAccess;
extern std::string TxtRecommended;
extern std::string TxtChooseLanguage;
extern std::string TxtYourConfiguration;
extern std::string TxtItemsToInstall;
extern std::string TxtLaunchApplication;
extern std::string TxtQuit;
extern std::string TxtLaunch;
extern std::string TxtViewer5Over4;
extern std::string TxtMessageToDevelopers;
extern std::string TxtReinstallModules;
extern std::string TxtContinue;
extern std::string TxtCloseOtherApplications;
extern std::string TxtWindowsVersionError;
extern std::string TxtWrongWindowsVersion;
extern std::string TxtSetupNotFound;

// Sets the twenty texts from the set of LangCode (FR, GB, DE, IT, ES tested
// in this order; any other code leaves them as they are).
void Load_Messages();

} // namespace Messages
