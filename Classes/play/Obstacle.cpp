/*
 * Builds a motionless hazard from its config row and decides what a touch by the runner means.
 * active() only changes the flag and the figure, while collision() compares the runner's last and
 * present height with the top of the box, then either bounces the runner or hurts it. A bounce
 * drives the runner's own landing() and jump(), and the breaking is handed to the parent map
 * layer. canRestart() and restart() let a detached node serve again, with the first to be asked
 * before the second is called.
 */
#include "play/Obstacle.h"

#include "data/DataManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/Util.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

namespace {
// A bottom less than this far below the top still stands on it.
constexpr float kStompTolerance = -10.f;
}  // namespace

Obstacle* Obstacle::create(int code, const Vec2& position, const Size& size) {
    return initAutoreleased(new Obstacle(), code, position, size);
}

Obstacle::~Obstacle() = default;

bool Obstacle::init(int code, const Vec2& position, const Size&) {
    if (!CollisionBox::init()) return false;
    const ObstacleConfigManager* table = DataManager::getInstance()->getObstacleConfigManager();
    m_info = table ? table->getObstacleInfo(code) : nullptr;
    if (!m_info) return false;
    setWidth(m_info->width);
    setHeight(m_info->height);
    setPosition(position);
    if (!m_info->file.empty()) {
        // A missing skeleton leaves the obstacle without a picture; it still acts.
        m_figure = ShowEffectSpine::addFigure(this, m_info->file, m_info->height / 2.f);
    }
    return true;
}

bool Obstacle::canRestart() const {
    // Children the obstacle made itself. With a figure and no outline the count must be exactly 1;
    // a second child means something foreign still hangs here, and reuse is refused.
    const size_t own = (m_figure ? 1u : 0u) + (getDebugOutline() ? 1u : 0u);
    return m_info && !getParent() && getChildrenCount() == own && (!m_figure || m_figure->getParent() == this);
}

void Obstacle::restart(const Vec2& position) {
    setDie(false);
    m_active = false;
    m_target = false;
    setPosition(position);
    // m_info can be read below because a figure exists only after init() found the row.
    if (!m_figure) return;
    m_figure->restart();
    ShowEffectSpine::startFigure(m_figure, m_info->height / 2.f);
}

void Obstacle::active() {
    m_active = true;
    if (m_figure) {
        m_figure->setAnimation(0, "active", false);
        m_figure->addAnimation(0, "show", true);
    }
    if (m_info && !m_info->activesound.empty()) Util::playSound(m_info->activesound);
}

void Obstacle::collision(Player* runner) {
    if (!runner || !m_info) return;
    const float top = getPositionY() + getHeight();
    if (m_info->canstep) {
        const float before = runner->getOldPosition().y - top;
        const float now = runner->getPositionY() - top;
        // With the top at 100, a fall from 112 to 80 counts, since the top was crossed in this
        // frame, and so does a move from 96 to 93, only 7 below. A move from 95 to 85 is 15 below
        // without a crossing, so it falls through to the hurt.
        if ((before > 0.f && now <= 0.f) || now > kStompTolerance) {
            runner->setPositionY(top);
            // landing() first clears the jump count and held presses, so the jump that follows is
            // taken as a fresh one from the ground. Without it the bounce would be ignored, or
            // count as a second jump or a glide.
            runner->landing(false);
            runner->jump(m_info->speedxscale, m_info->speedyscale, false);
            Util::playSound("sound/stepmushroom");
            if (m_info->friend_) {
                if (m_figure && m_figure->findAnimation("step")) {
                    m_figure->setAnimation(0, "step", false);
                    m_figure->addAnimation(0, "show", true);
                }
                return;
            }
            if (auto* world = dynamic_cast<MapLayer*>(getParent()))
                world->destroyObject(this, runner->getKillMultiplier(), true, nullptr);
            else setDie(true);
            return;
        }
    }
    // Checked after the stomp, so an invincible runner still bounces off a steppable obstacle.
    if (m_info->friend_ || runner->getInvincible()) return;
    runner->hurt(m_info->hurt);
    ShowEffectSpine::showHit(runner, this);
}
