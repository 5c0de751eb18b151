// The run's pool of the short-lived effects it makes again and again (the
// jump bursts, the coin sparkle, the dash lines). An effect from here that is
// over goes back to the pool instead of being freed, and the next effect of
// the same file is that node again, restarted to the state of a new one: same
// skeleton, particle definition or digit sheet, animation from its start, no parent, its
// updates scheduled anew. An effect that leaves any other way (its parent
// goes mid-animation) is freed as before. Owned by the game context; outside
// one, effects are simply made.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

class ShowEffect;
class ShowEffectParticle;
class ShowEffectScore;
class ShowEffectSpine;

class EffectPool {
public:
    static EffectPool* getInstance();
    EffectPool();
    ~EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // As ShowEffectSpine::create(json, atlas, animation, false): autoreleased,
    // not yet added to a parent.
    static ShowEffectSpine* spine(const char* json, const char* atlas, const char* animation);
    // The same with the atlas of `json` by ShowEffectSpine::atlasOf's rule
    // (built only when a new effect is made).
    static ShowEffectSpine* spineOf(const std::string& json, const std::string& animation);
    // As ShowEffectParticle::create(file, positionType).
    // (The name is copied only when a new effect is made.)
    static ShowEffectParticle* particle(std::string_view file, int positionType);

    // As ShowEffectScore::create(score, bonus).
    static ShowEffectScore* score(int score, bool bonus);

    // Takes back an effect of this pool that is over and has left its parent
    // (ShowEffect calls it). One still parented or held by anyone else is
    // left alone, to be freed by its last owner.
    void giveBack(ShowEffect* effect);

    // Makes free particle effects of `file` until `count` of them wait, so a
    // run's usual peak of one effect is made before its first frame. Each is
    // handed out later exactly as one that came back.
    void prepareParticles(std::string_view file, int positionType, size_t count);

    size_t getFreeCount() const { return m_free.size(); }

private:
    // The free effect that `fits`, taken off the free list and autoreleased, or null.
    template <class Effect, class Fits>
    Effect* take(Fits fits);

    static ShowEffectSpine* newSpine(const char* json, const char* atlas, const char* animation);

    std::vector<engine::RefPtr<ShowEffect>> m_free;
};
