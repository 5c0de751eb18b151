/*
 * Simulates one runner, the player's or the rival's, as a state machine with its own physics,
 * life, shields, dash and attacks. Each frame move() settles the position and the platform
 * contact, then counts down the effect, attack and skill timers, which end their effects as they
 * run out. Input methods only change state, speed and press counters, and the next move() acts on
 * them. m_speed is the base running speed and m_speedX the one in force, so jumps and dashes may
 * scale the second and restore it from the first. The parent map layer supplies tiles, targets and
 * the bonus stage flag; task counts, skill score and HUD updates happen only when m_user is set.
 */
#include "play/Player.h"

#include <algorithm>
#include <string>

#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/GlobalConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/platform/Log.h"
#include "engine/platform/Numbers.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/draw/Sprite.h"
#include "engine/media/TMXTiledMap.h"
#include "play/AttackUnit.h"
#include "play/Enemy.h"
#include "play/MapLayer.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/PlayScene.h"
#include "play/PlayerAnimation.h"
#include "play/DashLift.h"
#include "play/EffectPool.h"
#include "play/KeptAction.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectSpine.h"
#include "play/StatusLayer.h"
#include "play/NodeCast.h"

using namespace engine;

namespace {

// Task event types raised by the runner.
constexpr int kEventJump = 26;
constexpr int kEventSkill = 32;
constexpr int kEventSecondJump = 34;

// The glide's own fall-speed floor (not the data's downminspeed).
constexpr float kGlideMinSpeed = -40.f;
// The feet test point lies this far above the box bottom.
constexpr float kFeetOffset = 16.f;
constexpr float kRunSoundPeriod = 0.25f;
// Tied to the slide formula in move(): (2.0 - 0.5) / 1.5 = 1 makes the slide begin at full speed,
// so a new value needs new numbers there too.
constexpr float kDieRunOut = 2.0f;
constexpr float kDashHeight = 500.f;
constexpr float kDashLiftTime = 2.0f;
constexpr float kShieldRadius = 90.f;
// The dash's lift, so that the dash end stops that action and no other.
constexpr int kDashLiftTag = 0x4441;

struct OverlayFiles {
    const char* json;
    const char* atlas;
};
constexpr OverlayFiles kIce{"spine/effect/Ice.json", "spine/effect/Ice.atlas"};
constexpr OverlayFiles kIceBig{"spine/effect/IceBig.json", "spine/effect/IceBig.atlas"};
constexpr OverlayFiles kLightShield{"spine/effect/LightShield.json", "spine/effect/LightShield.atlas"};
constexpr OverlayFiles kWaterShield{"spine/effect/WaterShield.json", "spine/effect/WaterShield.atlas"};

}  // namespace

Player* Player::create(int role, int roleLevel, int skill, int skillLevel) {
    return initAutoreleased(new Player(), role, roleLevel, skill, skillLevel);
}

Player::~Player() = default;

bool Player::init(int role, int roleLevel, int skill, int skillLevel) {
    if (!CollisionBox::init()) return false;
    DataManager* data = DataManager::getInstance();

    GlobalConfigManager* globals = data->getGlobalConfigManager();
    m_globalInfo = globals ? globals->getGlobalInfo() : nullptr;
    if (!m_globalInfo) {
        // Without the tuning there is no physics to run.
        log("Player: the _global row is missing, no runner");
        return false;
    }
    setWidth(m_globalInfo->playerwidth);
    // The run begins at the speed of the first speed level; setSpeed() changes it later.
    m_speed = m_globalInfo->runspeed * m_globalInfo->getLevelSpeed(1);

    // Every role and skill the profile can hold has its rows; a missing one
    // is logged and read as zeros wherever it is used.
    if (SkillConfigManager* skills = data->getSkillConfigManager()) m_skillInfo = skills->getSkillInfo(skill);
    if (SkillUpConfigManager* skillUps = data->getSkillUpConfigManager())
        m_skillUpInfo = skillUps->getSkillLevelInfo(skill, skillLevel);
    if (RoleConfigManager* roles = data->getRoleConfigManager()) m_roleInfo = roles->getRoleInfo(role);
    if (RoleUpManager* roleUps = data->getRoleUpManager())
        m_roleUpInfo = roleUps->getRoleUpInfo(role * 100 + roleLevel);
    if (!m_skillInfo) log("Player: no skill row %d", skill);
    if (!m_skillUpInfo) log("Player: no skill level row %d level %d", skill, skillLevel);
    if (!m_roleInfo) log("Player: no role row %d", role);
    if (!m_roleUpInfo) log("Player: no role level row %d", role * 100 + roleLevel);

    // Score bonus: role level + skill level + VIP percentages.
    int percent = (m_roleUpInfo ? m_roleUpInfo->ScoreAddPercentage : 0) + (m_skillUpInfo ? m_skillUpInfo->ScoreAdd : 0);
    UserDataManager* user = data->getUserDataManager();
    AHashConfigManager* hashes = data->getAHashConfigManager();
    if (user && hashes) percent += hashes->vipScoreBonus(user->getVip());
    // Percentages add up before they become a fraction: 12 from the role, 5 from the skill and 3
    // from VIP give 0.2. The multipliers add the 1 themselves.
    m_scoreAdd = static_cast<float>(percent) / 100.f;

    m_speedX = m_speed;
    m_speedY = 0.f;
    // Without a level row both are 0: the life stage then reads as full, but the first hit that
    // lands kills.
    m_lifeTop = m_life = m_roleUpInfo ? m_roleUpInfo->LifeValue : 0;
    setHeight(m_globalInfo->standheight);

    // Made now and kept for every dash.
    keptAction(m_dashLift, [] { return DashLift::create(kDashLiftTime); });
    m_animation = PlayerAnimation::create(PlayerAnimationTypeSpine, role);
    if (m_animation) {
        m_animation->playStand();
        addChild(m_animation);
    }

    m_shadow = Sprite::createWithSpriteFrameName("ui_run_touyin.png");
    if (m_shadow) {
        m_shadow->setPosition(0.f, 0.f);
        addChild(m_shadow, -2);
    }

    // Overlays are made hidden and kept for the whole life of the runner, so showing one during
    // the run costs no loading. A missing file gives null, which showOverlay() and hideOverlay()
    // accept.
    auto makeOverlay = [this](const OverlayFiles& files, int z) -> Node* {
        SkeletonAnimation* overlay = SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1.f);
        if (!overlay) return nullptr;
        overlay->setVisible(false);
        overlay->setPosition(0.f, m_globalInfo->standheight / 2.f);
        addChild(overlay, z);
        return overlay;
    };
    m_iceEffect = makeOverlay(kIce, 1);
    m_bigIceEffect = makeOverlay(kIceBig, 2);
    m_onceShieldEffect = makeOverlay(kLightShield, 3);
    m_continueShieldEffect = makeOverlay(kWaterShield, 4);
    return true;
}

