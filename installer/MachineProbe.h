#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the installer asks the machine: the system's version record, the
// processor and the files of the prerequisites and of the installed viewer.
// The program answers from the running system; tests answer from a fake.

// The system's extended version record, field by field.
struct OsVersionRecord {
    std::uint32_t dwOSVersionInfoSize = 156;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    std::string szCSDVersion; // may hold a NUL and what follows it
    std::uint16_t wServicePackMajor = 0;
    std::uint16_t wServicePackMinor = 0;
    std::uint16_t wSuiteMask = 0;
    std::uint8_t wProductType = 0;
    std::uint8_t wReserved = 0;
};

// The files whose presence and product version the probe reads.
enum class ComponentFile {
    ImagingControl,     // the imaging control
    HtmlViewer,         // the HTML viewer
    DataAccess360,      // the data access engine, current version
    DataAccessTypeLib,  // the type library of the data access engine 2.5/3.5
    DataAccess350,      // the data access engine 3.5
    Viewer              // the viewer program in the install folder
};

class MachineProbe {
public:
    virtual ~MachineProbe() = default;

    // The extended version record; a system that knows only the short one
    // answers with size 148 and the extended fields 0. nullopt when the
    // system does not report its version.
    virtual std::optional<OsVersionRecord> osVersion() = 0;

    // The processor type: 386, 486, 586, 4000, 21064 or another number.
    virtual std::int32_t processorType() = 0;

    // True when the file is there.
    virtual bool fileExists(ComponentFile file) = 0;

    // The file's product version as major "." minor ("6.0", "5.50"); empty
    // when the file is missing or has no version; "N/A" when it cannot be read.
    virtual std::string fileVersion(ComponentFile file) = 0;

    // The system as the configuration text names it, when the version record
    // stands in for a system of another kind; empty: the record's own text.
    virtual std::string systemName() { return {}; }
};
