// A power-up: a world object placed by a segment's "prop" object (or dropped
// by a defeated rival), or an effect applier made only to be used at once (the
// prop buttons and the start props). This is the part the world needs:
// creation from the row (a random prop turns into one of its "#" pieces), the
// box, the drop's start and the take. The effects of onTake by prop type, the
// icons, the fall after a drop and the tutorial steps come with the props.
#pragma once
#include "data/PropConfigManager.h"
#include "play/CollisionBox.h"

struct _prop;
struct _global;
class Player;

class Prop : public CollisionBox {
public:
    // Null when the code has no row (or a random prop picks a code without one).
    static Prop* create(int code);
    ~Prop() override = default;
    virtual bool init(int code);
    // Taken by the runner: the prop is done (the world sweeps it). Applying its
    // effect is not built yet.
    virtual void onTake(Player* runner);

    // Starts a fall after a rival's drop.
    void dropOut(float velocityX, float velocityY);
    bool isDropped() const { return m_dropped; }
    int getFalling() const { return m_falling; }

    _prop* GetInfo() const { return m_info; }

    void dumpState(nlohmann::json& out) const override;

protected:
    using CollisionBox::init;
    Prop() = default;

private:
    int m_falling = 0;
    bool m_dropped = false;
    float m_velocityX = 0.f;
    float m_velocityY = 0.f;
    _global* m_globalInfo = nullptr;
    _prop* m_info = nullptr;
};
