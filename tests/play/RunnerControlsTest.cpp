// The run's controls: touch areas by screen half, releases by the half where
// a touch ends, the cool-downs, several touches in one event, the prop
// buttons taking their touches first, the keys, the tutorial switches and the
// prop buttons' counts and looks. Input goes through the director's queue,
// as the host delivers it.
#include <vector>

#include "engine/draw/LabelAtlas.h"
#include "engine/draw/MenuItemSprite.h"
#include "engine/draw/Sprite.h"
#include "play/ControlLayer.h"
#include "play/PropButton.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

// The controls over a test world instead of a play scene's.
class TestControls : public ControlLayer {
public:
    // The world is set before init() runs, so getMapLayer() has an answer from the first call on.
    // A layer whose init() fails is deleted here and null is returned; a good one is autoreleased,
    // and start() adds it to the stage at once.
    static TestControls* make(MapLayer* world) {
        auto* layer = new TestControls();
        layer->world_ = world;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

protected:
    // The controls ask for their world through this override, which is what lets them run without
    // a play scene.
    MapLayer* getMapLayer() const override { return world_; }

private:
    // Borrowed from the stage, never deleted here.
    MapLayer* world_ = nullptr;
};

// One point inside each touch area: right of x = 640 for the jump, left of it and below y = 360
// for the roll, left and above for the skill.
const Vec2 kJumpArea(1000.f, 300.f);
const Vec2 kRollArea(300.f, 200.f);
const Vec2 kSkillArea(300.f, 500.f);
// The three button points are the buttons' own positions. With its button hidden, a touch at (490,
// 70) falls in the roll area, while (640, 70) and (790, 70) fall in the jump area.
const Vec2 kAttackButton(490.f, 70.f);
const Vec2 kDefenseButton(640.f, 70.f);
const Vec2 kDashButton(790.f, 70.f);

class RunnerControlsTest : public RunnerEnv {
protected:
    void SetUp() override {
        RunnerEnv::SetUp();
        // Without stock the prop buttons stay hidden and take no touches from the areas. A test
        // that needs a button sets its stock before start().
        setStock(ControlLayer::kAttackProp, 0);
        setStock(ControlLayer::kDefenseProp, 0);
        setStock(ControlLayer::kDashProp, 0);
    }

    // A running world with landed runner and the controls on top.
    void start(int guideStep = 5) {
        // With the profile at step 5, start(1) finds 1 < 5 and goes back to the defaults before
        // setting step 1. A step equal to or above the present one needs no reset.
        if (guideStep < profile()->getGuideStep()) profile()->initDefaultUserData();  // the step only rises
        profile()->setGuideStep(guideStep, false);
        MapLayer* world = runWorld("runner_flat");
        // Fatal assertions need a function that returns void, so the runner and the controls are
        // handed to the test through members.
        ASSERT_NE(world, nullptr);
        runner_ = world->getPlayer();
        // The runner has to be on the ground before any input, because a roll in the air is a dive
        // and a jump in the air counts as the second one.
        framesUntilState(runner_, PlayerStateRun);
        ASSERT_EQ(runner_->getState(), PlayerStateRun);
        controls_ = TestControls::make(world);
        ASSERT_NE(controls_, nullptr);
        stage_->addChild(controls_, 30);
    }

    // This only queues the touch. The controls see it in the next frame, so a check made before
    // frames(1) still reads the old state.
    static void began(int id, Vec2 p) { Director::getInstance()->queueTouchBegan(id, p); }
    static void ended(int id, Vec2 p) { Director::getInstance()->queueTouchEnded(id, p); }
    // A touch that begins and ends at one point, over two frames.
    static void tap(int id, Vec2 p) {
        // The frame between the two lets the press be handled and held before it is released. A
        // tap therefore takes two frames off any running cool-down.
        began(id, p);
        frames(1);
        ended(id, p);
        frames(1);
    }
    static void key(KeyCode k) {
        Director::getInstance()->queueKeyPressed(k);
        frames(1);
        Director::getInstance()->queueKeyReleased(k);
        frames(1);
    }
    // The runner refuses the skill below full energy, and this amount is enough to fill it.
    void fillEnergy() { runner_->addSkillEnergy(1000); }

