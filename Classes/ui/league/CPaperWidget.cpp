/*
 * Runs the paper of one quiz mail, from finding its question to rewarding the right answer. init
 * draws the reward props into the static Stools and shows them, then submit is called for each
 * try: the first is free and later ones are paid before the answer is checked. A wrong answer puts
 * the next price on the submit button. A right one removes the mail, reports the task, tells the
 * mailbox and opens CPaperTip, which grants what Stools holds. m_attempt carries the count of
 * tries between calls, and m_done blocks the buttons once the paper is finished.
 */
#include "ui/league/CPaperWidget.h"

#include <cstdlib>
#include <string>

#include "kit/CTxtTipWidget.h"
#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/platform/Log.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "ui/league/CPaperTip.h"
#include "ui/league/CQuestionItem.h"
#include "kit/CurrencyCharge.h"
#include "kit/ShootShare.h"

using namespace engine;

ui::CheckBox* CPaperWidget::SpLastBox = nullptr;
// Stays filled when the paper is destroyed, because the reward popup still reads it then. The next
// paper's init clears it.
std::vector<int> CPaperWidget::Stools;

namespace {

const Size kFrame{860, 545};
const Color3B kTitleColour{121, 86, 42};
constexpr int kQuizTaskEvent = 16;
// Charged when the config has no price for a tier.
constexpr CPaperWidget::Price kDefaultPrice{currencycharge::kCoins, 100};

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

Node* cornered(Node* node, const Vec2& at) {
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(at);
    return node;
}

}  // namespace

CPaperWidget* CPaperWidget::create(int mailId) { return initAutoreleased(new CPaperWidget(), mailId); }

CPaperWidget::~CPaperWidget() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // The boxes go with the paper; the next paper starts with none.
    SpLastBox = nullptr;
}

bool CPaperWidget::initData() { return true; }

// A price code holds the currency in its last digit and the amount in the rest: 502 is currency 2,
// amount 50. An attempt beyond the list is pulled back to the last entry in the caller's own
// variable, so with three prices attempt 5 becomes 2 and the last price repeats. A negative
// attempt reads the first entry and is left as it is.
CPaperWidget::Price CPaperWidget::priceOf(int tier, int& attempt) {
    const auto& tiers = DataManager::getInstance()->getAHashConfigManager()->quizPrices;
    // An unknown tier or an empty list is caught before any indexing, and attempt isn't touched.
    if (tier < 0 || tier >= static_cast<int>(tiers.size()) || tiers[tier].empty()) return kDefaultPrice;
    const std::vector<int>& list = tiers[tier];
    if (attempt >= static_cast<int>(list.size())) attempt = static_cast<int>(list.size()) - 1;
    const int code = list[attempt < 0 ? 0 : attempt];
    return Price{code % 10, code / 10};
}

// Draws up to count different ids, each with a chance in proportion to its copies in the pool.
// From {1, 1, 2} the id 1 comes first two times in three, and then just 2 is left. The result is
// shorter than count when the pool runs out of ids. The pool is taken by value because drawing
// reorders it.
std::vector<int> CPaperWidget::drawFrom(std::vector<int> pool, int count) {
    std::vector<int> drawn;
    size_t live = pool.size();
    for (int n = 0; n < count && live > 0; ++n) {
        const int id = pool[static_cast<size_t>(lrand48()) % live];
        drawn.push_back(id);
        // Every copy of the drawn id leaves the live part, so no id comes twice.
        for (size_t i = 0; i < live;) {
            // The swap brings an unchecked entry to i, so i moves on just when nothing was
            // swapped.
            if (pool[i] == id) std::swap(pool[i], pool[--live]);
            else ++i;
        }
    }
    return drawn;
}

bool CPaperWidget::init(int mailId) {
    if (!initData()) return false;
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);
    SpLastBox = nullptr;
    Stools.clear();
    m_mailId = mailId;

    const auto& mails = user()->getMails();
    const auto mail = mails.find(mailId);
    const _question* question = nullptr;
    if (mail != mails.end()) {
        const auto& questions = DataManager::getInstance()->getPaperConfigManager()->getQueInfos();
        // The part of kind above its last two digits is the question's key: 712 looks up question
        // 7.
        if (auto it = questions.find(mail->second.kind / 100); it != questions.end()) question = it->second;
    }
    if (!question) {
        // Returning true lets create hand back a valid popup that then closes itself. No buttons
        // exist on this path, so submit can't be reached without a question.
        engine::log("quiz paper: no mail %d or no question for it", mailId);
        doClose();
        return true;
    }
    // Number is both the count of props to draw and the choice of price list: 3 props use list 0
    // and 1 prop uses list 2. Values outside the table end in the default price.
    m_tier = 3 - question->Number;

    Scale9Sprite* frame = popupkit::makePlate("di_01.png", kFrame);
    frame->setPosition(Vec2(640, 360));
    addChild(frame);
    Scale9Sprite* inner = popupkit::makePlate("di_02.png", Size(790, 475));
    inner->setPosition(Vec2(kFrame.width / 2, kFrame.height / 2));
    frame->addChild(inner);

    frame->addChild(cornered(popupkit::makeText(mail->second.title, 30, kTitleColour), Vec2(55, 450)));
    m_question = CQuestionItem::createWithInfo(*question);
    frame->addChild(cornered(m_question, Vec2(55, 275)));
    frame->addChild(cornered(popupkit::makeText("奖励", 30, kTitleColour), Vec2(55, 230)));

    const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
    std::vector<int> pool;
    // Each prop goes in as many times as its rate, which makes the rate its weight in the draw. A
    // rate of 0 keeps it out.
    for (const auto& [code, prop] : props->getPropInfos())
        for (int i = 0; i < prop->rate; ++i) pool.push_back(prop->code);
    Stools = drawFrom(std::move(pool), question->Number);
    for (size_t k = 0; k < Stools.size(); ++k) {
        Sprite* box = Sprite::createWithSpriteFrameName("tubiaokuang_01.png");
        // Box centres are 90 apart, so three props sit at x 200, 290 and 380.
        box->setPosition(Vec2(200 + 90 * static_cast<float>(k), 175));
        if (const _prop* prop = props->getPropInfo(Stools[k])) {
            Sprite* icon = Sprite::createWithSpriteFrameName(prop->icon);
            icon->setPosition(Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
            box->addChild(icon);
        }
        frame->addChild(box);
    }

    // One handler serves all three buttons, and touchBt tells them apart by tag.
    auto onTouch = [this](Ref* s, TouchType t) { touchBt(s, t); };
    auto button = [&](const char* normal, const char* pressed, int tag) {
        ui::Button* b = popupkit::makeButton(normal, pressed);
        b->setTag(tag);
        b->setTouchEnabled(true);
        b->addTouchEventListener(onTouch);
        frame->addChild(b);
        return b;
    };
    m_closeButton = button("guanbi_01.png", "guanbi_02.png", kTagClose);
    const Size closeSize = m_closeButton->getContentSize();
    m_closeButton->setPosition(
        Vec2(kFrame.width - 15 - closeSize.width / 2, kFrame.height - 15 - closeSize.height / 2));
    m_share = button("fenxiangqiuzhu_01.png", "fenxiangqiuzhu_02.png", kTagShare);
    m_share->setPosition(Vec2(420, 80));
    m_submit = button("tijiaodaan_01.png", "tijiaodaan_02.png", kTagSubmit);
    m_submit->setPosition(Vec2(675, 80));
    // -1 stands for the free first try. From 0 on, the value is an index into the price list.
    m_attempt = -1;
    return true;
}

