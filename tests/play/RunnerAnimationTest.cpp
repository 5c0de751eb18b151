// The role figure: the factory, the skeleton and atlas names, what each play
// operation shows, the hurt dimming and the tint.
#include "data/RoleConfigManager.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "play/PlayerAnimation.h"
#include "play/PlayerAnimationSpine.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

// Animation time moves only for a figure in the running scene, so the tests that step frames take
// theirs from figureOnStage. The factory and skeleton tests build bare figures and look at them
// before any frame has passed.
class RunnerAnimationTest : public RunnerEnv {
protected:
    // A skeletal figure of role 1001 in a running scene.
    PlayerAnimationSpine* figureOnStage(int role = 1001) {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The factory returns the base type, so the cast gives null both when nothing was made and
        // when another kind was. Callers check the pointer before they use it.
        auto* figure = dynamic_cast<PlayerAnimationSpine*>(PlayerAnimation::create(PlayerAnimationTypeSpine, role));
        if (figure) scene->addChild(figure);
        return figure;
    }

    // Track 0 has no entry once an animation that does not loop has ended, and the empty name
    // stands for that. The figure must have a skeleton, which one made for a role without a row
    // has not.
    static std::string current(PlayerAnimationSpine* figure) {
        const SkeletonAnimation::TrackEntry* entry = figure->getSkeleton()->getCurrent(0);
        return entry ? entry->animation : "";
    }
};

TEST_F(RunnerAnimationTest, FactoryGivesTheSkeletalKindOnly) {
    struct Case {
        int type;
        bool made;
    };
    // Kind 1 alone gives a figure. The values on both sides of it must come back null instead of
    // falling back to the skeletal kind.
    for (const Case& c :
         {Case{1, true}, Case{2, false}, Case{3, false}, Case{0, false}, Case{4, false}, Case{-1, false}}) {
        PlayerAnimation* figure = PlayerAnimation::create(c.type, 1001);
        EXPECT_EQ(figure != nullptr, c.made) << "kind " << c.type;
        if (c.made) {
            EXPECT_NE(dynamic_cast<PlayerAnimationSpine*>(figure), nullptr);
        }
    }
}

TEST_F(RunnerAnimationTest, EveryRoleLoadsItsSkeletonWithTheAtlasOfTheSameName) {
    const auto& roles = DataManager::getInstance()->getRoleConfigManager()->getRoleInfos();
    // With an empty table the loop below would pass without checking a single role.
    ASSERT_FALSE(roles.empty());
    for (const auto& [id, row] : roles) {
        auto* figure = PlayerAnimationSpine::create(id);
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->getSkeleton(), nullptr) << "role " << id << " file " << row->File;
        const SkeletonData* data = figure->getSkeleton()->getSkeletonData();
        EXPECT_EQ(data->getJsonFile(), row->File);
        // Dropping the last five characters takes off ".json": a file "a.json" has six, keeps "a"
        // and must pair with "a.atlas".
        EXPECT_EQ(data->getAtlasFile(), row->File.substr(0, row->File.size() - 5) + ".atlas");
        for (const char* name :
             {"run1", "jumpup1", "jumpsecond1", "jumpdown1", "Glide", "huachan1", "siwang", "chongci"}) {
            const SkeletonData::Animation* anim = data->findAnimation(name);
            ASSERT_NE(anim, nullptr) << "role " << id << " lacks " << name;
            EXPECT_GT(anim->duration, 0.f);
        }
        // A new figure runs.
        const SkeletonAnimation::TrackEntry* entry = figure->getSkeleton()->getCurrent(0);
        // No scene has run and no frame has passed here, so creation itself must have started the
        // run.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animation, "run1");
        EXPECT_TRUE(entry->loop);
    }
}

TEST_F(RunnerAnimationTest, EachPlayOperationShowsItsAnimation) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    struct Case {
        const char* what;
        void (*play)(PlayerAnimation*);
        const char* name;
        bool loop;
    };
    // One figure goes through all rows with no frame between them, so each play has to replace the
    // one before at once, not queue behind it. Captureless lambdas convert to the plain function
    // pointers of Case.
    const Case cases[] = {
        {"jump up", [](PlayerAnimation* f) { f->playJumpUp(1); }, "jumpup1", true},
        {"second jump", [](PlayerAnimation* f) { f->playJumpUpSecond(2); }, "jumpsecond1", true},
        {"fall", [](PlayerAnimation* f) { f->playJumpDown(1); }, "jumpdown1", true},
        {"glide", [](PlayerAnimation* f) { f->playFly(1); }, "Glide", true},
        {"roll", [](PlayerAnimation* f) { f->playRoll(1); }, "huachan1", true},
        {"dash", [](PlayerAnimation* f) { f->playDash(); }, "chongci", true},
        {"run at low life", [](PlayerAnimation* f) { f->playRun(3); }, "run1", true},
        {"death", [](PlayerAnimation* f) { f->playDie(); }, "siwang", false},
    };
    for (const Case& c : cases) {
        c.play(figure);
        const SkeletonAnimation::TrackEntry* entry = figure->getSkeleton()->getCurrent(0);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ(entry->animation, c.name) << c.what;
        EXPECT_EQ(entry->loop, c.loop) << c.what;
        EXPECT_EQ(entry->time, 0.0) << c.what << " starts at once";
    }
}

