/*
 * Turns a raw version record into Windows release flags and readable texts. The constructor cleans
 * the service pack text and sets the flags once; the text methods only read them.
 */
#include "COpSysInfo.h"

#include "sub_Commun_text.h"
#include "vbstring.h"

COpSysInfo::COpSysInfo(const OsVersionRecord &record) : m_info(record)
{
    m_info.szCSDVersion = sub_Commun::Cut_At_Nul(m_info.szCSDVersion);
    // Platform 1 is the Windows 95 line and 2 the NT line. For other values the flags stay false
    // and Platform() is empty.
    if (m_info.dwPlatformId == 1) {
        m_isWin95 = true;
        m_isWin98 = m_info.dwMinorVersion >= 10;
        m_isWinME = BuildNumber() >= 3000;
    } else if (m_info.dwPlatformId == 2) {
        m_isWinNT = true;
        m_isWin2K = m_info.dwMajorVersion >= 5;
        m_isWinXP = m_info.dwMajorVersion >= 5 && m_info.dwMinorVersion >= 1;
    }
}

std::int16_t COpSysInfo::BuildNumber() const
{
    // The 95 line keeps its version in the high word, so only the low word counts: 0x040A08AE
    // gives 2222.
    return static_cast<std::int16_t>(m_info.dwBuildNumber & 0xFFFF);
}

std::string COpSysInfo::CSDVersion() const
{
    return platform::trim(m_info.szCSDVersion);
}

std::string COpSysInfo::Platform() const
{
    // The latest release is tested first, because its flags include those of the earlier ones.
    if (m_isWinME)
        return "Windows Me";
    if (m_isWin98)
        return "Windows 98";
    if (m_isWin95)
        return "Windows 95";
    if (m_isWinXP)
        return "Windows XP";
    if (m_isWin2K)
        return "Windows 2000";
    if (m_isWinNT)
        return "Windows NT";
    return {};
}

std::string COpSysInfo::Version() const
{
    return Platform() + " v" + std::to_string(m_info.dwMajorVersion) + "." + std::to_string(m_info.dwMinorVersion) +
           ", Build " + std::to_string(BuildNumber());
}

std::string COpSysInfo::ProductTypeName() const
{
    switch (m_info.wProductType) {
    case 0: return "Unknown";
    case 1: return "NT Workstation";
    case 2: return "Domain Controller";
    case 3: return "NT Server";
    default: return {};
    }
}