// --- helpers -------------------------------------------------------------------

MapLayer* Player::getMapLayer() const { return nodeAs<MapLayer>(getParent()); }

static PlayScene* playSceneOf(MapLayer* world) { return world ? nodeAs<PlayScene>(world->getParent()) : nullptr; }

void Player::recordEvent(int type, int key) {
    // The rival runs the same code; only the player's runner counts.
    if (!m_user) return;
    if (RunOnceDataManager* run = DataManager::getInstance()->getRunOnceDataManager())
        run->updateTaskInfo(type, key, 1);
}

void Player::updateStatus(bool fast) {
    if (!m_user) return;
    if (PlayScene* scene = playSceneOf(getMapLayer())) scene->updateStaus(fast);
}

void Player::addJumpEffect(const char* json, const char* atlas) {
    Node* parent = getParent();
    if (!parent) return;
    // Added to the parent rather than to the runner, so the puff stays at the take-off point while
    // the runner moves on.
    if (ShowEffectSpine* effect = EffectPool::spine(json, atlas, "animation")) {
        effect->setPosition(getPosition());
        parent->addChild(effect);
    }
}

void Player::showOverlay(Node* overlay) {
    // The cast is unchecked: only the skeletons made by makeOverlay in init() may be passed.
    auto* skeleton = static_cast<SkeletonAnimation*>(overlay);
    // An overlay that is already up is left alone, so renewing a shield does not replay its
    // opening.
    if (!skeleton || skeleton->isVisible()) return;
    skeleton->setVisible(true);
    skeleton->setAnimation(0, "active", false);
    skeleton->addAnimation(0, "show", true);
}

void Player::hideOverlay(Node* overlay, const char* json, const char* atlas, const char* animation) {
    // The closing effect plays only if the overlay was showing, so ending an effect twice shows
    // nothing the second time.
    if (!overlay || !overlay->isVisible()) return;
    overlay->setVisible(false);
    if (ShowEffectSpine* effect = EffectPool::spine(json, atlas, animation)) {
        effect->setPosition(0.f, getHeight() / 2.f);
        addChild(effect);
    }
}

// --- the frame -------------------------------------------------------------------

void Player::move(float dt) {
    // The position comes first: the shadow, the dash ram and the shots below all measure from
    // where the runner is in this frame.
    movePosition(dt);
    updateShadow();
    updateEffects(dt);
    updateAttack(dt);
    updateSkill(dt);

    if (m_dieTime > 0.f) {
        m_dieTime -= dt;
        // Slides to a stop between 2.0 and 0.5 s, then rests.
        m_speedX = std::max(0.f, m_speed * (m_dieTime - 0.5f) / 1.5f);
        // Reached once per death, because the outer test fails from the next frame on. The scene
        // is told only now, after the run-out, and only for the player's runner.
        if (m_dieTime <= 0.f) {
            m_speed = m_speedX = 0.f;
            if (m_user) {
                if (PlayScene* scene = playSceneOf(getMapLayer())) scene->doPlayerDie();
                Util::stopAllSound();
            }
        }
    }

    if (m_state == PlayerStateRun) {
        m_runSoundTime += dt;
        if (m_runSoundTime >= kRunSoundPeriod) {
            // Subtracting the period instead of zeroing keeps the rhythm steady: 0.3 leaves 0.05
            // towards the next step.
            m_runSoundTime -= kRunSoundPeriod;
            Util::playSound("sound/run");
        }
    }
}

