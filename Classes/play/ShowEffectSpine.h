// One animation of a skeletal animation (JSON skeleton plus atlas), played
// once or looping on track 0. A one-shot effect removes itself in the frame
// after its animation ends; a looping one stays until stop() or until its
// parent goes. When the skeleton cannot be loaded the effect shows nothing
// and is never over.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "play/ShowEffect.h"

namespace engine {
class SkeletonAnimation;
}
class CollisionBox;

class ShowEffectSpine : public ShowEffect {
public:
    // Autoreleased; null only when the node itself cannot be initialised.
    static ShowEffectSpine* create(const char* json, const char* atlas, const char* animation, bool loop);
    ~ShowEffectSpine() override;

    // Track 0 plays nothing any more (a one-shot animation ended, or the
    // track was cleared).
    bool isOver() override;
    // Clears track 0, so the effect goes with the next frame.
    void stop() override;

    virtual bool init(const char* json, const char* atlas, const char* animation, bool loop);

    // The atlas of a skeleton file: its last five characters (".json")
    // replaced by ".atlas".
    static std::string atlasOf(const std::string& json);
    // A world object's own figure from its skeleton file (atlas by the same
    // rule), scale 1, playing "hide" looping, added to `owner` at (0, y);
    // held for the caller, null when the file cannot be loaded.
    static engine::RefPtr<engine::SkeletonAnimation> addFigure(engine::Node* owner, const std::string& json, float y);
    // What addFigure starts a figure with: "hide" looping at (0, y).
    static void startFigure(engine::SkeletonAnimation* figure, float y);

    // The burst of a destroyed object, at (x, centre y) on `world` at the
    // object's z-order.
    static void showDestroyed(engine::Node* world, CollisionBox* object);
    // The hit effect on `hit`, halfway between its centre and the hitter's.
    static void showHit(CollisionBox* hit, CollisionBox* hitter);

    // The skeleton node, or null when it could not be loaded.
    engine::SkeletonAnimation* getSkeleton() const { return m_skeleton; }

    // The pool's: this one-shot effect is pooled, made of these files and this animation.
    void setPooledAs(const char* json, const char* atlas, const char* animation);
    // A pooled effect of these files and this animation.
    bool isMadeOf(const char* json, const char* atlas, const char* animation) const;
    // The same with the atlas by atlasOf's rule.
    bool isMadeOf(const std::string& json, const std::string& animation) const;
    // The state create() leaves: the animation from its start (the pool's reuse).
    void restart();

protected:
    using ShowEffect::init;
    ShowEffectSpine() = default;

private:
    engine::RefPtr<engine::SkeletonAnimation> m_skeleton;
    std::string m_json, m_atlas, m_animation;  // a pooled effect's, for its reuse
};