    Player* runner_ = nullptr;
    TestControls* controls_ = nullptr;
};

TEST_F(RunnerControlsTest, LayoutAndPicturesOfTheAreas) {
    start();
    EXPECT_EQ(controls_->getRollPicture()->getPosition(), Vec2(120.f, 120.f));
    EXPECT_EQ(controls_->getRollPicture()->getFrameName(), "ui_run_roll.png");
    // The name and the missing flag are checked apart, so a right name whose picture was not found
    // still fails.
    EXPECT_FALSE(controls_->getRollPicture()->isMissingFrame());
    EXPECT_EQ(controls_->getJumpPicture()->getPosition(), Vec2(1160.f, 120.f));
    EXPECT_FALSE(controls_->getJumpPicture()->isMissingFrame());
    EXPECT_EQ(controls_->getPauseItem()->getPosition(), Vec2(1220.f, 670.f));
    EXPECT_TRUE(controls_->getPauseItem()->isVisible());
    EXPECT_EQ(controls_->getAttackButton()->getPosition(), Vec2(490.f, 70.f));
    EXPECT_EQ(controls_->getDefenseButton()->getPosition(), Vec2(640.f, 70.f));
    EXPECT_EQ(controls_->getDashButton()->getPosition(), Vec2(790.f, 70.f));
    EXPECT_EQ(controls_->getAttackButton()->getLocalZOrder(), 5);
    PropButton* dash = controls_->getDashButton();
    EXPECT_EQ(dash->getFrame()->getFrameName(), "ui_run_frame_prop.png");
    EXPECT_EQ(dash->getCountLabel()->getCharMapFile(), "image/number/00.png");
    EXPECT_EQ(dash->getCountLabel()->getPosition(), Vec2(35.f, -35.f));
    EXPECT_FLOAT_EQ(dash->getCountLabel()->getScale(), 0.7f);
    // The item gives its image as a general node, and the frame name can be read only from a
    // sprite.
    auto* picture = dynamic_cast<Sprite*>(dash->getPressItem()->getNormalImage());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFrameName(), "image/ico/dash.png");
    EXPECT_FALSE(picture->isMissingFrame());
}

TEST_F(RunnerControlsTest, NoPauseButtonInTheTutorialRun) {
    start(1);
    // If the step had stayed higher, the visible button below would be blamed on the controls and
    // not on the setup.
    ASSERT_EQ(profile()->getGuideStep(), 1);
    EXPECT_FALSE(controls_->getPauseItem()->isVisible());
}

TEST_F(RunnerControlsTest, RightHalfJumpsLowerLeftRollsUpperLeftUsesTheSkill) {
    start();
    began(1, kRollArea);
    frames(1);
    EXPECT_EQ(runner_->getState(), PlayerStateRoll);
    EXPECT_TRUE(controls_->isRollHeld());
    // Larger and half transparent is the held look. The release has to undo both, or the picture
    // would seem pressed with no finger on it.
    EXPECT_FLOAT_EQ(controls_->getRollPicture()->getScale(), 1.2f);
    EXPECT_EQ(controls_->getRollPicture()->getOpacity(), 150);
    ended(1, kRollArea);
    frames(1);
    EXPECT_EQ(runner_->getState(), PlayerStateRun);
    EXPECT_FALSE(controls_->isRollHeld());
    EXPECT_FLOAT_EQ(controls_->getRollPicture()->getScale(), 1.f);
    EXPECT_EQ(controls_->getRollPicture()->getOpacity(), 255);

    began(2, kJumpArea);
    frames(1);
    EXPECT_EQ(runner_->getState(), PlayerStateAir);
    EXPECT_EQ(runner_->getJumpPress(), 1);
    EXPECT_TRUE(controls_->isJumpHeld());
    EXPECT_FLOAT_EQ(controls_->getJumpPicture()->getScale(), 1.2f);
    ended(2, kJumpArea);
    frames(1);
    EXPECT_EQ(runner_->getJumpPress(), 0);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_EQ(controls_->getJumpPicture()->getOpacity(), 255);

    // The skill: every touch calls it, the runner refuses without full energy.
    tap(3, kSkillArea);
    EXPECT_FALSE(runner_->isSkillUsing());
    fillEnergy();
    tap(4, kSkillArea);
    EXPECT_TRUE(runner_->isSkillUsing());
    // The skill acts on the touch alone and has no held state, so a tap on the upper left leaves
    // neither control pressed.
    EXPECT_FALSE(controls_->isRollHeld());
    EXPECT_FALSE(controls_->isJumpHeld());
}

