#include "app/RelayScene.h"

#include "engine/draw/Sprite.h"

using namespace engine;

RelayScene* RelayScene::create(Sprite* screenshot, float incentiveDistance, float relayDistance) {
    auto* scene = new RelayScene();
    if (scene->init(screenshot, incentiveDistance, relayDistance)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

RelayScene::~RelayScene() {
    if (m_screenshot) m_screenshot->release();
}

bool RelayScene::init(Sprite* screenshot, float incentiveDistance, float relayDistance) {
    if (!Scene::init()) return false;
    m_incentiveDistance = incentiveDistance;
    m_relayDistance = relayDistance;
    m_screenshot = screenshot;
    if (m_screenshot) {
        m_screenshot->retain();
        m_screenshot->setPosition(Vec2(640.f, 360.f));
        addChild(m_screenshot);
    }
    return true;
}