void Player::movePosition(float dt) {
    // correctPosition() needs the old position to find the rows crossed, and Obstacle::collision()
    // uses it to recognise a stomp.
    m_oldPosition = getPosition();
    Vec2 position = m_oldPosition;
    position.x += m_speedX * dt;
    // A dash has no gravity and no platform test; the height comes from the lift action that
    // dash() started.
    if (m_state == PlayerStateDash) {
        setPosition(position);
        return;
    }

    // The path uses the speed from before this frame plus half the change. With gravity -2000, dt
    // 0.1 and speed 500 the runner rises 50 - 10 = 40 and leaves with speed 300.
    const float vOld = m_speedY;
    const float g = m_globalInfo->gravity * dt;
    float dy = vOld * dt;
    m_speedY = std::max(m_globalInfo->downminspeed, vOld + g);
    if (m_state == PlayerStateGlide) {
        // Gravity still works in a glide, but the fall is held at -40. A glide begun while rising
        // goes on rising until gravity has used up the speed.
        m_speedY = std::max(m_speedY, kGlideMinSpeed);
        m_glideTime += dt;
        // The glide time is not cleared here, so a used-up glide cannot be started again before
        // landing.
        if (m_glideTime >= m_globalInfo->flytime) {
            if (m_animation) m_animation->playJumpDown(getLifeStage());
            m_state = PlayerStateAir;
        }
    } else {
        dy += g * dt / 2.f;
    }

    if (m_state == PlayerStateRoll && !m_rollHold) {
        setHeight(m_globalInfo->standheight);
        m_state = PlayerStateRun;
        if (m_animation) m_animation->playRun(getLifeStage());
    }

    position.y += dy;
    setPosition(position);

    // True for the one frame in which the speed passes from rising to falling, for example from 50
    // to -150, so the falling animation starts once at the top of the jump.
    if (m_state == PlayerStateAir && vOld >= 0.f && m_speedY < 0.f) {
        if (m_animation) m_animation->playJumpDown(getLifeStage());
    }
    correctPosition();
}

void Player::correctPosition() {
    // Platforms hold from above only: a rising runner passes through them. On the ground gravity
    // makes the speed negative again each frame, so this test still runs and notices an edge.
    if (m_speedY >= 0.f) return;
    MapLayer* world = getMapLayer();
    TMXTiledMap* map = world ? world->getStandMap(this) : nullptr;
    if (!map) return;
    const float tw = map->getTileSize().width;
    const float th = map->getTileSize().height;
    if (tw <= 0.f || th <= 0.f) return;
    const float H = map->getContentSize().height;
    const int rows = static_cast<int>(map->getMapSize().height);

    const float x = getPositionX();
    const float left = x - getWidth() / 2.f;
    const float right = x + getWidth() / 2.f;
    const float oldFeet = m_oldPosition.y + kFeetOffset;
    const float newFeet = getPositionY() + kFeetOffset;

    const int colL = truncateToInt(left / tw);
    const int colR = truncateToInt(right / tw);
    // 2 and 1: a runner standing one pixel into a row finds it again next frame.
    const int rowOld = truncateToInt((H - oldFeet - 2.f) / th);
    // Rows count down from the top of the map. With H 720 and tiles 40 high, a runner on row 10
    // has its feet at 319: the old row is 399 / 40 = 9 and the new one at least 400 / 40 = 10, so
    // row 10 is searched again.
    const int rowNew = truncateToInt((H - newFeet - 1.f) / th);
    if (colL < 0) return;

    int landingRow = -1;
    // Rows outside the segment hold no tiles: a fall of any speed crosses at most its rows.
    for (int row = std::clamp(rowOld, -1, rows) + 1; row <= std::min(rowNew, rows - 1); ++row) {
        // One platform tile under any part of the body's width is enough to hold the runner, so it
        // drops off an edge only when its whole box is past it.
        for (int col = colL; col <= colR; ++col) {
            if (world->getTileKind(Vec2(static_cast<float>(col), static_cast<float>(row))) == TileKind::Platform) {
                landingRow = row;  // the lowest crossed row wins
                break;
            }
        }
    }

    if (landingRow >= 0) {
        m_speedY = 0.f;
        // Puts the feet point one pixel above the row's top edge, the place from which the next
        // frame's search starts just above this row. This snap also holds a runner that is already
        // running, for which landing() does nothing.
        setPositionY(H - landingRow * th - 1.f - kFeetOffset);
        landing(true);
    } else if (rowNew >= rows && m_state != PlayerStateDead) {
        // The feet are below the last row: the runner has fallen out of the segment.
        die();
    } else {
        // Does nothing for a runner already in the air, so it matters only in the frame when the
        // ground ends.
        earthFree();
    }
}

void Player::landing(bool withSound) {
    // Contact is reported every frame on the ground, so only a runner coming from the air or a
    // glide may go on; otherwise the sound and animation would restart each frame.
    if (m_state != PlayerStateAir && m_state != PlayerStateGlide) return;
    // A button still held at touchdown is forgotten, so the next press jumps at once. The late
    // release then finds a count of 0, and jumpUp() ignores it.
    m_jumpPress = 0;
    m_glideTime = 0.f;
    m_speedX = m_speed;
    m_speedY = 0.f;
    m_jumpTimes = 0;
    // A roll pressed in the air and still held becomes a roll on landing.
    if (m_rollHold) {
        setHeight(m_globalInfo->rollheight);
        m_state = PlayerStateRoll;
        if (m_animation) m_animation->playRoll(getLifeStage());
        if (withSound) Util::playSound("sound/jump_xiahua");
        return;
    }
    if (m_speed > 0.f) {
        if (m_animation) m_animation->playRun(getLifeStage());
        m_state = PlayerStateRun;
    } else {
        if (m_animation) m_animation->playStand();
        m_state = PlayerStateStand;
    }
    if (withSound) Util::playSound("sound/landing");
}

void Player::earthFree() {
    if (m_state != PlayerStateStand && m_state != PlayerStateRun && m_state != PlayerStateRoll) return;
    if (m_state == PlayerStateRoll) setHeight(m_globalInfo->standheight);
    // Walking off an edge uses up the first jump: a role with 2 jumps has one left in the air, a
    // role with 1 can only glide.
    m_jumpTimes = 1;
    if (m_animation) m_animation->playJumpDown(getLifeStage());
    m_state = PlayerStateAir;
}

// --- input ---------------------------------------------------------------------------

