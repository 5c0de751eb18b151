// The not-enough-currency dialog: its text and shop tab by code, and what
// each button sends.
#include <algorithm>

#include "ui/UiScreenSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/shop/CShopWidget.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

class TipShopDialogTest : public ScreenEnv {
protected:
    // The cast gives null when no child carries the tag or the child is of another type. The code
    // travels as a pointer so that a null one can mean that no code was given, a case of its own
    // in the table below.
    CTipShopDialog* open(const int* code) {
        CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, code);
        return dynamic_cast<CTipShopDialog*>(scene_->getChildByTag(UI_POPUP_TIP_SHOP));
    }
    // Searches exactly one level below the dialog's own children, so a button placed directly on
    // the dialog or nested deeper gives nullptr.
    static engine::ui::Button* button(CTipShopDialog* dialog, int tag) {
        for (engine::Node* child : dialog->getChildren())
            if (auto* found = dynamic_cast<engine::ui::Button*>(child->getChildByTag(tag))) return found;
        return nullptr;
    }
    static bool shows(CTipShopDialog* dialog, const std::string& text) {
        const auto texts = textsUnder(dialog);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(TipShopDialogTest, CodeChoosesTextAndTab) {
    const int coins = 2, diamonds = 4, other = 7;
    // Code 2 and a null pointer expect tab 2 with the coin text; 4 and the unlisted 7 both expect
    // tab 1 with the diamond text.
    const std::pair<const int*, int> cases[] = {{&coins, 2}, {&diamonds, 1}, {&other, 1}, {nullptr, 2}};
    for (const auto& [code, tab] : cases) {
        SCOPED_TRACE(code ? *code : -1);
        CTipShopDialog* dialog = open(code);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getShopTab(), tab);
        EXPECT_TRUE(shows(dialog, tab == 2 ? "亲,你没有足够的金币啦！" : "亲,你没有足够的钻石啦！"));
        EXPECT_TRUE(shows(dialog, "赶快进商城购买吧。"));
        EXPECT_FLOAT_EQ(dialog->getScale(), 0.5f) << "grows in from half size";
        // A dialog still on the scene is shown again with its old tab, so without this removal the
        // next case would read the answer of the previous one.
        dialog->removeFromParent();
    }
}

TEST_F(TipShopDialogTest, NoSendsTheResumeMessageAndCloses) {
    MessageCounter resume(WIDGET_MSG_RELAY_RESUME);
    const int code = 4;
    CTipShopDialog* dialog = open(&code);
    // BEGAN must send nothing: only the release counts as a press.
    dialog->touchCb(button(dialog, CTipShopDialog::kNoTag), Widget::TouchEventType::BEGAN);
    EXPECT_EQ(resume.count, 0);
    dialog->touchCb(button(dialog, CTipShopDialog::kNoTag), Widget::TouchEventType::ENDED);
    EXPECT_EQ(resume.count, 1);
    EXPECT_EQ(resume.last, nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key.wav"});
    // Closing is animated, so the dialog leaves the scene only after some frames.
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_TIP_SHOP), nullptr);
}

TEST_F(TipShopDialogTest, NoWithoutAnyListenerIsHarmless) {
    CTipShopDialog* dialog = open(nullptr);
    dialog->touchCb(button(dialog, CTipShopDialog::kNoTag), Widget::TouchEventType::ENDED);
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_TIP_SHOP), nullptr);
}

TEST_F(TipShopDialogTest, YesAsksForTheShopWithoutTheResumeMessage) {
    MessageCounter resume(WIDGET_MSG_RELAY_RESUME);
    const int code = 4;
    CTipShopDialog* dialog = open(&code);
    dialog->touchCb(button(dialog, CTipShopDialog::kYesTag), Widget::TouchEventType::ENDED);
    EXPECT_EQ(resume.count, 0);
    // The shop opens on the diamond tab.
    auto* shop = dynamic_cast<CShopWidget*>(scene_->getChildByTag(UI_POPUP_SHOP));
    ASSERT_NE(shop, nullptr);
    // Code 4 gives the dialog tab 1, which the shop must open as its diamond tab.
    EXPECT_EQ(shop->getSelectedTab()->getTag(), CShopWidget::kDiamondTabTag);
    frames(13);
    EXPECT_EQ(scene_->getChildByTag(UI_POPUP_TIP_SHOP), nullptr);
}

TEST_F(TipShopDialogTest, ASecondRequestShowsTheOpenDialog) {
    const int code = 4;
    CTipShopDialog* first = open(&code);
    // Hidden by hand so that the visibility check below can only pass if the second request shows
    // the dialog again.
    first->setVisible(false);
    const int coins = 2;
    EXPECT_EQ(open(&coins), first);
    EXPECT_TRUE(first->isVisible());
    // The second request asked for coins, which would be tab 2; an open dialog keeps the tab it
    // was built with.
    EXPECT_EQ(first->getShopTab(), 1);
}

}  // namespace
