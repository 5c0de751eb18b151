// The particle and floating-score effects: what they show, and that each goes
// in the frame after it has ended (an endless one only after stop()).
#include <cmath>

#include "engine/draw/LabelAtlas.h"
#include "engine/media/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectScore.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

// Base of the effect and score tests. A scene is already running when a test body starts, so an
// effect added to it is stepped by frames(). The tests hold their own reference to an effect,
// because they still call getParent() on it after the scene has dropped it.
class RunnerEffectsTest : public RunnerEnv {
protected:
    void SetUp() override {
        RunnerEnv::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }

    // Adds the effect (kept alive by the test) and runs frames until it has
    // left its parent; returns the frame it left in, and in `overAt` the first
    // frame after which it reported being over (-1: never, within `limit`).
    int framesUntilRemoved(ShowEffect* effect, int& overAt, int limit = 400) {
        // Retained before addChild: the effect leaves the scene inside frames(), and without this
        // reference the getParent() call after it could read a freed node. TearDown gives the
        // reference back.
        effect->retain();
        retained_.push_back(effect);
        scene_->addChild(effect);
        overAt = -1;
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            // The parent is looked at before isOver(), so the removal frame itself never sets
            // overAt. An effect that ended and left within one frame would come back with overAt
            // still -1, which ASSERT_GT(overAt, 0) in the finite particle test catches.
            if (!effect->getParent()) return frame;
            if (overAt < 0 && effect->isOver()) overAt = frame;
        }
        return -1;
    }

    // The effects are released while the environment is still up; the base TearDown comes last.
    void TearDown() override {
        for (Ref* r : retained_) r->release();
        RunnerEnv::TearDown();
    }

    Scene* scene_ = nullptr;
    std::vector<Ref*> retained_;
};

TEST_F(RunnerEffectsTest, FiniteParticleGoesTheFrameAfterItsLastParticleDies) {
    for (const char* file : {"particle/dashboom.plist", "particle/takecoin.plist"}) {
        // The second argument selects how particles are placed: 0 gives FREE here, 1 gives
        // RELATIVE in the endless test.
        ShowEffectParticle* effect = ShowEffectParticle::create(file, 0);
        ASSERT_NE(effect, nullptr);
        ParticleSystem* system = effect->getParticleSystem();
        ASSERT_NE(system, nullptr) << file;
        EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::FREE);
        EXPECT_TRUE(system->isActive());
        EXPECT_FALSE(effect->isOver());
        int overAt = 0;
        const int removedAt = framesUntilRemoved(effect, overAt);
        ASSERT_GT(overAt, 0) << file;
        EXPECT_EQ(removedAt, overAt + 1) << file;
        // It lasted its emission time plus a particle's life, the longest at most.
        const float lasted = overAt * kDt;
        // A particle born at the end of the emission may have drawn the shortest life, hence
        // duration + life - |variance| as the lower bound. fabs keeps it a lower bound if the
        // variance is negative, and the two frames allow for ends that fall between frames.
        EXPECT_GE(lasted, system->getDuration() + system->getLife() - std::fabs(system->getLifeVar()) - 2 * kDt)
            << file;
        EXPECT_LE(lasted, system->getDuration() + system->getParticleLife() + 2 * kDt) << file;
    }
}

TEST_F(RunnerEffectsTest, EndlessParticleStaysUntilStoppedThenRunsOut) {
    ShowEffectParticle* effect = ShowEffectParticle::create("particle/dash.plist", 1);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->getParticleSystem(), nullptr);
    EXPECT_EQ(effect->getParticleSystem()->getPositionType(), ParticleSystem::PositionType::RELATIVE);
    effect->retain();
    retained_.push_back(effect);
    scene_->addChild(effect);
    frames(300);
    EXPECT_EQ(effect->getParent(), scene_) << "an endless emitter is never over by itself";
    effect->stop();
    EXPECT_FALSE(effect->isOver()) << "its live particles still run out";
    const float life = effect->getParticleSystem()->getParticleLife();
    int n = 0;
    // After stop() the effect must leave one particle life later, give or take two frames. The
    // count of 400 keeps the loop from running for ever if it stays.
    while (effect->getParent() && n < 400) {
        frames(1);
        ++n;
    }
    EXPECT_NEAR(n * kDt, life, 2 * kDt + 1e-4f);
}

