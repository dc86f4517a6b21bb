/*
 * Answers the installer's questions about the machine from a few sources: uname, the os-release
 * file, the version functions of the linked libraries and the files in the install folder. The
 * constructor settles the folder and the kernel release once; files are looked up again on each
 * call, so an answer can change after an install. fileVersion builds on fileExists, and an empty
 * version means the component is absent.
 */
#include "LinuxProbe.h"

#include "FileCopyClass.h"
#include "Module.h"
#include "cp1252.h"
#include "files.h"
#include "ini.h"

#include <QImageReader>
#include <QVersionNumber>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <fstream>
#include <vector>
#include <sqlite3.h>
#include <sys/utsname.h>

namespace fs = std::filesystem;

namespace {

// "major.minor" of a dotted version text.
std::string majorMinor(const char *version)
{
    // "6.5.3" gives "6.5". Parts that are missing count as 0, so "6" gives "6.0" and a text
    // without a number "0.0".
    const QVersionNumber number = QVersionNumber::fromString(QString::fromLatin1(version));
    return std::to_string(number.majorVersion()) + "." + std::to_string(number.minorVersion());
}

std::string prettyName(const fs::path &osRelease)
{
    const std::vector<fs::path> files =
        osRelease.empty() ? std::vector<fs::path>{"/etc/os-release", "/usr/lib/os-release"} : std::vector{osRelease};
    // The first file holding the line wins. A file that can't be opened yields no lines, so the
    // search moves on to the next, as it does when the line is missing.
    for (const fs::path &file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0)
                continue;
            std::string value = line.substr(12);
            // Only a matching pair of quotes is taken off; the size test keeps a lone quote from
            // counting as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return platform::utf8ToCp1252(value);
        }
    }
    return {};
}

bool hasTiffPlugin()
{
    return QImageReader::supportedImageFormats().contains("tiff");
}

} // namespace

LinuxProbe::LinuxProbe(fs::path installFolder, std::string kernelRelease, fs::path osRelease)
    : m_installFolder(std::move(installFolder)), m_kernelRelease(std::move(kernelRelease)),
      m_osRelease(std::move(osRelease))
{
    utsname names{};
    if (m_kernelRelease.empty() && uname(&names) == 0)
        m_kernelRelease = names.release;
}

std::optional<OsVersionRecord> LinuxProbe::osVersion()
{
    OsVersionRecord record;
    record.dwMajorVersion = 5;
    record.dwMinorVersion = 0;
    record.dwBuildNumber = 2195;
    record.dwPlatformId = 2;
    record.wProductType = 1;
    return record;
}

// With both parts known the result reads like "Debian GNU/Linux 12 (bookworm), Linux 6.1.0";
// without a distribution name only "Linux 6.1.0" is left.
std::string LinuxProbe::systemName()
{
    const std::string kernel = "Linux " + platform::utf8ToCp1252(m_kernelRelease);
    const std::string distribution = prettyName(m_osRelease);
    return distribution.empty() ? kernel : distribution + ", " + kernel;
}

// 0 stands for a machine name outside the list, such as aarch64, and for a failed uname.
std::int32_t LinuxProbe::processorType()
{
    utsname names{};
    if (uname(&names) != 0)
        return 0;
    const std::string machine = names.machine;
    if (machine == "i386")
        return 386;
    if (machine == "i486")
        return 486;
    if (machine == "i586" || machine == "i686" || machine == "x86_64")
        return 586;
    return 0;
}

bool LinuxProbe::fileExists(ComponentFile file)
{
    switch (file) {
    case ComponentFile::ImagingControl: return hasTiffPlugin();
    case ComponentFile::HtmlViewer:
    case ComponentFile::DataAccess360: return true;
    case ComponentFile::DataAccessTypeLib:
    case ComponentFile::DataAccess350: return false;
    case ComponentFile::Viewer: return platform::existsCaseBlind(m_installFolder / "Quarvel");
    }
    return false;
}

std::string LinuxProbe::fileVersion(ComponentFile file)
{
    if (!fileExists(file))
        return {};
    switch (file) {
    case ComponentFile::ImagingControl: return majorMinor(qVersion());
    case ComponentFile::HtmlViewer: return majorMinor(qWebEngineVersion());
    case ComponentFile::DataAccess360:
        // SQLite 3.6.11 brought the backup API the viewer copies its work
        // database with: it counts as the engine's 3.60, the library's own
        // version shown beside it.
        return std::string(sqlite3_libversion_number() >= 3006011 ? "3.60" : "3.00") + " (SQLite " +
               sqlite3_libversion() + ")";
    // Here the viewer's file exists, so a missing version becomes "N/A" and not the empty text
    // that means absent. A Version of "3.0,3.0.3" is split at the comma and gives "3.0.3".
    case ComponentFile::Viewer: {
        const std::string version = Module::Read_Ini_File(
            "System", "Version", platform::textFromPath(m_installFolder / "ORVA.INI"));
        if (version.empty())
            return "N/A";
        FileCopyClass tokens;
        tokens.Parse_Path(version, ",");
        return tokens.LastInfoAscii().empty() ? "N/A" : tokens.LastInfoAscii();
    }
    default: return {};
    }
}
