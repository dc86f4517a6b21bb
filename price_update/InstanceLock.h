#pragma once

#include <filesystem>

namespace orva {

// A lock that one process at a time holds: an exclusive flock on a file. The
// system frees it when the holder ends, however it ends.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock on file (created when missing); false when another
    // holder has it. A file that cannot be created falls back to its folder.
    bool acquire(const std::filesystem::path &file);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace orva
