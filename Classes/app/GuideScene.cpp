#include "app/GuideScene.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Touch.h"
#include "engine/draw/Layer.h"

using namespace engine;


void GuideScene::showGuide(const Vec2& centre, float radius, const std::string& hintFrame,
                           std::function<void()> onHit, bool showHand, std::function<void(Layer*)> decorate) {
    auto* scene = new GuideScene();
    if (!scene->initGuide(centre, radius, hintFrame, std::move(onHit))) {
        delete scene;
        return;
    }
    scene->autorelease();
    if (decorate) {
        auto* layer = Layer::create();
        scene->addChild(layer);
        decorate(layer);
    }
    Director::getInstance()->pushScene(scene);
}

GuideScene::~GuideScene() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool GuideScene::initGuide(const Vec2& centre, float radius, const std::string& hintFrame, std::function<void()> onHit) {
    if (!Scene::init()) return false;
    m_centre = centre;
    m_radius = radius;
    m_hint = hintFrame;
    m_onHit = std::move(onHit);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        const Vec2 d = touch->getLocation() - m_centre;
        if (m_done || std::hypot(d.x, d.y) > m_radius) return true;
        m_done = true;
        RefPtr<GuideScene> keep(this);
        if (m_onHit) m_onHit();
        Director::getInstance()->popScene();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
