/*
 * Probes the machine, shows the findings in Text1 and preselects what needs installing.
 * Check_Configuration starts from the assumption that the components are present, clears the flags
 * that the probe disproves, and then sets the check boxes from the flags. It ends the program when
 * the system is unsuitable. Last, it fills the text boxes with the setup command lines, built on
 * Disc_Root and the current language.
 */
#include "Form1.h"

#include "Messages.h"
#include "Module.h"
#include "end.h"
#include "failures.h"
#include "sub_Commun_text.h"
#include "vbnum.h"

namespace {

const std::string CRLF = "\r\n";

std::string processorName(std::int32_t type)
{
    switch (type) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 4000: return "MIPS R4000";
    case 21064: return "DEC Alpha 21064";
    default: return "(unknown)";
    }
}

std::string imagingSetupName(const std::string &langCode)
{
    // The result is relative to the language's own folder under "Install/"; languages other than
    // FR and ES share one name.
    if (langCode == "FR")
        return "Imaging/Install.exe";
    if (langCode == "ES")
        return "Imaging/Instalar.exe";
    return "Imaging/setup.exe";
}

} // namespace

std::string Form1::get_ORVAver(const std::string &strChaine)
{
    // Borrows the copier's path parser, with a comma as separator. A VbError from it passes to the
    // caller, which keeps the previous DiscVersion.
    FileCopyClass tokens;
    tokens.Parse_Path(strChaine, ",");
    return tokens.LastInfoAscii();
}