TEST_F(RunnerControlsTest, TheScreenHalvesMeetAt640And360) {
    start();
    struct Case {
        Vec2 point;
        bool jump;
        bool roll;
    };
    // The points sit on the borders: x = 640 already belongs to the jump and 639 to the left half,
    // where y = 359 still rolls and 360 is the skill area. There neither control is held, and the
    // skill has no energy to start.
    for (const Case& c : {Case{{640.f, 100.f}, true, false}, Case{{639.f, 359.f}, false, true},
                          Case{{639.f, 360.f}, false, false}, Case{{0.f, 0.f}, false, true}}) {
        began(9, c.point);
        frames(1);
        EXPECT_EQ(controls_->isJumpHeld(), c.jump) << c.point.x << "," << c.point.y;
        EXPECT_EQ(controls_->isRollHeld(), c.roll) << c.point.x << "," << c.point.y;
        ended(9, c.point);
        frames(12);  // past both cool-downs
        // The jump case leaves the runner in the air, and the next case has to begin from the
        // ground.
        framesUntilState(runner_, PlayerStateRun);
    }
}

TEST_F(RunnerControlsTest, ReleaseGoesByTheHalfWhereTheTouchEnds) {
    start();
    began(1, kRollArea);
    frames(1);
    // Only the end point counts: on the right half this is a jump release, and no jump is held, so
    // nothing changes.
    ended(1, kJumpArea);  // slid over to the right half
    frames(1);
    EXPECT_TRUE(controls_->isRollHeld()) << "ending on the right releases no roll";
    EXPECT_EQ(runner_->getState(), PlayerStateRoll);
    // A later touch ending on the left half releases it, whatever it began on.
    began(2, kJumpArea);
    frames(1);
    EXPECT_TRUE(controls_->isJumpHeld());
    // The height of the end point does not matter: (100, 600) lies in the skill area, yet x < 640
    // is enough to release the roll.
    ended(2, Vec2(100.f, 600.f));
    frames(1);
    EXPECT_FALSE(controls_->isRollHeld());
    EXPECT_TRUE(controls_->isJumpHeld()) << "and the jump stays held";
    // The runner has to be told as well, or it would go on rolling with the control already free.
    EXPECT_EQ(runner_->getRollPress(), 0);
}

TEST_F(RunnerControlsTest, JumpCoolDownOf0Point15Seconds) {
    start();
    began(1, kJumpArea);
    frames(1);
    ended(1, kJumpArea);
    frames(1);
    EXPECT_EQ(runner_->getJumpTimes(), 1);
    // 0.15 s = 9.6 frames: a press 8 frames after the first is refused, one 10 frames after is taken.
    frames(6);
    // Eight updates have taken 8/64 = 0.125 s off the 0.15 s, so 0.025 s is left and the press is
    // dropped.
    began(2, kJumpArea);
    frames(1);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_EQ(runner_->getJumpTimes(), 1) << "within the cool-down: no second request";
    ended(2, kJumpArea);
    frames(1);
    // Ten updates make 0.156 s, so the cool-down is over. This also shows that the refused press
    // did not start it anew, since two frames after a fresh start this press would be refused too.
    began(3, kJumpArea);
    frames(1);
    EXPECT_TRUE(controls_->isJumpHeld());
    EXPECT_EQ(runner_->getJumpTimes(), 2) << "after the cool-down: a second jump";
}

