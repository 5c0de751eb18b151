#include "engine/core/Ref.h"

#include <algorithm>

#include "engine/platform/ServiceSlot.h"

namespace engine {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() { return ServiceSlot<AutoreleasePool>::current(); }

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may run destructors that autorelease more objects; those are
    // released in this same drain.
    // The two buffers trade places and keep their capacity, so a steady
    // frame queues its objects without growing either.
    while (!objects_.empty()) {
        std::vector<Ref*> batch = std::move(draining_);
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
        batch.clear();
        draining_ = std::move(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
