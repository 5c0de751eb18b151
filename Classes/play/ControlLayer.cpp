/*
 * Turns touches, keys and button clicks into calls on the current runner, and keeps the three prop
 * buttons in step with stock and runner state. Jump, roll and skill input passes acceptsInput
 * first; the press and release pairs then track what is held. Props take another path: button
 * callbacks and keys meet in pressProp, which checks, spends, applies and counts the prop. update
 * runs the cool-downs and refreshes the buttons' enabled look every frame, while their numbers
 * change only in init and after a press.
 */
#include "play/ControlLayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/Menu.h"
#include "engine/draw/MenuItemSprite.h"
#include "engine/draw/Sprite.h"
#include "engine/core/Touch.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/Prop.h"
#include "play/PropButton.h"
#include "play/NodeCast.h"

using namespace engine;

namespace {

// The touch areas split here, in this layer's coordinates.
constexpr float kScreenMidX = 640.f;
constexpr float kScreenMidY = 360.f;
constexpr float kPressedScale = 1.2f;
constexpr uint8_t kPressedOpacity = 150;
// Each prop button spends at most this many props in one run.
constexpr int kUsesPerRun = 3;
constexpr int kEventPropUsed = 30;
// The value of Player::getState at which pressProp refuses all props.
constexpr int kPlayerDead = 5;

// Sets both scale and opacity in either direction, so repeated calls do not add up.
void showPressed(Sprite* picture, bool pressed) {
    if (!picture) return;
    picture->setScale(pressed ? kPressedScale : 1.f);
    picture->setOpacity(pressed ? kPressedOpacity : 255);
}

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }
RunOnceDataManager* tallies() { return DataManager::getInstance()->getRunOnceDataManager(); }

}  // namespace

ControlLayer* ControlLayer::create() { return initAutoreleased(new ControlLayer()); }

ControlLayer::~ControlLayer() = default;

bool ControlLayer::init() {
    if (!Layer::init()) return false;

    Sprite* roll = Sprite::createWithSpriteFrameName("ui_run_roll.png");
    Sprite* jump = Sprite::createWithSpriteFrameName("ui_run_jump.png");
    if (!roll || !jump) return false;
    m_rollPicture = roll;
    m_jumpPicture = jump;
    m_rollPicture->setPosition(120.f, 120.f);
    addChild(m_rollPicture, 0);
    m_jumpPicture->setPosition(1160.f, 120.f);
    addChild(m_jumpPicture, 0);

    m_pauseItem = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_run_pause_normal.png"),
                                         Sprite::createWithSpriteFrameName("ui_run_pause_down.png"),
                                         [this](Ref* sender) { onPauseCallback(sender); });
    if (!m_pauseItem) return false;
    m_pauseItem->setPosition(1220.f, 670.f);
    // No pause in the tutorial run.
    const UserDataManager* user = profile();
    // Shown from guide step 2 on; without a profile it stays hidden.
    m_pauseItem->setVisible(user && user->getGuideStep() > 1);
    Menu* menu = Menu::create({m_pauseItem});
    if (!menu) return false;
    menu->setPosition(0.f, 0.f);
    addChild(menu, 0);

    // Binds a member handler to this layer, so the three buttons differ only in prop id, picture
    // and handler.
    auto makeButton = [this](int prop, const char* picture, void (ControlLayer::*handler)(Ref*)) {
        PropButton* button =
            PropButton::create(prop, picture, [this, handler](Ref* sender) { (this->*handler)(sender); });
        return button;
    };
    m_attackButton = makeButton(kAttackProp, "image/ico/attack.png", &ControlLayer::onAttackCallback);
    m_defenseButton = makeButton(kDefenseProp, "image/ico/defense.png", &ControlLayer::onDefenseCallback);
    m_dashButton = makeButton(kDashProp, "image/ico/dash.png", &ControlLayer::onDashCallback);
    if (!m_attackButton || !m_defenseButton || !m_dashButton) return false;
    m_attackButton->setPosition(490.f, 70.f);
    m_defenseButton->setPosition(640.f, 70.f);
    m_dashButton->setPosition(790.f, 70.f);
    addChild(m_attackButton, 5);
    addChild(m_defenseButton, 5);
    addChild(m_dashButton, 5);

    // The buttons' menus listen one by one and swallow what they take, so a
    // touch on a visible button never reaches these areas.
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnd(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // The layer has no parent yet, so no runner is found and the buttons start disabled; update
    // enables them once the play scene holds the layer.
    checkProp();
    checkPropNumber();
    scheduleUpdate();
    return true;
}

