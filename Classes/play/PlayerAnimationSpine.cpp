/*
 * Shows a role's skeleton and turns requests for movements into named animations on it. init finds
 * the role row, derives the atlas name and starts the run loop, so a new figure is already moving
 * before the first play call. A figure without a skeleton is still a valid node: play, showHurt
 * and setColor test m_skeleton themselves, so callers can treat both kinds alike.
 */
#include "play/PlayerAnimationSpine.h"

#include <string>

#include "data/DataManager.h"
#include "data/RoleConfigManager.h"
#include "engine/core/Action.h"
#include "engine/platform/Log.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

namespace {
constexpr int kHurtActionTag = 0x4855;  // the dimming of showHurt, so a new hit restarts it
}

PlayerAnimationSpine* PlayerAnimationSpine::create(int roleId) {
    return initAutoreleased(new PlayerAnimationSpine(), roleId);
}

PlayerAnimationSpine::~PlayerAnimationSpine() = default;

bool PlayerAnimationSpine::init(int roleId) {
    if (!Node::init()) return false;
    RoleConfigManager* roles = DataManager::getInstance()->getRoleConfigManager();
    const _role* row = roles ? roles->getRoleInfo(roleId) : nullptr;
    if (!row) {
        // Callers pass owned roles; a missing row leaves an invisible figure
        // rather than no runner at all.
        log("PlayerAnimationSpine: no role row %d, the figure stays empty", roleId);
        return true;
    }
    const std::string& json = row->File;
    // A name shorter than ".json" leaves atlasOf nothing to cut; an empty File column ends here
    // too.
    if (json.size() < 5) {
        log("PlayerAnimationSpine: role %d has no skeleton file \"%s\"", roleId, json.c_str());
        return true;
    }
    // The atlas is the skeleton's name with its last five characters (".json") replaced.
    const std::string atlas = ShowEffectSpine::atlasOf(json);
    m_skeleton = SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!m_skeleton) return true;
    // playStand changes nothing, so this loop is what the figure shows until another animation
    // replaces it.
    m_skeleton->setAnimation(0, "run1", true);
    addChild(m_skeleton);
    return true;
}

void PlayerAnimationSpine::play(const char* name, bool loop) {
    if (m_skeleton) m_skeleton->setAnimation(0, name, loop);
}

void PlayerAnimationSpine::playStand() {}
void PlayerAnimationSpine::playRun(int) { play("run1", true); }
void PlayerAnimationSpine::playJumpUp(int) { play("jumpup1", true); }
void PlayerAnimationSpine::playJumpUpSecond(int) { play("jumpsecond1", true); }
void PlayerAnimationSpine::playJumpDown(int) { play("jumpdown1", true); }
void PlayerAnimationSpine::playFly(int) { play("Glide", true); }
void PlayerAnimationSpine::playRoll(int) { play("huachan1", true); }
// Plays once, where the other animations here loop until replaced.
void PlayerAnimationSpine::playDie() { play("siwang", false); }
void PlayerAnimationSpine::playWin() {}
void PlayerAnimationSpine::playDash() { play("chongci", true); }
void PlayerAnimationSpine::playAnimation(const std::string&) {}

void PlayerAnimationSpine::showHurt(float seconds) {
    if (!m_skeleton) return;
    m_skeleton->stopActionByTag(kHurtActionTag);
    // The two fades take 0.2 s of the total: 1 s gives 0.1 + 0.8 + 0.1. For 0.2 s or less the hold
    // is 0 and the dimming still lasts 0.2 s.
    const float hold = seconds - 0.2f;
    Action* dim = Sequence::create(FadeTo::create(0.1f, 150), DelayTime::create(hold > 0.f ? hold : 0.f),
                                   FadeTo::create(0.1f, 255));
    dim->setTag(kHurtActionTag);
    m_skeleton->runAction(dim);
}

void PlayerAnimationSpine::setColor(const Color3B& color) {
    // The node keeps the tint as well, so getColor can answer it when there is no skeleton.
    Node::setColor(color);
    if (m_skeleton) m_skeleton->setColor(color);
}

const Color3B& PlayerAnimationSpine::getColor() const { return m_skeleton ? m_skeleton->getColor() : Node::getColor(); }