TEST_F(RunnerControlsTest, HeldJumpTakesNoSecondPress) {
    start();
    began(1, kJumpArea);
    // Twenty frames are 0.31 s, well past the cool-down, so only the held state can refuse the
    // second press.
    frames(20);
    began(2, kJumpArea);
    frames(1);
    EXPECT_EQ(runner_->getJumpTimes(), 1);
    EXPECT_EQ(runner_->getJumpPress(), 1);
}

TEST_F(RunnerControlsTest, JumpAndRollInOneFrame) {
    start();
    // Both touches come in a single event, so the layer has to go through all touches of it and
    // not stop at the first. The jump is listed first, and the roll then meets a runner already in
    // the air.
    Director::getInstance()->queueTouches(TouchPhase::BEGAN, {{1, kJumpArea}, {2, kRollArea}});
    frames(1);
    EXPECT_TRUE(controls_->isJumpHeld());
    EXPECT_TRUE(controls_->isRollHeld());
    // The jump, then the roll in the air: a dive straight back, landing rolling in this frame.
    EXPECT_EQ(taskCount(26, -1), 1);
    EXPECT_EQ(runner_->getRollPress(), 1);
    EXPECT_EQ(runner_->getState(), PlayerStateRoll);
    EXPECT_FLOAT_EQ(runner_->getPositionY(), kStandY);
    // Each touch ends on the half where it began, so this one event releases both controls.
    Director::getInstance()->queueTouches(TouchPhase::ENDED, {{1, kJumpArea}, {2, kRollArea}});
    frames(1);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_FALSE(controls_->isRollHeld());
}

TEST_F(RunnerControlsTest, ButtonsTakeTheirTouchesBeforeTheAreas) {
    setStock(ControlLayer::kDashProp, 5);
    setStock(ControlLayer::kAttackProp, 0);
    start();
    tap(1, kDashButton);  // on the right half, but on a visible button
    EXPECT_EQ(runner_->getJumpPress(), 0);
    EXPECT_EQ(runner_->getState(), PlayerStateDash) << "the dash prop acts";
    EXPECT_FALSE(controls_->isJumpHeld());
    // One accepted press takes one from the stock and adds one to the run's tally; the two have to
    // move together.
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 4);
    EXPECT_EQ(tallies()->getDashNumber(), 1);
    // The attack button is hidden (no stock): its touch reaches the roll area.
    EXPECT_FALSE(controls_->getAttackButton()->isVisible());
    began(2, kAttackButton);
    frames(1);
    EXPECT_TRUE(controls_->isRollHeld());
}

TEST_F(RunnerControlsTest, KeysCallTheSameHandlers) {
    setStock(ControlLayer::kDashProp, 5);
    start();
    Director::getInstance()->queueKeyPressed(KeyCode::S);
    frames(1);
    EXPECT_TRUE(controls_->isRollHeld());
    EXPECT_EQ(runner_->getState(), PlayerStateRoll);
    Director::getInstance()->queueKeyReleased(KeyCode::S);
    frames(1);
    EXPECT_EQ(runner_->getState(), PlayerStateRun);
    frames(12);

    Director::getInstance()->queueKeyPressed(KeyCode::K);
    frames(1);
    EXPECT_TRUE(controls_->isJumpHeld());
    EXPECT_EQ(runner_->getState(), PlayerStateAir);
    // A key that repeats while down must not add a press, since the single release below has to
    // bring the count back to 0.
    Director::getInstance()->queueKeyPressed(KeyCode::K);  // held: no second press
    frames(1);
    EXPECT_EQ(runner_->getJumpPress(), 1);
    Director::getInstance()->queueKeyReleased(KeyCode::K);
    frames(1);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_EQ(runner_->getJumpPress(), 0);

    fillEnergy();
    key(KeyCode::J);
    EXPECT_TRUE(runner_->isSkillUsing());

    key(KeyCode::O);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 4);
    EXPECT_EQ(tallies()->getDashNumber(), 1);

    // Back and other keys do nothing here.
    const int stock = profile()->getPropNumber(ControlLayer::kDashProp);
    // Each key goes through a press and a release, so a handler on either would show. The stock
    // was read after the dash, so 4 is the number that must stay.
    for (KeyCode k : {KeyCode::BACK, KeyCode::A, KeyCode::SPACE}) key(k);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), stock);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_FALSE(controls_->isRollHeld());
}

