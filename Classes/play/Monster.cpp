/*
 * Turns one config row into a moving enemy and carries it through a fixed chain of states. init()
 * reads the row, works out the attack velocity and parks the node at its start offset; nothing
 * moves until active() sets the appearing state. From then on update() does the work: one timer,
 * set back to zero at each change of state, decides when the glide, the follow and the attack
 * begin. The attack goes to moveFly(), which keeps its own wobble-free base position, or to
 * moveRun(), which leaves the physics to the map layer that must be the parent.
 */
#include "play/Monster.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/GlobalConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/Util.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/EffectPool.h"
#include "play/ShowEffectParticle.h"
#include "play/ShowEffectSpine.h"
#include "play/NodeCast.h"

using namespace engine;

namespace {
constexpr float kTwoPi = 6.283184f;
constexpr int kMonsterFlying = 1;
constexpr int kMonsterRunning = 2;
}  // namespace

Monster* Monster::create(int code, const Vec2& position) { return initAutoreleased(new Monster(), code, position); }

Monster::~Monster() = default;

bool Monster::init(int code, const Vec2& position) {
    if (!CollisionBox::init()) return false;
    DataManager* data = DataManager::getInstance();
    if (const GlobalConfigManager* global = data->getGlobalConfigManager()) m_globalInfo = global->getGlobalInfo();
    const MonsterConfigManager* table = data->getMonsterConfigManager();
    m_info = table ? table->getMonsterInfo(code) : nullptr;
    if (!m_info || !m_globalInfo) return false;
    m_mapPosition = position;
    // Angle 0 gives cos(180) = -1, so the monster flies left at full speed; angle 90 gives a
    // velocity straight up, because the sine is negated.
    const float r = Util::ator(m_info->angle + 180.f);
    m_velocityX = m_info->speed * std::cos(r);
    m_velocityY = -m_info->speed * std::sin(r);
    setPosition(Vec2(position.x + m_info->startoffsetx, position.y + m_info->startoffsety));
    setWidth(m_info->width);
    setHeight(m_info->height);
    // Missing skeleton or particle files leave the monster without that
    // picture; it still moves and acts.
    if (!m_info->file.empty()) {
        m_figure = ShowEffectSpine::addFigure(this, m_info->file, m_info->height / 2.f);
    }
    if (!m_info->particlefile.empty())
        if (ShowEffectParticle* particle = ShowEffectParticle::create(m_info->particlefile, 0)) {
            particle->setPosition(m_info->particlex, m_info->height / 2.f + m_info->particley);
            addChild(particle);
        }
    scheduleUpdate();
    return true;
}

void Monster::active() {
    m_state = MonsterStateAppearing;
    m_timer = 0.f;
    if (!m_info || m_info->activefile.empty()) return;
    if (ShowEffectSpine* wake = EffectPool::spineOf(m_info->activefile, m_info->activename)) {
        wake->setPosition(0.f, m_info->height / 2.f);
        addChild(wake);
    }
}

void Monster::update(float dt) {
    CollisionBox::update(dt);
    if (!m_info) return;
    // The timer also counts while asleep, which is why active() has to zero it before the glide
    // starts.
    m_timer += dt;
    switch (m_state) {
        case MonsterStateAppearing:
            // Testing for the end first also covers an activetime of 0: the division below is then
            // not reached. The last frame sets the exact map position, so no rest of the offset
            // remains.
            if (m_timer >= m_info->activetime) {
                m_state = MonsterStateFollowing;
                m_timer = 0.f;
                setPosition(m_mapPosition);
            } else {
                // Share of the start offset still left. With activetime 2 and the timer at 0.5 it
                // is 0.75, so an offset of 400 leaves the monster 300 away from its place.
                const float f = 1.f - m_timer / m_info->activetime;
                setPosition(
                    Vec2(m_mapPosition.x + m_info->startoffsetx * f, m_mapPosition.y + m_info->startoffsety * f));
            }
            break;
        case MonsterStateFollowing:
            if (m_timer >= m_info->delay) {
                m_state = MonsterStateAttacking;
                m_timer = 0.f;
                // The flight starts from wherever the follow ended, not from the map position.
                m_baseX = getPositionX();
                m_baseY = getPositionY();
                if (!m_info->attacksound.empty()) Util::playSound(m_info->attacksound);
                if (m_figure) {
                    m_figure->setAnimation(0, "active", false);
                    m_figure->addAnimation(0, "show", true);
                }
            } else {
                auto* world = dynamic_cast<MapLayer*>(getParent());
                Player* runner = world ? world->getPlayer() : nullptr;
                // Without a runner the monster waits in place, but the timer runs on and the
                // attack still comes.
                if (!runner) break;
                setPositionX(runner->getPositionX() + m_info->active);
                if (m_timer < m_info->followtime) {
                    const float d =
                        (runner->getPositionY() + runner->getHeight() / 2.f) - (getPositionY() + getHeight() / 2.f);
                    // The step is cut to the distance left, so the monster cannot overshoot and
                    // jitter: at speed 200 and dt 0.1 it may move 20, but with 8 to go it moves 8.
                    const float step = std::min(m_info->followspeed * dt, std::fabs(d));
                    setPositionY(getPositionY() + (d > 0.f ? step : -step));
                }
            }
            break;
        case MonsterStateAttacking:
            if (m_info->type == kMonsterFlying) moveFly(dt);
            else if (m_info->type == kMonsterRunning) moveRun(dt);
            break;
        default: break;
    }
}

void Monster::moveFly(float dt) {
    float ox = 0.f, oy = 0.f;
    if (m_info->floatrange > 0.f && m_info->floatcycle > 0.f) {
        m_phase += dt;
        while (m_phase >= m_info->floatcycle) m_phase -= m_info->floatcycle;
        float w = std::sin(m_phase / m_info->floatcycle * kTwoPi) * m_info->floatrange;
        if (!m_info->floatup) w = -w;
        // The wobble runs along (sin a, cos a), at right angles to the flight direction (-cos a,
        // sin a). At angle 0 the flight is level and the wobble is purely vertical.
        const float a = Util::ator(m_info->angle);
        ox = std::sin(a) * w;
        oy = std::cos(a) * w;
    }
    // The base moves along the straight line alone and the wobble is added afterwards; adding it
    // to the base would pile up the offsets from frame to frame.
    m_baseX += m_velocityX * dt;
    m_baseY += m_velocityY * dt;
    setPosition(Vec2(m_baseX + ox, m_baseY + oy));
}

void Monster::moveRun(float dt) {
    // A landed monster keeps landing: its small fall each frame finds the row again.
    if (auto* world = nodeAs<MapLayer>(getParent())) world->fallOnPlatforms(this, m_velocityX, m_velocityY, dt);
}
