// Intrusive reference counting with an autorelease pool.
//
// Objects are made by a two-phase `create` (construct, init, then
// autorelease): an object nobody retains dies when the pool is drained at the
// end of the frame. Containers of the engine (node children, RefVector)
// retain what they hold.
#pragma once
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    void retain();
    // Deletes the object when the count drops to zero.
    void release();
    // Queues one release for the next pool drain; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

public:
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

// The pool of deferred releases; the director drains it at the end of a frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    // Drains what is still queued.
    ~AutoreleasePool();
    void addObject(Ref* object);
    // Releases every queued object (objects queued during the drain are
    // released in the same drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    friend class EngineContext;
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

// A retaining smart pointer for engine objects held outside the node tree.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

// A vector that retains on insert and releases on erase.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : items_(o.items_) {
        for (auto* p : items_) p->retain();
    }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) {
            RefVector tmp(o);
            std::swap(items_, tmp.items_);
        }
        return *this;
    }
    ~RefVector() { clear(); }
    void pushBack(T* p) {
        p->retain();
        items_.push_back(p);
    }
    void insert(size_t i, T* p) {
        p->retain();
        items_.insert(items_.begin() + i, p);
    }
    void erase(size_t i) {
        T* p = items_[i];
        items_.erase(items_.begin() + i);
        p->release();
    }
    bool eraseObject(T* p) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == p) {
                erase(i);
                return true;
            }
        return false;
    }
    void clear() {
        auto old = std::move(items_);
        items_.clear();
        for (auto* p : old) p->release();
    }
    bool contains(T* p) const {
        for (auto* q : items_)
            if (q == p) return true;
        return false;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(size_t i) const { return items_[i]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
