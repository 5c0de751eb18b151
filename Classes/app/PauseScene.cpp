#include "app/PauseScene.h"

#include "engine/draw/Sprite.h"

using namespace engine;

PauseScene* PauseScene::create(Sprite* screenshot) {
    auto* scene = new PauseScene();
    if (scene->init(screenshot)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

PauseScene::~PauseScene() {
    if (m_screenshot) m_screenshot->release();
}

bool PauseScene::init(Sprite* screenshot) {
    if (!Scene::init()) return false;
    m_screenshot = screenshot;
    if (m_screenshot) {
        m_screenshot->retain();
        m_screenshot->setPosition(Vec2(640.f, 360.f));
        addChild(m_screenshot);
    }
    return true;
}