void Player::jumpDown(float a, float b, bool withEffect) {
    // Presses are counted, and only the first of several overlapping ones acts.
    if (m_jumpPress == 0) {
        const int allowed = m_roleInfo ? m_roleInfo->Jump : 1;
        if (m_state == PlayerStateStand || m_state == PlayerStateRun || m_state == PlayerStateRoll) {
            if (m_state == PlayerStateRoll) setHeight(m_globalInfo->standheight);
            m_jumpTimes = 1;
            if (m_animation) m_animation->playJumpUp(getLifeStage());
            // The scales apply to a ground jump only. The changed horizontal speed lasts until
            // landing() restores m_speed.
            m_speedX = m_speed * a;
            m_speedY = m_globalInfo->jumpspeed * b;
            m_state = PlayerStateAir;
            if (withEffect) {
                Util::playSound("sound/jump");
                addJumpEffect("spine/effect/Jump.json", "spine/effect/Jump.atlas");
            }
            recordEvent(kEventJump, -1);
        } else if (m_state == PlayerStateAir && m_jumpTimes < allowed) {
            ++m_jumpTimes;
            // The air jump sets the speed instead of adding to it, so it rises equally high after
            // a long fall.
            m_speedY = m_globalInfo->jumpspeed;
            if (m_animation) m_animation->playJumpUpSecond(getLifeStage());
            if (withEffect) {
                Util::playSound("sound/jump");
                addJumpEffect("spine/effect/JumpSecond.json", "spine/effect/JumpSecond.atlas");
            }
            recordEvent(kEventSecondJump, -1);
        } else if (m_state == PlayerStateAir) {
            // One glide per flight: only landing() puts this time back to 0.
            if (m_glideTime <= 0.0001f) {
                if (m_animation) m_animation->playFly(getLifeStage());
                m_state = PlayerStateGlide;
            }
        }
    }
    // Counted even when the press did nothing, so that each release has its press to take back.
    ++m_jumpPress;
}

void Player::jumpUp() {
    if (m_jumpPress <= 0) return;
    --m_jumpPress;
    // With two presses down, letting one go keeps the glide; the last release ends it.
    if (m_jumpPress == 0 && m_state == PlayerStateGlide) {
        if (m_animation) m_animation->playJumpDown(getLifeStage());
        m_state = PlayerStateAir;
    }
}

void Player::jump(float a, float b, bool withEffect) {
    // A complete tap. It does nothing while another press is held, unless landing() has just
    // cleared the count.
    jumpDown(a, b, withEffect);
    jumpUp();
}

void Player::rollDown() {
    if (m_rollPress == 0) {
        // Remembered in every state: landing() reads it to decide between rolling and running.
        m_rollHold = true;
        if (m_state == PlayerStateRun) {
            setHeight(m_globalInfo->rollheight);
            m_state = PlayerStateRoll;
            if (m_animation) m_animation->playRoll(getLifeStage());
            Util::playSound("sound/jump_xiahua");
        } else if (m_state == PlayerStateAir) {
            m_speedY = m_globalInfo->downminspeed;  // a dive
        }
    }
    ++m_rollPress;
}

void Player::rollUp() {
    if (m_rollPress < 1) return;
    --m_rollPress;
    // The roll lasts until the last of the overlapping presses is released.
    if (m_rollPress != 0) return;
    m_rollHold = false;
    if (m_state == PlayerStateRoll) {
        setHeight(m_globalInfo->standheight);
        m_state = PlayerStateRun;
        if (m_animation) m_animation->playRun(getLifeStage());
    }
}

void Player::roll(float seconds) {
    rollDown();
    // The release waits as an action on this node, so stopping all of the node's actions would
    // leave the roll held for good.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { rollUp(); })));
}

void Player::resetRun() {
    // From any other state, dash and death included, the runner is put straight into the run;
    // running timers and held presses stay as they are.
    if (m_state == PlayerStateRun) return;
    setHeight(m_globalInfo->standheight);
    m_speedX = m_speed;
    if (m_animation) m_animation->playRun(getLifeStage());
    m_state = PlayerStateRun;
}

void Player::setSpeed(float speed) {
    m_speed = speed;
    // In the other states the new base speed is picked up later, at landing or at the end of a
    // dash, so a scaled jump or dash keeps its own speed meanwhile.
    if (m_state == PlayerStateRun) m_speedX = speed;
}

void Player::updateShadow() {
    if (!m_shadow) return;
    // On the ground the shadow lies at the runner's feet, and the tile search is saved.
    if (m_state == PlayerStateRun || m_state == PlayerStateRoll) {
        m_shadow->setPosition(0.f, 0.f);
        m_shadow->setScale(1.f);
        m_shadow->setVisible(true);
        return;
    }
    MapLayer* world = getMapLayer();
    TMXTiledMap* map = world ? world->getStandMap(this) : nullptr;
    const float tw = map ? map->getTileSize().width : 0.f;
    const float th = map ? map->getTileSize().height : 0.f;
    if (!map || tw <= 0.f || th <= 0.f) {
        m_shadow->setVisible(false);
        return;
    }
    const float H = map->getContentSize().height;
    const int rows = static_cast<int>(map->getMapSize().height);
    const float x = getPositionX();
    const float y = getPositionY();
    const int col = truncateToInt(x / tw);
    // Rows above the segment hold no tiles.
    const int row = world->firstPlatformRow(col, std::max(0, truncateToInt((H - y - 1.f) / th)), rows);
    if (row >= 0) {
        // The same height at which correctPosition() would put a runner landing on this row, so
        // shadow and landing agree.
        const float groundY = H - row * th - 1.f - kFeetOffset;
        const float localY = groundY - y;
        m_shadow->setPosition(0.f, localY);
        // The shadow shrinks with height: 185 above the ground gives (370 - 185) / 370 = 0.5, and
        // from 259 upwards it stays at 0.3.
        m_shadow->setScale(std::max(0.3f, (localY + 370.f) / 370.f));
        m_shadow->setVisible(true);
        return;
    }
    m_shadow->setVisible(false);
}

