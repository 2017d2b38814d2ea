#include "media/DecodeWorker.h"

#include <algorithm>
#include <vector>

namespace vellum {

DecodeWorker& DecodeWorker::instance() {
    // Lives for the process: its thread, started by the first post, sleeps on an empty queue
    // and is never joined.
    static DecodeWorker* w = new DecodeWorker();
    return *w;
}

void DecodeWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto it = std::find_if(items_.begin(), items_.end(), [](auto& i) { return i->state == State::Queued; });
        if (it == items_.end()) {
            wake_.wait(lock);
            continue;
        }
        std::shared_ptr<Item> item = *it;
        decode(*item, lock);
        done_.notify_all();
    }
}

void DecodeWorker::decode(Item& item, std::unique_lock<std::mutex>& lock) {
    item.state = State::Running;
    Work work = std::move(item.work);
    lock.unlock();
    HandOver result = work();
    lock.lock();
    item.handOver = std::move(result);
    item.state = State::Done;
}

std::shared_ptr<DecodeWorker::Item> DecodeWorker::find(const std::string& key) const {
    for (auto& i : items_)
        if (i->key == key) return i;
    return nullptr;
}

void DecodeWorker::post(const std::string& key, Work work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (find(key)) return;
#ifndef __EMSCRIPTEN__
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
#endif
        auto item = std::make_shared<Item>();
        item->key = key;
        item->work = std::move(work);
        items_.push_back(std::move(item));
    }
    wake_.notify_one();
}

bool DecodeWorker::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(key) != nullptr;
}

bool DecodeWorker::finish(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::shared_ptr<Item> item = find(key);
    if (!item) return false;
    if (item->state == State::Queued) decode(*item, lock);  // not started: quicker to do it here than to wait
    done_.wait(lock, [&] { return item->state == State::Done; });
    lock.unlock();
    handOver(item);
    return true;
}

void DecodeWorker::handOver(const std::shared_ptr<Item>& item) {
    HandOver h;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;  // handed over already, by a hand-over that needed it
        items_.erase(it);
        h = std::move(item->handOver);
    }
    if (h) h();
}

void DecodeWorker::pump() {
    std::vector<std::shared_ptr<Item>> ready;
    {
        std::unique_lock<std::mutex> lock(mutex_);
#ifdef __EMSCRIPTEN__
        // No threads in the page: one piece of work a frame on the main thread, so a read-ahead
        // spreads over the wait before a switch instead of stalling one frame.
        auto queued = std::find_if(items_.begin(), items_.end(), [](auto& i) { return i->state == State::Queued; });
        if (queued != items_.end()) decode(**queued, lock);
#endif
        for (auto& i : items_)
            if (i->state == State::Done) ready.push_back(i);
    }
    for (auto& i : ready) handOver(i);
}

void DecodeWorker::drain() {
    for (;;) {
        std::shared_ptr<Item> first;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (items_.empty()) return;
            first = items_.front();
        }
        finish(first->key);
    }
}

bool DecodeWorker::idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::none_of(items_.begin(), items_.end(), [](auto& i) { return i->state != State::Done; });
}

}  // namespace vellum
