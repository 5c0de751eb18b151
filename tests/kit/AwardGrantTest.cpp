/*
 * Feeds lists of id and count pairs to getAwardById and checks the effect in three places: the
 * live user, the record saved in UserDefault and the popup on the scene. A list that isn't empty
 * returns 1, saves and shows a popup even when no pair in it changes anything. buildAwardLines is
 * checked apart from that, as a filter from pairs to display lines.
 */
#include "kit/CGotTipWidget.h"
#include "data/PropConfigManager.h"
#include "engine/platform/Base64.h"
#include "engine/platform/UserDefault.h"
#include "ui/UiTestSupport.h"
#include "kit/AwardGrant.h"

namespace {

class AwardGrantTest : public uitest::UiTest {
protected:
    // Decodes what was last saved, so comparing it with user().toRecordText() tells whether the
    // live state has reached storage.
    static std::string storedRecord() {
        return engine::Base64::decodeToString(engine::UserDefault::getInstance()->getStringForKey("defaultuser"));
    }
};

TEST_F(AwardGrantTest, EmptyListGrantsSavesAndShowsNothing) {
    // These coins are the probe: a save made for the empty list would write them and alter the
    // stored text.
    user().addCoin(100, false);  // changed but not saved
    const std::string before = storedRecord();
    bool closed = false;
    EXPECT_EQ(getAwardById("c", {}, [&] { closed = true; }), 0);
    frames(30);
    EXPECT_EQ(storedRecord(), before);
    EXPECT_TRUE(childrenOf<CGotTipWidget>().empty());
    // The callback isn't run for an empty list, so a caller has only the returned 0 to tell it
    // that no popup will close.
    EXPECT_FALSE(closed);
}

TEST_F(AwardGrantTest, EachKindAppliesAndTheWholeListIsSavedAndShown) {
    struct Case {
        const char* what;
        AwardList awards;
        int coins, diamonds, stamina, mails;
    };
    // The longer ids are an object number times 100 plus a two-digit kind: 1026 * 100 + 13 is
    // 102613. The four numbers after each list are the expected coins, diamonds, stamina and
    // mails.
    const Case cases[] = {
        {"coins", {{212, 500}}, 500, 0, 0, 0},
        {"diamonds", {{112, 20}}, 0, 20, 0, 0},
        {"negative currency counts change nothing", {{212, -50}, {112, -5}}, 0, 0, 0, 0},
        {"stamina tool", {{513, 3}}, 0, 0, 3, 0},
        {"a quiz paper is one mail whatever the count", {{1026 * 100 + 13, 4}}, 0, 0, 0, 1},
        {"unknown kinds and negative ids grant nothing", {{114, 9}, {-212, 40}, {0, 5}}, 0, 0, 0, 0},
        {"duplicates all apply", {{212, 10}, {212, 15}}, 25, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mails are compared as a total and not as a difference, so each case has to start from a
        // fresh record.
        user().initDefaultUserData();
        const int coin0 = user().getCoin(), accum0 = user().getAccumCoin(), diamond0 = user().getDiamond();
        const int stamina0 = user().getFantuan();
        EXPECT_EQ(getAwardById("caption", c.awards, nullptr), 1);
        EXPECT_EQ(user().getCoin() - coin0, c.coins);
        // Granted coins count towards the accumulated total as well, by the same amount.
        EXPECT_EQ(user().getAccumCoin() - accum0, c.coins);
        EXPECT_EQ(user().getDiamond() - diamond0, c.diamonds);
        EXPECT_EQ(user().getFantuan() - stamina0, c.stamina);
        EXPECT_EQ(static_cast<int>(user().getMails().size()), c.mails);
        EXPECT_EQ(storedRecord(), user().toRecordText());
        auto tips = childrenOf<CGotTipWidget>();
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_TRUE(shows(tips[0], "获得以下物品"));
        // The popup starts at half size and has grown to full size 13 frames later.
        EXPECT_FLOAT_EQ(tips[0]->getScale(), 0.5f);
        frames(13);
        EXPECT_FLOAT_EQ(tips[0]->getScale(), 1.0f);
        // Removed by hand so that the next case again finds exactly one popup.
        tips[0]->removeFromParent();
    }
}

TEST_F(AwardGrantTest, RoleAndSkillUnlockOnceFreeAndOwnedOnesAreSkipped) {
    const int coins = user().getCoin();
    // In order: a new role, the same role again, a role that doesn't exist, a new skill and a
    // skill whose level must stay as it is.
    const AwardList awards = {
        {1002 * 100 + 10, 1}, {1002 * 100 + 10, 1}, {9999 * 100 + 10, 1}, {1003 * 100 + 11, 1}, {1001 * 100 + 11, 1}};
    ASSERT_EQ(user().getRoleUser(1002), nullptr);
    ASSERT_EQ(user().getSkills().count(1003), 0u);
    const int skill1001 = user().getSkillLevel(1001);
    EXPECT_EQ(getAwardById("c", awards, nullptr), 1);
    ASSERT_NE(user().getRoleUser(1002), nullptr);
    EXPECT_EQ(user().getRoleUser(1002)->level, 1);
    EXPECT_EQ(user().getRoleUser(9999), nullptr);
    EXPECT_EQ(user().getSkills().at(1003), 1);
    EXPECT_EQ(user().getSkillLevel(1001), skill1001);
    EXPECT_EQ(user().getCoin(), coins) << "free of charge";
    // Five pairs are more than the popup draws as items: it shows the caption alone.
    EXPECT_TRUE(shows(childrenOf<CGotTipWidget>().at(0), "\"c\""));
}

TEST_F(AwardGrantTest, ThePopupListsPairsThatChangedNothing) {
    // With the role owned beforehand neither pair has an effect, yet its picture is drawn: the
    // popup follows the list it was given, not what was granted.
    user().unlockRole(1002, true, false);
    getAwardById("c", {{1002 * 100 + 10, 1}, {114, 9}}, nullptr);
    const auto tips = childrenOf<CGotTipWidget>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_TRUE(shows(tips[0], CGotTipWidget::pictureOf(1002 * 100 + 10)));
}

TEST_F(AwardGrantTest, VipSetsThirtyDaysAndOtherObjectsNothing) {
    EXPECT_EQ(getAwardById("c", {{199, 1}, {399, 1}}, nullptr), 1);
    EXPECT_EQ(user().getVip(), 1);
    EXPECT_EQ(user().getVipCount(1), 30);
    EXPECT_EQ(storedRecord(), user().toRecordText());
}

TEST_F(AwardGrantTest, ClosingThePopupRunsTheCallbackOnce) {
    int closed = 0;
    getAwardById("c", {{212, 1}}, [&] { ++closed; });
    // Lets the popup reach full size before it is tapped.
    frames(13);
    tapAt(engine::Vec2(640, 360));
    // A second tap before the popup has had its 15 frames to go away must not run the callback
    // again.
    tapAt(engine::Vec2(640, 360));
    frames(15);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(childrenOf<CGotTipWidget>().empty());
}

TEST_F(AwardGrantTest, AwardLinesKeepCurrencyAndKnownTools) {
    const auto* props = DataManager::getInstance()->getPropConfigManager();
    ASSERT_NE(props->getPropInfo(1003), nullptr);
    // Three of the eight pairs survive, in the order given: coins, tool 1003 and diamonds. Dropped
    // are the zero and negative ids, the role, the VIP pair and a tool number with no
    // configuration.
    const auto lines = buildAwardLines({{212, 100},
                                        {1003 * 100 + 13, 2},
                                        {0, 5},
                                        {1001 * 100 + 10, 1},
                                        {112, 7},
                                        {424242 * 100 + 13, 1},
                                        {-112, 3},
                                        {199, 1}});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].icon, "jinbi_01.png");
    EXPECT_EQ(lines[0].count, 100);
    EXPECT_EQ(lines[1].icon, props->getPropInfo(1003)->icon);
    EXPECT_EQ(lines[1].id, 1003 * 100 + 13);
    EXPECT_EQ(lines[1].count, 2);
    EXPECT_EQ(lines[2].icon, "zuanshi_01.png");
    for (const auto& line : lines) EXPECT_TRUE(line.name.empty());
}

}  // namespace
