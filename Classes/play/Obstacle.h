// A fixed hazard placed by a segment's "obstacle" object. This is the part
// the world needs to place, wake and target obstacles; the figure, the wake
// sound and the contact rules (hit, stomp, friendly bounce) come with the
// collision pass.
#pragma once
#include "engine/core/Types.h"
#include "play/CollisionBox.h"

struct _obstacle;
class Player;

class Obstacle : public CollisionBox {
public:
    // Null when the code has no row. The size (the map object's) is not used:
    // the box comes from the row.
    static Obstacle* create(int code, const engine::Vec2& position, const engine::Size& size);
    ~Obstacle() override = default;
    virtual bool init(int code, const engine::Vec2& position, const engine::Size& size);

    // Wakes the obstacle (once the runner is within the row's active distance).
    void active();
    bool isActive() const { return m_active; }
    // A contact with the runner. Not resolved yet: the contact rules come with
    // the collision pass, so a contact currently changes nothing.
    void collision(Player* runner);

    _obstacle* getInfo() const { return m_info; }
    bool isTarget() const { return m_target; }
    void setTarget(bool target) { m_target = target; }

    void dumpState(nlohmann::json& out) const override;

protected:
    using CollisionBox::init;
    Obstacle() = default;

private:
    bool m_target = false;
    bool m_active = false;
    _obstacle* m_info = nullptr;
};
