#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

namespace orva {

// Pictures converted from drawings, kept in the work folder for as long as
// their source file is unchanged (same size and last-write time), so that a
// drawing shown again is not converted again.
class DrawingCache {
public:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const Stamp &) const = default;
    };
    // The size and last-write time of file; false when it cannot be read.
    static bool stampOf(const std::filesystem::path &file, Stamp &stamp);

    // Writes the picture kept for source over target and returns true, when
    // one is kept and source has not changed since; otherwise false.
    bool restore(const std::filesystem::path &source, const std::filesystem::path &target);
    // Keeps a copy of target, just converted from source as stamped before
    // the conversion, beside it in the work folder ("tmpDrw<n>.gif"). Nothing
    // is kept when target is missing.
    void keep(const std::filesystem::path &source, const Stamp &stamp, const std::filesystem::path &target);

private:
    struct Kept {
        Stamp stamp;
        std::filesystem::path picture;
    };
    std::map<std::filesystem::path, Kept> m_kept;
    int m_next = 0;
};

} // namespace orva
