// The continue offer pushed over a screenshot when the runner dies with at
// most 3 relays used. It shows one card per offer (RunOnceDataManager makes
// them) and counts 10 s down; the timeout or the end button ends the run
// (result scene). Taking an affordable or free offer, or watching the offered
// video to the end, continues the run with the partner and pops the scene.
// A shortage opens the not-enough-currency dialog and holds the countdown at
// 10 s until message 4 (the dialog's no, the shop's close) resumes it.
//
// While it lives it is the popup manager's active scene. It leaves the run
// only once, whatever arrives after (a late press, the countdown, a late or
// duplicate video result).
#pragma once
#include <cstdint>

#include "bus/CUiManage.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class LabelAtlas;
class Layer;
class Ref;
class Sprite;
}  // namespace engine

class RelayScene : public engine::Scene {
public:
    static constexpr float kCountdownSeconds = 10.f;

    static RelayScene* create(engine::Sprite* screenshot, float incentiveDistance, float relayDistance);
    ~RelayScene() override;
    using engine::Scene::init;  // not hidden by the overload below
    virtual bool init(engine::Sprite* screenshot, float incentiveDistance, float relayDistance);
    void update(float dt) override;

    // Message kind 4 resumes the countdown; others are ignored.
    int handleMsg(WIDGET_MSG msg, void* data);
    void onEndCallback(engine::Ref* sender);
    void onSelecTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void selectRole(int index);
    void initRelayList();
    void initTips();

    engine::Sprite* getScreenshot() const { return m_screenshot; }
    float getIncentiveDistance() const { return m_incentiveDistance; }
    float getRelayDistance() const { return m_relayDistance; }
    float getCountdown() const { return m_countdown; }
    engine::LabelAtlas* getCountdownDigits() const { return m_digits; }
    engine::Label* getTipLabel() const { return m_tip; }
    // Whether the countdown runs now.
    bool isCounting() const;
    // Continued or ended: the scene acts no more.
    bool hasLeft() const { return m_left; }
    bool isWaitingForVideo() const;

    // The video request last made by a relay scene, and the scene waiting for
    // it: the game context's. A result for another request, after the scene
    // acted or went, or in another context, is dropped: the stored callback
    // outlives the scene that made it.
    struct VideoWait {
        uint64_t lastTicket = 0;
        RelayScene* scene = nullptr;  // borrowed: the scene clears it when it acts or goes
        uint64_t ticket = 0;
    };

private:
    RelayScene() = default;
    void continueWith(int index);
    void onVideoResult(int code, int index);
    void shortage(int code);

    float m_countdown = kCountdownSeconds;
    engine::RefPtr<engine::Sprite> m_screenshot;
    engine::LabelAtlas* m_digits = nullptr;  // a child of the dark layer
    engine::Layer* m_layer = nullptr;        // a child
    engine::Label* m_tip = nullptr;          // a child of the dark layer
    float m_incentiveDistance = 0.f;
    float m_relayDistance = 0.f;
    float m_firstCardX = 220.f;  // the first offer's card; 220 when there are five
    bool m_left = false;
    uint64_t m_videoTicket = 0;  // the request this scene waits for; 0 none
};
