/*
 * Shows the continue offers and settles on one outcome: a card leads through selectRole to
 * continueWith, while the timeout and the end button lead to onEndCallback. Both ends set m_left
 * first, and the other entry points test it, so the scene is left once. The countdown is the
 * scheduled update itself: unscheduling pauses it and scheduling resumes it. A video request
 * outlives the scene that made it, so its result comes back through a shared record holding the
 * waiting scene and a ticket, never through a captured scene pointer.
 */
#include "app/RelayScene.h"

#include <cstdio>
#include <cstdlib>

#include "kit/GuideScene.h"
#include "app/RelayRoleItem.h"
#include "app/ResultScene.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateYoumi.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/Menu.h"
#include "engine/draw/MenuItemImage.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/ui/Button.h"
#include "play/PlayScene.h"

using namespace engine;

namespace {

constexpr int kTaskRelay = 14;
// Added to the role id times 100 to form the task's target: role 3 gives 3 * 100 + 10 = 310.
constexpr int kRoleKind = 10;

// Null when no game context is current, so callers must test it.
RelayScene::VideoWait* videoWait() { return ServiceSlot<RelayScene::VideoWait>::current(); }

// This scene stops waiting (it acted, went or got its result).
void stopWaiting(const RelayScene* scene) {
    RelayScene::VideoWait* wait = videoWait();
    // Clears the record only if it names this scene; an old scene destroyed late must not cancel
    // the wait of a newer one.
    if (wait && wait->scene == scene) wait->scene = nullptr;
}

RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }
UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

Sprite* frameAt(Node* parent, const char* frame, const Vec2& at, const Vec2& anchor = Vec2(0.5f, 0.5f)) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

std::string formatted(const char* pattern, int value) {
    char buf[160];
    // Output longer than the buffer is cut at 159 bytes and still terminated.
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

}  // namespace

RelayScene* RelayScene::create(Sprite* screenshot, float incentiveDistance, float relayDistance) {
    return initAutoreleased(new RelayScene(), screenshot, incentiveDistance, relayDistance);
}

RelayScene::~RelayScene() {
    CUiManage* ui = CUiManage::getInstance();
    // Another scene may have become the active one since init, and it must keep that place.
    if (ui->getActiveScene() == this) ui->setActiveScene(nullptr);
    ui->unRegisterMessage(WIDGET_MSG_RELAY_RESUME, &RelayScene::handleMsg, this);
    // A video result may still arrive later; with the pointer cleared, the stored callback finds
    // no scene instead of a destroyed one.
    stopWaiting(this);
    unscheduleAllCallbacks();
}

bool RelayScene::init(Sprite* screenshot, float incentiveDistance, float relayDistance) {
    if (!Scene::init()) return false;
    m_incentiveDistance = incentiveDistance;
    m_relayDistance = relayDistance;
    CUiManage* ui = CUiManage::getInstance();
    ui->setActiveScene(this);
    ui->registerMessage(WIDGET_MSG_RELAY_RESUME, &RelayScene::handleMsg, this);
    m_countdown = kCountdownSeconds;

    m_screenshot = screenshot;
    if (m_screenshot) {
        m_screenshot->setPosition(Vec2(640.f, 360.f));
        addChild(m_screenshot);
    }
    m_layer = LayerColor::create(Color4B(0, 0, 0, 200), 1280.f, 720.f);
    addChild(m_layer);

    MenuItemImage* end = MenuItemImage::createWithSpriteFrameNames("ui_relay_end_normal.png", "ui_relay_end_down.png",
                                                                   [this](Ref* sender) { onEndCallback(sender); });
    end->setPosition(Vec2(330.f, 80.f));
    Menu* menu = Menu::create({end});
    menu->setPosition(Vec2(0.f, 0.f));
    m_layer->addChild(menu);

    const RunOnceDataManager* run = tallies();
    LabelAtlas* distance =
        LabelAtlas::create(Util::itos(run ? run->getDistance() : 0), "image/number/02.png", 24, 40, '0');
    distance->setAnchorPoint(Vec2(1.f, 0.5f));
    distance->setPosition(Vec2(270.f, 640.f));
    addChild(distance);
    frameAt(m_layer, "ui_relay_mi.png", Vec2(280.f, 640.f), Vec2(0.f, 0.5f));
    frameAt(m_layer, "ui_relay_tile.png", Vec2(640.f, 640.f));

    // Matches kCountdownSeconds by hand, as does the "10" in onVideoResult; change all three
    // together.
    m_digits = LabelAtlas::create("10", "image/number/03.png", 42, 71, '0');
    m_digits->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_digits->setPosition(Vec2(640.f, 550.f));
    m_layer->addChild(m_digits);

    // The balances of the moment the scene opened; not refreshed.
    const UserDataManager* user = profile();
    frameAt(m_layer, "ui_relay_coin_txt.png", Vec2(900.f, 560.f));
    frameAt(m_layer, "ui_relay_money_back.png", Vec2(990.f, 560.f));
    LabelAtlas* coins = LabelAtlas::create(Util::itos(user ? user->getCoin() : 0), "image/number/04.png", 14, 23, '0');
    coins->setAnchorPoint(Vec2(0.5f, 0.5f));
    coins->setPosition(Vec2(990.f, 560.f));
    m_layer->addChild(coins);
    frameAt(m_layer, "ui_relay_diamond_txt.png", Vec2(1110.f, 560.f));
    frameAt(m_layer, "ui_relay_money_back.png", Vec2(1200.f, 560.f));
    LabelAtlas* diamonds =
        LabelAtlas::create(Util::itos(user ? user->getDiamond() : 0), "image/number/04.png", 14, 23, '0');
    diamonds->setAnchorPoint(Vec2(0.5f, 0.5f));
    diamonds->setPosition(Vec2(1200.f, 560.f));
    m_layer->addChild(diamonds);

    initTips();
    initRelayList();

    if (user && user->getGuideStep() > 1) {
        scheduleUpdate();
    } else {
        // The tutorial run: no countdown; a spotlight on the first card, whose
        // hit takes it (that offer's pop removes the spotlight, the
        // spotlight's own pop then this scene). With fewer than five offers
        // the first card is not at 220: the hole follows it, or nothing could
        // be taken.
        const float x = m_firstCardX;
        // Put off through an action because the scene is still being built here and is pushed only
        // after create returns. x is copied in, while the hit goes through selectRole like a
        // normal touch.
        runAction(CallFunc::create([this, x] {
            GuideScene::showGuide(
                Vec2(x, 355.f), 150.f, "ui_guide_27.png", [this] { selectRole(0); }, true, nullptr);
        }));
    }
    return true;
}

