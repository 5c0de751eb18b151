/*
 * Plays one skeleton animation as an effect, with an empty track 0 as the sign that it is over.
 * The pool labels an effect through setPooledAs(), finds it again through isMadeOf() and rewinds
 * it with restart(). The static helpers start world objects' looping figures and place the pooled
 * burst and hit effects.
 */
#include "play/ShowEffectSpine.h"

#include "engine/media/SkeletonAnimation.h"
#include "play/CollisionBox.h"
#include "play/EffectPool.h"

using namespace engine;

ShowEffectSpine* ShowEffectSpine::create(const char* json, const char* atlas, const char* animation, bool loop) {
    return initAutoreleased(new ShowEffectSpine(), json, atlas, animation, loop);
}

ShowEffectSpine::~ShowEffectSpine() = default;

bool ShowEffectSpine::init(const char* json, const char* atlas, const char* animation, bool loop) {
    if (!ShowEffect::init()) return false;
    if (!json || !atlas || !animation) return true;  // nothing to show, like a missing file
    m_skeleton = SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    // A failed load still counts as success; isOver() then stays false and the empty node goes
    // with its parent.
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

// None of the three may be null, as each is assigned to a std::string.
void ShowEffectSpine::setPooledAs(const char* json, const char* atlas, const char* animation) {
    setPooled(true);
    m_json = json;
    m_atlas = atlas;
    m_animation = animation;
}

bool ShowEffectSpine::isMadeOf(const char* json, const char* atlas, const char* animation) const {
    return m_skeleton && isPooled() && m_json == json && m_atlas == atlas && m_animation == animation;
}

bool ShowEffectSpine::isMadeOf(const std::string& json, const std::string& animation) const {
    if (!m_skeleton || !isPooled() || m_json != json || m_animation != animation) return false;
    // m_atlas == atlasOf(json), compared without building it.
    const size_t stem = json.size() < 5 ? json.size() : json.size() - 5;
    // For "spine/effect/Hurt.json", 22 characters, stem is 17: the atlas must have 23 characters,
    // share the first 17 and end in ".atlas".
    return m_atlas.size() == stem + 6 && m_atlas.compare(0, stem, json, 0, stem) == 0 &&
           m_atlas.compare(stem, 6, ".atlas") == 0;
}

void ShowEffectSpine::restart() {
    restartNode();
    if (!m_skeleton) return;
    m_skeleton->restart();
    // Track 0 is empty once the effect is over, so the animation has to be set again. It never
    // loops here, since a looping effect would not end and return to the pool.
    m_skeleton->setAnimation(0, m_animation, false);
    m_skeleton->setPosition(0.f, 0.f);
}

std::string ShowEffectSpine::atlasOf(const std::string& json) {
    // Too short to hold the extension, so nothing is cut: "ab" gives "ab.atlas".
    if (json.size() < 5) return json + ".atlas";
    return json.substr(0, json.size() - 5) + ".atlas";
}

RefPtr<SkeletonAnimation> ShowEffectSpine::addFigure(Node* owner, const std::string& json, float y) {
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithJsonFile(json, atlasOf(json), 1.f);
    if (!figure) return nullptr;
    startFigure(figure, y);
    owner->addChild(figure);
    return figure;
}

void ShowEffectSpine::startFigure(SkeletonAnimation* figure, float y) {
    // Looping keeps track 0 occupied until the owner sets another animation.
    figure->setAnimation(0, "hide", true);
    figure->setPosition(0.f, y);
}

void ShowEffectSpine::showDestroyed(Node* world, CollisionBox* object) {
    if (!world || !object) return;
    if (ShowEffectSpine* effect =
            EffectPool::spine("spine/effect/UnitDie.json", "spine/effect/UnitDie.atlas", "animation")) {
        effect->setPosition(Vec2(object->getPositionX(), object->getCenterY()));
        // A child of the world, not of the object, so the burst does not go when the object is
        // removed.
        world->addChild(effect, object->getLocalZOrder());
    }
}

void ShowEffectSpine::showHit(CollisionBox* hit, CollisionBox* hitter) {
    if (!hit || !hitter) return;
    if (ShowEffectSpine* effect = EffectPool::spine("spine/effect/Hurt.json", "spine/effect/Hurt.atlas", "animation")) {
        // Relative to `hit`, its parent, with the half height raising it from the origin to the
        // centre. With hit at x 200, centre 100, height 80 and hitter at x 300, centre 200, the
        // effect goes to (50, 50 + 40) = (50, 90).
        effect->setPosition(Vec2((hitter->getPositionX() - hit->getPositionX()) / 2.f,
                                 (hitter->getCenterY() - hit->getCenterY()) / 2.f + hit->getHeight() / 2.f));
        hit->addChild(effect);
    }
}
