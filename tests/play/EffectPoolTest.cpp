// The pool of the run's repeated effects: a reused effect plays exactly as a
// new one, and reuse never takes a node that is still in use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunnerSupport.h"
#include "engine/core/Scene.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/platform/ServiceSlot.h"
#include "play/EffectPool.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectScore.h"
#include "play/ShowEffectSpine.h"

namespace {

using namespace engine;

// Plays effects on a running scene and compares what they show, frame by frame, with the record of
// a newly made one. A pooled effect arrives without a parent; the test places it, adds it to the
// scene and advances single frames until it removes itself, when the pool may take it back, as
// getFreeCount shows. The recorders still read the effect after it has left, so the pool or a
// reference in the test must hold it then. A reused effect starts at the origin and has to be
// placed again.
constexpr const char* kJson = "spine/effect/JumpSecond.json";
constexpr const char* kAtlas = "spine/effect/JumpSecond.atlas";

class EffectPoolTest : public runnertest::RunnerEnv {
protected:
    void SetUp() override {
        RunnerEnv::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        // One frame runs here so that test bodies add their effects to a scene that is already up.
        runnertest::RunnerEnv::frames(1);
    }

    static EffectPool* pool() { return EffectPool::getInstance(); }

    // What the skeleton shows each frame until the effect has left its
    // parent: the pose's corners, and whether the effect was over.
    static std::vector<std::string> playOut(ShowEffectSpine* effect) {
        std::vector<std::string> shown;
        // Losing the parent is the end signal. The limit of 600 frames stops the loop for an
        // effect that never leaves, so a test fails instead of hanging.
        for (int frame = 0; frame < 600 && effect->getParent(); ++frame) {
            std::string line = effect->isOver() ? "over" : "playing";
            for (const SkeletonQuad& quad : effect->getSkeleton()->getQuads())
                for (const Vec2& corner : quad.corners)
                    line += " " + std::to_string(corner.x) + "," + std::to_string(corner.y);
            shown.push_back(line);
            runnertest::RunnerEnv::frames(1);
        }
        return shown;
    }

    // The particle count each frame until the effect has left its parent.
    static std::vector<int> emitted(ShowEffectParticle* effect) {
        std::vector<int> counts;
        // Only the count is recorded, so particles that scatter differently do not disturb the
        // comparison.
        for (int frame = 0; frame < 600 && effect->getParent(); ++frame) {
            counts.push_back(effect->getParticleSystem()->getParticleCount());
            runnertest::RunnerEnv::frames(1);
        }
        return counts;
    }

    // A plain pointer that holds no reference. The test that replaces the scene does not use it
    // afterwards.
    Scene* scene_ = nullptr;
};

TEST_F(EffectPoolTest, AReusedSkeletalEffectPlaysFrameByFrameAsANewOne) {
    ASSERT_NE(pool(), nullptr);
    ShowEffectSpine* first = EffectPool::spine(kJson, kAtlas, "animation");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getSkeleton(), nullptr);
    first->setPosition(300.f, 200.f);
    scene_->addChild(first, 3);
    const std::vector<std::string> fresh = playOut(first);
    // Guards the comparison at the end, since two empty records would be equal too.
    ASSERT_GT(fresh.size(), 20u);
    // Each entry is taken while the effect still has its parent, so it must report being over
    // before it leaves.
    EXPECT_EQ(fresh.back().substr(0, 4), "over");
    EXPECT_EQ(pool()->getFreeCount(), 1u) << "over and off its parent: back in the pool";

