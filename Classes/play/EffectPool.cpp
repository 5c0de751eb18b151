/*
 * Serves requests for short-lived effects from a free list before making new ones. Each request
 * searches the list for an effect of the same make; a match is taken off, restarted and returned,
 * and otherwise a new one is created and, where a pool exists, marked as pooled. That mark is what
 * giveBack later asks for when a finished effect comes back to the list. Without a current pool
 * the static requests fall back to plain creation, so callers need no check of their own.
 */
#include "play/EffectPool.h"

#include "engine/platform/ServiceSlot.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectScore.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

EffectPool* EffectPool::getInstance() { return ServiceSlot<EffectPool>::current(); }

EffectPool::EffectPool() = default;

// The free effects go while the engine's services they reach are still there.
EffectPool::~EffectPool() { m_free.clear(); }

// One list holds effects of different classes, so the cast picks the wanted class first and `fits`
// then compares what the effect was made of.
template <class Effect, class Fits>
Effect* EffectPool::take(Fits fits) {
    // The test lowers i before the body uses it: 3 entries are visited as 2, 1, 0, and an empty
    // list gives no pass and no unsigned wrap.
    for (size_t i = m_free.size(); i-- > 0;) {
        auto* effect = dynamic_cast<Effect*>(m_free[i].get());
        if (!effect || !fits(*effect)) continue;
        // Handed out as a new one is: held only by the autorelease pool.
        effect->retain();
        effect->autorelease();
        // This drops the list's reference, so the retain above has to come first or the effect
        // would be freed here.
        m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
        return effect;
    }
    return nullptr;
}

// A new pooled skeletal effect (the free list has none that fits).
ShowEffectSpine* EffectPool::newSpine(const char* json, const char* atlas, const char* animation) {
    ShowEffectSpine* effect = ShowEffectSpine::create(json, atlas, animation, false);
    // Marked only while a pool exists to take it back.
    if (effect && getInstance()) effect->setPooledAs(json, atlas, animation);
    return effect;
}

ShowEffectSpine* EffectPool::spine(const char* json, const char* atlas, const char* animation) {
    EffectPool* pool = getInstance();
    // A null name goes straight to create, so neither the comparison nor the pooled mark has to
    // deal with one.
    if (!pool || !json || !atlas || !animation) return ShowEffectSpine::create(json, atlas, animation, false);
    if (auto* effect =
            pool->take<ShowEffectSpine>([&](const ShowEffectSpine& e) { return e.isMadeOf(json, atlas, animation); })) {
        effect->restart();
        return effect;
    }
    return newSpine(json, atlas, animation);
}

ShowEffectSpine* EffectPool::spineOf(const std::string& json, const std::string& animation) {
    EffectPool* pool = getInstance();
    if (pool)
        if (auto* effect =
                pool->take<ShowEffectSpine>([&](const ShowEffectSpine& e) { return e.isMadeOf(json, animation); })) {
            effect->restart();
            return effect;
        }
    // Kept in a local so that the pointer passed on stays valid for the whole call.
    const std::string atlas = ShowEffectSpine::atlasOf(json);
    return newSpine(json.c_str(), atlas.c_str(), animation.c_str());
}

ShowEffectParticle* EffectPool::particle(std::string_view file, int positionType) {
    EffectPool* pool = getInstance();
    if (!pool) return ShowEffectParticle::create(std::string(file), positionType);
    if (auto* effect = pool->take<ShowEffectParticle>(
            [&](const ShowEffectParticle& e) { return e.isMadeOf(file, positionType); })) {
        effect->restart();
        return effect;
    }
    const std::string name(file);
    ShowEffectParticle* effect = ShowEffectParticle::create(name, positionType);
    if (effect) effect->setPooledAs(name);
    return effect;
}

ShowEffectScore* EffectPool::score(int score, bool bonus) {
    EffectPool* pool = getInstance();
    if (pool)
        if (auto* effect =
                pool->take<ShowEffectScore>([&](const ShowEffectScore& e) { return e.isBonus() == bonus; })) {
            // The number is not part of the match, only `bonus` is, so a reused effect must be
            // given its new score here.
            effect->restart(score);
            return effect;
        }
    ShowEffectScore* effect = ShowEffectScore::create(score, bonus);
    if (effect && pool) effect->setPooled(true);
    return effect;
}

// Waiting effects count towards `count`: with 2 of 5 waiting, 3 are made.
void EffectPool::prepareParticles(std::string_view file, int positionType, size_t count) {
    size_t waiting = 0;
    for (const auto& effect : m_free)
        if (auto* particle = dynamic_cast<const ShowEffectParticle*>(effect.get()))
            waiting += particle->isMadeOf(file, positionType) ? 1 : 0;
    const std::string name(file);
    // The comparison guards the unsigned subtraction, which would wrap if more were waiting than
    // asked for.
    m_free.reserve(m_free.size() + (count > waiting ? count - waiting : 0));
    for (; waiting < count; ++waiting) {
        ShowEffectParticle* effect = ShowEffectParticle::create(name, positionType);
        if (effect) effect->setPooledAs(name);
        if (!effect || !effect->isMadeOf(file, positionType)) return;  // no such definition
        // As one that left its parent: nothing of it scheduled until it is handed out.
        effect->cleanup();
        m_free.emplace_back(effect);
    }
}

// An effect that fails one of these tests is simply not listed, and its present owners decide when
// it goes.
void EffectPool::giveBack(ShowEffect* effect) {
    // The only holder left is the update that found it over.
    if (!effect || !effect->isPooled() || effect->getParent() || effect->getReferenceCount() != 1) return;
    m_free.emplace_back(effect);
}