int Player::getLifeStage() const {
    if (m_lifeTop <= 0 || !m_globalInfo) return 1;                     // no maximum: read as full life
    const int64_t p = static_cast<int64_t>(m_life) * 100 / m_lifeTop;  // wide: life is up to 1e9
    // The lower limit is tested first. With limits 30 and 60, a life of 450 out of 1000 is 45
    // percent and gives stage 2, while 290 gives stage 3.
    if (p < m_globalInfo->lifelow) return 3;
    if (p < m_globalInfo->lifeheight) return 2;
    return 1;
}

// --- life ------------------------------------------------------------------------------

void Player::setLifeTop(int lifeTop) {
    m_lifeTop = lifeTop;
    m_life = std::min(m_life, lifeTop);
}

void Player::setLife(int life) {
    const int stage = getLifeStage();
    m_life = std::min(life, m_lifeTop);
    // Each stage has its own run animation, so it is restarted only when the stage really changes
    // and the runner is running.
    if (m_state == PlayerStateRun && getLifeStage() != stage && m_animation) m_animation->playRun(getLifeStage());
    updateStatus(false);
}

void Player::hurt(int damage) {
    // Looks at the invincible time alone. Shields and the dash are part of getInvincible(), which
    // Obstacle::collision() asks before it calls here.
    if (m_state == PlayerStateDead || m_invincibleTime > 0.f) return;
    const int stage = getLifeStage();
    m_life -= damage;
    if (m_life > 0) {
        if (getLifeStage() != stage && m_state == PlayerStateRun && m_animation) m_animation->playRun(getLifeStage());
        // Set after a hit that was survived, so that an overlap lasting several frames costs life
        // once. The rival has its own length of protection.
        m_invincibleTime = m_user ? m_globalInfo->hurtinvincible : m_globalInfo->enemyhurtinvincible;
        if (m_animation) m_animation->showHurt(m_invincibleTime);
        updateStatus(false);
    } else {
        // The death refreshes the bar itself, at the fast rate.
        m_life = 0;
        die();
    }
}

void Player::die() {
    // A fall and a hit can both report a death; the first one counts, and the run-out is not
    // started again.
    if (m_state == PlayerStateDead) return;
    m_life = 0;
    // Starts the countdown in move(), which slows the runner and finally tells the scene.
    m_dieTime = kDieRunOut;
    m_attackSlot = 0;
    setDie(true);
    if (m_animation) m_animation->playDie();
    m_state = PlayerStateDead;
    Util::playSound("sound/die");
    updateStatus(true);
    if (m_user)
        if (MapLayer* world = getMapLayer()) world->stopSnow();
}

bool Player::getInvincible() const { return m_invincibleTime > 0.f || m_dashTime > 0.f || isShield(); }

// A shorter protection cannot cut a longer one that is still running.
void Player::setInvincible(float seconds) { m_invincibleTime = std::max(m_invincibleTime, seconds); }

// --- shields and magnet -------------------------------------------------------------------

void Player::setOnceShield(bool untilHit, float seconds) {
    // The shield can hold until a hit, for a time, or both. While the hold is set the time stands
    // still, and a later timed call does not cancel the hold.
    m_onceShieldHold = m_onceShieldHold || untilHit;
    m_onceShieldTime = std::max(m_onceShieldTime, seconds);
    if (isOnceShield()) showOverlay(m_onceShieldEffect);
}

void Player::removeOnceShield() {
    m_onceShieldHold = false;
    m_onceShieldTime = 0.f;
    // Half a second of protection, so that whatever touches the runner as the shield goes does not
    // hurt at once.
    setInvincible(0.5f);
    hideOverlay(m_onceShieldEffect, kLightShield.json, kLightShield.atlas, "blast");
    Util::playSound("sound/waterjiesu");
    MapLayer* world = getMapLayer();
    if (world) world->killAllObstacleMonster();
    // A shield skill ends with its shield.
    if (m_skillInfo && m_skillInfo->Type == 1 && m_skillTime > 0.f) {
        // Ended here, before updateSkill() runs, so no skill time is left over without its shield.
        m_skillTime = 0.f;
        updateStatus(false);
        if (m_user)
            if (PlayScene* scene = playSceneOf(world))
                if (StatusLayer* hud = scene->getStatusLayer()) hud->clearEnergy();
    }
}

bool Player::isOnceShield() const { return m_onceShieldHold || m_onceShieldTime > 0.f; }

void Player::setContinueSheild(float seconds) {
    m_continueShieldTime = std::max(m_continueShieldTime, seconds);
    if (isContinueSheild()) showOverlay(m_continueShieldEffect);
}

bool Player::isContinueSheild() const { return m_continueShieldTime > 0.f; }

bool Player::isShield() const { return isContinueSheild() || isOnceShield(); }

bool Player::isCollisionShield(CollisionBox* box) const {
    if (!box) return false;
    // The shield is a circle of radius 90 around the runner's centre, tested against the other
    // box, so it reaches further than the runner's own box.
    const Rect r = box->getBox();
    return CollisionBox::isCollision(getPositionX(), getCenterY(), kShieldRadius, r.origin.x, r.origin.y, r.size.width,
                                     r.size.height);
}

