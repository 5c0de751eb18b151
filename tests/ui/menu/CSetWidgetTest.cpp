/*
 * Drives the settings popup and checks what it changes in the profile, the volumes and its own
 * pages. The fixture opens it through CUiManage, lets fifteen frames pass and then calls its touch
 * handlers directly instead of sending touches. The switches write the profile's music flag and
 * the global volumes in Util, so those checks read shared state as well as pictures. The distance
 * text comes from a static function and is tested without a popup.
 */
#include "data/Util.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/UiTestSupport.h"
#include "kit/CChangeName.h"
#include "ui/menu/CSetWidget.h"

namespace {

using Touch = engine::ui::Widget::TouchEventType;
using Check = engine::ui::CheckBox::EventType;

class CSetWidgetTest : public uitest::UiTest {
protected:
    CSetWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_SET);
        frames(15);
        return popup<CSetWidget>(UI_POPUP_SET);
    }
    // ASSERT_NE needs a function returning void and leaves just this helper when it fails, so the
    // calling test goes on after a missing button.
    static void press(CSetWidget* popup, int tag) {
        engine::ui::Button* button = popup->getButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        popup->touchBt(button, Touch::ENDED);
    }
    // The handler is called directly, so the helper first flips the box as a real tap would. A tap
    // on the tab already active therefore reaches the handler with its box unselected, and the
    // handler has to select it again. The event passed is SELECTED in both cases.
    static void touchTab(CSetWidget* popup, engine::ui::CheckBox* tab) {
        tab->setSelected(!tab->isSelected());  // the box's own toggle
        popup->checkTouch(tab, Check::SELECTED);
    }
};

// The flag holds both switches as a sum, 16 for music and 1 for sound. From 17 the music switch
// leads to 1 and back to 17, and the sound switch then leads to 16.
TEST_F(CSetWidgetTest, TheMusicSwitchGoesSeventeenToOneAndBackWithTheVolume) {
    user().setMusicFlag(17, false);
    CSetWidget* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(shows(popup->getButton(CSetWidget::kTagMusic), "sets/on.png"));
    EXPECT_TRUE(shows(popup->getButton(CSetWidget::kTagSound), "sets/on.png"));

    press(popup, CSetWidget::kTagMusic);
    EXPECT_EQ(user().getMusicFlag(), 1);
    EXPECT_EQ(Util::MusicVolume, 0.f);
    EXPECT_TRUE(shows(popup->getButton(CSetWidget::kTagMusic), "sets/off.png"));
    // Loading a second manager from the record text shows that the new flag is part of what gets
    // saved, not just a value in memory.
    UserDataManager saved;
    ASSERT_TRUE(saved.initFromString(user().toRecordText()));
    EXPECT_EQ(saved.getMusicFlag(), 1);

    press(popup, CSetWidget::kTagMusic);
    EXPECT_EQ(user().getMusicFlag(), 17);
    EXPECT_EQ(Util::MusicVolume, 1.f);
    EXPECT_TRUE(shows(popup->getButton(CSetWidget::kTagMusic), "sets/on.png"));

    press(popup, CSetWidget::kTagSound);
    EXPECT_EQ(user().getMusicFlag(), 16);
    EXPECT_EQ(Util::SoundVolume, 0.f);
    press(popup, CSetWidget::kTagSound);
    EXPECT_EQ(Util::SoundVolume, 1.f);
}

// A distance of 400757 is one lap, and 400757 / 68075696 is 0.589 percent, printed as 0.6. At
// 68075696 the text still gives a percentage, 100.0; at 70000000 it has changed to the wording for
// beating all friends.
TEST_F(CSetWidgetTest, TheEarthTipComparesTheLifetimeDistance) {
    struct Case {
        int distance;
        const char* tip;
    };
    for (const Case c : {Case{0, "tips：你跑的距离可以围绕地球0.00圈，超越0.0%好友"},
                         Case{400757, "tips：你跑的距离可以围绕地球1.00圈，超越0.6%好友"},
                         Case{68075696, "tips：你跑的距离可以围绕地球169.87圈，超越100.0%好友"},
                         Case{70000000, "tips：你跑的距离可以围绕地球174.67圈，秒杀一切好友！"}})
        EXPECT_EQ(CSetWidget::earthTip(c.distance), c.tip) << c.distance;
}

TEST_F(CSetWidgetTest, TabsShowOnePageAndTheShareButtonOnlyWithTheRecords) {
    CSetWidget* popup = open();
    EXPECT_TRUE(popup->getSetTab()->isSelected());
    EXPECT_TRUE(popup->getSetPage()->isVisible());
    EXPECT_FALSE(popup->getShareButton()->isVisible());
    sounds();
    // A tap on the open tab must leave it selected and make no sound.
    touchTab(popup, popup->getSetTab());
    EXPECT_TRUE(popup->getSetTab()->isSelected());
    EXPECT_TRUE(sounds().empty());

    // Changing tabs has to swap three things together: the selected box, the visible page and the
    // share button, which shows with the records and is hidden again on the version page.
    touchTab(popup, popup->getRecordTab());
    EXPECT_EQ(count(sounds(), "sound/key"), 1);
    EXPECT_TRUE(popup->getRecordPage()->isVisible());
    EXPECT_FALSE(popup->getSetPage()->isVisible());
    EXPECT_FALSE(popup->getSetTab()->isSelected());
    EXPECT_TRUE(popup->getShareButton()->isVisible());

    touchTab(popup, popup->getVersionTab());
    EXPECT_TRUE(popup->getVersionPage()->isVisible());
    EXPECT_FALSE(popup->getRecordPage()->isVisible());
    EXPECT_FALSE(popup->getShareButton()->isVisible());
    EXPECT_TRUE(shows(popup->getVersionPage(), "当前版本V"));
    EXPECT_TRUE(shows(popup->getVersionPage(), "微博:Zembrook"));
}

TEST_F(CSetWidgetTest, TheRecordsShowTheLifetimeTotals) {
    // The profile is reloaded from its own record text first, so the totals shown are ones that
    // survive saving and loading.
    ASSERT_TRUE(user().initFromString(user().toRecordText()));
    CSetWidget* popup = open();
    // The expected texts are built from the profile's values, so the test holds whatever totals
    // the sample profile carries.
    const std::string runs = std::to_string(user().getRunTime()) + "次";
    EXPECT_TRUE(shows(popup->getRecordPage(), runs));
    EXPECT_TRUE(shows(popup->getRecordPage(), std::to_string(user().getAcuDiatance()) + "米"));
    EXPECT_TRUE(shows(popup->getRecordPage(), CSetWidget::earthTip(user().getAcuDiatance())));
}

// Renaming adds a second dialog and leaves the same settings object open beneath it. Closing is
// delayed: the popup is still found right after the press and is gone thirteen frames later.
TEST_F(CSetWidgetTest, RenameOpensOverTheDialogAndCloseWaits) {
    CSetWidget* dialog = open();
    press(dialog, CSetWidget::kTagRename);
    ASSERT_EQ(childrenOf<CChangeName>().size(), 1u);
    EXPECT_EQ(this->popup<CSetWidget>(UI_POPUP_SET), dialog) << "the settings stay beneath";
    press(dialog, CSetWidget::kTagClose);
    EXPECT_NE(this->popup<CSetWidget>(UI_POPUP_SET), nullptr);
    frames(13);
    EXPECT_EQ(this->popup<CSetWidget>(UI_POPUP_SET), nullptr);
}

}  // namespace
