/*
 * Books a finished run into the user data and presents the result. init() first calls initData()
 * for the league and task updates, then builds the panel and starts a timed sequence through
 * runScore(). That sequence calls countStep() repeatedly and ends in runScoreEndCb(), which picks
 * what opens next and turns the buttons on. m_rankResult carries the league outcome from the first
 * phase to the last. The order inside init() matters, because labels read values that earlier
 * steps have just updated.
 */
#include "app/CSettleOutWidget.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/CGroupUpTip.h"
#include "app/CRankOutTip.h"
#include "kit/GuideScene.h"
#include "app/MainScene.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "kit/TipLayer.h"
#include "data/DataManager.h"
#include "data/PackPayConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/rewards/CTaskView.h"

using namespace engine;
using engine::ui::Widget;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
const Color3B kCaptionColour(135, 92, 40);
const Color3B kValueColour(97, 57, 8);
const Color3B kBestColour(234, 232, 175);

// The per-run task counters of distance and score, and the quiz mail kinds.
constexpr int kTaskRunDistance = 27;
constexpr int kTaskRunScore = 28;
// Added to a level to form the mail kind, so level 3 sends kind 13.
constexpr int kMailKindOfLevel = 10;
// Past these guide steps the run counts for tasks and league, and is no
// longer the tutorial run.
constexpr int kGuideStepCounted = 4;
constexpr int kGuideStepTutorial = 1;

Label* rowText(const std::string& text, const Color3B& colour) {
    Label* label = Label::createWithTTF(text, kFont, 24);
    label->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    return label;
}

// Lays items left to right from x 0, vertically centred in a row of height
// 40, 5 apart; the row's width is theirs with the gaps.
ui::Layout* textRow(const std::vector<Node*>& items) {
    auto* row = ui::Layout::create();
    float x = 0.f;
    for (size_t i = 0; i < items.size(); ++i) {
        Node* item = items[i];
        item->setAnchorPoint(Vec2(0.f, 0.5f));
        item->setPosition(Vec2(x, 20.f));
        row->addChild(item);
        // The gap is left out after the last item, so widths 40, 20 and 24 give 40 + 5 + 20 + 5 +
        // 24 = 94 and the row can be centred exactly.
        x += item->getContentSize().width + (i + 1 < items.size() ? 5.f : 0.f);
    }
    row->setContentSize(Size(x, 40.f));
    return row;
}

// Starts both invisible and disabled, so the button cannot be pressed during the count-up;
// runScoreEndCb() turns it on.
ui::Button* hiddenButton(const char* normal, const char* pressed, const Vec2& at) {
    ui::Button* button = ui::Button::create(normal, pressed, "", Widget::TextureResType::PLIST);
    button->setPosition(at);
    button->setVisible(false);
    button->setEnabled(false);
    return button;
}

}  // namespace

CSettleOutWidget* CSettleOutWidget::create() { return createAutoreleased<CSettleOutWidget>(); }

// Runs before any child is built. A missing manager or an early guide step is not a failure: the
// method still returns true, so the result is shown without these updates.
bool CSettleOutWidget::initData() {
    m_rankResult = 0;
    DataManager* data = DataManager::getInstance();
    UserDataManager* user = data->getUserDataManager();
    RunOnceDataManager* run = data->getRunOnceDataManager();
    // Step 4 itself is still excluded; counting begins at step 5. m_rankResult then stays 0, which
    // later means no league tip.
    if (!user || !run || user->getGuideStep() <= kGuideStepCounted) return true;

    run->updateTaskInfo(kTaskRunDistance, -1, run->getDistance());
    run->updateTaskInfo(kTaskRunScore, -1, run->getScore());
    user->checkPlayTaskUpate(false);
    // Kept for runScoreEndCb(), which tests its bits about a second later to choose the tip.
    m_rankResult = user->updateRankInfo(run->getScore(), 1, false);
    user->addAcuDiatance(run->getDistance());
    for (int level : run->GetMailLevels()) user->pushOneMail(_mailMsg(level + kMailKindOfLevel, "", "", 1), false);
    // One save after the loop covers the tasks, league, distance and mails together.
    user->save();
    return true;
}

