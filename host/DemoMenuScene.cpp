/*
 * Shows the demo's menu and leads to its other scenes. One button goes through onStart, which
 * plays a sound, counts the tap and pushes the detail scene; the other pushes the form scene
 * directly. Both create a new scene for each tap.
 */
#include "DemoMenuScene.h"

#include <string>

#include "DemoButton.h"
#include "DemoDetailScene.h"
#include "DemoFormScene.h"
#include "engine/media/Audio.h"
#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

DemoMenuScene* DemoMenuScene::create() { return createAutoreleased<DemoMenuScene>(); }

bool DemoMenuScene::init() {
    if (!Scene::init()) return false;
    auto* start = DemoButton::create("开始", Size(240, 80), [this] { onStart(); });
    start->setPosition(640, 360);
    addChild(start, 1, kStartButtonTag);
    auto* form =
        DemoButton::create("表单", Size(240, 80), [] { Director::getInstance()->pushScene(DemoFormScene::create()); });
    form->setPosition(640, 200);
    addChild(form, 1, kFormButtonTag);
    // Without this the scheduler would not call update, and the update count would stay at 0.
    scheduleUpdate();
    return true;
}

void DemoMenuScene::update(float dt) {
    Scene::update(dt);
    ++updates_;
}

void DemoMenuScene::onStart() {
    Audio::getInstance()->playEffect("sound/click.wav");
    UserDefault* store = UserDefault::getInstance();
    // A missing key reads as 0, so the first tap stores 1.
    store->setIntegerForKey(kTapsKey, store->getIntegerForKey(kTapsKey, 0) + 1);
    Director::getInstance()->pushScene(DemoDetailScene::create());
}