void CPaperWidget::touchBt(Ref* sender, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* node = dynamic_cast<Node*>(sender);
    // After a right answer or a close, the paper remains for the closing delay, and a touch in
    // that time must not submit or close again.
    if (!node || m_done) return;
    switch (node->getTag()) {
        case kTagSubmit: submit(); break;
        case kTagShare: ShootShare(Rect(260, 365, 750, 175)); break;
        case kTagClose:
            m_done = true;
            doClose();
            break;
        default: break;
    }
}

void CPaperWidget::doClose() { popupkit::closeSoon(this); }

// Traced with wrong answers: m_attempt -1 costs nothing and becomes 0, the second try pays entry 0
// and makes it 1, the third pays entry 1.
void CPaperWidget::submit() {
    Price paid = kDefaultPrice;
    if (m_attempt >= 0) {
        // m_attempt itself is passed, so running past the list sets it back to the last index.
        paid = priceOf(m_tier, m_attempt);
        const int result = paid.currency == currencycharge::kCoins
                               ? user()->setCoin(user()->getCoin() - paid.amount, true)
                               : user()->setDiamond(user()->getDiamond() - paid.amount, true);
        // On these two results the try ends before the answer is checked. m_attempt keeps its
        // value, so the next submit asks the same price.
        if (result == 3 || result == 5) {
            const int shortage = currencycharge::shortageCode(result);
            CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &shortage);
            return;
        }
    }
    if (m_question->checkAnswer()) {
        m_done = true;
        // The mail has to go before the message is sent, since the mailbox checks on receipt
        // whether any mails are left.
        user()->removeOneMail(m_mailId, false);
        user()->checkTaskUpateByType(kQuizTaskEvent, -1, 1, true);
        int id = m_mailId;
        CUiManage::getInstance()->sendMessage(WIDGET_MSG_MAIL_ANSWERED, &id);
        // The reward popup is added to the scene, not to this paper, so it stays when the paper
        // closes. It grows from half to full size in 0.2 s.
        if (Scene* running = Director::getInstance()->getRunningScene())
            if (CPaperTip* tip = CPaperTip::create()) {
                running->addChild(tip);
                tip->setScale(0.5f);
                tip->runAction(ScaleTo::create(0.2f, 1.0f));
            }
        doClose();
    } else {
        // Clears the price of the previous try, whose icon and text are children of the button.
        m_submit->removeAllChildren();
        // The button's picture is swapped on the first wrong answer and stays for later ones, with
        // the price laid over it.
        if (m_attempt == -1) m_submit->loadTextures("an_01.png", "an_02.png", "", ui::Widget::TextureResType::PLIST);
        // The row shows what the next try will cost, the price the player is
        // deciding on.
        int next = m_attempt + 1;
        // The clamp in priceOf falls on the local copy, so showing a price doesn't alter
        // m_attempt.
        showPrice(priceOf(m_tier, next));
        if (Scene* running = Director::getInstance()->getRunningScene())
            if (CTxtTipWidget* toast = CTxtTipWidget::createWithStr("非常抱歉！您答错啦！", Vec2(640, 360)))
                running->addChild(toast);
    }
    // Reached after every checked answer, right or wrong, but not after a failed payment.
    ++m_attempt;
}

// Adds to the submit button without clearing it, so the caller has to remove the old price first.
void CPaperWidget::showPrice(const Price& price) {
    Sprite* icon =
        Sprite::createWithSpriteFrameName(price.currency == currencycharge::kCoins ? "jinbi_01.png" : "zuanshi_01.png");
    icon->setScale(0.8f);
    m_submit->addChild(cornered(icon, Vec2(55, 20)));
    m_submit->addChild(cornered(popupkit::makeText(std::to_string(price.amount), 24), Vec2(115, 30)));
}
