// The live object of one service (the file utilities, the director, a
// cache...). A context owns the object as a member and installs it here while
// it lives; the service's getInstance() hands out what is installed, so a
// lower floor never needs to see the context that owns it.
//
// Only a pointer is kept here: nothing is made or destroyed by a static
// constructor or destructor. A slot made while another object is installed
// (a second context) hides it until the newer one goes.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class ServiceSlot {
public:
    explicit ServiceSlot(std::unique_ptr<T> service) : service_(std::move(service)), hidden_(current_) {
        current_ = service_.get();
    }
    // The service dies while still installed: its destructor (or what it
    // releases) may reach getInstance() once more.
    ~ServiceSlot() {
        service_.reset();
        current_ = hidden_;
    }
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // The installed object, or nullptr outside every context.
    static T* current() { return current_; }

    T* get() const { return service_.get(); }
    T* operator->() const { return service_.get(); }

private:
    static inline T* current_ = nullptr;
    std::unique_ptr<T> service_;
    T* hidden_;
};

// A service the context owns but makes only on first use (the store opens
// under the writable folder of that time, the HTTP client starts its worker
// only when a request is sent). Installed as ServiceSlot is, so a nested
// context's getInstance() makes and hands out its own; reset() ends the
// service early and the next get() makes a fresh one.
template <class T>
class LazyServiceSlot {
public:
    using Make = std::unique_ptr<T> (*)();
    explicit LazyServiceSlot(Make make) : make_(make), hidden_(current_) { current_ = this; }
    LazyServiceSlot() requires std::is_default_constructible_v<T>
        : LazyServiceSlot([] { return std::make_unique<T>(); }) {}
    ~LazyServiceSlot() {
        reset();
        current_ = hidden_;
    }
    LazyServiceSlot(const LazyServiceSlot&) = delete;
    LazyServiceSlot& operator=(const LazyServiceSlot&) = delete;

    // The installed slot, or nullptr outside every context.
    static LazyServiceSlot* current() { return current_; }
    // The installed slot's service, made on the first call; nullptr outside
    // every context.
    static T* instance() { return current_ ? current_->get() : nullptr; }
    // Ends the installed slot's service, if any (see reset()).
    static void end() {
        if (current_) current_->reset();
    }

    // The service, made on the first call.
    T* get() {
        if (!service_) service_ = make_();
        return service_.get();
    }
    // The service, or nullptr before the first get().
    T* existing() const { return service_.get(); }
    // As ServiceSlot's, the service dies while still installed: what its
    // destructor reaches through getInstance() is the dying one, never a
    // fresh one made half way through.
    void reset() {
        if (!service_) return;
        delete service_.get();
        (void)service_.release();
    }

private:
    static inline LazyServiceSlot* current_ = nullptr;
    Make make_;
    std::unique_ptr<T> service_;
    LazyServiceSlot* hidden_;
};

}  // namespace engine
