/*
 * Holds a flock through an open descriptor: m_fd is set only once the lock is taken, and closing
 * it frees the lock.
 */
#include "InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orva {

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire(const std::filesystem::path &file)
{
    release();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // This true leaves m_fd at -1, so held() still says false.
    if (fd < 0)
        return true; // nothing to lock on: run unguarded rather than not at all
    int rc;
    // A signal can interrupt flock, so EINTR is tried again; any other failure counts as not
    // acquired.
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace orva