TEST_F(RunnerControlsTest, PropKeysPressEvenAHiddenButton) {
    setStock(ControlLayer::kAttackProp, 5);
    start();
    // Each press fires the ice attack, which refuses another until it ends (5 s).
    auto pressAfterTheAttack = [] {
        key(KeyCode::U);
        // 330 frames are 5.16 s, just past the end of the attack. With a shorter wait the next
        // press would be refused and the counts below would fall short.
        frames(330);
    };
    for (int i = 0; i < 3; ++i) pressAfterTheAttack();
    // The button hides with two props still in stock, so here the cap on uses decides and not the
    // stock.
    EXPECT_FALSE(controls_->getAttackButton()->isVisible()) << "three uses: the button hides";
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kAttackProp), 2);
    // The key still presses the handler: the cap holds for the button only.
    pressAfterTheAttack();
    // Stock, tally and started tasks have to agree: four presses leave 5 - 4 = 1, with none
    // refused and none counted twice.
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kAttackProp), 1);
    EXPECT_EQ(tallies()->getAttackNumber(), 4);
    EXPECT_EQ(taskCount(30, 100113), 4);
    // A touch where the hidden button was goes to the roll area.
    began(1, kAttackButton);
    frames(1);
    EXPECT_TRUE(controls_->isRollHeld());
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kAttackProp), 1);
}

// The button shows the smaller of the stock and the uses left, of which there are three. Stock 5
// gives 3, 2, 1, 0 by the cap; stock 2 gives 2, 1, 0 by the stock. Each list ends with the 0 at
// which the button hides.
struct CountCase {
    int stock;
    std::vector<int> shown;  // before the first press, then after each press
};

class RunnerPropCountTest : public RunnerControlsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RunnerPropCountTest, ButtonShowsTheSmallerOfStockAndUsesLeftThenHides) {
    const CountCase c = GetParam();
    setStock(ControlLayer::kDefenseProp, c.stock);
    start();
    PropButton* button = controls_->getDefenseButton();
    for (size_t i = 0; i < c.shown.size(); ++i) {
        const int shown = c.shown[i];
        EXPECT_EQ(button->isVisible(), shown > 0) << "step " << i;
        // A hidden button's label is left unchecked, because nobody sees its text.
        if (shown > 0) {
            EXPECT_EQ(button->getCountLabel()->getString(), std::to_string(shown)) << "step " << i;
        }
        tap(static_cast<int>(i) + 1, kDefenseButton);
        // The water shield refuses another press until it and its last
        // invincibility end (5 s + 0.5 s).
        frames(360);
    }
    // The last tap of the loop finds the button hidden and falls through to the jump area, so
    // there is one use fewer than taps. For stock 5, four taps make three uses and leave 2; for
    // stock 0, one tap makes none.
    const int used = static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDefenseProp), c.stock - used);
    EXPECT_EQ(tallies()->getDefenseNumber(), used);
}

INSTANTIATE_TEST_SUITE_P(Stocks, RunnerPropCountTest,
                         ::testing::Values(CountCase{5, {3, 2, 1, 0}}, CountCase{2, {2, 1, 0}}, CountCase{1, {1, 0}},
                                           CountCase{0, {0}}),
                         [](const ::testing::TestParamInfo<CountCase>& test) {
                             // Test names within a suite have to be unique, so each stock may
                             // appear only once in the list above.
                             return "Stock" + std::to_string(test.param.stock);
                         });

