/*
 * Opens the task dialog on a small progress table and checks which rows it lists, in what order,
 * and what a claim changes; other tests call the fraction and reward text functions directly or
 * put the daily gift into the scene. The shared state is the tasks map in the user data, from task
 * id to a number: -2 is complete, -1 is claimed, and zero or more is progress towards the target.
 * SetUp fills the map, and a test that needs other values changes it before calling open().
 */
#include "data/TaskConfigManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "ui/UiTestSupport.h"
#include "ui/rewards/CDailyTaskFinishTip.h"
#include "ui/rewards/CTaskItem2.h"
#include "ui/rewards/CTaskTipWidget.h"
#include "ui/rewards/CTaskView.h"
#include "ui/rewards/CTaskWidget.h"

namespace {

// Sample goal tasks: 1001001 (level role 1001 twice, 500 coins, then
// 1001002), 1101001 (800 coins), 1201001 (5 diamonds), 1401001 (300 coins
// and three of prop 1001), 2601001 (100 jumps, 500 coins).
class CTaskWidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto& tasks = user().getTaskUserInfos().tasks;
        tasks.clear();
        tasks[1001001] = 1;   // 1 of 2
        tasks[1101001] = -2;  // complete
        tasks[2601001] = 30;  // 30 of 100
        tasks[1201001] = -1;  // claimed
        // An odd hundreds digit marks a daily task: 1001001 / 100 is 10010, which is even, so that
        // one is a goal task. One complete daily task is enough to show that the list leaves such
        // tasks out.
        for (const auto& [id, row] : DataManager::getInstance()->getTaskConfigManager()->getTaskInfos())
            if ((id / 100) % 2 != 0) {
                tasks[id] = -2;  // a daily task, complete
                break;
            }
        user().save();
    }
    CTaskWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_TASK);
        frames(13);
        sounds();
        return popup<CTaskWidget>(UI_POPUP_TASK);
    }
    // Each row carries its task id as its tag, so the result gives the ids in display order.
    static std::vector<int> rowIds(CTaskWidget* dialog) {
        std::vector<int> ids;
        for (auto* item : dialog->getView()->getList()->getItems()) ids.push_back(item->getTag());
        return ids;
    }
    // Gives null when no row has the id, which is how a test sees that a row has left the list.
    static CTaskItem2* row(CTaskWidget* dialog, int id) {
        for (auto* item : dialog->getView()->getList()->getItems())
            if (item->getTag() == id) return dynamic_cast<CTaskItem2*>(item);
        return nullptr;
    }
};

TEST_F(CTaskWidgetTest, ListsUnclaimedGoalTasksMostCompleteFirst) {
    CTaskWidget* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Sorted by fraction: complete counts as 1.0, then 1 / 2 = 0.5, then 30 / 100 = 0.3. The
    // claimed 1201001 and the daily task are absent.
    EXPECT_EQ(rowIds(dialog), (std::vector<int>{1101001, 1001001, 2601001}));
    EXPECT_EQ(row(dialog, 1101001)->getClaimButton()->getTitleText(), "可领取");
    EXPECT_TRUE(row(dialog, 1101001)->getClaimButton()->isEnabled());
    // An unfinished task hides its button, yet the title is still set.
    EXPECT_FALSE(row(dialog, 1001001)->getClaimButton()->isVisible());
    EXPECT_EQ(row(dialog, 1001001)->getClaimButton()->getTitleText(), "进行中");
}

TEST_F(CTaskWidgetTest, ProgressPastTheTargetIsClaimable) {
    // The stored value stays a plain count and is not turned into -2, so reaching the target must
    // be enough to make the row claimable.
    user().getTaskUserInfos().tasks[2601001] = 150;
    CTaskWidget* dialog = open();
    EXPECT_EQ(rowIds(dialog), (std::vector<int>{2601001, 1101001, 1001001})) << "1.5 before 1.0";
    EXPECT_EQ(row(dialog, 2601001)->getClaimButton()->getTitleText(), "可领取");
    EXPECT_FALSE(row(dialog, 2601001)->getChildByTag(101)->isVisible()) << "no bar";
}

