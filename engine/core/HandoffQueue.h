// Items queued by any thread and taken by the game thread once a frame. Most
// frames find nothing queued: the flag lets them skip the lock.
#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class HandoffQueue {
public:
    void push(T&& item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
        queued_.store(true, std::memory_order_release);
    }

    // Whether something may be queued; false is certain only on the game thread.
    bool mayHoldItems() const { return queued_.load(std::memory_order_acquire); }

    // Swaps what is queued with `batch` (left empty by the caller, so the queue
    // keeps its room); false, with `batch` untouched, when nothing is queued.
    bool takeInto(std::vector<T>& batch) {
        if (!mayHoldItems()) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.store(false, std::memory_order_relaxed);
        if (items_.empty()) return false;
        batch.swap(items_);
        return true;
    }

    // Drops what is queued.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
        queued_.store(false, std::memory_order_relaxed);
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
    std::atomic<bool> queued_{false};  // items_ may be non-empty
};

}  // namespace engine