bool CSettleOutWidget::init() {
    // The order of the test matters: a layer that fails to initialise returns before initData()
    // touches the profile. Each successful call settles the run again, so init() must run once per
    // run.
    if (!Layer::init() || !initData()) return false;
    DataManager* data = DataManager::getInstance();
    UserDataManager* user = data->getUserDataManager();
    const RunOnceDataManager* run = data->getRunOnceDataManager();
    // Without run data the score, distance and coins all count as 0, and the panel is still built.
    const int score = run ? run->getScore() : 0;
    const int distance = run ? run->getDistance() : 0;
    const int coins = run ? run->getCoin() : 0;

    if (Sprite* back = Sprite::create("gameBK.png")) {
        back->setPosition(Vec2(640.f, 360.f));
        addChild(back, -1);
    }

    CTaskView* tasks = CTaskView::create();
    const Size taskSize = tasks->getContentSize();
    // Leaves 108 to the right of the task view. If it were 480 wide, it would start at 1280 - 588
    // = 692.
    const float taskX = 1280.f - (taskSize.width + 108.f);
    tasks->setPosition(Vec2(taskX, 160.f));
    addChild(tasks);

    m_share = hiddenButton("settleout/fenxianghaoyou_01.png", "settleout/fenxianghaoyou_02.png", Vec2(1042.f, 100.f));
    m_share->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchShare(s, t); });
    addChild(m_share);
    m_restart =
        hiddenButton("settleout/chongxingkaishi_01.png", "settleout/chongxingkaishi_02.png", Vec2(773.f, 100.f));
    m_restart->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { touchRestart(s, t); });
    addChild(m_restart);

    setContentSize(Size(520.f, 530.f));
    auto* outer = ui::Layout::create();
    // The score panel is 520 wide and ends 1 short of the task view; with taskX at 692 it starts
    // at 171.
    outer->setPosition(Vec2(taskX - 520.f - 1.f, 160.f));
    addChild(outer);
    auto* panel = ui::Layout::create();
    panel->setBackGroundImage("settleout/kuang_01.png", Widget::TextureResType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    // Must be set before initMaxHigh(), which centres its row by this width. runScoreEndCb() also
    // uses it to place the new-best badge.
    m_panelSize = Size(520.f, taskSize.height);
    panel->setContentSize(m_panelSize);
    outer->addChild(panel);
    const float w = m_panelSize.width;
    const float h = m_panelSize.height;

    Sprite* plate = Sprite::createWithSpriteFrameName("settleout/defenbeijin_01.png");
    plate->setPosition(Vec2(w / 2.f, h - 155.f));
    panel->addChild(plate);
    // Children are positioned in the plate's own coordinates, so its middle is half its size, not
    // its position in the panel.
    const Vec2 plateCentre(plate->getContentSize().width / 2.f, plate->getContentSize().height / 2.f);
    for (float degrees : {5.f, -5.f}) {
        if (Sprite* light = Sprite::create("settleout/guang_02.png")) {
            light->setPosition(plateCentre);
            light->runAction(RepeatForever::create(RotateBy::create(0.5f, degrees)));
            plate->addChild(light);
        }
    }
    m_scoreLabel = LabelAtlas::create("", "settleout/shuzi_01.png", 54, 80, '0');
    m_scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_scoreLabel->setPosition(plateCentre);
    // Added after the two lights, so the digits are drawn over them.
    plate->addChild(m_scoreLabel);

    initMaxHigh(panel);
    runScore(score);

    // An equal distance does not count as a new best. The change is written by the save at the end
    // of init().
    if (user && user->getMaxDistance() < distance) user->setMaxDistance(distance, false);

    ui::Layout* distanceRow = textRow({rowText("距离：", kCaptionColour),
                                       rowText(std::to_string(distance), kValueColour), rowText("米", kCaptionColour)});
    distanceRow->setAnchorPoint(Vec2(0.5f, 0.5f));
    distanceRow->setPosition(Vec2(w / 2.f, 105.f));
    panel->addChild(distanceRow, 100);

    ui::Layout* coinRow = textRow({rowText("金币：", kCaptionColour), rowText(std::to_string(coins), kValueColour)});
    // Lines the coin row up with the left edge of the centred distance row, rounded down to a
    // whole number. A distance row 125 wide gives 260 - 62.5 = 197.5, so x is 197.
    coinRow->setPosition(
        Vec2(static_cast<float>(static_cast<int>(w / 2.f - distanceRow->getContentSize().width / 2.f)), 50.f));
    panel->addChild(coinRow, 100);
    if (user) {
        // This is outside the guide step check in initData(), so coins are paid for the tutorial
        // run too. The save that follows also covers a new best score or distance.
        user->addCoin(coins, false, false);
        user->save();
    }
    return true;
}