void Player::setAttract(float seconds, bool showEffect, bool keepLonger) {
    // Without keepLonger the time is replaced, even by a shorter one.
    m_attractTime = keepLonger ? std::max(m_attractTime, seconds) : seconds;
    // The effect is made once and stays until updateEffects() sees the time run out; a renewal
    // only lengthens it.
    if (showEffect && !m_attractEffect) {
        if (ShowEffectSpine* effect =
                ShowEffectSpine::create("spine/effect/Attract.json", "spine/effect/Attract.atlas", "animation", true)) {
            m_attractEffect = effect;
            m_attractEffect->setPosition(0.f, getHeight() / 2.f);
            addChild(m_attractEffect);
        }
    }
}

bool Player::getAttract() const { return m_attractTime > 0.f; }

// --- dash ------------------------------------------------------------------------------

void Player::dash(float seconds, float speedFactor, bool keepLonger) {
    if (m_state == PlayerStateDead) return;
    // Read before the time is set, because isDash() is true for any dash time above 0.
    const bool dashing = isDash();
    m_dashTime = keepLonger ? std::max(seconds, m_dashTime) : seconds;
    m_speedX = m_speed * speedFactor;
    if (dashing) return;  // the new time and speed apply to the running dash

    // The roll ends here, so the low box has to be given back; the dash flies at standing height.
    if (m_state == PlayerStateRoll) setHeight(m_globalInfo->standheight);
    setAttract(m_dashTime, false, false);
    // Vertical speed stays 0 for the whole dash, so the fall afterwards begins from rest.
    m_speedY = 0.f;
    if (m_animation) m_animation->playDash();
    m_state = PlayerStateDash;
    Util::playSound("sound/eagle");

    // Vertical physics is off: the lift carries the runner to height 500.
    stopActionByTag(kDashLiftTag);
    auto* lift = static_cast<DashLift*>(keptAction(m_dashLift, [] { return DashLift::create(kDashLiftTime); }));
    // The kept action is used again for every dash, so the rise is set each time: from height 180
    // it is 320, and from above 500 it is negative.
    lift->setRise(kDashHeight - getPositionY());
    lift->setTag(kDashLiftTag);
    runAction(lift);

    if (MapLayer* world = getMapLayer()) {
        world->killAllObstacleMonster();
        world->showDash(m_dashTime);
    }
    if (ShowEffectParticle* boom = EffectPool::particle("particle/dashboom.plist", 0)) addChild(boom);
}

void Player::endDash() {
    // Back to normal physics in the air; a runner that died during the dash stays dead.
    if (m_state != PlayerStateDead) m_state = PlayerStateAir;
    m_speedX = m_speed;
    if (MapLayer* world = getMapLayer()) world->showFloor(1.f);
    // Cover for the way down. When the one-second shield runs out, removeOnceShield() adds another
    // half second.
    setInvincible(1.f);
    setOnceShield(false, 1.f);
    // Only the lift ends here: a pending roll release or a delayed jump
    // release of the tutorial must still run.
    stopActionByTag(kDashLiftTag);
    if (m_animation) m_animation->playJumpDown(getLifeStage());
    if (ShowEffectParticle* boom = EffectPool::particle("particle/dashboom.plist", 0)) addChild(boom);
}

bool Player::isDash() const { return m_dashTime > 0.f; }

// --- attacks and skill ---------------------------------------------------------------------

void Player::attack() {
    if (!m_roleUpInfo) return;
    m_attackTime = m_roleUpInfo->AttackTime;
    m_attackGap = m_roleUpInfo->AttackGap;
    MapLayer* world = getMapLayer();
    // Slots are shots ready to fire. Normally an attack opens with a full set, but in a bonus
    // stage they have to build up one by one.
    m_attackSlot = (world && world->isIncentive()) ? 0 : m_roleUpInfo->AttackSlot;
    // The ice overlay is shared with the type 3 skill, so it may already be showing.
    if (m_iceEffect && !m_iceEffect->isVisible()) {
        showOverlay(m_iceEffect);
        Util::playSound("sound/icezishen");
    }
}

bool Player::isNormalAttack() const { return m_attackTime > 0.f; }

// Fires at most one shot and returns true only if one was launched, since the callers pay a slot
// on true. A monster in view is preferred, then the rival in a bonus stage, then an obstacle.
bool Player::killOne(bool obstacleToo, bool rivalToo, bool big) {
    MapLayer* world = getMapLayer();
    if (!world || !m_globalInfo) return false;
    // From the runner to the screen's right edge, full height.
    const Rect area(getPositionX(), 0.f, 1280.f - m_globalInfo->playerx, 720.f);
    const float front = getPositionX() + getWidth() / 2.f;
    // A homing shot: big ones come from a screen to the left and above the
    // target, small ones leave the runner's front.
    auto homingShot = [&](CollisionBox* target, int type, const Vec2& bigStart) {
        AttackUnit* shot = AttackUnit::create(target, type, big, true);
        if (!shot) return false;
        shot->setPosition(big ? bigStart : Vec2(front, getCenterY() - shot->getHeight() / 2.f));
        // Speed is a multiple of the runner's own, so a homing shot pulls ahead however fast the
        // run has become.
        shot->setSpeed(m_speed * (big ? 4.f : 3.f));
        world->addAttack(shot, big);
        return true;
    };
    if (Monster* monster = world->getCanAttackMonster(area)) {
        if (!homingShot(monster, AttackUnitTypeMonster,
                        Vec2(monster->getPositionX() - 1280.f, monster->getPositionY() + 360.f)))
            return false;
        monster->setTarget(true);
        return true;
    }
    if (rivalToo && world->isIncentive()) {
        // Made even when the rival is gone: it flies on until it leaves the view.
        AttackUnit* shot = AttackUnit::create(world->getEnemy(), AttackUnitTypeRival, big, false);
        if (!shot) return false;
        // Big shots start 720 above the runner, at a random place between 100 ahead and 900
        // behind, and fall at an angle. Small ones start at a random height within the runner's
        // box and fly level.
        const float x0 = big ? getPositionX() + 100.f - Util::randf() * 1000.f : getPositionX();
        const float y0 =
            big ? getPositionY() + 720.f : getPositionY() + (getHeight() - shot->getHeight()) * Util::randf();
        // Added to the running speed, so the shot gains 500 or 1300 a second on the runner.
        shot->setSpeedX(m_speed + (big ? 1300.f : 500.f));
        shot->setSpeedY(big ? -880.f : 0.f);
        shot->adjustAngle();
        shot->setPosition(Vec2(x0 + getWidth() / 2.f, y0));
        world->addAttack(shot, big);
        return true;
    }
    if (!obstacleToo) return false;
    Obstacle* obstacle = world->getCanAttackObstacle(area);
    if (!obstacle || !homingShot(obstacle, AttackUnitTypeObstacle,
                                 Vec2(obstacle->getPositionX() - 1280.f, obstacle->getPositionY() + 720.f)))
        return false;
    obstacle->setTarget(true);
    return true;
}

