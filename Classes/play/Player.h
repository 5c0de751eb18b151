// The runner: the figure the player steers through the world, and (through
// its subclass Enemy) the bonus stage's rival. World pixels with y up, speeds
// in px/s, times in seconds; dt is whatever the world step hands move().
//
// The first half of the class is the state machine and the motion (stand,
// run, air, glide, roll, dead, dash), jumping, rolling, landing on one-way
// platforms and falling out of the world. The second half is life, shields,
// magnet, dash, attacks and the skill: the effect timers count down in move().
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "play/CollisionBox.h"

namespace engine {
class Sprite;
class Node;
}  // namespace engine
class PlayerAnimation;
class MapLayer;
struct _role;
struct _skillInfo;
struct _roleup;
struct _global;
struct _skillLevelInfo;

// The runner's state as getState() reports it.
enum PlayerState {
    PlayerStateStand = 0,
    PlayerStateRun = 1,
    PlayerStateAir = 2,
    PlayerStateGlide = 3,
    PlayerStateRoll = 4,
    PlayerStateDead = 5,
    PlayerStateDash = 7,
};

class Player : public CollisionBox {
public:
    // Autoreleased; null when init fails.
    static Player* create(int role, int roleLevel, int skill, int skillLevel);
    ~Player() override;

    // The runner's whole frame: motion, shadow, effect timers, attack, skill,
    // death run-out, running sound.
    void move(float dt) override;
    virtual bool init(int role, int roleLevel, int skill, int skillLevel);
    // Roll press and release.
    virtual void rollDown();
    virtual void rollUp();

    // --- input --------------------------------------------------------------
    // A jump press: a ground jump (jumpspeed x b, speed x a), a further jump
    // in the air while the role allows one, else one glide per air phase.
    // Acts only when no other jump press is held.
    void jumpDown(float a, float b, bool withEffect);
    // A jump release; the last one ends a glide.
    void jumpUp();
    // A complete tap: jumpDown then jumpUp at once.
    void jump(float a, float b, bool withEffect);
    // rollDown now and rollUp `seconds` later.
    void roll(float seconds);

    // --- motion steps ---------------------------------------------------------
    void landing(bool withSound);
    // Walked off a ledge: the fall counts as one jump.
    void earthFree();
    // Back to running unless already running (tutorial).
    void resetRun();
    // The ground test, only while falling.
    void correctPosition();
    void movePosition(float dt);
    void updateShadow();

    // --- accessors ------------------------------------------------------------
    float getSpeed() const { return m_speed; }
    // Sets the run speed; speedX follows only while running.
    void setSpeed(float speed);
    float getSpeedX() const { return m_speedX; }
    void setSpeedX(float speedX) { m_speedX = speedX; }
    float getSpeedY() const { return m_speedY; }
    int getState() const { return m_state; }
    const engine::Vec2& getOldPosition() const { return m_oldPosition; }
    void setUser(bool user) { m_user = user; }
    bool isUser() const { return m_user; }
    int getJumpTimes() const { return m_jumpTimes; }
    int getJumpPress() const { return m_jumpPress; }
    int getRollPress() const { return m_rollPress; }
    bool isRollHold() const { return m_rollHold; }
    float getGlideTime() const { return m_glideTime; }
    // 1, 2 or 3 from the life percentage (3 is the lowest life).
    int getLifeStage() const;

    _role* getRoleInfo() const { return m_roleInfo; }
    _skillInfo* getSkillInfo() const { return m_skillInfo; }
    _roleup* getRoleUpInfo() const { return m_roleUpInfo; }
    _global* getGlobalInfo() const { return m_globalInfo; }
    _skillLevelInfo* getSkillUpInfo() const { return m_skillUpInfo; }
    PlayerAnimation* getAnimation() const { return m_animation; }
    engine::Sprite* getShadow() const { return m_shadow; }

    // --- life, shields, dash, attack, skill -------------------------------
    void setLifeTop(int lifeTop);
    int getLifeTop() const { return m_lifeTop; }
    // life = min(value, lifeTop); refreshes the HUD.
    void setLife(int life);
    int getLife() const { return m_life; }
    // Damage, ignored while dead or invincible; life 0 is death.
    void hurt(int damage);
    // Once: the body slides out over 2 s, then the run ends (user's runner).
    void die();
    float getDieTime() const { return m_dieTime; }

    // Invincible time, dash or a shield.
    bool getInvincible() const;
    // Only lengthens.
    void setInvincible(float seconds);
    float getInvincibleTime() const { return m_invincibleTime; }