// Raises the stored best before building the row, so a record run already shows its own score
// there. Without user data the row shows 0.
void CSettleOutWidget::initMaxHigh(ui::Layout* panel) {
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    const RunOnceDataManager* run = DataManager::getInstance()->getRunOnceDataManager();
    const int score = run ? run->getScore() : 0;
    // Only a strictly higher score makes the badge. It waits hidden in the panel's lower left
    // corner until the count-up ends, and m_newBest stays null otherwise.
    if (user && user->getMaxSocre() < score) {
        user->setMaxSocre(score, false);
        m_newBest = Sprite::createWithSpriteFrameName("settleout/lishizuigao_01.png");
        const Size size = m_newBest->getContentSize();
        m_newBest->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        m_newBest->setVisible(false);
        panel->addChild(m_newBest);
    }

    auto* row = ui::Layout::create();
    row->setBackGroundImage("settleout/wenzibeijin_01.png", Widget::TextureResType::PLIST);
    row->setBackGroundImageScale9Enabled(true);
    Label* caption = rowText("历史最高：", kBestColour);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The caption is centred in a slot 110 wide after a margin of 15, so its middle is at x 70 and
    // the digits start at 125, where the slot ends.
    caption->setPosition(Vec2(15.f + 110.f / 2.f, 20.f));
    row->addChild(caption);
    LabelAtlas* digits =
        LabelAtlas::create(std::to_string(user ? user->getMaxSocre() : 0), "sets/shuziinfo.png", 18, 27, '0');
    digits->setAnchorPoint(Vec2(0.f, 0.5f));
    digits->setPosition(Vec2(125.f, 20.f));
    row->addChild(digits);
    Label* unit = rowText("分", kBestColour);
    unit->setAnchorPoint(Vec2(0.f, 0.5f));
    // The unit follows the digits by their measured width, so the gap stays 5 however many digits
    // the score has.
    unit->setPosition(Vec2(125.f + digits->getContentSize().width + 5.f, 20.f));
    row->addChild(unit);
    row->setContentSize(
        Size(15.f + 110.f + digits->getContentSize().width + unit->getContentSize().width + 15.f, 40.f));
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(Vec2(m_panelSize.width / 2.f, 155.f));
    panel->addChild(row, 100);
}

void CSettleOutWidget::runScore(int score) {
    m_target = score;
    // The count starts from a fifth of the score, so 1000 begins at 200 before the first random
    // step is added.
    m_shown = static_cast<int>(static_cast<double>(score) * 0.2);
    Util::playSound("sound/result");
    std::vector<Action*> steps;
    // The first step runs without a delay and each is followed by 0.1 s, so the closing callback
    // comes after ten delays, at about 1 s.
    for (int i = 0; i < kCountSteps; ++i) {
        steps.push_back(CallFunc::create([this] { countStep(); }));
        steps.push_back(DelayTime::create(0.1f));
    }
    steps.push_back(CallFunc::create([this] {
        // The random steps do not land on the score, so the exact value is written here before the
        // follow-up starts.
        m_scoreLabel->setString(std::to_string(m_target));
        runScoreEndCb();
    }));
    m_scoreLabel->runAction(Sequence::createWithVector(steps));
}