void Player::killAll(bool obstacleToo) {
    // The ram is the player's: the rival never scores.
    MapLayer* world = getMapLayer();
    if (!m_user || !world || !m_globalInfo) return;
    // Slightly smaller than the area for shots: it stops 100 short of the right edge and covers
    // heights 70 to 650.
    const Rect area(getPositionX(), 70.f, 1280.f - m_globalInfo->playerx - 100.f, 580.f);
    // One target per call. The dash calls this every frame, so a group is cleared over several
    // frames, monsters first.
    CollisionBox* target = world->getCanAttackMonster(area);
    if (!target && obstacleToo) target = world->getCanAttackObstacle(area);
    // No kill bonus of the role for the ram.
    if (target) world->destroyObject(target, getPlainMultiplier(), true, "sound/destory");
}

void Player::addSkillEnergy(int amount) {
    // A running skill takes no energy, so the bar starts to fill again only after it has ended.
    if (isSkillUsing()) return;
    // Both bonuses are percentages and add up: 10 energy with 15 and 5 percent becomes 12.
    const int bonus = (m_roleInfo ? m_roleInfo->EnergyAdd : 0) + (m_roleUpInfo ? m_roleUpInfo->EnergyAddPercentage : 0);
    const float top = static_cast<float>(m_skillUpInfo ? m_skillUpInfo->Energy : 0);
    // In double: table energies and percents multiply far beyond an int.
    m_skillEnergy =
        std::min(top, static_cast<float>(m_skillEnergy + static_cast<double>(amount) * (bonus + 100.0) / 100.0));
    updateStatus(false);
}

void Player::useSkill() {
    if (m_state == PlayerStateDead || isDash()) return;
    if (!m_skillInfo || !m_skillUpInfo) return;
    // Needs a full bar. addSkillEnergy() caps at this same number, so a full bar passes exactly.
    if (m_skillEnergy < static_cast<float>(m_skillUpInfo->Energy)) return;

    const float time = m_skillUpInfo->Time;
    m_skillTime = time;
    m_skillEnergy = 0.f;
    if (!m_skillInfo->Sound.empty()) Util::playSound(m_skillInfo->Sound);

    MapLayer* world = getMapLayer();
    const bool bonusStage = world && world->isIncentive();
    // Types 1 and 2 are finished by their shield timers in updateEffects(). Types 3 and 4 load
    // slots here, and updateSkill() turns them into shots.
    switch (m_skillInfo->Type) {
        case 1: setOnceShield(false, time); break;
        case 2:
            setContinueSheild(time);
            if (world) world->showFloor(time);
            break;
        case 3:
            m_skillSlot = bonusStage ? 1 : m_skillUpInfo->SlotNumber;
            m_skillGap = m_skillUpInfo->AttackGap;
            if (m_skillInfo->Invincible) setInvincible(time);
            if (m_iceEffect && !m_iceEffect->isVisible()) {
                showOverlay(m_iceEffect);
                Util::playSound("sound/icezishen");
            }
            break;
        case 4:
            if (m_skillInfo->Invincible) setInvincible(time);
            if (world) {
                // The snow stops a little before the skill and the floor outlasts it: a time of 5
                // gives 4.6 of snow and 6 of floor.
                world->showSnow(time - 0.4f);
                world->showFloor(time + 1.f);
            }
            showOverlay(m_bigIceEffect);
            m_skillSlot = bonusStage ? 1 : m_skillUpInfo->SlotNumber;
            m_skillGap = m_skillUpInfo->AttackGap;
            Util::playSound("sound/snowhuangj");
            break;
        default: break;
    }

    if (m_user) {
        // Bonuses add up before they multiply: a score bonus of 0.25 and a role bonus of 25
        // percent make 1.5, so a skill worth 500 scores 750.
        const float factor = m_scoreAdd + 1.f + (m_roleInfo ? m_roleInfo->SkillScoreAdd : 0) / 100.f;
        if (RunOnceDataManager* run = DataManager::getInstance()->getRunOnceDataManager())
            run->addSkillScore(static_cast<float>(truncateToInt(m_skillInfo->Score * static_cast<double>(factor))));
        if (PlayScene* scene = playSceneOf(world))
            if (StatusLayer* hud = scene->getStatusLayer()) hud->clearEnergy(time);
    }
    recordEvent(kEventSkill, m_skillInfo->ID * 100 + 11);
}

bool Player::isSkillUsing() const { return m_skillTime > 0.f; }

