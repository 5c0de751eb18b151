/*
 * Checks the group popup's two pages against a profile whose league group is chosen by the test.
 * inGroup() loads that profile before open() shows the popup, and the checks then walk the node
 * tree for positions, tags, texts and image names. Tab touches are made in two steps, first the
 * box's own selection change and then the popup's handler, because the handler has to correct or
 * complete what the box did.
 */
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/UiTestSupport.h"
#include "ui/league/CGroupWidget.h"

namespace {

using Check = engine::ui::CheckBox::EventType;

class CGroupWidgetTest : public uitest::UiTest {
protected:
    void inGroup(int group) {
        std::vector<int> scores;
        for (int i = 0; i < 30; ++i) scores.push_back(9000 - 100 * i);
        // The 30 scores fall from 9000 to 6100 in steps of 100. A failed ASSERT here returns from
        // this helper alone, so the calling test goes on and fails later as well.
        ASSERT_TRUE(user().initFromString(profiletest::leagueRecord(group, scores, 4, 0)));
    }
    CGroupWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_GROUP);
        frames(15);
        return popup<CGroupWidget>(UI_POPUP_GROUP);
    }
    // The my-group page's background, which holds the badge, name and rows.
    static engine::Node* rowsOf(CGroupWidget* popup) { return popup->getMyPage()->getChildren().front(); }
    // The y of every node under `parent` anchored bottom-right at x = 105.
    static std::vector<std::pair<float, std::string>> bands(engine::Node* parent) {
        std::vector<std::pair<float, std::string>> out;
        for (engine::Node* child : parent->getChildren()) {
            // The anchor and x pick the rank column out of the row's other nodes. A node that is
            // neither a label nor a medal image is reported as "?", so it shows up in the
            // comparison. The result keeps child order, which makes the test check order too.
            if (child->getAnchorPoint().x != 1 || child->getPositionX() != 105) continue;
            std::string what;
            if (auto* label = dynamic_cast<engine::Label*>(child)) what = label->getString();
            else what = treeText(child).find("paiming_0") != std::string::npos ? "medal" : "?";
            out.emplace_back(child->getPositionY(), what);
        }
        return out;
    }
};

TEST_F(CGroupWidgetTest, OpensOnTheAllGroupsTabWhichStaysOnASecondTouch) {
    CGroupWidget* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getAllTab()->isSelected());
    EXPECT_TRUE(popup->getAllPage()->isVisible());
    EXPECT_FALSE(popup->getMyPage()->isVisible());
    sounds();
    popup->getAllTab()->setSelected(false);  // the box's own toggle
    popup->checkTouch(popup->getAllTab(), Check::UNSELECTED);
    // The touch had cleared the shown tab, so the handler must select it again, and without a key
    // sound since no page changes.
    EXPECT_TRUE(popup->getAllTab()->isSelected());
    EXPECT_TRUE(sounds().empty());

    popup->getMyTab()->setSelected(true);
    popup->checkTouch(popup->getMyTab(), Check::SELECTED);
    EXPECT_EQ(count(sounds(), "sound/key"), 1);
    EXPECT_FALSE(popup->getAllTab()->isSelected());
    EXPECT_TRUE(popup->getMyPage()->isVisible());
    EXPECT_FALSE(popup->getAllPage()->isVisible());
}

TEST_F(CGroupWidgetTest, MyGroupListsItsRankBandsTopDown) {
    inGroup(12);
    CGroupWidget* popup = open();
    EXPECT_TRUE(shows(popup->getMyPage(), "黄金组"));
    using Band = std::pair<float, std::string>;
    // The bands stand 37 apart: 231, 194, 157, 120.
    EXPECT_EQ(bands(rowsOf(popup)), (std::vector<Band>{{231, "medal"}, {194, "medal"}, {157, "4-10"}, {120, "11-30"}}));
    for (const char* amount : {"2400", "1900", "1400", "900"}) EXPECT_TRUE(shows(rowsOf(popup), amount)) << amount;
    EXPECT_FALSE(shows(rowsOf(popup), "zuanshi_01.png")) << "group 12 pays coins";
    EXPECT_TRUE(shows(popup->getMyPage(), "进行排名。连续一周没有跑酷记录将会降级组别。"));
}

TEST_F(CGroupWidgetTest, AllGroupsRiseAcrossThePageWithThePlayersHighlighted) {
    inGroup(11);
    CGroupWidget* popup = open();
    std::vector<engine::ui::Layout*> cells;
    for (engine::Node* child : popup->getAllPage()->getChildren())
        if (auto* cell = dynamic_cast<engine::ui::Layout*>(child)) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 8u);
    for (size_t k = 0; k < cells.size(); ++k) {
        // Cell k belongs to group 10 + k and sits 15 higher than the one before, from 15 up to
        // 120. Group 11 is therefore k = 1, the one cell with the highlighted background.
        EXPECT_EQ(cells[k]->getTag(), 10 + static_cast<int>(k));
        EXPECT_NEAR(cells[k]->getPositionY(), 15 + 15 * static_cast<float>(k), 1e-3);
        EXPECT_EQ(shows(cells[k], "sets/groupbk_02.png"), k == 1) << k;
    }
    EXPECT_NEAR(cells.back()->getPositionX() + cells.back()->getContentSize().width, 832, 1e-3);
    // Group 14's reward 20100: 20 diamonds; group 10's 500200: 500 coins.
    EXPECT_TRUE(shows(cells[4], "zuanshi_01.png"));
    // The quotes are part of the searched text, so 20 cannot match inside a longer number such as
    // 200.
    EXPECT_TRUE(shows(cells[4], "\"20\""));
    EXPECT_TRUE(shows(cells[0], "jinbi_01.png"));
    EXPECT_TRUE(shows(cells[0], "\"500\""));
}

TEST_F(CGroupWidgetTest, CloseGoesAfterTheDelay) {
    CGroupWidget* popup = open();
    popup->touchBt(popup->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(count(sounds(), "sound/key"), 1);
    frames(13);
    // The local variable hides the fixture's popup() helper, hence this->.
    EXPECT_EQ(this->popup<CGroupWidget>(UI_POPUP_GROUP), nullptr);
}

}  // namespace