void RelayScene::initRelayList() {
    RunOnceDataManager* run = tallies();
    if (!run) return;
    // Makes the offers anew for this scene. A card's tag is an index into this list, so the list
    // must not be reordered while the cards are up.
    run->resetRelayList();
    const std::vector<_relay_role>& offers = run->getRelayList();
    const int n = static_cast<int>(offers.size());
    // Centre of the first card, with the row centred on the 1280 wide screen. Five offers give
    // (1280 - 1050) / 2 + 105 = 220; three give (1280 - 630) / 2 + 105 = 430.
    int x = (1280 - 210 * n) / 2 + 105;
    m_firstCardX = static_cast<float>(x);
    for (int i = 0; i < n; ++i) {
        RelayRoleItem* card = RelayRoleItem::create(offers[static_cast<size_t>(i)]);
        // A card that could not be made leaves no gap, since x has not moved yet; later cards
        // still carry their own offer index.
        if (!card) continue;
        card->setPosition(Vec2(static_cast<float>(x), 220.f));
        addChild(card);
        x += 210;
        ui::Button* select = card->getSelectButton();
        select->setTag(i);
        select->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { onSelecTouch(sender, type); });
    }
}

// Picks one tip, the first that fits: the free third relay, the distance to super mode, then how
// the score compares with the best. It reads m_incentiveDistance, so init must store that first.
void RelayScene::initTips() {
    const RunOnceDataManager* run = tallies();
    const UserDataManager* user = profile();
    const int relays = run ? run->getRelayTime() : 0;
    const bool videos = SDKDelegate::UseYoumiAds;
    std::string text;
    if (videos && relays == 1) {
        text = "Tips: 第二次接力后赠送第三次免费接力的机会哟！";
    } else if (m_incentiveDistance > 0.f) {
        text = formatted("Tips:继续跑%d米后可触发超级模式。", static_cast<int>(m_incentiveDistance));
    } else {
        const int best = user ? user->getMaxSocre() : 0;
        const int score = run ? run->getScore() : 0;
        if (score >= best) {
            // Integer halves: with a best of 901 this starts at 450, and a score of 450 reports
            // 451 points to go.
            text = "Tips:得分已经超过最高记录了哦！继续加油！";
        } else if (score >= best / 2) {
            text = formatted("Tips:还差%d分可超过历史最高分。", best - score);
        } else {
            // k runs from 0 to 99, so the video tip has about an even chance. With videos on,
            // exactly one relay was already caught by the first branch, so here the tip appears
            // only before the first relay.
            const long k = lrand48() % 100;
            text = videos && relays <= 1 && k <= 49 ? "Tips:第三次接力可以看视频免费接力哦。"
                                                    : "Tips:摔倒了不要紧，爬起来继续。";
        }
    }
    m_tip = Label::createWithTTF(text, "fonts/gamefont.ttf", 28);
    m_tip->setTextColor(Color4B(255, 255, 255, 255));
    m_tip->setAnchorPoint(Vec2(0.f, 0.5f));
    m_tip->setPosition(Vec2(420.f, 80.f));
    m_layer->addChild(m_tip);
}

bool RelayScene::isCounting() const { return !m_left && isScheduledUpdate(); }

bool RelayScene::isWaitingForVideo() const {
    const VideoWait* wait = videoWait();
    // The ticket alone is not enough: stopWaiting clears the shared pointer but leaves
    // m_videoTicket as it was.
    return wait && wait->scene == this && m_videoTicket != 0;
}

