#include "sub_Routines_main.h"

#include "VBUnzBas.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_files.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"

#include "files.h"
#include "folders.h"
#include "ui.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace sub_Routines {

bool VerifCD = true;
std::function<void()> Show_Main_Window;

namespace {

Edition currentEdition = Edition::XP;

const std::string kExePath = "%EXEPATH%";

std::string programFolder()
{
    return platform::textFromPath(platform::programDir());
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    // getenv gives null for an unset variable, and a string must not be built from null. The empty
    // text is then refused by isLocalFolder.
    return value ? platform::textFromPath(value) : "";
}

// A TEMP or TMP value that names a local folder: an absolute path, not a
// network one ("//server/share", "\\server\share").
bool isLocalFolder(const std::string &value)
{
    const std::string path = platform::normalizeSeparators(value);
    return path.starts_with('/') && !path.starts_with("//");
}

// Creates the private work folder under TEMP ("%EXEPATH%" replaced), else
// under TMP (taken as it is), else under /tmp: the first of them that is a
// local folder and lets the work folder be created.
void makeWorkFolder()
{
    std::string temp = environment("TEMP");
    sub_Commun::Replace_In_Place(kExePath, platform::textFromPath(platform::programDir()), temp);
    std::vector<std::string> bases;
    for (const std::string &base : {temp, environment("TMP")})
        if (isLocalFolder(base))
            bases.push_back(platform::normalizeSeparators(base));
    // Added without a test and last, so there is at least one folder to try.
    bases.emplace_back("/tmp");
    // When every base fails, TempDir stays empty, which Main reports as an error.
    for (const std::string &base : bases) {
        if (auto dir = platform::makePrivateDir(platform::pathFromText(base))) {
            sub_Declare.TempDir = platform::textFromPath(*dir);
            sub_Commun::Set_Own_Work_Folder(*dir);
            return;
        }
    }
}

// Makes the file at copy writable for its owner, when it is a file of its own:
// a link there is not followed, and the source is left as it is.
void makeCopyWritable(const fs::path &copy, const fs::path &source)
{
    const int fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    struct stat from {};
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool isSource = ::stat(source.c_str(), &from) == 0 && from.st_dev == st.st_dev && from.st_ino == st.st_ino;
    if (own && !isSource)
        ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    ::close(fd);
}

// Copies the program folder's ORVA.INI into the Windows directory and makes
// the copy writable (a read-only shipped file gives a read-only copy). Only a
// file the copy wrote changes its mode: after a failed copy, what stands
// there (a link to a file elsewhere, say) is left alone.
void installShippedIni()
{
    const std::string shipped = programFolder() + "/" + sub_Declare.IniName;
    const std::string installed = Get_Windows_Dir() + "/" + sub_Declare.IniName;
    sub_Declare.LastErrNumber = sub_Commun::Copy_File(shipped, installed);
    if (sub_Declare.LastErrNumber != 0)
        return;
    const auto source = platform::resolveCaseBlind(platform::pathFromText(shipped));
    makeCopyWritable(platform::resolveForWrite(platform::pathFromText(installed)),
                     source.value_or(platform::pathFromText(shipped)));
}

// The setting's value, or fallback (written back when writeBack) when it is empty.
std::string readSetting(const std::string &section, const std::string &key, const std::string &fallback,
                        bool writeBack)
{
    std::string value = sub_Commun::Read_Ini(section, key);
    // Read_Ini gives the same empty text for a missing key and an empty value, so both take the
    // fallback.
    if (value.empty()) {
        value = fallback;
        if (writeBack)
            sub_Commun::Write_Ini(section, key, value);
    }
    return value;
}

// A path setting, "%EXEPATH%" replaced and the whole made normal, so that
// the paths built from it compare as text.
std::string readPathSetting(const std::string &key)
{
    std::string value = sub_Commun::Read_Ini("System", key);
    sub_Commun::Replace_In_Place(kExePath, programFolder(), value);
    return platform::normalizePath(value);
}

void searchDiscDrive()
{
    // Changes CDPath alone. HtmlDir is derived from it, so buildHtmlDir must run afterwards.
    sub_Declare.CDPath = sub_Commun::Find_CD_Drive();
    sub_Commun::Write_Ini("System", "CDPath", sub_Declare.CDPath);
}

void buildHtmlDir()
{
    sub_Declare.HtmlDir = platform::normalizePath(sub_Declare.CDPath + "/" + sub_Commun::Read_Ini("System", "HtmlDir"));
}

void showError(const std::exception &error)
{
    platform::messageBox().show(std::string("Erreur : \r") + error.what(), platform::MessageButtons::Ok,
                                platform::MessageIcon::Critical, App_Title());
}

void readSettings()
{
    sub_Declare.TailleX = readSetting("Impression", "TailleX", "472", true);
    sub_Declare.TailleY = readSetting("Impression", "TailleY", "558", true);
    sub_Declare.Version = readSetting("System", "Version", "3.0", false);
    const std::string verif = sub_Commun::Read_Ini("System", "VerifCD");
    // This can only switch the checks off; Main sets VerifCD to true beforehand. It has to be read
    // before CDPath, whose search depends on it.
    if (verif.starts_with('N') || verif.starts_with('n'))
        VerifCD = false;
    sub_Declare.CDPath = readPathSetting("CDPath");
    if (sub_Declare.CDPath.empty() && VerifCD)
        searchDiscDrive();
    sub_Declare.DefIndexPage = readSetting("System", "DefIndexPage", "index.html", true);
    sub_Declare.Lang = readSetting("System", "Lang", sub_Commun::Get_Default_Lang(), true);
    // Lang names the section of these words, so it must be read first. The literal is split after
    // \xE9 because the following "e" would be taken as another hexadecimal digit.
    sub_Declare.ERRMDBVERSION =
        readSetting(sub_Declare.Lang, "ERRMDBVERSION", "Les donn\xE9" "es sont obsol\xE8tes", false);
    sub_Declare.WAIT = readSetting(sub_Declare.Lang, "WAIT", "Travail en cours... Veuillez patienter.", false);
    sub_Declare.HtmlDir_Local = readPathSetting("HtmlDir_Local");
}

} // namespace

