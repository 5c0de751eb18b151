// The start screen (popup 100): the main menu and the hub of the menus. It
// holds the turning earth, the role pager, the stamina counter, the counter
// and head bars, the league side panel, the pre-run prop panel and the quick
// start, classic, back, stage and task buttons. Quick start spends one unit
// of stamina, selects the pager's role and replaces the scene with a run.
// It is the only receiver of the start-screen refresh (widget message 2) and
// hands each refresh id to the part that shows what changed; it also leads
// the new-player guide to the role screen and to the first lucky draw.
//
// A plain layer: no touch listener of its own, no opening animation.
#pragma once
#include "bus/CUiManage.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine

class CRoleSelcetLayout;
class CFantuanLayout;
class CHeadTabLayout;
class CRankLayout;
class CStartGoldNode;

class CStartWidget : public engine::PaintsNothing<engine::Layer> {
public:
    // One earth picture covers this arc; the earth turns one arc in 250 frames.
    static constexpr float kArcDegrees = 11.135f;
    static constexpr int kFramesPerArc = 250;
    static constexpr float kEarthRadius = 6886.f;
    static constexpr float kSurfaceY = 375.f;
    static constexpr float kPanelSlide = 0.5f;
    static const engine::Vec2 kPanelShown;
    static const engine::Vec2 kPanelHidden;
    static constexpr int kTaskPictureTag = 100;
    static constexpr int kTaskBadgeTag = 101;

    // The earth turns this far each frame.
    static constexpr float kTurnStep = kArcDegrees / kFramesPerArc;

    static CStartWidget* create();
    bool init() override;
    ~CStartWidget() override;

    // Clears the fields; always true.
    bool initData();
    void initBkView();
    void initToolView();
    void initButtonView();

    // Widget message 2: one refresh id, one action. Always 0.
    int handleMsg(WIDGET_MSG msg, void* data);
    // The per-frame tick: the earth, the stamina counter, the head bar, the task badge.
    void updateView(float dt);

    // Quick start, classic and back.
    void touchStart(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The stage button does nothing.
    void touchLevel(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The task button.
    void touchOther(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The guide's spotlights towards the role screen (guide step 3 or less).
    void guidToRoleUp();

    CRoleSelcetLayout* getRolePager() const { return m_rolePager; }
    engine::ui::ListView* getPropList() const { return m_propList; }
    CFantuanLayout* getFantuan() const { return m_fantuan; }
    CHeadTabLayout* getHeadTab() const { return m_headTab; }
    CRankLayout* getRankLayout() const { return m_rankLayout; }
    engine::ui::Layout* getPropPanel() const { return m_propPanel; }
    engine::ui::Button* getClassicButton() const { return m_classicButton; }
    engine::ui::Button* getQuickButton() const { return m_quickButton; }
    engine::ui::Button* getStageButton() const { return m_stageButton; }
    engine::ui::Button* getBackButton() const { return m_backButton; }
    engine::ui::Button* getTaskButton() const { return m_taskButton; }
    // The turning earth: the arc in front, the one waiting behind it, and
    // how far the front one has turned since the last swap.
    engine::Node* getFrontArc() const { return m_frontArc; }
    engine::Node* getBackArc() const { return m_backArc; }
    float getTurnedAngle() const { return m_turnedAngle; }
    // The prop row of that code, or null.
    CStartGoldNode* findPropRow(int code) const;

private:
    void turnEarth();
    void slidePanels(engine::Node* outgoing, engine::Node* incoming, bool guideAfter);
    void startRun();
    void showLuckyDrawGuide();
    void redrawOwnRow();

    CRoleSelcetLayout* m_rolePager = nullptr;
    engine::Node* m_frontArc = nullptr;  // children of the earth layer, a child
    engine::Node* m_backArc = nullptr;
    float m_turnedAngle = 0.f;
    engine::ui::ListView* m_propList = nullptr;
    CFantuanLayout* m_fantuan = nullptr;
    CHeadTabLayout* m_headTab = nullptr;
    CRankLayout* m_rankLayout = nullptr;
    engine::ui::Layout* m_propPanel = nullptr;
    engine::ui::Button* m_classicButton = nullptr;
    engine::ui::Button* m_quickButton = nullptr;
    engine::ui::Button* m_stageButton = nullptr;
    engine::ui::Button* m_backButton = nullptr;
    engine::ui::Button* m_taskButton = nullptr;
    bool m_registered = false;
};
