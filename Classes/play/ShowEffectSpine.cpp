#include "play/ShowEffectSpine.h"

#include "engine/media/SkeletonAnimation.h"

using namespace engine;

ShowEffectSpine* ShowEffectSpine::create(const char* json, const char* atlas, const char* animation, bool loop) {
    auto* effect = new ShowEffectSpine();
    if (effect->init(json, atlas, animation, loop)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

ShowEffectSpine::~ShowEffectSpine() {
    if (m_skeleton) m_skeleton->release();
}

bool ShowEffectSpine::init(const char* json, const char* atlas, const char* animation, bool loop) {
    if (!ShowEffect::init()) return false;
    if (!json || !atlas || !animation) return true;  // nothing to show, like a missing file
    m_skeleton = SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!m_skeleton) return true;
    m_skeleton->retain();
    m_skeleton->setAnimation(0, animation, loop);
    m_skeleton->setPosition(0.f, 0.f);
    addChild(m_skeleton);
    return true;
}

bool ShowEffectSpine::isOver() { return m_skeleton && m_skeleton->getCurrent(0) == nullptr; }

void ShowEffectSpine::stop() {
    if (m_skeleton) m_skeleton->clearTrack(0);
}
