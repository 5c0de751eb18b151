// The league side panel: countdown, tabs, buttons, badges, the player's row,
// and the daily-task tab's states, refresh prices and paid refresh.
#include <climits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "common/NodeTreeText.h"
#include "kit/CTxtTipWidget.h"
#include "app/UiPopupTable.h"
#include "data/AHashConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "ui/UiScreenSupport.h"
#include "kit/CNewListview.h"
#include "ui/league/CRankLayout.h"
#include "ui/rewards/CDailyTaskFinishTip.h"
#include "ui/rewards/CTaskItem2.h"

using namespace uitest;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::ListView;
using engine::ui::Widget;

namespace {

// Puts a real CRankLayout into a scene under a clock the tests control. Profile, clock and prices
// are set first because the panel reads them as it is built; later changes to the profile show
// once the matching rebuild or refresh call, or a countdown tick, has run. Some tests send touches
// through the director, while others call the panel's handlers with a button as the sender.
class CRankLayoutTest : public ScreenEnv {
protected:
    void SetUp() override {
        ScreenEnv::SetUp();
        // The refresh prices are part of the shared config, so they are put back after each test.
        savedPrices_ = prices();
    }
    void TearDown() override {
        prices() = savedPrices_;
        ScreenEnv::TearDown();
    }
    // A touch that begins and ends at the widget's centre, then one frame.
    static void tap(const engine::Node* node) {
        // The counter is shared by all calls, so each tap gets a touch id of its own, starting at
        // 301.
        static int touchId = 300;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::Director::getInstance()->queueTouchBegan(++touchId, at);
        engine::Director::getInstance()->queueTouchEnded(touchId, at);
        frames(1);
    }
    static bool shows(const engine::Node* node, const std::string& text) {
        return nodeTreeText(*node).find(text) != std::string::npos;
    }
    // A panel in the scene, with s seconds left to the settlement.
    CRankLayout* open(int secondsLeft = 3600) {
        const int midnight = Util::getCurTime(true);
        // Works back from the next midnight: 3600 seconds left puts the clock at 23:00, and 7200
        // at 22:00. The clock has to be set before the panel is created, since the countdown is
        // taken from it then.
        engine::Clock::set(midnight + 86400 - secondsLeft);
        CRankLayout* panel = CRankLayout::create();
        scene_->addChild(panel);
        frames(1);
        // Empties the sound log, so that a test sees just the sounds of its own touches.
        sounds();
        return panel;
    }
    static std::string countdown(CRankLayout* panel) { return panel->getCountdownLabel()->getString(); }
    // One minute of frames.
    static void minute() { frames(60 * 60); }