void RelayScene::update(float dt) {
    if (m_left) return;
    // The label is rewritten only when the whole second changes. The first frame takes 10 to about
    // 9.98 and shows "9"; "0" stays up for the last second, until the countdown reaches zero.
    const int before = static_cast<int>(m_countdown);
    m_countdown -= dt;
    if (m_countdown <= 0.f) {
        onEndCallback(nullptr);
        return;
    }
    const int after = static_cast<int>(m_countdown);
    if (after != before) m_digits->setString(formatted("%d", after));
}

int RelayScene::handleMsg(WIDGET_MSG msg, void*) {
    // Restarts from whatever m_countdown holds, which shortage has set to the full 10 s. After
    // leaving, a late message must not start the countdown again.
    if (msg == WIDGET_MSG_RELAY_RESUME && !m_left) scheduleUpdate();
    return 0;
}

void RelayScene::onEndCallback(Ref*) {
    if (m_left) return;
    m_left = true;
    stopWaiting(this);
    unscheduleUpdate();
    if (m_screenshot) m_screenshot->removeFromParent();
    Director* director = Director::getInstance();
    // Pops this scene before replacing, so the result scene takes the place of the run beneath and
    // not of this one.
    director->popScene();
    director->replaceScene(ResultScene::create());
}

void RelayScene::onSelecTouch(Ref* sender, ui::Widget::TouchEventType type) {
    // Acts on the release over the button; the other phases of the same touch would otherwise
    // select again.
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (auto* node = dynamic_cast<Node*>(sender)) selectRole(node->getTag());
}

void RelayScene::selectRole(int index) {
    RunOnceDataManager* run = tallies();
    UserDataManager* user = profile();
    // The index comes from a tag or the tutorial, and the list is empty once an offer was taken,
    // so the bounds are tested on every call.
    if (m_left || !run || !user || index < 0 || static_cast<size_t>(index) >= run->getRelayList().size()) return;
    const _relay_role offer = run->getRelayList()[static_cast<size_t>(index)];
    switch (offer.currency) {
        case RELAY_FREE: continueWith(index); break;
        case RELAY_COIN:
            // A balance equal to the price is enough: 200 coins against a price of 200 leaves 0.
            if (user->getCoin() >= offer.price) {
                user->setCoin(user->getCoin() - offer.price, false);
                continueWith(index);
            } else {
                shortage(2);
            }
            break;
        case RELAY_DIAMOND:
            if (user->getDiamond() >= offer.price) {
                user->setDiamond(user->getDiamond() - offer.price, false);
                continueWith(index);
            } else {
                shortage(4);
            }
            break;
        case RELAY_VIDEO: {
            VideoWait* wait = videoWait();
            if (!wait) break;  // outside a game context no result could find the scene
            unscheduleUpdate();
            // Counting up before use makes the first ticket 1, which keeps 0 free to mean no
            // request.
            m_videoTicket = ++wait->lastTicket;
            wait->scene = this;
            wait->ticket = m_videoTicket;
            // The callback carries the number and not this scene. If request 1 is followed by
            // request 2, a late result for 1 no longer matches the record and is dropped. The
            // record is filled before showAds, so even an immediate answer would find it.
            const uint64_t ticket = m_videoTicket;
            SDKDelegateYoumi::showAds([ticket, index](int code) {
                VideoWait* now = videoWait();
                if (!now || !now->scene || now->ticket != ticket) return;
                now->scene->onVideoResult(code, index);
            });
            break;
        }
        default: break;
    }
}

void RelayScene::onVideoResult(int code, int index) {
    if (m_left) return;
    // One result per request: a duplicate finds nobody waiting.
    if (VideoWait* wait = videoWait()) wait->scene = nullptr;
    m_videoTicket = 0;
    // Only code 0 earns the relay. Any other code gives the player a fresh 10 s to choose again,
    // and the same offer can be picked once more.
    if (code == 0) {
        continueWith(index);
        return;
    }
    m_countdown = kCountdownSeconds;
    m_digits->setString("10");
    scheduleUpdate();
}

// Called with 2 for missing coins and 4 for missing diamonds. The countdown stays unscheduled
// until handleMsg gets the resume message; nothing has been debited and the scene has not left.
void RelayScene::shortage(int code) {
    CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &code, nullptr);
    unscheduleUpdate();
    m_countdown = kCountdownSeconds;
}

void RelayScene::continueWith(int index) {
    RunOnceDataManager* run = tallies();
    UserDataManager* user = profile();
    // A copy, because the list is cleared below while the role id is still needed for the task
    // update. Callers have already checked the index, the run and the profile.
    const _relay_role offer = run->getRelayList()[static_cast<size_t>(index)];
    m_left = true;
    stopWaiting(this);
    unscheduleUpdate();
    // The partner is handed to the run before the pop, so the run resumes with the new runner in
    // place. Without a current run the scene just closes.
    if (PlayScene* play = PlayScene::CurScene) play->relayPlayer(offer.roleId, offer.skillId);
    Director::getInstance()->popScene();
    run->addRelayTime();
    run->getRelayList().clear();
    // Also saves the debit.
    user->checkTaskUpateByType(kTaskRelay, offer.roleId * 100 + kRoleKind, 1, true);
}
