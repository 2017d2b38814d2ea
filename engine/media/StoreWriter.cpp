/*
 * Queues file writes by path and runs them one at a time on a single background thread. post()
 * fills the queue, run() empties it and stores failures for takeFailures(), and wait() blocks
 * until a path is done. One mutex guards the shared state, and one condition variable signals each
 * change to it.
 */
#include "media/StoreWriter.h"

#include <cstdlib>

namespace vellum {

StoreWriter& StoreWriter::instance() {
    static StoreWriter* writer = [] {
        auto* w = new StoreWriter();  // used until the very end
        std::atexit([] { instance().finish(); });
        return w;
    }();
    return *writer;
}

void StoreWriter::post(const std::string& path, std::string data, WriteFn write) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    pending_[path] = Job{std::move(data), std::move(write)};
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    changed_.notify_all();
}

void StoreWriter::wait(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A job leaves pending_ before its write begins, so writing_ must be checked as well.
    changed_.wait(lock, [&] { return !pending_.count(path) && writing_ != path; });
}

std::vector<StoreWriter::Failure> StoreWriter::takeFailures(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failures_.find(path);
    if (it == failures_.end()) return {};
    auto out = std::move(it->second);
    failures_.erase(it);
    return out;
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and everything written
        // Lowest path first, not the order of posting.
        auto it = pending_.begin();
        std::string path = it->first;
        Job job = std::move(it->second);
        pending_.erase(it);
        writing_ = path;
        // Unlocked so post() need not wait for the disk; newer data for this path queues up and is
        // written afterwards.
        lock.unlock();
        std::vector<Failure> failed = job.write(path, job.data);
        lock.lock();
        writing_.clear();
        for (auto& f : failed) failures_[path].push_back(std::move(f));
        changed_.notify_all();
    }
}

void StoreWriter::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // Joined outside the lock, since run() needs the mutex to finish the remaining jobs.
    if (thread_.joinable()) thread_.join();
}

}  // namespace vellum
