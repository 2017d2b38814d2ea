/*
 * Collects stream output in memory and writes it to a file descriptor once about 64 KB have
 * gathered, on a flush or on close. The stream goes on after a failed write; the first reason is
 * kept until the next open, so the outcome is known only after close.
 */
#include "sim/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vellum {

namespace {
constexpr size_t kBuffered = 64 * 1024;
}

OutputFile::~OutputFile() { close(); }

void OutputFile::failed() {
    if (error_.empty()) error_ = std::strerror(errno);
}

bool OutputFile::open(const std::string& path) {
    close();
    error_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) failed();
    return fd_ >= 0;
}

bool OutputFile::drain() {
    size_t done = 0;
    while (fd_ >= 0 && error_.empty() && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        // A signal that came before anything was written is no failure: the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so failed() is given one to report.
            if (n == 0) errno = EIO;
            failed();
            break;
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();  // what cannot be written is dropped: the failure is said instead
    return error_.empty();
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize OutputFile::xsputn(const char* s, std::streamsize n) {
    buffer_.append(s, static_cast<size_t>(n));
    if (buffer_.size() >= kBuffered) drain();
    return n;  // a failure is kept for close(), not turned into a stream state mid-run
}

int OutputFile::sync() { return drain() ? 0 : -1; }

bool OutputFile::close() {
    if (fd_ < 0) return error_.empty();
    drain();
    if (::close(fd_) != 0) failed();
    // Makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
    return error_.empty();
}

}  // namespace vellum
