/*
 * Polls a lock file until the lock is granted or a deadline passes; once granted, it lasts until
 * the object is destroyed.
 */
#include "media/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace vellum {

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

bool StoreLock::take(std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;
#else
    // A descriptor left by an earlier failed take is used again. O_CLOEXEC keeps it from programs
    // this process executes, which could otherwise hold the lock past our close.
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        why = "cannot open its lock file " + path_ + " (" + std::strerror(errno) + ")";
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    for (;;) {
        // Non-blocking, because a blocking flock could outlast the deadline.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        // A lock held elsewhere or a signal is worth another try; other errors end the wait at
        // once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = "cannot lock " + path_ + " (" + std::strerror(errno) + ")";
            return false;
        }
        if (Clock::now() >= until) {
            why = "another process held its lock for a second";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
#endif
}

}  // namespace vellum
