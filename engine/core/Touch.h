// A touch (one finger) and the touch event that carries a list of them.
// Locations are in design coordinates (1280 x 720, origin lower-left, y up).
#pragma once
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : id_(id), start_(location), previous_(location), location_(location) {}
    // A new finger in a reused touch (the director keeps spent touches for the next ones).
    void restart(int id, const Vec2& location) {
        id_ = id;
        start_ = previous_ = location_ = location;
    }
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Moves the touch (the dispatcher does this for moved / ended events).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class EventTouch : public Event {
public:
    // The event lives only while it is dispatched; `touches` outlives it.
    EventTouch(TouchPhase phase, const std::vector<Touch*>& touches)
        : Event(Type::TOUCH), phase_(phase), touches_(&touches) {}
    TouchPhase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return *touches_; }

private:
    TouchPhase phase_;
    const std::vector<Touch*>* touches_;
};

}  // namespace engine
