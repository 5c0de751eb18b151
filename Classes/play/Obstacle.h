// A fixed hazard placed by a segment's "obstacle" object: something to jump
// over, roll under or break. It sleeps until the world wakes it (the runner
// within the row's active distance); awake, the world hands each contact with
// the runner to collision(), which hurts the runner, lets it stomp and bounce
// (breaking the obstacle unless it is friendly), or does nothing. It never
// moves and has no per-frame update.
#pragma once
#include "engine/core/Types.h"
#include "play/CollisionBox.h"

namespace engine {
class SkeletonAnimation;
}
struct _obstacle;
class Player;

class Obstacle : public CollisionBox {
public:
    // Null when the code has no row. The size (the map object's) is not used:
    // the box comes from the row.
    static Obstacle* create(int code, const engine::Vec2& position, const engine::Size& size);
    ~Obstacle() override;
    virtual bool init(int code, const engine::Vec2& position, const engine::Size& size);

    // Wakes the obstacle: its figure plays "active" then "show", and the
    // row's wake sound.
    void active();
    bool isActive() const { return m_active; }
    // A contact with the runner: a stomp from above (or less than 10 px below
    // the top) on a steppable obstacle bounces the runner and breaks it unless
    // it is friendly; any other contact hurts a runner that is not invincible,
    // except on a friendly obstacle.
    void collision(Player* runner);

    _obstacle* getInfo() const { return m_info; }
    bool isTarget() const { return m_target; }
    void setTarget(bool target) { m_target = target; }
    engine::SkeletonAnimation* getFigure() const { return m_figure; }

    // Whether a swept obstacle can be made again from this node: off its
    // parent, held by nothing but its keeper, nothing added under it.
    bool canRestart() const;
    // Back to the state of a new obstacle of its row at `position`: asleep,
    // alive, no target, its figure hiding from the start.
    void restart(const engine::Vec2& position);

protected:
    using CollisionBox::init;
    Obstacle() = default;

private:
    bool m_target = false;
    bool m_active = false;
    _obstacle* m_info = nullptr;
    engine::RefPtr<engine::SkeletonAnimation> m_figure;  // null without a file
};
