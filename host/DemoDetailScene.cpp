/*
 * Builds a scene with a sliding marker and two ways out, the button and the back key. Both lead to
 * close, which plays a sound and pops the scene once.
 */
#include "DemoDetailScene.h"

#include "DemoButton.h"
#include "engine/core/Action.h"
#include "engine/media/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"

using namespace engine;

DemoDetailScene* DemoDetailScene::create() { return createAutoreleased<DemoDetailScene>(); }

bool DemoDetailScene::init() {
    if (!Scene::init()) return false;

    Node* marker = Node::create();
    marker->setContentSize(Size(50, 50));
    marker->setAnchorPoint({0.5f, 0.5f});
    marker->setPosition(100, 400);
    addChild(marker, 0, kMarkerTag);
    // The move is relative: from (100, 400) the marker ends at (700, 400).
    marker->runAction(MoveBy::create(1.0f, Vec2(600, 0)));

    auto* back = DemoButton::create("返回", Size(200, 60), [this] { close(); });
    back->setPosition(640, 120);
    addChild(back, 1, kBackButtonTag);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::BACK) close();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// closing_ is never set back, so a scene that has been closed can't close again; push a newly
// created one instead of reusing it.
void DemoDetailScene::close() {
    // A tap and a back key in one frame must not pop two scenes.
    if (closing_) return;
    closing_ = true;
    Audio::getInstance()->playEffect("sound/back.wav");
    Director::getInstance()->popScene();
}