void Set_Edition(Edition edition)
{
    currentEdition = edition;
}

const std::string &App_Title()
{
    static const std::string xp = "ORVA_XP";
    static const std::string vovu = "ORVA_VoVU";
    return currentEdition == Edition::XP ? xp : vovu;
}

std::string Get_Windows_Dir()
{
    return platform::textFromPath(platform::windowsDir());
}

void Main()
{
    // Main may run again in the same process, so what an earlier run left here is put back first.
    VerifCD = true;
    sub_Declare.TempDir.clear();
    makeWorkFolder();
    try {
        // Tested inside the try block so that the failure reaches the user through showError.
        if (sub_Declare.TempDir.empty())
            throw std::runtime_error("Impossible de cr\xE9" "er le dossier de travail (TEMP, TMP, /tmp).");

        // Must come before any access to the settings, since the path of ORVA.INI is built from
        // this name.
        sub_Declare.IniName = "ORVA.INI";
        if (!sub_Commun::File_Exists(Get_Windows_Dir() + "/" + sub_Declare.IniName))
            installShippedIni();

        readSettings();

        // Cat_all.htm stands for the whole set of local pages: when it is missing they are
        // unpacked, and the setting is pointed at HtDocs in the program folder.
        if (sub_Declare.HtmlDir_Local.empty() ||
            !sub_Commun::File_Exists(sub_Declare.HtmlDir_Local + "/Cat_all.htm")) {
            VBUnzBas::Extract_Local_Pack();
            sub_Declare.HtmlDir_Local = programFolder() + "/HtDocs";
            sub_Commun::Write_Ini("System", "HtmlDir_Local", sub_Declare.HtmlDir_Local);
        }

        buildHtmlDir();
        // The stored CDPath may no longer lead to the data, for example when the drive has
        // changed. One new search is made, and HtmlDir is rebuilt from its result.
        if (VerifCD && !sub_Commun::File_Exists(sub_Declare.HtmlDir + "/ORVA_ALL.MDB")) {
            searchDiscDrive();
            buildHtmlDir();
        }

        // These copies do not follow later changes of HtmlDir, so they are made once it is final.
        sub_Declare.Position.LangDir = sub_Declare.HtmlDir;
        sub_Declare.DrawingsDir = sub_Declare.HtmlDir + "/Dessins";
        // -1 lies before the first index of Picage, whereas the default 0 is already a valid
        // index.
        sub_Declare.PicageLast = -1;

        // Comes after CDPath and HtmlDir_Local have been settled, because their values in memory
        // are written into the new file.
        Upgrade_Ini();

        // Calling an empty std::function would throw std::bad_function_call.
        if (Show_Main_Window)
            Show_Main_Window();
    } catch (const std::exception &error) {
        showError(error);
    }
}

void Upgrade_Ini()
{
    const std::string current = sub_Commun::Read_Ini("System", "Version");
    const std::string shipped =
        sub_Commun::Read_Ini_File("System", "Version", programFolder() + "/" + sub_Declare.IniName);
    // The versions are compared as texts for any difference, not for a newer one: an installed
    // "3.1" is replaced by a shipped "3.0".
    if (current == shipped)
        return;

    installShippedIni();
    // With an empty TempDir the path would become "/orva.pic", a file outside the work folder.
    if (!sub_Declare.TempDir.empty()) {
        if (auto pic = platform::resolveCaseBlind(platform::pathFromText(sub_Declare.TempDir + "/orva.pic"))) {
            std::error_code ec;
            fs::remove(*pic, ec);
        }
    }
    // Caught here rather than in Main, so that after the message the start goes on to the window.
    try {
        if (!VerifCD)
            sub_Commun::Write_Ini("System", "VerifCD", "N");
        sub_Commun::Write_Ini("System", "CDPath", sub_Declare.CDPath);
        sub_Commun::Write_Ini("System", "HtmlDir_Local", sub_Declare.HtmlDir_Local);
        sub_Commun::Write_Ini("System", "Lang", sub_Declare.Lang);
        sub_Commun::Write_Ini("Impression", "TailleX", sub_Declare.TailleX);
        sub_Commun::Write_Ini("Impression", "TailleY", sub_Declare.TailleY);
    } catch (const std::exception &error) {
        showError(error);
    }
}

} // namespace sub_Routines
