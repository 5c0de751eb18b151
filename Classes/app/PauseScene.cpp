/*
 * Freezes the run behind a shaded screenshot and leaves it in one of two ways. m_state moves only
 * forward: resume goes from the buttons to the countdown and then to its end, while the end button
 * jumps straight to the last state. Both callbacks act only in the first state, so whichever press
 * comes first decides and the other does nothing.
 */
#include "app/PauseScene.h"

#include "app/ResultScene.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/Menu.h"
#include "engine/draw/MenuItemImage.h"
#include "engine/draw/Sprite.h"

using namespace engine;

namespace {
// Shown truncated to whole numbers: "3" lasts the first half second, then "2", "1" and "0" last
// about one second each.
constexpr float kResumeSeconds = 3.5f;
}

PauseScene* PauseScene::create(Sprite* screenshot) { return initAutoreleased(new PauseScene(), screenshot); }

PauseScene::~PauseScene() = default;

bool PauseScene::init(Sprite* screenshot) {
    if (!Scene::init()) return false;
    // The screenshot may be null; the shade and buttons then stand without a picture behind them.
    if (screenshot) {
        screenshot->setPosition(Vec2(640.f, 360.f));
        addChild(screenshot, 0);
    }
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 150), 1280.f, 720.f);
    addChild(shade, 10);

    const RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager();
    LabelAtlas* distance =
        LabelAtlas::create(Util::itos(tallies ? tallies->getDistance() : 0), "image/number/02.png", 24, 40, '0');
    distance->setAnchorPoint(Vec2(1.f, 0.5f));
    distance->setPosition(Vec2(270.f, 640.f));
    shade->addChild(distance);
    Sprite* metres = Sprite::createWithSpriteFrameName("ui_relay_mi.png");
    metres->setAnchorPoint(Vec2(0.f, 0.5f));
    metres->setPosition(Vec2(280.f, 640.f));
    shade->addChild(metres);

    m_resume = MenuItemImage::createWithSpriteFrameNames("ui_run_resume_normal.png", "ui_run_resume_down.png",
                                                         [this](Ref* sender) { onResumeCallback(sender); });
    m_resume->setPosition(Vec2(640.f, 430.f));
    m_end = MenuItemImage::createWithSpriteFrameNames("ui_run_restart_normal.png", "ui_run_restart_down.png",
                                                      [this](Ref* sender) { onEndCallback(sender); });
    m_end->setPosition(Vec2(640.f, 290.f));
    Menu* menu = Menu::create({m_resume, m_end});
    menu->setPosition(Vec2(0.f, 0.f));
    shade->addChild(menu);

    // Runs from the start, but update returns at once until resume sets the counting state, and
    // m_digits exists only from then on.
    scheduleUpdate();
    m_state = kShowingButtons;
    return true;
}

void PauseScene::onResumeCallback(Ref*) {
    if (m_state != kShowingButtons) return;
    m_state = kCountingDown;
    m_countdown = kResumeSeconds;
    m_resume->setVisible(false);
    m_end->setVisible(false);
    m_digits = LabelAtlas::create("3", "image/number/03.png", 42, 71, '0');
    m_digits->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_digits->setPosition(Vec2(640.f, 550.f));
    // Added to the scene at order 20, above the shade at 10, so the digits are not darkened.
    addChild(m_digits, 20);
}

void PauseScene::update(float dt) {
    if (m_state != kCountingDown) return;
    m_countdown -= dt;
    m_digits->setString(Util::itos(static_cast<int>(m_countdown)));
    if (m_countdown <= 0.f) {
        m_state = kCountdownOver;
        Director::getInstance()->popScene();
    }
}

void PauseScene::onEndCallback(Ref*) {
    if (m_state != kShowingButtons) return;
    // Leaves once: a second press in the same frame finds the state changed.
    m_state = kCountdownOver;
    Director* director = Director::getInstance();
    // The pop comes first so that the replacement falls on the run scene underneath. In the other
    // order the result scene would take the pause's place and be popped, leaving the run.
    director->popScene();
    director->replaceScene(ResultScene::create());
    Util::stopAllSound();
}
