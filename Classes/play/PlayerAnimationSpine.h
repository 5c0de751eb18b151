// The skeletal figure of a role: the skeleton named by the role row's File
// column, with the atlas of the same name ending in ".atlas". Every play
// operation replaces what track 0 plays at once; the life stage is ignored.
#pragma once
#include "play/PlayerAnimation.h"

namespace engine {
class SkeletonAnimation;
}

class PlayerAnimationSpine : public PlayerAnimation {
public:
    // Autoreleased; null when the node cannot be initialised.
    static PlayerAnimationSpine* create(int roleId);
    ~PlayerAnimationSpine() override;

    virtual bool init(int roleId);

    void playStand() override;
    void playRun(int lifeStage) override;
    void playJumpUp(int lifeStage) override;
    void playJumpUpSecond(int lifeStage) override;
    void playJumpDown(int lifeStage) override;
    void playFly(int lifeStage) override;
    void playRoll(int lifeStage) override;
    void playDie() override;
    void playWin() override;
    void playDash() override;
    void playAnimation(const std::string& name) override;
    void showHurt(float seconds) override;
    void setColor(const engine::Color3B& color) override;
    const engine::Color3B& getColor() const override;

    // The skeleton, or null when the role or its files are missing.
    engine::SkeletonAnimation* getSkeleton() const { return m_skeleton; }

protected:
    using PlayerAnimation::init;
    PlayerAnimationSpine() = default;

private:
    void play(const char* name, bool loop);

    engine::RefPtr<engine::SkeletonAnimation> m_skeleton;
};
