#include "play/ShowEffectSpine.h"

#include "engine/media/SkeletonAnimation.h"
#include "play/CollisionBox.h"

using namespace engine;

ShowEffectSpine* ShowEffectSpine::create(const char* json, const char* atlas, const char* animation, bool loop) {
    return initAutoreleased(new ShowEffectSpine(), json, atlas, animation, loop);
}

ShowEffectSpine::~ShowEffectSpine() = default;

bool ShowEffectSpine::init(const char* json, const char* atlas, const char* animation, bool loop) {
    if (!ShowEffect::init()) return false;
    if (!json || !atlas || !animation) return true;  // nothing to show, like a missing file
    m_skeleton = SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!m_skeleton) return true;
    m_skeleton->setAnimation(0, animation, loop);
    m_skeleton->setPosition(0.f, 0.f);
    addChild(m_skeleton);
    return true;
}

bool ShowEffectSpine::isOver() { return m_skeleton && m_skeleton->getCurrent(0) == nullptr; }

void ShowEffectSpine::stop() {
    if (m_skeleton) m_skeleton->clearTrack(0);
}

std::string ShowEffectSpine::atlasOf(const std::string& json) {
    if (json.size() < 5) return json + ".atlas";
    return json.substr(0, json.size() - 5) + ".atlas";
}

RefPtr<SkeletonAnimation> ShowEffectSpine::addFigure(Node* owner, const std::string& json, float y) {
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithJsonFile(json, atlasOf(json), 1.f);
    if (!figure) return nullptr;
    figure->setAnimation(0, "hide", true);
    figure->setPosition(0.f, y);
    owner->addChild(figure);
    return figure;
}

void ShowEffectSpine::showDestroyed(Node* world, CollisionBox* object) {
    if (!world || !object) return;
    if (ShowEffectSpine* effect =
            create("spine/effect/UnitDie.json", "spine/effect/UnitDie.atlas", "animation", false)) {
        effect->setPosition(Vec2(object->getPositionX(), object->getCenterY()));
        world->addChild(effect, object->getLocalZOrder());
    }
}

void ShowEffectSpine::showHit(CollisionBox* hit, CollisionBox* hitter) {
    if (!hit || !hitter) return;
    if (ShowEffectSpine* effect = create("spine/effect/Hurt.json", "spine/effect/Hurt.atlas", "animation", false)) {
        effect->setPosition(Vec2((hitter->getPositionX() - hit->getPositionX()) / 2.f,
                                 (hitter->getCenterY() - hit->getCenterY()) / 2.f + hit->getHeight() / 2.f));
        hit->addChild(effect);
    }
}
