#include "DrawingCache.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace orva {

bool DrawingCache::stampOf(const fs::path &file, Stamp &stamp)
{
    std::error_code ec;
    stamp.size = fs::file_size(file, ec);
    if (ec)
        return false;
    stamp.written = fs::last_write_time(file, ec);
    return !ec;
}

bool DrawingCache::restore(const fs::path &source, const fs::path &target)
{
    const auto it = m_kept.find(source);
    if (it == m_kept.end())
        return false;
    Stamp now;
    std::error_code ec;
    if (!stampOf(source, now) || !(now == it->second.stamp) ||
        !fs::copy_file(it->second.picture, target, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(it->second.picture, ec);
        m_kept.erase(it);
        return false;
    }
    return true;
}

void DrawingCache::keep(const fs::path &source, const Stamp &stamp, const fs::path &target)
{
    Kept kept;
    kept.stamp = stamp;
    std::error_code ec;
    if (!fs::is_regular_file(target, ec))
        return;
    auto it = m_kept.find(source);
    kept.picture = it != m_kept.end() ? it->second.picture
                                      : target.parent_path() / ("tmpDrw" + std::to_string(++m_next) + ".gif");
    if (!fs::copy_file(target, kept.picture, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(kept.picture, ec);
        if (it != m_kept.end())
            m_kept.erase(it);
        return;
    }
    m_kept[source] = kept;
}

} // namespace orva
