// The animated figure of a role: the body of the runner and of the rival in a
// run, and the moving preview of the role pickers. Callers ask for a run, a
// jump or a hurt signal; the concrete kind picks the matching animation.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"

enum PlayerAnimationType {
    PlayerAnimationTypeSpine = 1,     // skeletal figure
    PlayerAnimationTypeNone = 2,      // no figure (the factory gives null)
    PlayerAnimationTypeArmature = 3,  // armature figure: not provided, the factory gives null
};

class PlayerAnimation : public engine::PaintsNothing<engine::Node> {
public:
    // The figure of `type` for role `roleId`, autoreleased; null for any kind
    // but the skeletal one. A role without a row or skeleton gets an empty
    // figure (logged). The caller adds it as a child and retains it if it
    // keeps the pointer.
    static PlayerAnimation* create(int type, int roleId);

    // lifeStage is the runner's getLifeStage(): 1 high, 2 middle, 3 low life.
    virtual void playStand() = 0;
    virtual void playRun(int lifeStage) = 0;
    virtual void playJumpUp(int lifeStage) = 0;
    virtual void playJumpUpSecond(int lifeStage) = 0;
    virtual void playJumpDown(int lifeStage) = 0;
    virtual void playFly(int lifeStage) = 0;  // the glide
    virtual void playRoll(int lifeStage) = 0;
    virtual void playDie() = 0;
    virtual void playWin() = 0;
    virtual void playDash() = 0;
    virtual void playAnimation(const std::string& name) = 0;
    // Dims the figure for `seconds` in all: fade in 0.1 s, hold, back in 0.1 s.
    virtual void showHurt(float seconds) = 0;
    // Tints the figure (the rival is drawn bluish).
    void setColor(const engine::Color3B& color) override = 0;

protected:
    PlayerAnimation() = default;
};
