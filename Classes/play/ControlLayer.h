// The run's controls, the top layer of the play scene: three touch areas
// (jump on the right half, roll on the lower left, skill on the upper left),
// the same actions on the keys K, S and J, the pause button and the three
// prop buttons (attack, defence, dash; also on the keys U, I and O). What an
// action does in each runner state is the runner's business; the layer only
// decides whether an input reaches it.
#pragma once
#include <vector>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"

namespace engine {
class Sprite;
class Touch;
class Event;
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine
class Player;
class MapLayer;
class PropButton;

class ControlLayer : public engine::PaintsNothing<engine::Layer> {
public:
    // Prop ids of the three buttons.
    static constexpr int kAttackProp = 1001;
    static constexpr int kDefenseProp = 1003;
    static constexpr int kDashProp = 1004;
    // Seconds before a new jump or roll press is accepted.
    static constexpr float kCoolDown = 0.15f;

    static ControlLayer* create();
    ~ControlLayer() override;

    // Lowers the cool-downs, then refreshes the buttons' look.
    void update(float dt) override;
    bool init() override;
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    virtual void onTouchesEnd(const std::vector<engine::Touch*>& touches, engine::Event* event);

    void onPauseCallback(engine::Ref* sender);
    void onAttackCallback(engine::Ref* sender);
    void onDefenseCallback(engine::Ref* sender);
    void onDashCallback(engine::Ref* sender);

    // Each button bright when its prop could be used now, else dimmed.
    void checkProp();
    // Each button shows min(stock, 3 - uses this run) and hides at 0.
    void checkPropNumber();
    // The tutorial's switches: areas and keys on or off (off releases what is
    // held), and a shield over areas and keys that leaves the buttons working.
    void enableControl(bool on);
    void shieldTouch(bool on);

    bool isControlEnabled() const { return m_enabled; }
    bool isTouchShielded() const { return m_touchShield; }
    bool isRollHeld() const { return m_rollHeld; }
    bool isJumpHeld() const { return m_jumpHeld; }
    float getJumpCoolDown() const { return m_jumpCoolDown; }
    float getRollCoolDown() const { return m_rollCoolDown; }
    engine::Sprite* getRollPicture() const { return m_rollPicture; }
    engine::Sprite* getJumpPicture() const { return m_jumpPicture; }
    PropButton* getAttackButton() const { return m_attackButton; }
    PropButton* getDefenseButton() const { return m_defenseButton; }
    PropButton* getDashButton() const { return m_dashButton; }
    engine::MenuItemSprite* getPauseItem() const { return m_pauseItem; }

protected:
    ControlLayer() = default;

    // The world and the current runner (which changes after a relay), reached
    // through the parent play scene; null outside one.
    virtual MapLayer* getMapLayer() const;
    virtual Player* getPlayer() const;

private:
    bool acceptsInput() const;
    void pressJump();
    void releaseJump();
    void pressRoll();
    void releaseRoll();
    void useSkill();
    // A prop button press: refused while dead, out of stock or blocked.
    void pressProp(int propId);
    // Whether the prop could be used now (stock and the button's conditions).
    bool canUseProp(int propId, Player* player) const;
    bool isBlocked(int propId, Player* player) const;
    int usesThisRun(int propId) const;

    bool m_enabled = true;
    bool m_touchShield = false;
    bool m_rollHeld = false;
    bool m_jumpHeld = false;
    float m_jumpCoolDown = 0.f;
    float m_rollCoolDown = 0.f;
    engine::RefPtr<engine::Sprite> m_rollPicture;
    engine::RefPtr<engine::Sprite> m_jumpPicture;
    engine::RefPtr<PropButton> m_attackButton;
    engine::RefPtr<PropButton> m_defenseButton;
    engine::RefPtr<PropButton> m_dashButton;
    engine::MenuItemSprite* m_pauseItem = nullptr;
};
