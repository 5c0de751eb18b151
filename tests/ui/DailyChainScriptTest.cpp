// The daily chain over two scripted days, by taps at design points only:
// sign in, claim the reward tip, read the league results, claim the award.
#include "common/PopupRequests.h"
#include "engine/platform/Clock.h"
#include "ui/UiTestSupport.h"
#include "ui/rewards/CDailyAward.h"
#include "ui/rewards/CDailyRank.h"
#include "ui/rewards/CSignInWidget.h"

namespace {

class DailyChainScriptTest : public uitest::UiTest {
protected:
    void tapAt(float x, float y) {
        UiTest::tapAt(engine::Vec2(x, y));
        frames(15);
    }
};

TEST_F(DailyChainScriptTest, TwoDaysOfSignInAndDailyAward) {
    user().setGuideStep(5, true);
    const int rewards[] = {500, 800};  // sign-in rows 1 and 2
    popuprequests::PopupRequests requests;
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(day);
        ASSERT_FALSE(user().getAccSignInDay(nullptr));
        CUiManage::getInstance()->show(UI_POPUP_SIGN_IN);
        frames(1);
        const int coins = user().getCoin();
        const int award = CDailyAward::awardFor(user().getGroup(), user().getRankNum());
        tapAt(640, 90);  // sign in
        EXPECT_TRUE(user().getAccSignInDay(nullptr));
        tapAt(640, 360);  // the reward tip
        EXPECT_EQ(user().getCoin(), coins + rewards[day]);
        ASSERT_NE(popup<CDailyRank>(UI_POPUP_DAILY_RANK), nullptr);
        tapAt(640, 50);  // results: OK
        ASSERT_NE(popup<CDailyAward>(UI_POPUP_DAILY_AWARD), nullptr);
        tapAt(535, 115);  // claim
        EXPECT_EQ(user().getCoin(), coins + rewards[day] + award);
        EXPECT_EQ(popup<CDailyAward>(UI_POPUP_DAILY_AWARD), nullptr);
        EXPECT_EQ(requests.count(UI_POPUP_SHOW_PAY), day + 1);
        // The player closes the offer before the next day.
        CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_REMOVE);
        engine::Clock::useVirtual(engine::Clock::now() + 86400.0);
    }
    EXPECT_EQ(user().getAccSignInCount(), 2);
}

}  // namespace