void Player::clearAttackSlot() {
    // Drops the shots saved up so far; the attack and skill times run on and can earn new ones.
    m_attackSlot = 0;
    m_skillSlot = 0;
}

float Player::getKillMultiplier() const {
    // Fractions add up on top of 1: a score bonus of 0.2 and a role bonus of 30 percent make about
    // 1.5.
    return 1.f + m_scoreAdd + (m_roleInfo ? static_cast<float>(m_roleInfo->KillScoreAdd) / 100.f : 0.f);
}

float Player::getCoinMultiplier() const {
    return 1.f + m_scoreAdd + (m_roleInfo ? static_cast<float>(m_roleInfo->CoinScoreAdd) / 100.f : 0.f);
}

bool Player::isKillScoreAdd() const { return m_roleInfo && m_roleInfo->KillScoreAdd > 0; }

// --- per-frame timers ------------------------------------------------------------------------

void Player::updateEffects(float dt) {
    if (m_invincibleTime > 0.f) m_invincibleTime -= dt;

    if (m_continueShieldTime > 0.f) {
        // The outer test keeps a finished timer from being counted again, so the ending below
        // happens once.
        m_continueShieldTime -= dt;
        if (m_continueShieldTime <= 0.f) {
            setInvincible(0.5f);
            hideOverlay(m_continueShieldEffect, kWaterShield.json, kWaterShield.atlas, "blast");
            Util::playSound("sound/waterjiesu");
            if (MapLayer* world = getMapLayer()) world->killAllObstacleMonster();
        }
    }

    // A shield held until a hit does not run out, so its time is not counted.
    if (!m_onceShieldHold && m_onceShieldTime > 0.f) {
        m_onceShieldTime -= dt;
        if (m_onceShieldTime <= 0.f) removeOnceShield();
    }

    if (m_dashTime > 0.f) {
        m_dashTime -= dt;
        // Called before the end is tested, so the last frame of the dash still rams.
        killAll(true);
        if (m_dashTime <= 0.f) endDash();
    }

    if (m_attractTime > 0.f) {
        m_attractTime -= dt;
        if (m_attractTime <= 0.f && m_attractEffect) {
            m_attractEffect->removeFromParent();
            // Cleared so that the next setAttract() can make a new effect.
            m_attractEffect.reset();
        }
    }
}

void Player::updateAttack(float dt) {
    if (!m_user || m_attackTime <= 0.f || m_state == PlayerStateDead || !m_roleUpInfo) return;
    MapLayer* world = getMapLayer();
    const bool bonusStage = world && world->isIncentive();
    m_attackGap -= dt;
    if (m_attackGap <= 0.f) {
        m_attackSlot = std::min(m_attackSlot + 1, m_roleUpInfo->AttackSlot);
        // Adding keeps the overrun: a gap at -0.02 with a period of 0.5 goes on at 0.48. In a
        // bonus stage slots come three times more slowly.
        m_attackGap += m_roleUpInfo->AttackGap * (bonusStage ? 3.f : 1.f);
    }
    // One shot a frame at most, with obstacles left out. Without a target the slot is kept for a
    // later frame.
    if (m_attackSlot > 0 && killOne(false, true, false)) --m_attackSlot;
    m_attackTime -= dt;
    if (m_attackTime <= 0.f) {
        m_attackTime = m_attackGap = 0.f;
        m_attackSlot = 0;
        // The overlay must stay if the type 3 skill still needs it. updateSkill() makes the
        // matching test, so whichever ends last hides it.
        const bool iceSkill = m_skillInfo && m_skillInfo->Type == 3 && isSkillUsing();
        if (!iceSkill) hideOverlay(m_iceEffect, kIce.json, kIce.atlas, "hide");
    }
}

void Player::updateSkill(float dt) {
    if (m_skillTime <= 0.f || m_state == PlayerStateDead || !m_skillInfo || !m_skillUpInfo) return;
    MapLayer* world = getMapLayer();
    const bool bonusStage = world && world->isIncentive();
    const int type = m_skillInfo->Type;
    if (type == 3) {
        m_skillGap -= dt;
        if (m_skillGap <= 0.f) {
            // Unused shots are saved only up to the row's slot number.
            m_skillSlot = std::min(m_skillSlot + 1, m_skillUpInfo->SlotNumber);
            m_skillGap += m_skillUpInfo->AttackGap * (bonusStage ? 3.f : 1.f);
        }
        if (m_skillSlot > 0 && killOne(m_skillInfo->Obstacle, true, false)) --m_skillSlot;
    } else if (type == 4) {
        m_skillGap -= dt;
        if (m_skillGap <= 0.f) {
            // No upper limit here, unlike type 3: slots pile up while nothing is in range, and are
            // then spent one per frame.
            ++m_skillSlot;
            // Outside a bonus stage the gap stays used up: a slot every frame.
            m_skillGap += m_skillUpInfo->AttackGap * (bonusStage ? 3.f : 0.f);
        }
        if (m_skillSlot > 0 && killOne(m_skillInfo->Obstacle, true, true)) --m_skillSlot;
    }
    // Counted after the shot, so the last frame of the skill can still fire.
    m_skillTime -= dt;
    if (m_skillTime <= 0.f) {
        // Leftover slots and gap are dropped, so they do not carry over into the next skill.
        m_skillSlot = 0;
        m_skillGap = 0.f;
        if (type == 3 && !isNormalAttack()) hideOverlay(m_iceEffect, kIce.json, kIce.atlas, "hide");
        if (type == 4) hideOverlay(m_bigIceEffect, kIceBig.json, kIceBig.atlas, "hide");
    }
}