void Form1::Check_Configuration()
{
    using platform::val;
    std::string text;

    OsOk = false;
    HasImaging = true;
    HasHtmlViewer = true;
    HasDataAccess = true;
    // Only a missing or older installed viewer is copied again.
    ViewerUpToDate = true;

    const std::optional<OsVersionRecord> record = s.probe.osVersion();
    if (!record) {
        platform::messageBox().show(Messages::TxtWindowsVersionError, platform::MessageButtons::Ok,
                                    platform::MessageIcon::None, ProgramTitle);
        OsOk = false;
    }
    if (!record || record->dwPlatformId == 0) {
        text += "Windows 32s ";
        OsOk = false;
    } else {
        // OsInfo is filled just where OsOk becomes true, so the OsOk test further down also guards
        // the later use of OsInfo.
        OsInfo.emplace(*record);
        const std::string servicePack = OsInfo->CSDVersion();
        const std::string system = s.probe.systemName();
        text += (system.empty() ? OsInfo->Version() + (servicePack.empty() ? "" : " (" + servicePack + ")") : system) +
                CRLF;
        OsOk = true;
        // Preselects the edition; Place_Edition reads optORVA[1] to decide whether the XP one goes
        // in place.
        c.optORVA[1]->setTicked(OsInfo->IsWinXP());
        c.optORVA[0]->setTicked(!OsInfo->IsWinXP());
    }

    text += "CPU: " + processorName(s.probe.processorType()) + CRLF;

    std::string version = s.probe.fileVersion(ComponentFile::ImagingControl);
    // Any text counts as present here, even "N/A"; no version number is compared for imaging.
    if (version.empty()) {
        version = "???";
        HasImaging = false;
    }
    text += Messages::TxtImaging + " v" + version + CRLF;

    HtmlViewer4 = false;
    version = sub_Commun::Cut_At_Nul(s.probe.fileVersion(ComponentFile::HtmlViewer));
    if (version.empty()) {
        version = "???";
        HasHtmlViewer = false;
    } else {
        c.chkIE.setCaption(Messages::TxtHtmlViewer);
        // Version "3.02" needs the setup under the plain caption, "4.72" also needs it but is
        // marked as recommended and sets HtmlViewer4, and "5.50" is enough.
        if (val(version) < 4) {
            HasHtmlViewer = false;
        } else if (val(version) < 5) {
            HtmlViewer4 = true;
            c.chkIE.setCaption(Messages::TxtHtmlViewer + " " + Messages::TxtRecommended);
            HasHtmlViewer = false;
        }
    }
    text += Messages::TxtHtmlViewer + " v" + version + CRLF;

    version.clear();
    // The current engine decides alone when its file exists. Otherwise the 3.5 engine's own
    // version replaces the type library's "2.5/3.5", so the order of the two tests matters.
    if (s.probe.fileExists(ComponentFile::DataAccess360)) {
        version = s.probe.fileVersion(ComponentFile::DataAccess360);
    } else {
        if (s.probe.fileExists(ComponentFile::DataAccessTypeLib))
            version = "2.5/3.5";
        if (s.probe.fileExists(ComponentFile::DataAccess350))
            version = s.probe.fileVersion(ComponentFile::DataAccess350);
    }
    if (version.empty()) {
        version = "???";
        // val stops at the slash, so "2.5/3.5" counts as 2.5 and fails, as does "3.51"; "3.6"
        // passes.
        HasDataAccess = false;
    } else if (val(version) < 3.6) {
        HasDataAccess = false;
    }
    text += Messages::TxtDataAccess + " v" + version + CRLF;

    version = s.probe.fileVersion(ComponentFile::Viewer);
    if (version.empty()) {
        version = "???";
        ViewerUpToDate = false;
    } else {
        const std::string disc = Module::Read_Ini_File("System", "Version", s.installerFolder + "/ORVA.INI");
        if (!disc.empty()) {
            try {
                DiscVersion = get_ORVAver(disc);
            } catch (const platform::VbError &e) {
                // too many tokens: the disc's version stays as it was
                platform::Log_Swallowed(e.what());
            }
        }
        // Components are compared as numbers and absent ones count as 0: disc "3.10" is newer than
        // "3.9", while "3" and "3.0" are equal. An empty DiscVersion counts as 0 and so is never
        // newer.
        if (Module::isNewerVersion(DiscVersion, version))
            ViewerUpToDate = false;
    }
    text += "ORVA v" + version + CRLF;

    c.Text1.setText(text + std::string(36, '-') + CRLF);

    if (OsOk) {
        c.cmdInstall.setEnabled(true);
    } else {
        platform::messageBox().show(Messages::TxtWrongWindowsVersion, platform::MessageButtons::Ok,
                                    platform::MessageIcon::Exclamation, ProgramTitle);
        platform::endProcess(0);
        // Should endProcess come back, this keeps the code below from dereferencing an empty
        // OsInfo.
        return;
    }

    // On XP the imaging setup is ruled out whatever the probe found, so its box is disabled too.
    // Elsewhere imaging that is present is just unticked, and the user can still choose to
    // reinstall it.
    if (OsInfo->IsWinXP()) {
        HasImaging = true;
        c.chkWang.setTicked(false);
        c.chkWang.setEnabled(false);
    } else if (HasImaging) {
        c.chkWang.setTicked(false);
    }
    if (HasHtmlViewer) {
        c.chkIE.setTicked(false);
        c.chkIE.setEnabled(false);
    }
    if (HasDataAccess)
        c.chkDAO.setTicked(false);
    if (ViewerUpToDate)
        c.chkORVA.setTicked(false);

    ImagingSetupName = imagingSetupName(Messages::LangCode);
    // Disc_Root ends in a slash. For "/cd/GO" and FR the first box gets
    // "/cd/Install/FR/Imaging/Install.exe". The boxes hold whole command lines, switches included,
    // which Module::Get_Program_Path can split after the extension.
    const std::string root = Disc_Root() + "Install/";
    c.txtWANG.setText(root + Messages::LangCode + "/" + ImagingSetupName);
    c.txtIE.setText(root + Messages::LangCode + "/" + "ie5/ie5setup.exe /Q");
    c.txtDAO1.setText(root + "DAO1/setup.exe /QT");
    c.txtDAO2.setText(root + "DAO2/setup.exe /Q");
}

std::string Form1::Disc_Root() const
{
    std::string root = Module::Get_Parent_Folder(s.installerFolder);
    // An installer at the root of a disc (its mount point, or "/") looks on
    // that disc, never in the folder above it nor relative to the current
    // folder.
    if (root.empty() || Module::Is_Mount_Point(s.installerFolder))
        root = s.installerFolder.empty() || s.installerFolder.back() != '/' ? s.installerFolder + "/" : s.installerFolder;
    return root;
}
