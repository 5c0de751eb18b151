/*
 * Queues, builds and ends the spotlight scene. showGuide hands a callback to the director, which
 * later creates the guide, lays the screenshot at depth 0 below the guide layer at depth 10 and
 * pushes the scene. init keeps the circle and the action, cuts the hole into the veil and
 * registers the touch listener. onTouchBegan then tests touches against the same circle, runs the
 * action and pops the scene.
 */
#include "kit/GuideScene.h"

#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Touch.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/Layer.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

void GuideScene::showGuide(const Vec2& centre, float radius, const std::string& hintFrame, HitAction hit, bool showHand,
                           Decoration decoration) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) {
        log("GuideScene: no running scene to show the spotlight over");
        return;
    }
    // Captures by value, since the callback runs after showGuide has returned, when the caller's
    // referenced centre and frame name may be gone.
    Director::getInstance()->pushSceneLater(running, [=] {
        GuideScene* guide = GuideScene::create(centre, radius, hintFrame, hit, showHand, decoration);
        if (!guide) return;
        // A failed screenshot does not stop the guide; it is pushed without a picture behind the
        // veil.
        if (Sprite* shot = Util::getScreenSprite()) {
            shot->setPosition(Vec2(640.f, 360.f));
            guide->addChild(shot, 0);
        }
        Director::getInstance()->pushScene(guide);
    });
}

GuideScene* GuideScene::create(const Vec2& centre, float radius, const std::string& hintFrame, HitAction hit,
                               bool showHand, Decoration decoration) {
    return createAutoreleased<GuideScene>(centre, radius, hintFrame, std::move(hit), showHand, std::move(decoration));
}

bool GuideScene::init(const Vec2& centre, float radius, const std::string& hintFrame, HitAction hit, bool showHand,
                      Decoration decoration) {
    if (!Scene::init()) return false;
    m_centre = centre;
    m_radius = radius;
    m_hit = std::move(hit);

    m_layer = Layer::create();
    addChild(m_layer, 10);

    auto* stencil = DrawNode::create();
    // Uses the centre and radius that onTouchBegan tests, so the visible hole and the touchable
    // area agree.
    stencil->drawSolidCircle(centre, radius, 0.f, 36, Color4F(1.f, 1.f, 1.f, 1.f));
    auto* clip = ClippingNode::create(stencil);
    // Inverted, the veil is drawn outside the stencil; otherwise only the circle would be dark.
    clip->setInverted(true);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    m_layer->addChild(clip);

    m_hintFrame = hintFrame;
    if (!hintFrame.empty()) {
        Sprite* hint = Sprite::createWithSpriteFrameName(hintFrame);
        hint->setAnchorPoint(Vec2(0.5f, 0.5f));
        hint->setPosition(Vec2(640.f, 550.f));
        m_layer->addChild(hint);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    if (showHand) {
        if (ShowEffectSpine* hand =
                ShowEffectSpine::create("spine/effect/Hand.json", "spine/effect/Hand.atlas", "animation", true)) {
            hand->setPosition(centre);
            m_layer->addChild(hand);
        }
    }
    // Runs after the veil, hint and hand are in place, so the callback adds to a complete layer.
    if (decoration) decoration(m_layer);
    return true;
}

bool GuideScene::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = convertTouchToNodeSpace(touch);
    const float dx = at.x - m_centre.x;
    const float dy = at.y - m_centre.y;
    // Compares squared distances, and the edge itself misses: with radius 50, a touch 30 and 40
    // away gives 900 + 1600 = 2500, which is not less than 2500.
    if (!m_done && dx * dx + dy * dy < m_radius * m_radius) {
        // Set before the action runs, so a touch arriving during it already finds the guide
        // finished.
        m_done = true;
        // Held: the action may replace the scene stack under us.
        RefPtr<GuideScene> self(this);
        if (m_hit) m_hit();
        Director::getInstance()->popScene();
    }
    return true;
}

void GuideScene::onTouchEnded(Touch*, Event*) {}
