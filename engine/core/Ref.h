// Intrusive reference counting with an autorelease pool, and the create
// helpers.
//
// Objects are made by a two-phase `create` (construct, init, then
// autorelease; see initAutoreleased below): an object nobody retains dies
// when the pool is drained at the end of the frame. Ownership is in the
// type: RefPtr and RefVector retain what they hold (node children are a
// RefVector); a raw pointer only borrows. Nothing else calls retain() or
// release() by hand.
#pragma once
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    // Inline: every RefPtr copy and container insert passes here each frame.
    void retain() {
        assert(refCount_ > 0 && "retain of a released object");
        ++refCount_;
    }
    // Deletes the object when the count drops to zero.
    void release() {
        assert(refCount_ > 0 && "release of a released object");
        if (--refCount_ == 0) delete this;
    }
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
    std::vector<Ref*> draining_;  // the last drain's buffer, empty, kept for the next
};

// A retaining smart pointer: the one way to own an engine object outside the
// engine's containers. Raw pointers only borrow.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    // Takes over the reference a fresh `new` object starts with (no retain).
    static RefPtr adopt(T* fresh) {
        RefPtr r;
        r.p_ = fresh;
        return r;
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
    // Gives up the reference without releasing it (to carry it where a
    // count must not be touched); adopt() takes it back.
    [[nodiscard]] T* detach() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    // Lends the object (a borrowed raw pointer) wherever one is asked for.
    operator T*() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// A vector that retains on insert and releases on erase. Walks go through
// raw() (a borrowed view, no reference traffic); an element released while a
// walk runs must be held by the walker.
template <class T>
class RefVector {
public:
    static constexpr size_t npos = size_t(-1);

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
    RefVector(RefVector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    RefVector& operator=(RefVector&& o) noexcept {
        RefVector tmp(std::move(o));
        swap(tmp);
        return *this;
    }
    ~RefVector() { clear(); }
    void swap(RefVector& o) noexcept { items_.swap(o.items_); }
    void reserve(size_t n) { items_.reserve(n); }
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
    // Puts `p` in place of the element at i (which is released).
    void replace(size_t i, T* p) {
        p->retain();
        T* old = std::exchange(items_[i], p);
        old->release();
    }
    void popBack() { erase(items_.size() - 1); }
    // Erases every element `pred` picks, keeping the others' order; the erased
    // ones are released once the list is whole again. Returns how many.
    template <class Pred>
    size_t eraseIf(Pred pred) {
        RefVector erased;
        size_t kept = 0;
        for (T* p : items_) {
            if (pred(p)) erased.items_.push_back(p);
            else items_[kept++] = p;
        }
        items_.resize(kept);
        return erased.size();
    }
    // Moves the element at `from` so that it ends at index `to` (no reference traffic).
    void move(size_t from, size_t to) {
        T* p = items_[from];
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, p);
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
    template <class U>
    bool contains(const U* p) const {
        return indexOf(p) != npos;
    }
    // Where `p` (of T or of a base of T) stands, or npos.
    template <class U>
    size_t indexOf(const U* p) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == p) return i;
        return npos;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(size_t i) const { return items_[i]; }
    T* operator[](size_t i) const { return items_[i]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T*>& raw() const { return items_; }

private:
    std::vector<T*> items_;
};

// How createAutoreleased constructs: a class whose constructor is not public
// (made only through its create) lets it in with `friend struct engine::CreateAccess;`.
struct CreateAccess {
    template <class T>
    static T* make() {
        return new T();
    }
};

// A freshly made object handed out autoreleased (for a class without init).
template <class T>
T* autoreleased(T* fresh) {
    fresh->autorelease();
    return fresh;
}

// Two-phase creation of a freshly made object: `initialise(object)` true gives
// it autoreleased; false deletes it and gives nullptr.
template <class T, class F>
T* initAutoreleasedBy(T* fresh, F&& initialise) {
    if (initialise(*fresh)) return autoreleased(fresh);
    delete fresh;
    return nullptr;
}

// The same through init(args...): `return initAutoreleased(new Obstacle(), code);`
// (the object is made by the caller, so a class made only through its create
// keeps its constructor to itself).
template <class T, class... Args>
T* initAutoreleased(T* fresh, Args&&... args) {
    return initAutoreleasedBy(fresh, [&](T& obj) { return obj.init(std::forward<Args>(args)...); });
}

// The same through a named init function: initAutoreleasedWith(new T(), &T::initWithFile, file).
template <class T, class Init, class... Args>
T* initAutoreleasedWith(T* fresh, Init init, Args&&... args) {
    return initAutoreleasedBy(fresh, [&](T& obj) { return (obj.*init)(std::forward<Args>(args)...); });
}

// Construct, init(args...), autorelease; nullptr (and the object deleted) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    return initAutoreleased(CreateAccess::make<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
