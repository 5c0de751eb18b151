// A quiz mail answered and the music switched by taps only, as a play script
// would once the league panel's buttons lead to these screens.
#include "data/Util.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "ui/UiTestSupport.h"
#include "ui/league/CEmailWidget.h"
#include "ui/league/CPaperTip.h"
#include "ui/league/CPaperWidget.h"
#include "ui/league/CQuestionItem.h"
#include "ui/menu/CSetWidget.h"

namespace {

// Plays one session through two popups using taps alone, checking the profile and the open widgets
// after each step. The mail pushed into the profile becomes a list row, the row opens the paper,
// and a right answer submitted there removes the mail and adds props. The settings popup is then
// opened on the same profile.
class MailAndSettingsScriptTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("startui.plist");
    }
    // A failed ASSERT here returns from this helper only, so the test carries on with its next
    // line.
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node);
        frames(15);  // past the 0.2 s grow-ins and closes
    }
};

TEST_F(MailAndSettingsScriptTest, AnswerAQuizMailThenSwitchTheMusicOffAndOn) {
    user().pushOneMail(_mailMsg(11, "", ""), true);
    const int props = static_cast<int>(user().getProps().size());
    CUiManage::getInstance()->show(UI_POPUP_EMAIL);
    frames(15);
    auto* mailbox = popup<CEmailWidget>(UI_POPUP_EMAIL);
    ASSERT_NE(mailbox, nullptr);
    // Fatal, because front() on the next line needs an item.
    ASSERT_EQ(mailbox->getList()->getItems().size(), 1u);
    tapOn(mailbox->getList()->getItems().front());
    auto* paper = popup<CPaperWidget>(UI_POPUP_PAPER);
    ASSERT_NE(paper, nullptr);
    // Copied before submitting, so the later check does not depend on what the static list holds
    // by then.
    const std::vector<int> drawn = CPaperWidget::Stools;
    tapOn(paper->getQuestion()->getRightBox());
    ASSERT_TRUE(paper->getQuestion()->checkAnswer());
    tapOn(paper->getSubmitButton());
    EXPECT_TRUE(user().getMails().empty());
    EXPECT_TRUE(mailbox->getList()->getItems().empty());
    ASSERT_EQ(childrenOf<CPaperTip>().size(), 1u);
    tapAt(engine::Vec2(100, 100));  // anywhere
    frames(15);
    EXPECT_TRUE(childrenOf<CPaperTip>().empty());
    for (int prop : drawn) EXPECT_EQ(user().getProps().count(prop), 1u) << prop;
    // A drawn prop already owned adds no new entry, so the size may stay equal.
    EXPECT_GE(static_cast<int>(user().getProps().size()), props);
    tapOn(mailbox->getCloseButton());
    EXPECT_EQ(popup<CEmailWidget>(UI_POPUP_EMAIL), nullptr);

    // Flag 17 goes to 1 on the first tap and back to 17 on the second.
    user().setMusicFlag(17, true);
    CUiManage::getInstance()->show(UI_POPUP_SET);
    frames(15);
    auto* settings = popup<CSetWidget>(UI_POPUP_SET);
    ASSERT_NE(settings, nullptr);
    tapOn(settings->getButton(CSetWidget::kTagMusic));
    EXPECT_EQ(user().getMusicFlag(), 1);
    EXPECT_EQ(Util::MusicVolume, 0.f);
    tapOn(settings->getButton(CSetWidget::kTagMusic));
    EXPECT_EQ(user().getMusicFlag(), 17);
    EXPECT_EQ(Util::MusicVolume, 1.f);
    tapOn(settings->getButton(CSetWidget::kTagClose));
    EXPECT_EQ(popup<CSetWidget>(UI_POPUP_SET), nullptr);
}

}  // namespace