TEST_F(RunnerAnimationTest, StandWinAndNamedAnimationChangeNothing) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    // A roll has to be playing first: a new figure already shows "run1", so a playAnimation that
    // took effect would go unseen.
    figure->playRoll(1);
    frames(3);
    // Three frames move the clock off zero, so a restart of the roll would show in the time just
    // as a switch would show in the name.
    const double time = figure->getSkeleton()->getCurrent(0)->time;
    figure->playStand();
    figure->playWin();
    figure->playAnimation("run1");
    EXPECT_EQ(current(figure), "huachan1");
    EXPECT_EQ(figure->getSkeleton()->getCurrent(0)->time, time);
}

TEST_F(RunnerAnimationTest, PlayingTheSameAnimationAgainRestartsIt) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    frames(10);
    // The figure has been running since it was made. Without a time above zero here, the zero
    // after playRun would prove nothing.
    ASSERT_GT(figure->getSkeleton()->getCurrent(0)->time, 0.0);
    figure->playRun(1);
    EXPECT_EQ(figure->getSkeleton()->getCurrent(0)->time, 0.0);
}

TEST_F(RunnerAnimationTest, DeathPlaysOnceAndHoldsItsLastFrame) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    figure->playDie();
    const float duration = figure->getSkeleton()->findAnimation("siwang")->duration;
    // The cast drops a part frame, and the two added frames make up for it and carry the clock
    // past the end. A duration of 1 s at 1/64 s a frame gives 64 + 2 = 66 frames.
    frames(static_cast<int>(duration / kDt) + 2);
    // The finished entry leaves the track while the pose keeps its name, and together they tell a
    // held last frame from a figure that went back to running.
    EXPECT_EQ(figure->getSkeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(figure->getSkeleton()->getPoseAnimationName(0), "siwang");
}

TEST_F(RunnerAnimationTest, ShowHurtDimsForExactlyTheGivenTime) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    SkeletonAnimation* skeleton = figure->getSkeleton();
    // The given second covers the whole effect, both fades included. The steps below add up to 8 +
    // 50 + 3 + 4 = 65 frames, and frame 65 is at clock 64/64, where full opacity must be back.
    figure->showHurt(1.0f);
    // Frame k steps the sequence at clock (k - 1) / 64.
    frames(8);  // clock 0.109: the 0.1 s fade is done
    EXPECT_EQ(skeleton->getOpacity(), 150);
    frames(50);  // clock 0.89: still held
    EXPECT_EQ(skeleton->getOpacity(), 150);
    frames(3);  // clock 0.94: fading back
    EXPECT_GT(skeleton->getOpacity(), 150);
    EXPECT_LT(skeleton->getOpacity(), 255);
    frames(4);  // clock 1.0
    EXPECT_EQ(skeleton->getOpacity(), 255);
}

TEST_F(RunnerAnimationTest, ColourTintsTheSkeleton) {
    PlayerAnimationSpine* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    figure->setColor(Color3B(150, 150, 255));
    // The colour has to reach the skeleton, which does the drawing, and still be readable from the
    // figure.
    EXPECT_EQ(figure->getSkeleton()->getColor(), Color3B(150, 150, 255));
    EXPECT_EQ(figure->getColor(), Color3B(150, 150, 255));
}

TEST_F(RunnerAnimationTest, RoleWithoutARowGivesAnEmptyFigureThatIgnoresPlays) {
    PlayerAnimationSpine* figure = figureOnStage(424242);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getSkeleton(), nullptr);
    EXPECT_EQ(logsContaining("no role row 424242"), 1);
    // Each of these calls has to cope with the null skeleton, and so do the frames that follow.
    // The child count then shows that none of them made a skeleton late.
    figure->playRun(1);
    figure->playDie();
    figure->showHurt(1.f);
    figure->setColor(Color3B(1, 2, 3));
    frames(2);
    EXPECT_EQ(figure->getChildrenCount(), 0u);
}

}  // namespace