    void setOnceShield(bool untilHit, float seconds);
    void removeOnceShield();
    bool isOnceShield() const;
    void setContinueSheild(float seconds);
    bool isContinueSheild() const;
    bool isShield() const;
    // The shield circle (radius 90 about the runner's centre) touches the box.
    bool isCollisionShield(CollisionBox* box) const;

    void setAttract(float seconds, bool showEffect, bool keepLonger);
    bool getAttract() const;
    float getAttractTime() const { return m_attractTime; }

    // State dash for `seconds` at speed x factor, lifted to height 500.
    void dash(float seconds, float speedFactor, bool keepLonger);
    bool isDash() const;
    float getDashTime() const { return m_dashTime; }

    void attack();
    bool isNormalAttack() const;
    // One ice shot; true when one was made.
    bool killOne(bool obstacleToo, bool rivalToo, bool big);
    // The dash's ram: at most one object a call.
    void killAll(bool obstacleToo);

    void addSkillEnergy(int amount);
    float getSkillEnergy() const { return m_skillEnergy; }
    void useSkill();
    bool isSkillUsing() const;
    void clearAttackSlot();
    int getAttackSlot() const { return m_attackSlot; }
    int getSkillSlot() const { return m_skillSlot; }
    float getScoreAdd() const { return m_scoreAdd; }
    // Score multipliers: kills 1 + bonus + the role's KillScoreAdd %, coins
    // 1 + bonus + CoinScoreAdd %, plain (distance, kill-all, ram) 1 + bonus.
    float getKillMultiplier() const;
    float getCoinMultiplier() const;
    float getPlainMultiplier() const { return 1.f + m_scoreAdd; }
    bool isKillScoreAdd() const;

    // The per-frame steps of the second half, in this order inside move().
    void updateEffects(float dt);
    void updateAttack(float dt);
    void updateSkill(float dt);

protected:
    using CollisionBox::init;
    Player() = default;

    // The world layer this runner lives in (its parent), or null.
    MapLayer* getMapLayer() const;
    // Records a task event in the run tallies (the user's runner only).
    void recordEvent(int type, int key);
    // Refreshes the HUD through the play scene (the user's runner only).
    void updateStatus(bool fast);
    // Adds a one-shot skeletal effect at the runner's position to its parent.
    void addJumpEffect(const char* json, const char* atlas);
    void showOverlay(engine::Node* overlay);
    void hideOverlay(engine::Node* overlay, const char* json, const char* atlas, const char* animation);
    // Ends the dash: air, floor, short invincibility and shield.
    void endDash();

    int m_rollPress = 0;
    int m_jumpPress = 0;
    int m_jumpTimes = 0;
    bool m_rollHold = false;
    float m_speedX = 0.f;
    float m_speedY = 0.f;
    float m_speed = 0.f;
    float m_glideTime = 0.f;
    float m_runSoundTime = 0.f;
    engine::Vec2 m_oldPosition;
    int m_state = PlayerStateStand;
    int m_life = 0;
    int m_lifeTop = 0;
    bool m_user = false;
    float m_dieTime = 0.f;
    float m_scoreAdd = 0.f;
    bool m_onceShieldHold = false;
    float m_onceShieldTime = 0.f;
    float m_continueShieldTime = 0.f;
    float m_invincibleTime = 0.f;
    float m_dashTime = 0.f;
    float m_attractTime = 0.f;
    int m_attackSlot = 0;
    float m_attackTime = 0.f;
    float m_attackGap = 0.f;
    int m_skillSlot = 0;
    float m_skillEnergy = 0.f;
    float m_skillTime = 0.f;
    float m_skillGap = 0.f;
    _role* m_roleInfo = nullptr;
    _skillInfo* m_skillInfo = nullptr;
    _roleup* m_roleUpInfo = nullptr;
    _global* m_globalInfo = nullptr;
    _skillLevelInfo* m_skillUpInfo = nullptr;
    engine::Sprite* m_shadow = nullptr;
    engine::RefPtr<engine::Node> m_attractEffect;
    engine::RefPtr<PlayerAnimation> m_animation;
    // The dash's lift, run again at every dash.
    engine::RefPtr<engine::Action> m_dashLift;
    engine::RefPtr<engine::Node> m_onceShieldEffect;
    engine::RefPtr<engine::Node> m_continueShieldEffect;
    engine::RefPtr<engine::Node> m_iceEffect;
    engine::RefPtr<engine::Node> m_bigIceEffect;
};
