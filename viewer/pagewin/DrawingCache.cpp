/*
 * Keeps converted pictures on disk and reuses them while the source's size and write time still
 * match. prepare starts a conversion on another thread and files it in m_pending; restore, or a
 * later prepare, settles it into m_kept, from which restore copies. Both maps are touched only by
 * the calling thread, as the background task gets just its own copy of the picture path.
 */
#include "DrawingCache.h"

#include <algorithm>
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

DrawingCache::~DrawingCache()
{
    for (auto &[source, pending] : m_pending)
        pending.done.wait();
}

fs::path DrawingCache::newPicture(const fs::path &folder)
{
    // The counter is also used for the order in remember, so file numbers may skip but do not
    // repeat within one cache.
    return folder / ("tmpDrw" + std::to_string(++m_next) + ".gif");
}

void DrawingCache::remember(const fs::path &source, Kept kept)
{
    std::error_code ec;
    kept.order = ++m_next;
    if (auto it = m_kept.find(source); it != m_kept.end()) {
        // keep passes the same path when it refreshes an entry; removing it then would delete the
        // picture just written.
        if (it->second.picture != kept.picture)
            fs::remove(it->second.picture, ec);
        it->second = std::move(kept);
        return;
    }
    if (m_kept.size() >= kMaxKept) {
        // Order is set when a picture is stored or refreshed, not when restore uses it, so
        // eviction goes by age and not by last use.
        auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                       [](const auto &a, const auto &b) { return a.second.order < b.second.order; });
        fs::remove(oldest->second.picture, ec);
        m_kept.erase(oldest);
    }
    m_kept.emplace(source, std::move(kept));
}

// Blocks until the conversion ends. Success is judged by the picture file existing, because an
// exception thrown by convert stays in the future, which is never asked for its result.
void DrawingCache::settle(std::map<fs::path, Pending>::iterator pending)
{
    pending->second.done.wait();
    std::error_code ec;
    if (fs::is_regular_file(pending->second.picture, ec))
        remember(pending->first, {pending->second.stamp, pending->second.picture});
    else
        fs::remove(pending->second.picture, ec);
    m_pending.erase(pending);
}

bool DrawingCache::restore(const fs::path &source, const fs::path &target)
{
    // Has to come before the lookup in m_kept, or a picture still being prepared would be missed.
    if (const auto pending = m_pending.find(source); pending != m_pending.end())
        settle(pending);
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
    std::error_code ec;
    if (!fs::is_regular_file(target, ec))
        return;
    const auto it = m_kept.find(source);
    const fs::path picture = it != m_kept.end() ? it->second.picture : newPicture(target.parent_path());
    if (!fs::copy_file(target, picture, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(picture, ec);
        if (it != m_kept.end())
            m_kept.erase(it);
        return;
    }
    remember(source, {stamp, picture});
}

void DrawingCache::prepare(const fs::path &source, const fs::path &folder, Convert convert)
{
    Stamp stamp;
    // The stamp is taken before the conversion starts, so a source changed meanwhile no longer
    // matches in restore.
    if (m_pending.count(source) || !stampOf(source, stamp))
        return;
    if (const auto it = m_kept.find(source); it != m_kept.end() && it->second.stamp == stamp)
        return;
    // Pictures prepared and never shown are taken in before more are started.
    while (m_pending.size() >= 2)
        settle(m_pending.begin());
    const fs::path picture = newPicture(folder);
    std::error_code ec;
    // A leftover file of the same name would otherwise pass for the result of a failed conversion
    // in settle.
    fs::remove(picture, ec);
    m_pending.emplace(source, Pending{stamp, picture, std::async(std::launch::async, [convert = std::move(convert),
                                                                                       picture] { convert(picture); })});
}

} // namespace orva