// Looked up on each call and not stored, so callers must accept null, as when the layer has no
// play scene above it.
MapLayer* ControlLayer::getMapLayer() const {
    auto* scene = nodeAs<PlayScene>(getParent());
    return scene ? scene->getMapLayer() : nullptr;
}

Player* ControlLayer::getPlayer() const {
    MapLayer* world = getMapLayer();
    return world ? world->getPlayer() : nullptr;
}

void ControlLayer::update(float dt) {
    Layer::update(dt);
    // May end slightly below zero, which is why the press methods test for > 0 and not for an
    // exact 0.
    if (m_jumpCoolDown > 0.f) m_jumpCoolDown -= dt;
    if (m_rollCoolDown > 0.f) m_rollCoolDown -= dt;
    // Repeated every frame because shield, dash and attack states change without any input here.
    checkProp();
}

// --- touch areas and keys ------------------------------------------------------

bool ControlLayer::acceptsInput() const { return m_enabled && !m_touchShield; }

// The held flag stops a second finger or a repeated key from jumping again before a release. The
// cool-down counts from the press, not the release: a tap let go after 0.05 s still blocks the
// next press for about 0.1 s.
void ControlLayer::pressJump() {
    if (m_jumpHeld || m_jumpCoolDown > 0.f) return;
    if (Player* player = getPlayer()) player->jumpDown(1.f, 1.f, true);
    showPressed(m_jumpPicture, true);
    // Set even when there is no runner, so the picture and the flag always change together and
    // releaseJump can undo both.
    m_jumpHeld = true;
    m_jumpCoolDown = kCoolDown;
}

void ControlLayer::releaseJump() {
    // Makes a release without a press harmless, which enableControl relies on when it releases
    // both actions blindly.
    if (!m_jumpHeld) return;
    if (Player* player = getPlayer()) player->jumpUp();
    showPressed(m_jumpPicture, false);
    m_jumpHeld = false;
}

// Has its own flag and cool-down, so a roll can start while jump is held or cooling down.
void ControlLayer::pressRoll() {
    if (m_rollHeld || m_rollCoolDown > 0.f) return;
    if (Player* player = getPlayer()) player->rollDown();
    showPressed(m_rollPicture, true);
    m_rollHeld = true;
    m_rollCoolDown = kCoolDown;
}

void ControlLayer::releaseRoll() {
    if (!m_rollHeld) return;
    if (Player* player = getPlayer()) player->rollUp();
    showPressed(m_rollPicture, false);
    m_rollHeld = false;
}

void ControlLayer::useSkill() {
    if (Player* player = getPlayer()) player->useSkill();
}

void ControlLayer::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (!acceptsInput()) return;
    for (Touch* touch : touches) {
        const Vec2 p = convertTouchToNodeSpace(touch);
        // The middle lines belong to the right and upper areas: (640, 100) jumps, (300, 100) rolls
        // and (300, 360) uses the skill.
        if (p.x >= kScreenMidX) pressJump();
        else if (p.y < kScreenMidY) pressRoll();
        else useSkill();
    }
}

void ControlLayer::onTouchesEnd(const std::vector<Touch*>& touches, Event*) {
    if (!acceptsInput()) return;
    // The release goes by the half where the touch ends, whatever it began on.
    for (Touch* touch : touches) {
        const Vec2 p = convertTouchToNodeSpace(touch);
        if (p.x < kScreenMidX) releaseRoll();
        else releaseJump();
    }
}

// Jump and roll share the held flags with touch, so a key pressed while a finger holds the same
// action does nothing. The prop keys also stop here when input is off or shielded, unlike clicks
// on the prop buttons.
void ControlLayer::onKeyPressed(KeyCode key, Event*) {
    if (!acceptsInput()) return;
    switch (key) {
        case KeyCode::K: pressJump(); break;
        case KeyCode::S: pressRoll(); break;
        case KeyCode::J: useSkill(); break;
        // The prop keys press the handlers directly, visible button or not.
        case KeyCode::I: onDefenseCallback(nullptr); break;
        case KeyCode::O: onDashCallback(nullptr); break;
        case KeyCode::U: onAttackCallback(nullptr); break;
        default: break;
    }
}

void ControlLayer::onKeyReleased(KeyCode key, Event*) {
    if (!acceptsInput()) return;
    if (key == KeyCode::K) releaseJump();
    else if (key == KeyCode::S) releaseRoll();
}

