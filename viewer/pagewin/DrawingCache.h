#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>

namespace orva {

// Pictures converted from drawings, kept in the work folder for as long as
// their source file is unchanged (same size and last-write time), so that a
// drawing shown again is not converted again; and pictures prepared in the
// background for drawings about to be shown.
class DrawingCache {
public:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const Stamp &) const = default;
    };
    // The size and last-write time of file; false when it cannot be read.
    static bool stampOf(const std::filesystem::path &file, Stamp &stamp);

    // Converts the drawing into the picture file given.
    using Convert = std::function<void(const std::filesystem::path &picture)>;

    DrawingCache() = default;
    DrawingCache(const DrawingCache &) = delete;
    DrawingCache &operator=(const DrawingCache &) = delete;
    // Waits for the conversions still running.
    ~DrawingCache();

    // Writes the picture kept for source over target and returns true, when
    // one is kept (or being prepared: it is waited for) and source has not
    // changed since; otherwise false.
    bool restore(const std::filesystem::path &source, const std::filesystem::path &target);
    // Keeps a copy of target, just converted from source as stamped before
    // the conversion, beside it in the work folder. Nothing is kept when
    // target is missing.
    void keep(const std::filesystem::path &source, const Stamp &stamp, const std::filesystem::path &target);
    // Runs convert on another thread into a picture of the work folder
    // folder, to be kept for source; nothing when a picture of the unchanged
    // source is kept or being prepared, or source cannot be read.
    void prepare(const std::filesystem::path &source, const std::filesystem::path &folder, Convert convert);

    // Pictures kept at most; the longest kept goes first.
    static constexpr std::size_t kMaxKept = 64;

private:
    struct Kept {
        Stamp stamp;
        std::filesystem::path picture;
        std::uint64_t order = 0;
    };
    struct Pending {
        Stamp stamp;
        std::filesystem::path picture;
        std::future<void> done;
    };
    // The picture files are named tmpDrw<n>.gif.
    std::filesystem::path newPicture(const std::filesystem::path &folder);
    void remember(const std::filesystem::path &source, Kept kept);
    void settle(std::map<std::filesystem::path, Pending>::iterator pending);

    std::map<std::filesystem::path, Kept> m_kept;
    std::map<std::filesystem::path, Pending> m_pending;
    std::uint64_t m_next = 0;
};

} // namespace orva
