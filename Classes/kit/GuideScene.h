// The tutorial spotlight: a pushed scene over a screenshot of whatever was
// running, dark everywhere except a circular hole, with an optional hint
// picture and pointing hand. A touch strictly inside the hole runs the
// caller's action once and pops the spotlight; any other touch is taken and
// does nothing. There is no other way out.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"

namespace engine {
class Layer;
class Touch;
class Event;
}  // namespace engine

class GuideScene : public engine::Scene {
public:
    using HitAction = std::function<void()>;
    using Decoration = std::function<void(engine::Layer*)>;

    // Opens the spotlight from the next frame's action step over the scene
    // running now (a screenshot taken then); returns at once.
    static void showGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame, HitAction hit,
                          bool showHand, Decoration decoration);

    static GuideScene* create(const engine::Vec2& centre, float radius, const std::string& hintFrame, HitAction hit,
                              bool showHand, Decoration decoration);

    using engine::Scene::init;  // not hidden by the overload below
    virtual bool init(const engine::Vec2& centre, float radius, const std::string& hintFrame, HitAction hit,
                      bool showHand, Decoration decoration);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    const engine::Vec2& getCentre() const { return m_centre; }
    float getRadius() const { return m_radius; }
    // The hint picture's frame name (empty: no hint).
    const std::string& getHintFrame() const { return m_hintFrame; }
    // The layer holding the veil, the hint and the hand (depth 10).
    engine::Layer* getGuideLayer() const { return m_layer; }

    GuideScene() = default;

private:
    engine::Vec2 m_centre;
    float m_radius = 0.f;
    std::string m_hintFrame;
    HitAction m_hit;
    engine::Layer* m_layer = nullptr;  // a child
    // The pop lands at the frame's end: later touches of the same frame
    // must neither run the action again nor pop a second scene.
    bool m_done = false;
};