// --- buttons ---------------------------------------------------------------------

void ControlLayer::onPauseCallback(Ref*) {
    if (auto* scene = dynamic_cast<PlayScene*>(getParent())) scene->doPause();
}

void ControlLayer::onAttackCallback(Ref*) { pressProp(kAttackProp); }
void ControlLayer::onDefenseCallback(Ref*) { pressProp(kDefenseProp); }
void ControlLayer::onDashCallback(Ref*) { pressProp(kDashProp); }

// Refuses a prop whose effect is already running, and any prop during a dash. The bonus stage
// rules out defence and dash but not attack. A missing runner or an unknown id counts as blocked.
bool ControlLayer::isBlocked(int propId, Player* player) const {
    if (!player) return true;
    const MapLayer* world = getMapLayer();
    const bool bonusStage = world && world->isIncentive();
    switch (propId) {
        case kAttackProp: return player->isNormalAttack() || player->isDash();
        case kDefenseProp: return player->isShield() || player->isDash() || bonusStage;
        case kDashProp: return player->isDash() || bonusStage;
        default: return true;
    }
}

// Gives both the button's look in checkProp and the decision in pressProp, so the two follow the
// same rule.
bool ControlLayer::canUseProp(int propId, Player* player) const {
    const UserDataManager* user = profile();
    return user && user->getPropNumber(propId) >= 1 && !isBlocked(propId, player);
}

// Reads the per-run tallies that pressProp writes; a new prop needs a case in both, as well as in
// isBlocked.
int ControlLayer::usesThisRun(int propId) const {
    const RunOnceDataManager* run = tallies();
    if (!run) return 0;
    switch (propId) {
        case kAttackProp: return run->getAttackNumber();
        case kDefenseProp: return run->getDefenseNumber();
        case kDashProp: return run->getDashNumber();
        default: return 0;
    }
}

void ControlLayer::pressProp(int propId) {
    Player* player = getPlayer();
    if (!player || player->getState() == kPlayerDead) return;
    UserDataManager* user = profile();
    // The order matters: useGameTool is reached only after stock and blocking have passed, and a
    // result other than 0 skips both the effect and the tallies.
    if (user && canUseProp(propId, player) && user->useGameTool(propId, true) == 0) {
        if (Prop* prop = Prop::create(propId)) prop->onTake(player);
        if (RunOnceDataManager* run = tallies()) {
            // Read before the setter runs, so the count rises by exactly one.
            const int used = usesThisRun(propId) + 1;
            if (propId == kAttackProp) run->setAttackNumber(used);
            else if (propId == kDefenseProp) run->setDefenseNumber(used);
            else run->setDashNumber(used);
            // Task key: prop id x 100 + 13 (a game tool).
            run->updateTaskInfo(kEventPropUsed, propId * 100 + 13, 1);
        }
    }
    // Runs after a refused press too, so the numbers match the profile again either way.
    checkPropNumber();
}

void ControlLayer::checkProp() {
    Player* player = getPlayer();
    for (PropButton* button : {m_attackButton, m_defenseButton, m_dashButton})
        if (button) button->setEnable(canUseProp(button->getPropId(), player));
}

void ControlLayer::checkPropNumber() {
    const UserDataManager* user = profile();
    for (PropButton* button : {m_attackButton, m_defenseButton, m_dashButton}) {
        if (!button) continue;
        const int stock = user ? user->getPropNumber(button->getPropId()) : 0;
        // With 5 in stock and 1 used the button shows min(5, 2) = 2; after the third use it shows
        // 0 and hides, whatever the stock.
        const int shown = std::min(stock, kUsesPerRun - usesThisRun(button->getPropId()));
        button->setNumber(shown);
        button->setVisible(shown > 0);
    }
}

// --- tutorial switches -------------------------------------------------------------

void ControlLayer::enableControl(bool on) {
    m_enabled = on;
    if (m_rollPicture) m_rollPicture->setVisible(on);
    if (m_jumpPicture) m_jumpPicture->setVisible(on);
    if (!on) {
        // Calls the release methods directly, because m_enabled is already false and acceptsInput
        // would drop the real release event. Without this the runner would never get its rollUp or
        // jumpUp.
        releaseRoll();
        releaseJump();
    }
}

// Only sets the flag that acceptsInput reads; the roll and jump pictures stay visible, unlike with
// enableControl(false).
void ControlLayer::shieldTouch(bool on) { m_touchShield = on; }
