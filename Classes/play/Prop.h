// A power-up. As a world object it lies in a segment (a "prop" object) or is
// dropped by a defeated rival and falls onto the platforms, and the runner
// takes it by touching it. As an effect applier it is made only to be used at
// once (the prop buttons, the start props) and never enters the world.
// onTake applies the effect of its PropType with the durations of the
// runner's role level, adds the prop score and, for a world object, shows the
// take effect. Type 10 drives the tutorial (hint pictures, spotlights over
// the controls, the end of the tutorial run).
#pragma once
#include <string>

#include "data/PropConfigManager.h"
#include "play/CollisionBox.h"

struct _prop;
struct _global;
class Player;
class PlayScene;

class Prop : public CollisionBox {
public:
    // Null when the code has no row (or a random prop picks a code without one).
    static Prop* create(int code);
    ~Prop() override = default;
    // One frame of the fall after a drop; nothing unless falling.
    void update(float dt) override;
    virtual bool init(int code);
    // Taken by the runner: the prop is done (the world sweeps it), its effect
    // applies and its score counts.
    virtual void onTake(Player* runner);
    // A tutorial step from parm "step#number#picture".
    void guideProcess(Player* runner);
    // What a tutorial spotlight's touch does for `step` (1 jump, 2 roll for
    // `number` seconds, 3 skill, 5 a held jump released `number` seconds
    // later), then the controls go back to ignoring nothing and disabled.
    static void guideHit(PlayScene* scene, int step, int number);

    // Starts a fall after a rival's drop.
    void dropOut(float velocityX, float velocityY);
    bool isDropped() const { return m_dropped; }
    int getFalling() const { return m_falling; }
    float getVelocityX() const { return m_velocityX; }
    float getVelocityY() const { return m_velocityY; }

    _prop* GetInfo() const { return m_info; }

protected:
    using CollisionBox::init;
    Prop() = default;

private:
    // Applies the effect of the prop's type to the runner.
    void applyEffect(Player* runner);
    // A dropped attack, shield or dash prop: one more in the inventory.
    void keepInInventory(Player* runner);

    int m_falling = 0;
    bool m_dropped = false;
    float m_velocityX = 0.f;
    float m_velocityY = 0.f;
    _global* m_globalInfo = nullptr;
    _prop* m_info = nullptr;
};