TEST_F(RunnerControlsTest, DashDimsTheDashAndDefenceButtonsAndRefusesTheirPresses) {
    setStock(ControlLayer::kAttackProp, 3);
    setStock(ControlLayer::kDefenseProp, 3);
    setStock(ControlLayer::kDashProp, 3);
    start();
    frames(1);
    EXPECT_EQ(controls_->getDashButton()->getFrame()->getOpacity(), 255);
    // The dash is started on the runner itself, so the stock stays 3 and the tally 0, and any
    // change after the taps can only come from the buttons.
    runner_->dash(3.f, 1.f, false);
    frames(1);
    EXPECT_EQ(controls_->getDashButton()->getFrame()->getOpacity(), 100);
    EXPECT_EQ(controls_->getDashButton()->getPressItem()->getOpacity(), 100);
    EXPECT_EQ(controls_->getDashButton()->getCountLabel()->getOpacity(), 100);
    EXPECT_EQ(controls_->getDefenseButton()->getFrame()->getOpacity(), 100);
    EXPECT_EQ(controls_->getAttackButton()->getFrame()->getOpacity(), 100) << "attack is refused while dashing too";
    // A dimmed button still takes the press; the handler refuses it.
    tap(1, kDashButton);
    tap(2, kDefenseButton);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 3);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDefenseProp), 3);
    EXPECT_EQ(controls_->getDashButton()->getCountLabel()->getString(), "3");
    EXPECT_EQ(tallies()->getDashNumber(), 0);
    EXPECT_EQ(runner_->getJumpPress(), 0) << "the presses never reached the jump area";
}

TEST_F(RunnerControlsTest, ButtonLookFollowsEachChangeOfStockAndDash) {
    setStock(ControlLayer::kDashProp, 1);
    start();
    PropButton* dash = controls_->getDashButton();
    // The frame, the picture and the count are faded separately, so all three are compared; one
    // left behind would give a half-dimmed button.
    auto looks = [&] {
        return std::vector<int>{dash->getFrame()->getOpacity(), dash->getPressItem()->getOpacity(),
                                dash->getCountLabel()->getOpacity()};
    };
    const std::vector<int> bright{255, 255, 255}, dimmed{100, 100, 100};
    frames(1);
    EXPECT_EQ(looks(), bright);
    setStock(ControlLayer::kDashProp, 0);
    frames(1);
    EXPECT_EQ(looks(), dimmed) << "no stock";
    setStock(ControlLayer::kDashProp, 1);
    frames(1);
    EXPECT_EQ(looks(), bright) << "stock back";
    // Enabled then disabled between two frames: the frame shows the last.
    runner_->dash(3.f, 1.f, false);
    // Called directly, this updates the look at once, without waiting for a frame.
    controls_->checkProp();
    EXPECT_EQ(looks(), dimmed);
    // The dash is still on and now the stock is gone too. Two reasons to dim give the same 100,
    // not a darker button.
    setStock(ControlLayer::kDashProp, 0);
    frames(1);
    EXPECT_EQ(looks(), dimmed);
}

TEST_F(RunnerControlsTest, ShieldBlocksDefenceButNotDash) {
    setStock(ControlLayer::kDefenseProp, 3);
    setStock(ControlLayer::kDashProp, 3);
    start();
    // Set on the runner directly, so the shield costs no prop and the stock of 3 can be compared
    // after the tap.
    runner_->setContinueSheild(5.f);
    frames(1);
    EXPECT_EQ(controls_->getDefenseButton()->getFrame()->getOpacity(), 100);
    EXPECT_EQ(controls_->getDashButton()->getFrame()->getOpacity(), 255);
    tap(1, kDefenseButton);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDefenseProp), 3);
}