    ShowEffectSpine* again = EffectPool::spine(kJson, kAtlas, "animation");
    EXPECT_EQ(again, first) << "the same node, used again";
    EXPECT_EQ(pool()->getFreeCount(), 0u);
    // The starting state is checked before the effect is added again: no parent, the origin, its
    // track back at time 0 and its update scheduled.
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(again->getPosition(), Vec2(0.f, 0.f));
    ASSERT_NE(again->getSkeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(again->getSkeleton()->getCurrent(0)->time, 0.0);
    EXPECT_TRUE(again->isScheduledUpdate());
    again->setPosition(300.f, 200.f);
    scene_->addChild(again, 3);
    EXPECT_EQ(playOut(again), fresh);
}

TEST_F(EffectPoolTest, AnotherFileOrAnimationIsANewEffect) {
    ShowEffectSpine* jump = EffectPool::spine(kJson, kAtlas, "animation");
    ASSERT_NE(jump, nullptr);
    scene_->addChild(jump);
    playOut(jump);
    // A finished effect must be waiting, or the requests below would get new ones whatever the
    // pool compares.
    ASSERT_EQ(pool()->getFreeCount(), 1u);
    ShowEffectSpine* other = EffectPool::spine("spine/effect/Jump.json", "spine/effect/Jump.atlas", "animation");
    EXPECT_NE(other, jump);
    EXPECT_NE(EffectPool::spineOf("spine/effect/JumpSecond.json", "other"), jump);
    // Asked last because it takes the waiting effect; earlier, it would leave the other requests
    // nothing to refuse. The atlas name follows from the json name, giving the pair jump was made
    // with.
    EXPECT_EQ(EffectPool::spineOf("spine/effect/JumpSecond.json", "animation"), jump) << "the atlas by the rule";
}

TEST_F(EffectPoolTest, AnEffectWhoseSceneGoesMidAnimationIsNotTakenBack) {
    // This reference allows a look at the effect after its scene is gone, and keeps its address
    // from going to the new effect requested at the end.
    RefPtr<ShowEffectSpine> watched(EffectPool::spine(kJson, kAtlas, "animation"));
    ASSERT_TRUE(watched);
    // The test holds this node, so it outlives the scene and keeps the unfinished effect as its
    // child.
    RefPtr<Node> holder(Node::create());
    holder->addChild(watched);
    scene_->addChild(holder);
    runnertest::RunnerEnv::frames(5);
    ASSERT_FALSE(watched->isOver());
    // The scene changes under the playing effect.
    Director::getInstance()->replaceScene(Scene::create());
    runnertest::RunnerEnv::frames(120);
    EXPECT_EQ(pool()->getFreeCount(), 0u);
    EXPECT_EQ(watched->getParent(), holder.get()) << "it stays with the node it was on";
    holder.reset();
    EXPECT_EQ(watched->getReferenceCount(), 1u) << "only this test holds it now";
    EXPECT_NE(EffectPool::spine(kJson, kAtlas, "animation"), watched.get());
}

// An effect is taken back only if it has no parent, nobody else holds it and the pool made it;
// each part below breaks one of these conditions.
TEST_F(EffectPoolTest, AnEffectStillParentedOrHeldIsNotTakenBack) {
    ShowEffectSpine* parented = EffectPool::spine(kJson, kAtlas, "animation");
    ASSERT_NE(parented, nullptr);
    scene_->addChild(parented);
    // Taking it now would let a node be handed out while it is on screen. The call leaves it
    // playing, and it ends normally further down.
    pool()->giveBack(parented);
    EXPECT_EQ(pool()->getFreeCount(), 0u) << "a parented effect stays where it is";

    // Held by someone else when it ends: freed by that owner, never reused under it.
    RefPtr<ShowEffectSpine> held(parented);
    playOut(parented);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(pool()->getFreeCount(), 0u);

    // Held, as nothing else keeps it once it has removed itself.
    const RefPtr<ShowEffectSpine> plain(ShowEffectSpine::create(kJson, kAtlas, "animation", false));
    scene_->addChild(plain);
    playOut(plain.get());
    EXPECT_EQ(pool()->getFreeCount(), 0u) << "an effect the pool did not make";
}

TEST_F(EffectPoolTest, AReusedParticleEffectEmitsAsANewOne) {
    ShowEffectParticle* first = EffectPool::particle("particle/takecoin.plist", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getParticleSystem(), nullptr);
    first->setPosition(400.f, 300.f);
    scene_->addChild(first, 2);
    const std::vector<int> fresh = emitted(first);
    ASSERT_GT(fresh.size(), 2u);
    ASSERT_EQ(pool()->getFreeCount(), 1u);
    // Requested while the type 1 effect waits, so this shows that the position type is part of the
    // match.
    EXPECT_NE(EffectPool::particle("particle/takecoin.plist", 0), first) << "another position type";

    ShowEffectParticle* again = EffectPool::particle("particle/takecoin.plist", 1);
    ASSERT_EQ(again, first);
    // The reset has to reach the particle system as well as the effect: emitting again, with no
    // old particles and its own update scheduled.
    EXPECT_TRUE(again->getParticleSystem()->isActive());
    EXPECT_EQ(again->getParticleSystem()->getParticleCount(), 0);
    EXPECT_TRUE(again->getParticleSystem()->isScheduledUpdate()) << "its update comes back with it";
    again->setPosition(400.f, 300.f);
    scene_->addChild(again, 2);
    EXPECT_EQ(emitted(again), fresh);
}

TEST_F(EffectPoolTest, APreparedParticleEffectEmitsAsANewOne) {
    // Made without the pool, so the record to compare with owes nothing to reuse or preparation.
    const RefPtr<ShowEffectParticle> plain(ShowEffectParticle::create("particle/takecoin.plist", 1));
    ASSERT_NE(plain->getParticleSystem(), nullptr);
    plain->setPosition(400.f, 300.f);
    scene_->addChild(plain, 2);
    const std::vector<int> fresh = emitted(plain.get());
    ASSERT_GT(fresh.size(), 2u);

    pool()->prepareParticles("particle/takecoin.plist", 1, 3);
    EXPECT_EQ(pool()->getFreeCount(), 3u);
    // The last argument is how many should be waiting, not how many to add: with 3 there, asking
    // for 2 leaves 3, where adding would give 5.
    pool()->prepareParticles("particle/takecoin.plist", 1, 2);
    EXPECT_EQ(pool()->getFreeCount(), 3u) << "enough of them wait already";
    pool()->prepareParticles("particle/no_such.plist", 1, 2);
    EXPECT_EQ(pool()->getFreeCount(), 3u) << "a missing definition prepares nothing";

    ShowEffectParticle* prepared = EffectPool::particle("particle/takecoin.plist", 1);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(pool()->getFreeCount(), 2u) << "taken from the prepared ones";
    EXPECT_EQ(prepared->getParent(), nullptr);
    EXPECT_EQ(prepared->getParticleSystem()->getParticleCount(), 0);
    EXPECT_TRUE(prepared->getParticleSystem()->isScheduledUpdate());
    prepared->setPosition(400.f, 300.f);
    scene_->addChild(prepared, 2);
    EXPECT_EQ(emitted(prepared), fresh);
    EXPECT_EQ(pool()->getFreeCount(), 3u) << "and it came back";
}

TEST_F(EffectPoolTest, TheContextsShutdownLetsGoOfTheFreeEffects) {
    RefPtr<ShowEffectSpine> watched;
    {
        // A pool of its own, as a context's, hiding the test context's.
        ServiceSlot<EffectPool> own(std::make_unique<EffectPool>());
        ShowEffectSpine* effect = EffectPool::spine(kJson, kAtlas, "animation");
        ASSERT_NE(effect, nullptr);
        scene_->addChild(effect);
        playOut(effect);
        ASSERT_EQ(own->getFreeCount(), 1u);
        // The reference is taken only after the effect has ended. Held during play, it would have
        // kept the effect out of the pool.
        watched = effect;
        EXPECT_EQ(watched->getReferenceCount(), 2u) << "the pool's and this test's";
    }
    // Closing the block destroyed the slot and its pool, so the count drops from 2 to 1.
    EXPECT_EQ(watched->getReferenceCount(), 1u) << "the pool went and let go of it";
    EXPECT_EQ(watched->getParent(), nullptr);
}

TEST_F(EffectPoolTest, AReusedScoreRisesAsANewOneWithItsNewNumber) {
    // Where the digits stand and what they say each frame until the score has left.
    auto risen = [&](ShowEffectScore* effect) {
        std::vector<std::string> shown;
        for (int frame = 0; frame < 600 && effect->getParent(); ++frame) {
            const LabelAtlas* label = effect->getLabel();
            // Height, text, width and child count are recorded together, so an old number, a label
            // of the old width or a leftover child would show.
            shown.push_back(std::string(effect->isOver() ? "over " : "rising ") +
                            std::to_string(effect->getPositionY()) + " " + label->getString() + " " +
                            std::to_string(label->getContentSize().width) + " " +
                            std::to_string(effect->getChildrenCount()));
            runnertest::RunnerEnv::frames(1);
        }
        return shown;
    };
    ShowEffectScore* first = EffectPool::score(120, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getLabel(), nullptr);
    first->setPosition(500.f, 300.f);
    scene_->addChild(first);
    ASSERT_GT(risen(first).size(), 60u);
    ASSERT_EQ(pool()->getFreeCount(), 1u);
    // Requested while the plain score waits, so the flag alone rules it out.
    EXPECT_NE(EffectPool::score(120, true), first) << "a bonus score has the other digits";

    // This score has its number from the start, while the reused one goes from 120 to 45678. Three
    // digits become five, so the label needs new text and a new width, not just a restart.
    const RefPtr<ShowEffectScore> fresh(ShowEffectScore::create(45678, false));
    fresh->setPosition(500.f, 300.f);
    scene_->addChild(fresh);
    const std::vector<std::string> expected = risen(fresh.get());

    ShowEffectScore* again = EffectPool::score(45678, false);
    ASSERT_EQ(again, first);
    // Both the placement at (500, 300) and the rise are undone on reuse.
    EXPECT_EQ(again->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FALSE(again->isOver());
    again->setPosition(500.f, 300.f);
    scene_->addChild(again);
    EXPECT_EQ(risen(again), expected);
    // Only the first score counts here: fresh was not made by the pool, and the bonus score was
    // never added to a scene to play out.
    EXPECT_EQ(pool()->getFreeCount(), 1u) << "back again";
}

}  // namespace