void CSettleOutWidget::countStep() {
    // Ten steps of at most a fifteenth, added to the starting fifth, stay below the target: for
    // 1000 that is 200 + 10 * 66 = 860. A score under 15 gives 0, so the number stands still until
    // the end. The lower bound of 0 keeps the divisor below at 1 or more.
    const int most = std::max(0, m_target / 15);
    m_shown += static_cast<int>(lrand48() % (most + 1));
    m_scoreLabel->setString(std::to_string(m_shown));
}

// Decides what follows the count-up by guide step. Missing user data counts as step 0 and so takes
// the tutorial branch.
void CSettleOutWidget::runScoreEndCb() {
    DataManager* data = DataManager::getInstance();
    UserDataManager* user = data->getUserDataManager();
    const int guideStep = user ? user->getGuideStep() : 0;
    if (guideStep > kGuideStepTutorial) {
        if (m_newBest) {
            m_newBest->setVisible(true);
            m_newBest->setScale(0.5f);
            m_newBest->runAction(
                Spawn::create(MoveTo::create(0.2f, Vec2(m_panelSize.width - 70.f, m_panelSize.height - 80.f)),
                              ScaleTo::create(0.6f, 1.f), nullptr));
            // The panel still owns the badge; dropping the pointer only keeps it from being
            // animated again.
            m_newBest = nullptr;
        }
        const PackPayConfigManager* packs = data->getPackPayConfigManager();
        const int runs = user ? user->getRunTime() : 0;
        // Due on every fifth run while the user's pack list is shorter than the configured one.
        // The test for at least 1 is needed because 0 % 5 is also 0.
        bool offer =
            runs >= 1 && runs % 5 == 0 && user && packs && user->getPackPayInfo().size() < packs->getPackInfo().size();
        Node* tip = nullptr;
        // Bit 1 has priority, so a result of 3 opens only the group tip.
        if (m_rankResult & 1) tip = CGroupUpTip::create();
        else if (m_rankResult & 2) tip = CRankOutTip::create();
        if (tip) {
            // A tip and the offer must not open together. The static flag hands the offer on, and
            // CRankOutTip opens it when OK is pressed.
            if (offer) CGroupUpTip::SnShowPay = 1;
            offer = false;
            tiplayer::openOnRunningScene(tip);
        }
        if (offer) tiplayer::openPayOffer();
    } else {
        // From step 2 on, later settlements take the other branch, so this spotlight is not shown
        // again.
        if (user) user->setGuideStep(2, true);
        // The spotlight holds the settlement for as long as it may hit.
        GuideScene::showGuide(
            Vec2(773.5f, 110.f), 110.f, "ui_guide_20.png",
            [self = RefPtr<CSettleOutWidget>(this)] {
                // The sequence runs on the settlement itself, so it can use a plain pointer; a
                // counted one would make the widget hold a reference to itself through its own
                // action.
                CSettleOutWidget* settlement = self.get();
                settlement->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([settlement] {
                                                           Util::playSound("sound/key");
                                                           settlement->leaveToMain();
                                                       }),
                                                       nullptr));
            },
            true, nullptr);
    }
    // Both branches end here, so the buttons also work beneath a tip or spotlight once that lets
    // touches through.
    for (ui::Button* button : {m_restart, m_share}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
}

void CSettleOutWidget::leaveToMain() {
    // The flag is never reset, so the first caller wins and a second main scene is not created.
    if (m_leaving) return;
    m_leaving = true;
    Director::getInstance()->replaceScene(MainScene::create());
}

void CSettleOutWidget::touchRestart(Ref*, Widget::TouchEventType type) {
    // Began, moved and cancelled touches are ignored, so the button acts only when a press ends on
    // it.
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    leaveToMain();
}

// Leaves the settlement as it is, so sharing can be repeated.
void CSettleOutWidget::touchShare(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Util::playSound("sound/key");
    SDKDelegateUmengMobClick::openShareMenu("");
}
