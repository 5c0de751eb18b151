// The stamina counter: regeneration under the injected clock, its countdown
// text, where the cycle start comes from, and its plus button.
#include "ui/UiScreenSupport.h"
#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/draw/Sprite.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CWaitFanWidget.h"

using namespace uitest;

namespace {

class FantuanTest : public ScreenEnv {
protected:
    static int now() { return Util::getCurTime(false); }

    // A counter built `elapsed` seconds into the current cycle with `stamina` units.
    CFantuanLayout* counterAt(int stamina, int elapsed) {
        setStamina(stamina);
        CFantuanLayout::sCilcle_STime = now() - elapsed;
        CFantuanLayout* counter = CFantuanLayout::create();
        scene_->addChild(counter);
        return counter;
    }
};

TEST_F(FantuanTest, RegenerationTable) {
    struct Case {
        int stamina, elapsed;
        int after;         // stamina after the first tick
        int cycleBehind;   // now - cycle start after it
        std::string text;  // countdown shown ("" hidden)
    };
    const Case cases[] = {
        {9, 600, 10, 0, "10:00"},          // exactly one cycle: the unit, and a full countdown in that tick
        {7, 1000, 8, 400, "03:20"},        // one unit; the next 200 s later
        {3, 7 * 600 + 5, 10, 5, "09:55"},  // a long absence fills up to the cap at once
        {3, 40 * 600, 10, 0, "10:00"},     // and never past it
        {5, 59, 5, 59, "09:01"},           // within a cycle nothing is added
        {5, -5, 5, -5, "10:05"},           // a clock turned back grants nothing and shows more than 10 minutes
        {10, 5000, 10, 5000, ""},          // at the cap: frozen
        {15, 5000, 15, 5000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamina " << c.stamina << " elapsed " << c.elapsed);
        CFantuanLayout* counter = counterAt(c.stamina, c.elapsed);
        EXPECT_EQ(profile()->getFantuan(), c.after);
        EXPECT_EQ(now() - CFantuanLayout::sCilcle_STime, c.cycleBehind);
        // The count label shows the count read before the grant.
        EXPECT_EQ(counter->getCountLabel()->getString(), std::to_string(c.stamina));
        if (c.text.empty()) {
            EXPECT_FALSE(counter->getTimeLabel()->isVisible());
            EXPECT_FALSE(counter->getSeparator()->isVisible());
            EXPECT_FLOAT_EQ(counter->getCountLabel()->getPositionX(), 115.f);
        } else {
            EXPECT_TRUE(counter->getTimeLabel()->isVisible());
            EXPECT_EQ(counter->getTimeLabel()->getString(), c.text);
            EXPECT_FLOAT_EQ(counter->getCountLabel()->getPositionX(), 65.f);
        }
        counter->removeFromParent();
    }
}

TEST_F(FantuanTest, NineReachesTenThenStopsCounting) {
    CFantuanLayout* counter = counterAt(9, 600);
    ASSERT_EQ(profile()->getFantuan(), 10);
    EXPECT_EQ(counter->getTimeLabel()->getString(), "10:00");
    // The next tick sees 10: the countdown goes and the cycle start stays put.
    const int start = CFantuanLayout::sCilcle_STime;
    engine::Clock::advance(1.0);
    counter->updataFantuan(0.f);
    EXPECT_FALSE(counter->getTimeLabel()->isVisible());
    EXPECT_EQ(counter->getCountLabel()->getString(), "10");
    EXPECT_EQ(CFantuanLayout::sCilcle_STime, start);
}

TEST_F(FantuanTest, CountdownRunsEachSecondAndTheNextUnitFollows) {
    CFantuanLayout* counter = counterAt(7, 1000);
    engine::Clock::advance(1.0);
    counter->updataFantuan(0.f);
    EXPECT_EQ(counter->getTimeLabel()->getString(), "03:19");
    engine::Clock::advance(199.0);
    counter->updataFantuan(0.f);
    EXPECT_EQ(profile()->getFantuan(), 9);
    EXPECT_EQ(counter->getTimeLabel()->getString(), "10:00");
}

TEST_F(FantuanTest, TheScreenTickRegeneratesFrameByFrame) {
    counterAt(8, 599);
    engine::Clock::advance(1.0);
    frames(1);  // the counter is ticked by its start screen only
    EXPECT_EQ(profile()->getFantuan(), 8);
}

TEST_F(FantuanTest, CountdownFormats) {
    const std::pair<int, const char*> cases[] = {
        {600, "10:00"}, {599, "09:59"}, {545, "09:05"}, {60, "01:00"}, {1, "00:01"}, {605, "10:05"}, {615, "10:15"},
    };
    for (const auto& [left, text] : cases) EXPECT_EQ(popupkit::countdownText(left), text) << left;
}

TEST_F(FantuanTest, FirstCounterTakesTheStoredStart) {
    // The shared profile was made at the test clock's start, which it holds as its cycle start.
    setStamina(5);
    const int stored = profile()->getHeartStart();
    ASSERT_GT(stored, 0);
    engine::Clock::set(stored + 100.0);
    CFantuanLayout* counter = CFantuanLayout::create();
    EXPECT_EQ(CFantuanLayout::sCilcle_STime, stored);
    EXPECT_EQ(profile()->getFantuan(), 5);  // not refilled as from a start of -1
    EXPECT_EQ(counter->getTimeLabel()->getString(), "08:20");

    // A second counter of the process keeps the running cycle.
    CFantuanLayout::sCilcle_STime = stored + 50;
    CFantuanLayout::create();
    EXPECT_EQ(CFantuanLayout::sCilcle_STime, stored + 50);
}

TEST_F(FantuanTest, StoredStartInTheFutureBecomesNow) {
    setStamina(5);
    engine::Clock::set(profile()->getHeartStart() - 3600.0);
    CFantuanLayout* counter = CFantuanLayout::create();
    EXPECT_EQ(CFantuanLayout::sCilcle_STime, now());
    EXPECT_EQ(counter->getTimeLabel()->getString(), "10:00");
    EXPECT_EQ(profile()->getFantuan(), 5);
}

TEST_F(FantuanTest, PlusButtonOpensWaitBelowTheCapAndPurchaseAtIt) {
    const std::pair<int, bool> cases[] = {{0, true}, {9, true}, {10, false}, {12, false}};
    for (const auto& [stamina, wait] : cases) {
        SCOPED_TRACE(stamina);
        CFantuanLayout* counter = counterAt(stamina, 0);
        sounds();
        counter->touchBt(nullptr, engine::ui::Widget::TouchEventType::BEGAN);
        EXPECT_EQ(countOf<CWaitFanWidget>(scene_) + countOf<CBuyFan>(scene_), 0) << "acts on release only";
        release([&](engine::Ref* s, auto t) { counter->touchBt(s, t); }, nullptr);
        EXPECT_EQ(countOf<CWaitFanWidget>(scene_), wait ? 1 : 0);
        EXPECT_EQ(countOf<CBuyFan>(scene_), wait ? 0 : 1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
        scene_->removeAllChildren();
    }
}

}  // namespace
