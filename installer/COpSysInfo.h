/*
 * Holds one copy of a version record and answers questions about it without asking the system
 * again. The constructor derives the release flags; the getters return record fields, test suite
 * bits or read those flags. There is no setter, so the answers stay as built.
 */
#pragma once

#include "MachineProbe.h"

#include <cstdint>
#include <string>

// The operating system's version, read once at creation.
class COpSysInfo {
public:
    explicit COpSysInfo(const OsVersionRecord &record);

    std::int16_t BuildNumber() const;
    std::string CSDVersion() const;
    std::uint32_t MajorVersion() const { return m_info.dwMajorVersion; }
    std::uint32_t MinorVersion() const { return m_info.dwMinorVersion; }
    std::uint32_t PlatformID() const { return m_info.dwPlatformId; }
    std::uint8_t ProductType() const { return m_info.wProductType; }
    std::uint16_t ServicePackMajor() const { return m_info.wServicePackMajor; }
    std::uint16_t ServicePackMinor() const { return m_info.wServicePackMinor; }
    std::uint16_t SuiteMask() const { return m_info.wSuiteMask; }
    // Each suite test looks at one bit, so several can hold at once: a mask of 18 (16 + 2) makes
    // both HasAS and HasTS true.
    bool HasAS() const { return (m_info.wSuiteMask & 2) != 0; }
    bool HasBO() const { return (m_info.wSuiteMask & 4) != 0; }
    bool HasDC() const { return (m_info.wSuiteMask & 128) != 0; }
    bool HasSBS() const { return (m_info.wSuiteMask & 1) != 0; }
    bool HasSBSr() const { return (m_info.wSuiteMask & 32) != 0; }
    bool HasTS() const { return (m_info.wSuiteMask & 16) != 0; }
    bool IsWinXP() const { return m_isWinXP; }
    // Stays true on XP, so ask IsWinXP first to tell them apart.
    bool IsWin2K() const { return m_isWin2K; }
    bool IsWinNT() const { return m_isWinNT; }
    bool IsWin9x() const { return m_isWinME || m_isWin98 || m_isWin95; }
    // True for 98 and Me as well, since the constructor sets it for all of platform 1.
    bool IsWin95() const { return m_isWin95; }
    bool IsWin98() const { return m_isWin98; }
    bool IsWinME() const { return m_isWinME; }
    std::string Platform() const;
    std::string Version() const;
    std::string ProductTypeName() const;

private:
    OsVersionRecord m_info;
    bool m_isWinNT = false;
    bool m_isWin2K = false;
    bool m_isWinXP = false;
    bool m_isWin95 = false;
    bool m_isWin98 = false;
    bool m_isWinME = false;
};