TEST_F(RunnerEffectsTest, ParticleThatCannotLoadShowsNothingAndStays) {
    ShowEffectParticle* effect = ShowEffectParticle::create("particle/none.plist", 2);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParticleSystem(), nullptr);
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    int overAt = 0;
    // -1 in both places means neither an end nor a removal within 120 frames. With no particle
    // system there is no last particle to wait for, and the stop() below does not remove the
    // effect either.
    EXPECT_EQ(framesUntilRemoved(effect, overAt, 120), -1);
    EXPECT_EQ(overAt, -1);
    effect->stop();  // harmless
    frames(1);
    EXPECT_EQ(effect->getParent(), scene_);
}

TEST_F(RunnerEffectsTest, EveryRunParticleDefinitionLoads) {
    for (const char* file : {"particle/bigsnow.plist", "particle/dash.plist", "particle/takecoin.plist",
                             "particle/bigice.plist", "particle/dashboom.plist"}) {
        ParticleSystem* system = ParticleSystem::create(file);
        EXPECT_NE(system, nullptr) << file;
    }
}

// One floating score and what it must show. The text holds the digits alone, because the plus sign
// is a separate picture; a bonus uses another digit map and another plus.
struct ScoreCase {
    int score;
    bool bonus;
    const char* text;
    const char* digits;
    const char* plus;
};

class RunnerScoreTest : public RunnerEffectsTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(RunnerScoreTest, FloatingScoreShowsPlusAndDigitsRises30AndGoes) {
    const ScoreCase c = GetParam();
    ShowEffectScore* effect = ShowEffectScore::create(c.score, c.bonus);
    ASSERT_NE(effect, nullptr);
    LabelAtlas* label = effect->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(label->getCharMapFile(), c.digits);
    EXPECT_EQ(label->getItemWidth(), 26);
    EXPECT_EQ(label->getItemHeight(), 40);
    EXPECT_EQ(label->getStartChar(), '0');
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(label->getPosition(), Vec2(0.f, 0.f));
    Sprite* plus = nullptr;
    // The plus is found by its type among the children; with several sprites the last one would be
    // taken.
    for (Node* child : effect->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) plus = sprite;
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getFileName(), c.plus);
    // The label is anchored at its left edge and the plus at its right edge, so the digits extend
    // to the right and the plus to the left, however many digits there are.
    EXPECT_EQ(plus->getAnchorPoint(), Vec2(1.f, 0.5f));

    effect->setPosition(200.f, 300.f);
    int overAt = 0;
    effect->retain();
    retained_.push_back(effect);
    scene_->addChild(effect);
    // The expected heights fit a clock that does not advance in the first frame: 33 frames give
    // 32/64 = 0.5 s and 300 + 30 * 0.5 = 315, and 32 more give 64/64 = 1 s and 330.
    frames(33);  // half way
    EXPECT_NEAR(effect->getPositionY(), 315.f, 0.01f);
    EXPECT_FALSE(effect->isOver());
    frames(32);  // clock 1.0: the rise is done and the effect over
    EXPECT_NEAR(effect->getPositionY(), 330.f, 0.01f);
    EXPECT_FLOAT_EQ(effect->getPositionX(), 200.f);
    EXPECT_TRUE(effect->isOver());
    EXPECT_EQ(effect->getParent(), scene_);
    frames(1);
    EXPECT_EQ(effect->getParent(), nullptr) << "removed the next frame";
    (void)overAt;
}

INSTANTIATE_TEST_SUITE_P(Scores, RunnerScoreTest,
                         ::testing::Values(ScoreCase{1250, false, "1250", "image/number/06.png",
                                                     "image/number/add.png"},
                                           ScoreCase{0, false, "0", "image/number/06.png", "image/number/add.png"},
                                           ScoreCase{75, true, "75", "image/number/07.png", "image/number/add2.png"}),
                         [](const ::testing::TestParamInfo<ScoreCase>& test) {
                             // Test names must be unique and free of punctuation; these come out
                             // as 1250Plain, 0Plain and 75Bonus.
                             return std::to_string(test.param.score) + (test.param.bonus ? "Bonus" : "Plain");
                         });

TEST_F(RunnerEffectsTest, StoppedScoreGoesTheNextFrame) {
    ShowEffectScore* effect = ShowEffectScore::create(10, false);
    ASSERT_NE(effect, nullptr);
    effect->retain();
    retained_.push_back(effect);
    scene_->addChild(effect);
    frames(10);
    // stop() makes it over at once, long before its second has passed, but the removal still waits
    // for the next frame.
    effect->stop();
    EXPECT_TRUE(effect->isOver());
    frames(1);
    EXPECT_EQ(effect->getParent(), nullptr);
}

}  // namespace