    // Returns the live list by reference, so assigning to it changes what the panel charges.
    static std::vector<int>& prices() { return DataManager::getInstance()->getAHashConfigManager()->refreshPrices; }
    // The daily task ids of the sample table, in ascending order.
    static std::vector<int> dailyIds() {
        std::vector<int> ids;
        for (const auto& [id, row] : DataManager::getInstance()->getTaskConfigManager()->getTaskInfos())
            if (isDailyTask(id)) ids.push_back(id);
        return ids;
    }
    // The task record: only the given daily states, and the done count.
    static void dailyTasks(const std::vector<std::pair<int, int>>& states, int doneCount) {
        // Writes straight into the profile's record, so an open panel does not notice until its
        // task page is rebuilt. A state of 0 or more is progress, -2 is complete and waiting to be
        // claimed, and -1 is claimed. A done count of -1 means that the daily gift has been taken.
        _taskUserInfo& record = profile()->getTaskUserInfos();
        record.tasks.clear();
        for (const auto& [id, state] : states) record.tasks[id] = state;
        record.dailyDoneCount = doneCount;
    }
    static ListView* taskList(CRankLayout* panel) {
        // Null once the gift has been taken, when the page shows a text and no list. Rebuilding
        // the page may replace the list, so look it up again after an action instead of keeping
        // the pointer.
        for (engine::Node* child : panel->getTaskPage()->getChildren())
            if (auto* list = dynamic_cast<ListView*>(child)) return list;
        return nullptr;
    }
    static Button* findButton(CRankLayout* panel, int tag) {
        // Looks at the direct children of each row. Null is a valid answer here: it tells a test
        // that the gift or refresh row is absent. Call it again after a rebuild, since the earlier
        // button may be gone.
        ListView* list = taskList(panel);
        if (!list) return nullptr;
        for (Widget* item : list->getItems())
            if (auto* b = dynamic_cast<Button*>(item->getChildByTag(tag))) return b;
        return nullptr;
    }
    // The list's item tags (-1 for the untagged gift and refresh rows).
    static std::vector<int> rowTags(CRankLayout* panel) {
        // A page without a list gives an empty result, the same as a list without rows.
        std::vector<int> tags;
        if (ListView* list = taskList(panel))
            for (Widget* item : list->getItems()) tags.push_back(item->getTag());
        return tags;
    }

private:
    std::vector<int> savedPrices_;
};

TEST_F(CRankLayoutTest, CountdownTexts) {
    // Hours and minutes are rounded down, so 61 seconds read as one minute and 59 as none. 86399
    // is the longest time within a day, 23:59. Zero and negative times switch to the waiting text,
    // while a single second still counts down.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {3600, "距离结算：1小时0分"},    {59, "距离结算：0小时0分"}, {61, "距离结算：0小时1分"},
        {86399, "距离结算：23小时59分"}, {1, "距离结算：0小时0分"},  {0, "等待分组结算"},
        {-59, "等待分组结算"},
    };
    for (const auto& c : cases) EXPECT_EQ(CRankLayout::countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(CRankLayoutTest, CountdownShownAtOpeningIsTheTimeToMidnight) {
    CRankLayout* panel = open(3600);
    EXPECT_EQ(panel->getSecondsLeft(), 3600);
    EXPECT_EQ(countdown(panel), "距离结算：1小时0分");
}

// The last second the profile's times hold (2038-01-19 03:14:07 UTC): midnight plus a day lies past
// the int range, the countdown does not, nor a group time far in the past.
TEST_F(CRankLayoutTest, CountdownOnTheClocksLastDay) {
    engine::Clock::set(2147483647.0);
    // Midnight minus the clock comes first, because midnight plus 86400 would overflow int. In UTC
    // this midnight lies 11647 seconds back, which leaves 86400 - 11647 = 74753.
    const int expected = Util::getCurTime(true) - 2147483647 + 86400;
    CRankLayout* panel = CRankLayout::create();
    scene_->addChild(panel);
    frames(1);
    EXPECT_EQ(panel->getSecondsLeft(), expected);
    // The time left is the group time plus a day minus the clock: -2147483647 + 86400 - 2147483647
    // = -4294880894. That is far below the int range, so the result must be held at INT_MIN.
    profile()->setGroupTime(-2147483647, false);
    panel->resetGroupTime();
    EXPECT_EQ(panel->getSecondsLeft(), INT_MIN);  // saturated, not wrapped
}

TEST_F(CRankLayoutTest, CountdownFrom61SecondsStopsAtWaiting) {
    CRankLayout* panel = open(61);
    EXPECT_EQ(countdown(panel), "距离结算：0小时1分");
    minute();
    // The label lags behind the seconds: with 1 second left it still reads as it did at 61. After
    // the next minute the time is -59 and the waiting text stands there.
    EXPECT_EQ(countdown(panel), "距离结算：0小时1分");
    EXPECT_EQ(panel->getSecondsLeft(), 1);
    minute();
    EXPECT_EQ(panel->getSecondsLeft(), -59);
    EXPECT_EQ(countdown(panel), "等待分组结算");
    // The timer stopped: a reset changes the seconds, never the label.
    profile()->setGroupTime(Util::getCurTime(true), false);
    panel->resetGroupTime();
    EXPECT_GT(panel->getSecondsLeft(), 1);
    minute();
    EXPECT_EQ(countdown(panel), "等待分组结算");
}

TEST_F(CRankLayoutTest, AResetWhileRunningShowsOnTheNextTick) {
    CRankLayout* panel = open(7200);
    // The clock is at 22:00 and the group time is yesterday's midnight, so the settlement fell 22
    // hours ago and the time left is -79200. resetGroupTime() changes the number at once, but the
    // label keeps its two hours until the next tick.
    profile()->setGroupTime(Util::getCurTime(true) - 86400, false);  // more than a day old
    panel->resetGroupTime();
    EXPECT_LT(panel->getSecondsLeft(), 1);
    EXPECT_EQ(countdown(panel), "距离结算：2小时0分");
    minute();
    EXPECT_EQ(countdown(panel), "等待分组结算");
}

TEST_F(CRankLayoutTest, ScrollToThePlayersRow) {
    const struct {
        int rank;
        // Rows are 95 high, and the scroll leaves one row above the player's: rank 15 gives (15 -
        // 2) * 95 = 1235. Ranks 1 and 2 stay at the top. The end of the list caps the scroll at
        // 26.7 rows, so rank 29, which would ask for 27, gets the same value as rank 30.
        float dy;
    } cases[] = {{1, 0.f}, {2, 0.f}, {3, 95.f}, {15, 13 * 95.f}, {28, 26 * 95.f}, {29, 26.7f * 95}, {30, 26.7f * 95}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CRankLayout::scrollFor(c.rank), c.dy) << c.rank;
}

TEST_F(CRankLayoutTest, TheListHoldsTheTableAndThePlayersRow) {
    CRankLayout* panel = open();
    const auto& rows = profile()->getRankInfo();
    ASSERT_EQ(panel->getRankList()->getItems().size(), rows.size());
    ASSERT_NE(panel->getOwnRow(), nullptr);
    // Ranks count from 1 and list items from 0.
    const size_t own = static_cast<size_t>(profile()->getRankNum() - 1);
    EXPECT_EQ(panel->getRankList()->getItems()[own], panel->getOwnRow());
    EXPECT_TRUE(shows(panel->getOwnRow(), "kuang_08.png"));
}

TEST_F(CRankLayoutTest, ThePlayersRowShowsANewName) {
    CRankLayout* panel = open();
    // Held, so that a new list cannot take the old one's address.
    const engine::RefPtr<CNewListview> list(panel->getRankList());
    // 0 means that the name was accepted. The row keeps the old text until updateRankInfo()
    // rewrites it in place, whereas buildRankInfo() makes a new list and a new own row. Anyone
    // holding a row pointer must fetch it again after the latter.
    EXPECT_EQ(profile()->setNickName("小飞侠", false), 0);
    EXPECT_FALSE(shows(panel->getOwnRow(), "小飞侠"));
    panel->updateRankInfo();
    EXPECT_TRUE(shows(panel->getOwnRow(), "小飞侠"));
    EXPECT_EQ(panel->getRankList(), list.get()) << "redrawn in place, not rebuilt";
    panel->buildRankInfo();
    EXPECT_NE(panel->getRankList(), list.get());
    EXPECT_TRUE(shows(panel->getOwnRow(), "小飞侠"));
}

TEST_F(CRankLayoutTest, MailBadgeFollowsTheMailbox) {
    while (!profile()->getMails().empty()) profile()->removeOneMail(profile()->getMails().begin()->first, false);
    CRankLayout* panel = open();
    EXPECT_FALSE(panel->getMailTip()->isVisible());
    _mailMsg mail;
    mail.title = "t";
    profile()->pushOneMail(mail, false);
    EXPECT_FALSE(panel->getMailTip()->isVisible()) << "only on refresh";
    panel->refrushMailTip();
    EXPECT_TRUE(panel->getMailTip()->isVisible());
    profile()->removeOneMail(profile()->getMails().begin()->first, false);
    panel->refrushMailTip();
    EXPECT_FALSE(panel->getMailTip()->isVisible());
}

TEST_F(CRankLayoutTest, TabsSwapPagesAndTheShownTabStaysSelected) {
    CRankLayout* panel = open();
    // The box clears itself on this tap, so the panel has to select it again, and silently because
    // the page does not change.
    tap(panel->getLeagueTab());
    EXPECT_TRUE(panel->getLeagueTab()->isSelected());
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(panel->getLeaguePage()->isVisible());

    tap(panel->getTaskTab());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
    EXPECT_TRUE(panel->getTaskTab()->isSelected());
    EXPECT_FALSE(panel->getLeagueTab()->isSelected());
    EXPECT_FALSE(panel->getLeaguePage()->isVisible());
    EXPECT_TRUE(panel->getTaskPage()->isVisible());

    tap(panel->getTaskTab());
    EXPECT_TRUE(panel->getTaskTab()->isSelected());
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(panel->getTaskPage()->isVisible());

    tap(panel->getLeagueTab());
    EXPECT_TRUE(panel->getLeaguePage()->isVisible());
    EXPECT_FALSE(panel->getTaskPage()->isVisible());
    EXPECT_FALSE(panel->getTaskTab()->isSelected());
}

TEST_F(CRankLayoutTest, ButtonsOpenTheirPopups) {
    CRankLayout* panel = open();
    const struct {
        int tag;
        int popup;
    } cases[] = {{CRankLayout::kSetTag, 106},
                 {CRankLayout::kVipTag, 115},
                 {CRankLayout::kMailTag, 104},
                 {CRankLayout::kGroupTag, 112}};
    for (const auto& c : cases) {
        // A bare button with the right tag is enough, since touchCb() chooses the popup by the
        // sender's tag.
        Button other;
        other.setTag(c.tag);
        panel->touchCb(&other, Widget::TouchEventType::BEGAN);
        EXPECT_EQ(opened(c.popup), 0) << "only on release";
        release([panel](engine::Ref* s, Widget::TouchEventType t) { panel->touchCb(s, t); }, &other);
        EXPECT_EQ(opened(c.popup), 1) << c.tag;
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
    }
    const size_t before = requests_.ids().size();
    Button stray;
    // An unknown tag must request no popup, so the number of requests stays as it was.
    stray.setTag(99);
    panel->touchCb(&stray, Widget::TouchEventType::ENDED);
    EXPECT_EQ(requests_.ids().size(), before);
}

TEST_F(CRankLayoutTest, DailyTaskTabStates) {
    const std::vector<int> ids = dailyIds();
    ASSERT_GE(ids.size(), 2u);
    // Five finished tasks are the turning point. Below it the gift is disabled and a refresh row
    // is offered; from five on the gift can be taken and the refresh row goes. A count of -1
    // replaces the list with the finished text.
    const struct {
        int doneCount;
        bool list;
        bool giftActive;
        bool refreshRow;
    } cases[] = {{-1, false, false, false},
                 {0, true, false, true},
                 {4, true, false, true},
                 {5, true, true, false},
                 {7, true, true, false}};
    for (const auto& c : cases) {
        // Set before open(), because the page is built from the record at creation.
        dailyTasks({{ids[0], 0}, {ids[1], 0}}, c.doneCount);
        CRankLayout* panel = open();
        SCOPED_TRACE(c.doneCount);
        EXPECT_EQ(taskList(panel) != nullptr, c.list);
        const std::vector<std::string> texts = textsUnder(panel->getTaskPage());
        const bool allDone = std::count(texts.begin(), texts.end(), "今日任务已完成！") == 1;
        EXPECT_EQ(allDone, !c.list);
        if (c.list) {
            Button* gift = findButton(panel, CRankLayout::kGiftTag);
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->isEnabled(), c.giftActive);
            EXPECT_EQ(gift->getTitleText(), c.giftActive ? "可领取" : "未完成");
            EXPECT_EQ(findButton(panel, CRankLayout::kRefreshTag) != nullptr, c.refreshRow);
            // Two task rows and the gift row are there whenever the list is, and the refresh row
            // makes a fourth: 4 rows at a count of 4, and 3 rows at 5.
            EXPECT_EQ(rowTags(panel).size(), 2u + 1 + (c.refreshRow ? 1 : 0));
        }
        panel->removeFromParent();
    }
}

TEST_F(CRankLayoutTest, ClaimableTasksComeFirstAndRaiseTheBadge) {
    const std::vector<int> ids = dailyIds();
    ASSERT_GE(ids.size(), 3u);
    dailyTasks({{ids[0], 0}, {ids[1], 0}, {ids[2], 0}}, 0);
    CRankLayout* panel = open();
    // Equal progress falls back to ascending ids. The two untagged rows at the end are the gift
    // and the refresh.
    EXPECT_EQ(rowTags(panel), (std::vector<int>{ids[0], ids[1], ids[2], -1, -1})) << "equal fractions by id";
    EXPECT_FALSE(panel->getTaskTip()->isVisible());

    // The complete task moves ahead of the open one although its id is higher. The claimed task
    // gets no row, and neither does the complete one that is not daily, so two tasks and the two
    // untagged rows remain.
    dailyTasks({{ids[0], 0}, {ids[1], -1}, {ids[2], -2}, {ids[0] + 100, -2}}, 2);  // one claimed, one not daily
    panel->buildDailyTask();
    EXPECT_EQ(rowTags(panel), (std::vector<int>{ids[2], ids[0], -1, -1}));
    EXPECT_TRUE(panel->getTaskTip()->isVisible());
    panel->refrushDailyTaskTip();
    EXPECT_FALSE(panel->getTaskTip()->isVisible());
}

TEST_F(CRankLayoutTest, RefreshPrices) {
    const struct {
        std::vector<int> list;
        int refreshes;
        int amount;
        int currency;
    } cases[] = {{{202, 101}, 0, 20, 2}, {{202, 101}, 1, 10, 1}, {{202, 101}, 6, 10, 1},
                 {{}, 0, 100, 2},        {{}, 3, 100, 2},        {{55}, 4, 5, 5}};
    for (const auto& c : cases) {
        prices() = c.list;
        EXPECT_EQ(CRankLayout::refreshPrice(c.refreshes), std::make_pair(c.amount, c.currency)) << c.refreshes;
    }
}

TEST_F(CRankLayoutTest, APaidRefreshRedrawsTheOpenTasks) {
    prices() = {202, 101};
    const std::vector<int> ids = dailyIds();
    // One open task and one complete task, so the test can tell that a refresh spares the complete
    // one.
    dailyTasks({{ids[0], 0}, {ids[1], -2}}, 1);
    CRankLayout* panel = open();
    EXPECT_TRUE(shows(findButton(panel, CRankLayout::kRefreshTag), "jinbi_01.png"));
    EXPECT_TRUE(shows(findButton(panel, CRankLayout::kRefreshTag), "x20"));
    const int refreshes = profile()->getTaskFerushTime();
    // The first refresh costs 202, which is 20 coins out of the 1000 the profile starts with. The
    // next price, 101, is 10 diamonds, and the button has to show it as soon as the refresh is
    // done.
    release([panel](engine::Ref* s, Widget::TouchEventType t) { panel->touchTask(s, t); },
            findButton(panel, CRankLayout::kRefreshTag));
    EXPECT_EQ(profile()->getCoin(), 1000 - 20);
    EXPECT_EQ(profile()->getTaskFerushTime(), refreshes + 1);
    EXPECT_EQ(profile()->getTaskUserInfos().tasks.at(ids[1]), -2) << "a complete task stays";
    // Looked up again, since the refresh redraws the task rows.
    EXPECT_TRUE(shows(findButton(panel, CRankLayout::kRefreshTag), "zuanshi_01.png"));
    EXPECT_TRUE(shows(findButton(panel, CRankLayout::kRefreshTag), "x10"));
}

TEST_F(CRankLayoutTest, AShortageChangesNothing) {
    prices() = {202, 101};
    profile()->setCoin(15, false);
    const std::vector<int> ids = dailyIds();
    // The progress of 3 would be lost if the refresh ran before the payment was checked. The price
    // is 20 coins and the profile has 15.
    dailyTasks({{ids[0], 3}, {ids[1], 0}}, 1);
    // A copy and not a reference, or the comparison at the end would hold for any change.
    const auto before = profile()->getTaskUserInfos().tasks;
    CRankLayout* panel = open();
    const int refreshes = profile()->getTaskFerushTime();
    release([panel](engine::Ref* s, Widget::TouchEventType t) { panel->touchTask(s, t); },
            findButton(panel, CRankLayout::kRefreshTag));
    EXPECT_EQ(opened(UI_POPUP_TIP_SHOP), 1);
    EXPECT_EQ(profile()->getCoin(), 15);
    EXPECT_EQ(profile()->getTaskFerushTime(), refreshes);
    EXPECT_EQ(profile()->getTaskUserInfos().tasks, before);
}

TEST_F(CRankLayoutTest, ARefreshOnceFiveAreDoneOnlyToasts) {
    const std::vector<int> ids = dailyIds();
    dailyTasks({{ids[0], 0}, {ids[1], 0}}, 4);
    CRankLayout* panel = open();
    Button* refresh = findButton(panel, CRankLayout::kRefreshTag);
    ASSERT_NE(refresh, nullptr);
    // The page is not rebuilt, so its refresh button is still there. The handler must therefore
    // look at the count itself and charge nothing.
    profile()->getTaskUserInfos().dailyDoneCount = 5;  // done behind the open page
    const auto before = profile()->getTaskUserInfos().tasks;
    release([panel](engine::Ref* s, Widget::TouchEventType t) { panel->touchTask(s, t); }, refresh);
    EXPECT_EQ(countOf<CTxtTipWidget>(scene_), 1);
    EXPECT_EQ(profile()->getCoin(), 1000);
    EXPECT_EQ(profile()->getTaskUserInfos().tasks, before);
}

TEST_F(CRankLayoutTest, TheGiftIsTakenOnce) {
    const std::vector<int> ids = dailyIds();
    // A claimed task has no row, and a count of five removes the refresh row, so the gift is the
    // one row left.
    dailyTasks({{ids[0], -1}}, 5);
    CRankLayout* panel = open();
    EXPECT_EQ(rowTags(panel), std::vector<int>{-1}) << "the gift row alone";
    release([panel](engine::Ref* s, Widget::TouchEventType t) { panel->touchTask(s, t); },
            findButton(panel, CRankLayout::kGiftTag));
    // -1 marks the gift as taken. The page is rebuilt without a list, so no gift button remains
    // for a second press.
    EXPECT_EQ(profile()->getTaskUserInfos().dailyDoneCount, -1);
    EXPECT_EQ(countOf<CDailyTaskFinishTip>(scene_), 1);
    EXPECT_EQ(taskList(panel), nullptr);
    EXPECT_TRUE(shows(panel->getTaskPage(), "今日任务已完成！"));
}

}  // namespace
