/*
 * Tests the quiz paper from opening to reward: its tier and prop draw, what each try costs, how an
 * answer is judged, and how the boxes look. quizMail() puts a mail into the profile, open() shows
 * its paper, pick() chooses a box and submit() presses the button. The paper's draw and last box
 * are static members, and the prices live in the shared config, so state can outlast one paper.
 * The fixture restores the prices, and tests that need the draw later copy it.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "kit/CTxtTipWidget.h"
#include "data/AHashConfigManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/video/VideoSystem.h"
#include "ui/UiTestSupport.h"
#include "ui/league/CPaperTip.h"
#include "ui/league/CPaperWidget.h"
#include "ui/league/CQuestionItem.h"

namespace {

using Touch = engine::ui::Widget::TouchEventType;
using Check = engine::ui::CheckBox::EventType;

// Counts the mailbox's "paper answered" messages.
class AnsweredCounter : public engine::Ref {
public:
    AnsweredCounter() {
        // Registered for exactly this object's lifetime; without the matching call in the
        // destructor the manager would keep a pointer to a dead stack object.
        CUiManage::getInstance()->registerMessage(WIDGET_MSG_MAIL_ANSWERED, &AnsweredCounter::on, this);
    }
    ~AnsweredCounter() override {
        CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_MAIL_ANSWERED, &AnsweredCounter::on, this);
    }
    int on(WIDGET_MSG, void* data) {
        ++count;
        // A message without data is still counted, with 0 as its id.
        lastId = data ? *static_cast<int*>(data) : 0;
        return 0;
    }
    int count = 0;
    int lastId = 0;
};

// Sample quiz prices: Number 3 [50 coins, 100 diamonds, 200 diamonds],
// Number 2 [30 coins, 5 diamonds, 10 diamonds], Number 1 [20 coins, 3, 5 diamonds].
class CPaperWidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The price table belongs to the shared config, so a test's own prices would leak into
        // later tests unless TearDown() puts this copy back.
        savedPrices_ = hash().quizPrices;
    }
    void TearDown() override {
        hash().quizPrices = savedPrices_;
        UiTest::TearDown();
    }
    static AHashConfigManager& hash() { return *DataManager::getInstance()->getAHashConfigManager(); }

    // A quiz mail of `type` (11 A, 12 B, 13 C); its id.
    int quizMail(int type) {
        user().pushOneMail(_mailMsg(type, "", ""), false);
        // Mails are keyed by id in ascending order, so the last key is the mail just pushed.
        return user().getMails().rbegin()->first;
    }
    CPaperWidget* open(int mailId) {
        // The id is passed by address; mailId stays alive through the frames below, until this
        // helper returns.
        CUiManage::getInstance()->show(UI_POPUP_PAPER, UI_OPERATOR_SHOW, &mailId);
        frames(15);
        return popup<CPaperWidget>(UI_POPUP_PAPER);
    }
    static void submit(CPaperWidget* paper) { paper->touchBt(paper->getSubmitButton(), Touch::ENDED); }
    static void pick(CPaperWidget* paper, engine::ui::CheckBox* box) {
        // Selecting the box stands for its own toggle, and checkTouch() then clears the other
        // boxes. Skipping the second step would leave two answers selected.
        box->setSelected(true);
        paper->getQuestion()->checkTouch(box, Check::SELECTED);
    }
    static engine::ui::CheckBox* wrongBox(CPaperWidget* paper) {
        for (auto* box : paper->getQuestion()->getBoxes())
            if (box != paper->getQuestion()->getRightBox()) return box;
        return nullptr;
    }
    // Props held by id, in total.
    int propsHeld() const {
        int n = 0;
        // Sums the copies and not the ids, so a second grant of the same prop would be noticed.
        for (const auto& [id, count] : user().getProps()) n += count;
        return n;
    }

private:
    std::vector<std::vector<int>> savedPrices_;
};

TEST_F(CPaperWidgetTest, AQuizMailOpensItsQuestionWithItsTierAndDraw) {
    struct Case {
        int type, tier, draws;
    };
    // The tier is the type minus 11 and the draw shrinks as it rises: type 11 gives tier 0 and
    // three props, type 13 gives tier 2 and one.
    for (const Case c : {Case{11, 0, 3}, Case{12, 1, 2}, Case{13, 2, 1}}) {
        SCOPED_TRACE(c.type);
        const int id = quizMail(c.type);
        CPaperWidget* paper = open(id);
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->getTier(), c.tier);
        // -1 stands for no try yet; the free first try brings it to 0, which is then the index of
        // the first price.
        EXPECT_EQ(paper->getAttempt(), -1);
        EXPECT_EQ(static_cast<int>(CPaperWidget::Stools.size()), c.draws);
        const std::set<int> distinct(CPaperWidget::Stools.begin(), CPaperWidget::Stools.end());
        EXPECT_EQ(distinct.size(), CPaperWidget::Stools.size()) << "no prop twice";
        EXPECT_TRUE(shows(paper, user().getMails().at(id).title));
        for (const char* prefix : {"A:", "B:", "C:", "D:"}) EXPECT_TRUE(shows(paper, prefix)) << prefix;
        paper->removeFromParent();
    }
}

TEST_F(CPaperWidgetTest, AMissingMailOrQuestionClosesThePaper) {
    user().pushOneMail(_mailMsg(10, "", ""), false);  // kind 10: question 0
    // Id 1 is a mail without a question and id 99 is no mail at all; both must end the same way.
    for (int id : {1, 99}) {
        SCOPED_TRACE(id);
        CUiManage::getInstance()->show(UI_POPUP_PAPER, UI_OPERATOR_SHOW, &id);
        auto* paper = popup<CPaperWidget>(UI_POPUP_PAPER);
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->getQuestion(), nullptr);
        // The draw is static, so it must be empty here even if an earlier paper filled it.
        EXPECT_TRUE(CPaperWidget::Stools.empty());
        frames(13);
        EXPECT_EQ(popup<CPaperWidget>(UI_POPUP_PAPER), nullptr);
    }
}

TEST_F(CPaperWidgetTest, TriesAreFreeFirstThenChargedUpTheListAndHeldAtItsEnd) {
    // A price's last digit is its currency, 2 for coins and 1 for diamonds, and the digits before
    // it are the amount: 1002 is 100 coins, 2002 is 200 coins and 51 is 5 diamonds. The first list
    // serves type 11.
    hash().quizPrices = {{1002, 2002, 51}, {302}, {202}};
    CPaperWidget* paper = open(quizMail(11));
    user().setCoin(10000, false);
    user().setDiamond(100, false);
    pick(paper, wrongBox(paper));
    struct Step {
        int coins, diamonds;
    };
    // The first try is free. The second takes 100 coins, the third 200, and the fourth 5 diamonds
    // at the list's last price. The fifth finds no further price and pays 5 diamonds again.
    for (const Step s : {Step{10000, 100}, Step{9900, 100}, Step{9700, 100}, Step{9700, 95}, Step{9700, 90}}) {
        submit(paper);
        EXPECT_EQ(user().getCoin(), s.coins);
        EXPECT_EQ(user().getDiamond(), s.diamonds);
    }
    EXPECT_EQ(paper->getAttempt(), 3) << "held at the list's last index, then one more try";
    EXPECT_EQ(user().getMails().size(), 1u);
    EXPECT_EQ(childrenOf<CTxtTipWidget>().size(), 5u);
    EXPECT_TRUE(shows(paper->getSubmitButton(), "an_01.png"));
    expectPrice(paper->getSubmitButton(), "zuanshi_01.png", "5");
}

TEST_F(CPaperWidgetTest, WithoutAPriceListEveryPaidTryCostsAHundredCoins) {
    // No tier lists at all and tier lists without entries must both fall back to 100 coins. Three
    // wrong tries are one free and two paid, so 1000 becomes 800.
    for (auto prices : {std::vector<std::vector<int>>{}, std::vector<std::vector<int>>{{}, {}, {}}}) {
        hash().quizPrices = prices;
        user().setCoin(1000, false);
        CPaperWidget* paper = open(quizMail(12));
        for (int i = 0; i < 3; ++i) submit(paper);  // nothing selected: wrong
        EXPECT_EQ(user().getCoin(), 800);
        expectPrice(paper->getSubmitButton(), "jinbi_01.png", "100");
        paper->removeFromParent();
    }
}

TEST_F(CPaperWidgetTest, AShortBalanceOpensTheShortageDialogAndTheTryDoesNotCount) {
    hash().quizPrices = {{51}, {51}, {51}};
    CPaperWidget* paper = open(quizMail(11));
    user().setDiamond(3, false);
    submit(paper);
    pick(paper, paper->getQuestion()->getRightBox());
    // The free try is used up, so this one costs 5 diamonds against a balance of 3. Payment comes
    // before judging, which is why even the right answer leaves the mail in place.
    submit(paper);
    EXPECT_NE(scene()->getChildByTag(UI_POPUP_TIP_SHOP), nullptr);
    EXPECT_EQ(user().getDiamond(), 3);
    EXPECT_EQ(paper->getAttempt(), 0);
    EXPECT_EQ(user().getMails().size(), 1u) << "the answer was not evaluated";
}

TEST_F(CPaperWidgetTest, ARightFirstAnswerIsFreeCountsTheQuizTaskOnceAndGrantsTheDrawOnce) {
    const int id = quizMail(11);
    CPaperWidget* paper = open(id);
    // Copied because the draw is static and the rewards are compared with it after the paper has
    // closed.
    const std::vector<int> drawn = CPaperWidget::Stools;
    ASSERT_EQ(drawn.size(), 3u);
    AnsweredCounter answered;
    const auto countersBefore = user().getTaskUserInfos().counters;
    const int coins = user().getCoin();
    const int props = propsHeld();

    pick(paper, paper->getQuestion()->getRightBox());
    submit(paper);
    submit(paper);  // a second press during the close does nothing
    EXPECT_EQ(user().getCoin(), coins);
    EXPECT_EQ(user().getMails().count(id), 0u);
    EXPECT_EQ(answered.count, 1);
    EXPECT_EQ(answered.lastId, id);
    int changed = 0;
    for (const auto& [key, total] : user().getTaskUserInfos().counters) {
        const auto before = countersBefore.find(key);
        // A counter that did not exist before counts as 0, so a newly made one must read 1.
        // Counting the changed keys keeps the check free of the task's own key.
        const int was = before == countersBefore.end() ? 0 : before->second;
        if (total != was) {
            ++changed;
            EXPECT_EQ(total, was + 1) << key;
        }
    }
    EXPECT_EQ(changed, 1) << "one quiz task event";

    CPaperTip* tip = childrenOf<CPaperTip>().empty() ? nullptr : childrenOf<CPaperTip>().back();
    ASSERT_NE(tip, nullptr);
    frames(13);
    EXPECT_EQ(popup<CPaperWidget>(UI_POPUP_PAPER), nullptr) << "the paper goes 0.2 s after the reward opens";
    EXPECT_EQ(propsHeld(), props) << "the reward waits for a tap";
    // The paper is already gone, so the tip must live on without it. The first tap grants the
    // three props, and the second must add nothing.
    tip->touchBt(tip->getButton(), Touch::ENDED);
    tip->touchBt(tip->getButton(), Touch::ENDED);
    EXPECT_EQ(propsHeld(), props + 3);
    for (int prop : drawn) EXPECT_GE(user().getProps().at(prop), 1) << prop;
}

TEST_F(CPaperWidgetTest, AnswerBoxesActAsRadioButtonsAndMayBeCleared) {
    CPaperWidget* paper = open(quizMail(11));
    const auto& boxes = paper->getQuestion()->getBoxes();
    pick(paper, boxes[0]);
    pick(paper, boxes[1]);
    EXPECT_FALSE(boxes[0]->isSelected());
    EXPECT_TRUE(boxes[1]->isSelected());
    EXPECT_EQ(CPaperWidget::SpLastBox, boxes[1]);

    pick(paper, paper->getQuestion()->getRightBox());
    paper->getQuestion()->getRightBox()->setSelected(false);  // touched again
    // Clearing the right box must not leave it remembered as the answer, so the submit below has
    // to be judged wrong.
    paper->getQuestion()->checkTouch(paper->getQuestion()->getRightBox(), Check::UNSELECTED);
    submit(paper);
    EXPECT_EQ(user().getMails().size(), 1u) << "no answer counts as wrong";
}

// Drawn as the player sees it: at opening no answer shows a tick; a tap on
// one ticks that one only, and the others stay as they were.
TEST_F(CPaperWidgetTest, OnlyTheChosenAnswerShowsATick) {
    // Loaded before the paper opens, so that the boxes can find their images in this sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("startui.plist");
    CPaperWidget* paper = open(quizMail(11));
    const auto& boxes = paper->getQuestion()->getBoxes();
    engine::OffscreenVideoSystem video(1280, 720);
    // Saturated green pixels (the tick) inside each box, as drawn now.
    auto ticks = [&] {
        video.drawFrame(engine::visitRunningScene());
        const engine::Image& img = *video.lastFrame();
        std::vector<int> counts;
        for (const auto* box : boxes) {
            const engine::Rect r = box->getBoundingBox();
            // The bounding box is in the parent's space, so both corners are converted through the
            // parent and not through the box.
            const engine::Vec2 lo = box->getParent()->convertToWorldSpace(r.origin);
            const engine::Vec2 hi =
                box->getParent()->convertToWorldSpace(r.origin + engine::Vec2(r.size.width, r.size.height));
            int n = 0;
            for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
                for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                    // World y counts up from the bottom and image rows count down from the top: in
                    // a 720-row picture, y = 0 is row 719.
                    const uint8_t* p = img.pixel(x, 719 - y);
                    // Green must beat both other channels by more than 60, so a pixel of 40, 160,
                    // 50 counts and a pale 200, 230, 190 does not.
                    if (p[1] > p[0] + 60 && p[1] > p[2] + 60) ++n;
                }
            counts.push_back(n);
        }
        return counts;
    };
    EXPECT_EQ(ticks(), std::vector<int>(4, 0));
    tap(boxes[2]);
    frames(2);
    ASSERT_TRUE(boxes[2]->isSelected());
    const std::vector<int> after = ticks();
    EXPECT_GT(after[2], 20);
    EXPECT_EQ(after[0] + after[1] + after[3], 0);
}

// Each box stands after its answer's text, level with it, covering none of it.
TEST_F(CPaperWidgetTest, EachAnswerBoxStandsClearOfItsText) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("startui.plist");
    CPaperWidget* paper = open(quizMail(11));
    for (auto* box : paper->getQuestion()->getBoxes()) {
        const engine::Node* text = box->getParent()->getChildByTag(101);
        ASSERT_NE(text, nullptr);
        // Box and text share a parent, so their bounding boxes can be compared without conversion.
        const engine::Rect b = box->getBoundingBox();
        const engine::Rect t = text->getBoundingBox();
        ASSERT_GT(b.size.width, 0.f);
        EXPECT_GE(b.getMinX(), t.getMaxX()) << "the box covers the end of its answer";
        EXPECT_GE(b.getMinY(), t.getMinY());
    }
}

TEST_F(CPaperWidgetTest, TheDrawTakesEveryCopyOfADrawnId) {
    // Pool A, A, B, B: whichever comes first, the other comes second.
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        // Three are asked for, but drawing 1 removes both of its copies and leaves 2, 2, and
        // drawing 2 then empties the pool. The result is shorter than the request and holds no
        // repeat.
        const std::vector<int> drawn = CPaperWidget::drawFrom({1, 1, 2, 2}, 3);
        ASSERT_EQ(drawn.size(), 2u) << "two distinct ids only";
        EXPECT_NE(drawn[0], drawn[1]);
    }
    EXPECT_TRUE(CPaperWidget::drawFrom({}, 3).empty());
}

}  // namespace