TEST_F(CTaskWidgetTest, ATargetOfZeroCountsAsReachedNeverDivided) {
    _taskInfo task;
    // A target of zero or less gives 1.0 whatever the progress, and -2 gives 1.0 whatever the
    // target; only the last two cases divide, as in 3 / 10 = 0.3.
    for (const auto& [state, number, expected] :
         {std::tuple{0, 0, 1.f}, {5, -3, 1.f}, {-2, 10, 1.f}, {3, 10, 0.3f}, {0, 10, 0.f}}) {
        task.Number = number;
        EXPECT_FLOAT_EQ(CTaskView::fraction(state, task), expected) << state << "/" << number;
    }
}

TEST_F(CTaskWidgetTest, RewardTexts) {
    const auto* table = DataManager::getInstance()->getTaskConfigManager();
    EXPECT_EQ(CTaskItem2::rewardText(*table->getTaskInfo(1001001)), "500金币");
    EXPECT_EQ(CTaskItem2::rewardText(*table->getTaskInfo(1201001)), "5钻石");
    EXPECT_EQ(CTaskItem2::rewardText(*table->getTaskInfo(1001002)), "1000金币、5钻石");
    EXPECT_EQ(CTaskItem2::rewardText(*table->getTaskInfo(1401001)), "300金币、(3)个攻击");
    _taskInfo unknownProp = *table->getTaskInfo(1201001);
    // A prop id that cannot be resolved adds nothing to the text, not even a separator.
    unknownProp.Awardprop = 99992;
    EXPECT_EQ(CTaskItem2::rewardText(unknownProp), "5钻石");
}

TEST_F(CTaskWidgetTest, ClaimOnceThenTheSuccessorOnReopen) {
    // Must be set before open() so that the row is built with an enabled button.
    user().getTaskUserInfos().tasks[1001001] = -2;
    CTaskWidget* dialog = open();
    CTaskItem2* claimed = row(dialog, 1001001);
    ASSERT_NE(claimed, nullptr);
    const int coins = user().getCoin();
    tap(claimed->getClaimButton());
    // The first tap disables the button at once, so this one pays nothing: the balance rises by
    // 500, not 1000.
    tap(claimed->getClaimButton());
    EXPECT_EQ(user().getCoin(), coins + 500);
    EXPECT_EQ(claimed->getClaimButton()->getTitleText(), "已领取");
    EXPECT_FALSE(claimed->getClaimButton()->isEnabled());
    auto tips = childrenOf<CTaskTipWidget>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_TRUE(shows(tips[0], "x500"));
    frames(15);
    EXPECT_EQ(row(dialog, 1001001), nullptr) << "the row leaves the list";
    tapAt(engine::Vec2(640, 360));  // close the tip
    tap(dialog->getCloseButton());
    frames(15);
    dialog = open();
    const auto ids = rowIds(dialog);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1001001), 0);
    // The test never puts 1001002 into the map, so its row shows that the claim of 1001001 added
    // it.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1001002), 1) << "the successor";
}

TEST_F(CTaskWidgetTest, EmptyListOpensAndClosesWithTheRefresh) {
    user().getTaskUserInfos().tasks.clear();
    CTaskWidget* dialog = open();
    EXPECT_TRUE(rowIds(dialog).empty());
    // Drops what the opening sent, so the exact comparison below sees only the messages of the
    // close.
    recorder->clear();
    tap(dialog->getCloseButton());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
    // The message goes out with the tap, while the dialog itself is only gone some frames later.
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_TASK_CLOSED});
    frames(15);
    EXPECT_EQ(popup<CTaskWidget>(UI_POPUP_TASK), nullptr);
}

TEST_F(CTaskWidgetTest, DailyGiftGrantsTenDiamondsOnce) {
    auto* gift = CDailyTaskFinishTip::create();
    scene()->addChild(gift);
    expectPrice(gift, "zuanshi_01.png", "");
    EXPECT_TRUE(shows(gift, "x10"));
    const int coins = user().getCoin(), diamonds = user().getDiamond();
    // A tap outside the panel claims as well. The second tap comes while the gift is closing and
    // must not make it 20 diamonds.
    tapAt(engine::Vec2(100, 100));  // the dimmed area
    tapAt(engine::Vec2(640, 360));  // the panel, during the close
    EXPECT_EQ(user().getDiamond(), diamonds + 10);
    EXPECT_EQ(user().getCoin(), coins);
    frames(15);
    EXPECT_TRUE(childrenOf<CDailyTaskFinishTip>().empty());
}

}  // namespace
