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

// A service opened on first use and ended by its own destroyInstance() (the
// store, the HTTP client): the owning context ends it in its place.
template <class T>
class EndsWithContext {
public:
    EndsWithContext() = default;
    ~EndsWithContext() { T::destroyInstance(); }
    EndsWithContext(const EndsWithContext&) = delete;
    EndsWithContext& operator=(const EndsWithContext&) = delete;
};

}  // namespace engine
