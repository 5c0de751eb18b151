/*
 * Drives the mailbox popup through its row handlers and checks the rows, the profile and the
 * sounds. Mails are pushed into the test profile, open() shows the popup and runs its first
 * frames, and touchRow() calls a row's handler directly. The profile and the list are checked
 * apart because they change at different moments: a touched plain mail leaves the profile at once
 * and its row later, while a quiz mail stays until its paper is answered.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "ui/UiTestSupport.h"
#include "ui/league/CEmailItem.h"
#include "ui/league/CEmailWidget.h"
#include "ui/league/CPaperWidget.h"
#include "ui/league/CQuestionItem.h"

namespace {

using Touch = engine::ui::Widget::TouchEventType;
constexpr int kPlainMail = 10;
constexpr int kQuizA = 11;

class CEmailWidgetTest : public uitest::UiTest {
protected:
    // Mails of the given kinds get ids 1, 2, 3... in order.
    void mails(std::initializer_list<int> kinds) {
        for (int kind : kinds) user().pushOneMail(_mailMsg(kind, "信", "内容"), false);
    }
    CEmailWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_EMAIL);
        frames(15);
        return popup<CEmailWidget>(UI_POPUP_EMAIL);
    }
    static std::vector<int> rowIds(const CEmailWidget* box) {
        std::vector<int> ids;
        for (auto* item : box->getList()->getItems()) ids.push_back(item->getTag());
        return ids;
    }
    static CEmailItem* row(const CEmailWidget* box, int id) {
        // Null when no child carries this id or the child is not a CEmailItem. touchRow()
        // dereferences its argument, so the row must exist.
        return dynamic_cast<CEmailItem*>(box->getList()->getChildByTag(id));
    }
    static void touchRow(CEmailItem* item) { item->touchCb(item->getButton(), Touch::ENDED); }
};

TEST_F(CEmailWidgetTest, AnEmptyMailboxShowsOnlyTheEmptyText) {
    CEmailWidget* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getList()->getItems().empty());
    EXPECT_TRUE(shows(box, CEmailWidget::kEmptyText));
}

TEST_F(CEmailWidgetTest, RowsFollowAscendingMailIds) {
    mails({kPlainMail, kPlainMail, kPlainMail, kPlainMail, kPlainMail, kPlainMail, kPlainMail});
    // Taking 2, 4, 5 and 6 out of 1 to 7 leaves 1, 3 and 7, so gaps in the ids show that rows are
    // tagged by id and not by position.
    for (int gone : {2, 4, 5, 6}) user().removeOneMail(gone, false);
    CEmailWidget* box = open();
    EXPECT_EQ(rowIds(box), (std::vector<int>{1, 3, 7}));
    EXPECT_FALSE(shows(box, CEmailWidget::kEmptyText));
    EXPECT_TRUE(shows(box, "内容"));
}

TEST_F(CEmailWidgetTest, APlainMailIsDeletedAndSavedAndItsRowGoesLater) {
    mails({kPlainMail, 14});
    CEmailWidget* box = open();
    sounds();
    touchRow(row(box, 1));
    EXPECT_EQ(count(sounds(), "sound/key"), 1);
    EXPECT_EQ(user().getMails().count(1), 0u);
    // A second manager loaded from the record text shows that the deletion also holds in the
    // serialised profile.
    UserDataManager reloaded;
    ASSERT_TRUE(reloaded.initFromString(user().toRecordText()));
    EXPECT_EQ(reloaded.getMails().count(1), 0u);
    EXPECT_EQ(rowIds(box), (std::vector<int>{1, 2})) << "the row waits 0.2 s";
    // At 60 frames a second, 13 frames are about 0.217 s, just past the row's 0.2 s delay.
    frames(13);
    EXPECT_EQ(rowIds(box), (std::vector<int>{2}));

    // Deleting the last mail this way leaves the list empty without the text.
    touchRow(row(box, 2));
    frames(13);
    EXPECT_TRUE(box->getList()->getItems().empty());
    EXPECT_FALSE(shows(box, CEmailWidget::kEmptyText));
    EXPECT_EQ(popup<CPaperWidget>(UI_POPUP_PAPER), nullptr);
}

TEST_F(CEmailWidgetTest, AQuizMailOpensItsPaperAndAnsweringItDropsTheRow) {
    mails({kQuizA});
    CEmailWidget* box = open();
    CEmailItem* quiz = row(box, 1);
    ASSERT_NE(quiz, nullptr);
    touchRow(quiz);
    frames(15);
    auto* paper = popup<CPaperWidget>(UI_POPUP_PAPER);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(rowIds(box), (std::vector<int>{1})) << "the quiz row stays";
    EXPECT_EQ(user().getMails().size(), 1u);

    paper->getQuestion()->getRightBox()->setSelected(true);
    paper->touchBt(paper->getSubmitButton(), Touch::ENDED);
    EXPECT_TRUE(rowIds(box).empty()) << "message 5 removes the row at once";
    EXPECT_TRUE(shows(box, CEmailWidget::kEmptyText));
    EXPECT_EQ(popup<CEmailWidget>(UI_POPUP_EMAIL), box) << "the mailbox stays open";
}

TEST_F(CEmailWidgetTest, StaleTouchesAndOtherMessagesChangeNothing) {
    mails({kPlainMail, kPlainMail});
    CEmailWidget* box = open();
    CEmailItem* first = row(box, 1);
    // The mail goes while its row is still up, so the row now names an id the profile lacks.
    // Touching it must neither delete mail 2 nor start the delayed removal of the row.
    user().removeOneMail(1, false);
    sounds();
    touchRow(first);
    EXPECT_EQ(count(sounds(), "sound/key"), 1) << "only the sound";
    EXPECT_EQ(user().getMails().size(), 1u);
    frames(13);
    EXPECT_EQ(rowIds(box), (std::vector<int>{1, 2}));

    // A null payload must be tolerated, and a different message carrying a valid mail id must not
    // be taken for an answer.
    EXPECT_EQ(CUiManage::getInstance()->sendMessage(WIDGET_MSG_MAIL_ANSWERED, nullptr), 0);
    int two = 2;
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_SKILL_GRANTED, &two);
    EXPECT_EQ(rowIds(box), (std::vector<int>{1, 2}));
}

}  // namespace