TEST_F(RunnerControlsTest, DeadRunnerPressUsesNothingAndDeathDoesNotDim) {
    setStock(ControlLayer::kDashProp, 3);
    start();
    // Death leaves the buttons bright, so their look does not tell whether a press will work. The
    // refusal has to come from the handler, and both ways to it, touch and key, are tried.
    runner_->die();
    frames(1);
    EXPECT_EQ(controls_->getDashButton()->getFrame()->getOpacity(), 255);
    tap(1, kDashButton);
    key(KeyCode::O);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 3);
    EXPECT_EQ(tallies()->getDashNumber(), 0);
    EXPECT_EQ(controls_->getDashButton()->getCountLabel()->getString(), "3");
}

TEST_F(RunnerControlsTest, EnableControlOffReleasesWhatIsHeldAndIgnoresInput) {
    start();
    Director::getInstance()->queueTouches(TouchPhase::BEGAN, {{1, kJumpArea}, {2, kRollArea}});
    frames(1);
    ASSERT_TRUE(controls_->isJumpHeld());
    ASSERT_TRUE(controls_->isRollHeld());
    // Switching off works at once: the checks below pass no frame. The runner's own press counts
    // have to drop as well, since the releases of these two touches will no longer be listened to.
    controls_->enableControl(false);
    EXPECT_FALSE(controls_->isJumpHeld());
    EXPECT_FALSE(controls_->isRollHeld());
    EXPECT_EQ(runner_->getJumpPress(), 0);
    EXPECT_EQ(runner_->getRollPress(), 0);
    EXPECT_FALSE(controls_->getRollPicture()->isVisible());
    EXPECT_FALSE(controls_->getJumpPicture()->isVisible());
    // The look is reset even though the picture is hidden, so it does not come back in its held
    // state when the controls are switched on.
    EXPECT_EQ(controls_->getRollPicture()->getOpacity(), 255);
    // The wait takes both cool-downs to their end, so the tap and the key below can be ignored
    // only because the controls are off.
    frames(20);
    framesUntilState(runner_, PlayerStateRun);
    tap(3, kJumpArea);
    key(KeyCode::K);
    EXPECT_EQ(runner_->getState(), PlayerStateRun);
    controls_->enableControl(true);
    EXPECT_TRUE(controls_->getJumpPicture()->isVisible());
    tap(4, kJumpArea);
    EXPECT_EQ(runner_->getState(), PlayerStateAir);
}

TEST_F(RunnerControlsTest, TouchShieldBlocksAreasAndKeysButNotButtons) {
    setStock(ControlLayer::kDashProp, 3);
    start();
    // Unlike enableControl(false), the shield leaves the prop buttons working by touch, while the
    // key for the same prop is blocked.
    controls_->shieldTouch(true);
    tap(1, kJumpArea);
    tap(2, kRollArea);
    key(KeyCode::K);
    key(KeyCode::O);
    EXPECT_EQ(runner_->getState(), PlayerStateRun);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 3) << "the keys are shielded too";
    tap(3, kDashButton);
    EXPECT_EQ(profile()->getPropNumber(ControlLayer::kDashProp), 2);
    EXPECT_EQ(runner_->getState(), PlayerStateDash);
    controls_->shieldTouch(false);
    // The held flag is checked and not the runner's state, because the dash from the button has
    // only just begun.
    began(4, kJumpArea);
    frames(1);
    EXPECT_TRUE(controls_->isJumpHeld());
}

TEST_F(RunnerControlsTest, CoolDownsRunDownInTheLayersUpdate) {
    start();
    began(1, kRollArea);
    frames(1);
    // Set on the touch, then lowered once by that frame's update.
    EXPECT_FLOAT_EQ(controls_->getRollCoolDown(), 0.15f - kDt);
    // Three more updates make four in all: 0.15 - 4/64 = 0.0875 s left.
    frames(3);
    EXPECT_FLOAT_EQ(controls_->getRollCoolDown(), 0.15f - 4 * kDt);
    // The two cool-downs are separate: the roll does not start the jump's, which rests at 0 and is
    // not lowered below it.
    EXPECT_FLOAT_EQ(controls_->getJumpCoolDown(), 0.f);
}

}  // namespace
