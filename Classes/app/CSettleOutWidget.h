// The whole content of the result scene. Creating it settles the finished
// run into the profile (tasks, league, quiz mails and lifetime distance past
// the tutorial; best score and distance when strictly better; coins) and
// saves; then it counts the score up for 1 s and opens the league tip, the
// pay-pack offer or, after the tutorial run, the spotlight on its restart
// button. Restart and share work once the count-up has ended.
#pragma once
#include "engine/core/Types.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CSettleOutWidget : public engine::PaintsNothing<engine::Layer> {
public:
    // The count-up steps before the final one, 0.1 s apart.
    static constexpr int kCountSteps = 10;

    static CSettleOutWidget* create();
    bool init() override;
    // The profile updates of the settlement; true.
    bool initData();
    // Best-score check and its row on the bordered panel.
    void initMaxHigh(engine::ui::Layout* panel);
    void runScore(int score);
    void runScoreEndCb();

    void touchRestart(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchShare(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The league update's result bits (0 when the league was not updated).
    int getLeagueResult() const { return m_rankResult; }
    engine::LabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    engine::ui::Button* getRestartButton() const { return m_restart; }
    engine::ui::Button* getShareButton() const { return m_share; }
    const engine::Size& getPanelSize() const { return m_panelSize; }
    // The count-up's target and the value shown so far.
    int getTargetScore() const { return m_target; }
    int getShownScore() const { return m_shown; }

    CSettleOutWidget() = default;

private:
    void countStep();
    // Replaces the running scene with a new main scene, once: the restart
    // button and the tutorial spotlight's delayed hit may both ask in a frame.
    void leaveToMain();

    engine::Sprite* m_newBest = nullptr;  // a child until its animation starts
    engine::Size m_panelSize;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    int m_rankResult = 0;
    engine::ui::Button* m_share = nullptr;
    engine::ui::Button* m_restart = nullptr;
    bool m_leaving = false;

    int m_target = 0;  // the score the count-up ends on
    int m_shown = 0;
};
