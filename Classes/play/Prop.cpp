/*
 * Turns a row of the prop table into an object the runner can take, and carries out what taking it
 * does. init settles the row and builds the picture; dropOut and update move a dropped prop until
 * a platform stops it; onTake marks it dead, applies the effect for its type and then adds the
 * score. Tutorial props go through guideProcess, which acts at once or shows a spotlight whose
 * touch may lead to guideHit. World, scene and controls are reached from the runner through parent
 * links, and the steps that need them are skipped when a link is missing.
 */
#include "play/Prop.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataManager.h"
#include "data/GlobalConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/platform/Numbers.h"
#include "play/ControlLayer.h"
#include "play/MapLayer.h"
#include "play/PlayScene.h"
#include "play/Player.h"
#include "play/RunFlow.h"
#include "play/ShowEffectSpine.h"
#include "play/StatusLayer.h"
#include "play/NodeCast.h"

using namespace engine;

namespace {

const char* const kFrameOverlay = "ui_run_lumiankuang.png";

// The world is the runner's parent and the scene is the world's parent. The casts give null for a
// runner that is detached or hangs under another kind of node, so callers test the result.
MapLayer* worldOf(Player* runner) { return runner ? dynamic_cast<MapLayer*>(runner->getParent()) : nullptr; }

PlayScene* sceneOf(Player* runner) {
    MapLayer* world = worldOf(runner);
    return world ? dynamic_cast<PlayScene*>(world->getParent()) : nullptr;
}

// A spotlight of the tutorial: where it is, how big, and whether the hand shows.
struct Spotlight {
    // Matched against the first piece of a tutorial prop's parm. Steps 0, 4 and 6 have no entry
    // because guideProcess handles them before it searches the table.
    int step;
    Vec2 centre;
    float radius;
    // Also decides whether the touch performs a move: guideProcess makes a callback only for
    // entries with the hand, which are steps 1, 2, 3 and 5.
    bool hand;
};
constexpr Spotlight kSpotlights[] = {
    {1, {1160.f, 120.f}, 80.f, true}, {2, {120.f, 120.f}, 80.f, true},     {3, {90.f, 440.f}, 80.f, true},
    {5, {1160.f, 120.f}, 80.f, true}, {7, {1220.f, 550.f}, 60.f, false},   {8, {1000.f, 180.f}, 120.f, false},
    {9, {640.f, 70.f}, 80.f, false},  {10, {1160.f, 500.f}, 120.f, false},
};

}  // namespace

Prop* Prop::create(int code) { return initAutoreleased(new Prop(), code); }

bool Prop::init(int code) {
    if (!CollisionBox::init()) return false;
    DataManager* data = DataManager::getInstance();
    // A missing global row does not fail init; a start dash then counts 0 pixels and lasts 0 s.
    if (const GlobalConfigManager* global = data->getGlobalConfigManager()) m_globalInfo = global->getGlobalInfo();
    const PropConfigManager* table = data->getPropConfigManager();
    m_info = table ? table->getPropInfo(code) : nullptr;
    if (!m_info) return false;
    // A random prop is swapped for one of the codes in its parm before size and picture are read,
    // so all later steps use the picked row. With "3#5#8" and a random value of 7, 7 % 3 = 1 picks
    // code 5. The swap happens once: a picked row that is itself random stays so and gives just
    // its score.
    if (m_info->type == PROP_RANDOM) {
        const std::vector<std::string> pieces = Util::spilt(m_info->parm, "#");
        if (pieces.empty()) {
            log("Prop: random prop %d has no pieces to pick from", code);
            return false;
        }
        const int picked = Util::stoi(pieces[static_cast<size_t>(lrand48()) % pieces.size()]);
        m_info = table->getPropInfo(picked);
        if (!m_info) {
            log("Prop: random prop %d picked %d, which has no row", code, picked);
            return false;
        }
    }
    setWidth(m_info->width);
    setHeight(m_info->height);
    // The overlay is added second, so it is drawn over the icon. Both stand half the prop's height
    // above its origin. Without an icon the overlay is left out too, and a frame that cannot be
    // made is skipped.
    if (!m_info->icon.empty()) {
        for (const char* frame : {m_info->icon.c_str(), kFrameOverlay})
            if (Sprite* picture = Sprite::createWithSpriteFrameName(frame)) {
                picture->setPosition(0.f, m_info->height / 2.f);
                addChild(picture);
            }
    }
    scheduleUpdate();
    return true;
}

void Prop::update(float dt) {
    CollisionBox::update(dt);
    if (m_falling != 1) return;
    auto* world = nodeAs<MapLayer>(getParent());
    if (world && world->fallOnPlatforms(this, m_velocityX, m_velocityY, dt)) m_falling = 0;
}

// m_falling goes back to 0 on landing, but m_dropped stays true, because onTake needs it later to
// decide between storing the prop and using it.
void Prop::dropOut(float velocityX, float velocityY) {
    m_falling = 1;
    m_dropped = true;
    m_velocityX = velocityX;
    m_velocityY = velocityY;
}

void Prop::onTake(Player* runner) {
    // Comes before the null test, so the prop is finished even when there is no runner to receive
    // the effect.
    setDie(true);
    if (!runner || !m_info) return;
    applyEffect(runner);
    const _role* role = runner->getRoleInfo();
    // getScoreAdd is a fraction while PropScoreAdd is a percentage: 0.25 and 25 make 0.25 + 1 +
    // 0.25 = 1.5. A score of 15 then gives 22.5, which is cut to 22.
    const float factor = runner->getScoreAdd() + 1.f + (role ? static_cast<float>(role->PropScoreAdd) / 100.f : 0.f);
    if (RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager())
        tallies->addPropScore(static_cast<float>(truncateToInt(static_cast<double>(m_info->score) * factor)));
    // The effect hangs on the prop's parent, not on the prop, since the dead prop is swept away
    // and would take a child with it. A prop made just for its effect has no parent and shows
    // nothing.
    if (getParent() && m_info->type != PROP_TUTORIAL_STEP)
        if (ShowEffectSpine* effect = ShowEffectSpine::create("spine/effect/TakeProp.json",
                                                              "spine/effect/TakeProp.atlas", "animation", false)) {
            effect->setPosition(Vec2(getPositionX(), getCenterY()));
            getParent()->addChild(effect);
        }
}

void Prop::keepInInventory(Player* runner) {
    if (UserDataManager* user = DataManager::getInstance()->getUserDataManager())
        user->addGameTool(m_info->code, 1, false);
    if (PlayScene* scene = sceneOf(runner))
        if (ControlLayer* controls = scene->getControlLayer()) controls->checkPropNumber();
    Util::playSound("sound/take_prop");
}

void Prop::applyEffect(Player* runner) {
    // May be null. Shield, dash, magnet and life then lose the part that needs a duration or
    // amount from the level, though magnet and life still play their sound.
    const _roleup* level = runner->getRoleUpInfo();
    MapLayer* world = worldOf(runner);
    switch (m_info->type) {
        case PROP_ATTACK:
            // A dropped prop goes into stock and leaves the runner as he is; one that lay in a
            // segment or was made by a button acts at once. Shield and dash below follow the same
            // split.
            if (m_dropped) keepInInventory(runner);
            else runner->attack();
            break;
        case PROP_PARTNER:
            if (RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager())
                tallies->addRelay(m_info->code);
            Util::playSound("sound/savepartner");
            break;
        case PROP_WATER_SHIELD:
            if (m_dropped) {
                keepInInventory(runner);
            } else if (level) {
                runner->setInvincible(level->DefenseTime);
                runner->setContinueSheild(level->DefenseTime);
                if (world) world->showFloor(level->DefenseTime);
                Util::playSound("sound/water");
            }
            break;
        case PROP_SPEED_DASH:
            if (m_dropped) {
                keepInInventory(runner);
            } else if (level) {
                runner->dash(level->SpeedUpTime, 3.f, true);
                // The floor is asked for one second longer than the dash, so it also covers the
                // moment after the dash ends. The start dash does the same.
                if (world) world->showFloor(level->SpeedUpTime + 1.f);
            }
            break;
        case PROP_MAGNET:
            if (level) runner->setAttract(level->MagnetTime, true, true);
            Util::playSound("sound/take_prop");
            break;
        case PROP_LIFE:
            if (level) runner->setLife(runner->getLife() + level->LifeRecover);
            Util::playSound("sound/take_prop");
            if (ShowEffectSpine* effect = ShowEffectSpine::create("spine/effect/AddLife.json",
                                                                  "spine/effect/AddLife.atlas", "animation", false)) {
                effect->setPosition(0.f, runner->getHeight() / 2.f);
                runner->addChild(effect, 100);
            }
            break;
        case PROP_START_DASH: {
            // In double: the metres are the prop's own text, any number.
            const double pixels =
                (m_globalInfo ? m_globalInfo->pixelmetre : 0) * static_cast<double>(Util::stoi(m_info->parm));
            // Dividing by a speed of 0 would give no finite time. The score still counts, because
            // onTake carries on after this.
            if (runner->getSpeed() <= 0.f) {
                log("Prop: start dash %d with a runner that does not move; no dash", m_info->code);
                break;
            }
            // The dash covers the distance at three times the runner's speed, hence the division
            // by 3: 200 metres of 40 pixels are 8000 pixels, and at speed 400 they take 8000 / 400
            // / 3, about 6.67 s.
            const float seconds = static_cast<float>(pixels / runner->getSpeed() / 3.0);
            runner->dash(seconds, 3.f, true);
            if (world) world->showFloor(seconds + 1.f);
            break;
        }
        case PROP_ONE_HIT_SHIELD: runner->setOnceShield(true, 0.f); break;
        case PROP_TUTORIAL_STEP: guideProcess(runner); break;
        case PROP_QUIZ_PAPER: {
            const int paper = Util::stoi(m_info->parm);
            if (RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager())
                tallies->GetMailLevels().push_back(paper);
            if (PlayScene* scene = sceneOf(runner))
                if (StatusLayer* hud = scene->getStatusLayer()) hud->showTakePaper(paper);
            Util::playSound("sound/take_prop");
            break;
        }
        default:
            // Type 9 that stayed random, or a type the run does not apply: only its score.
            break;
    }
}

void Prop::guideProcess(Player* runner) {
    const std::vector<std::string> pieces = Util::spilt(m_info->parm, "#");
    if (pieces.size() < 3) {
        log("Prop: tutorial prop %d has parm \"%s\", not step#number#picture; skipped", m_info->code,
            m_info->parm.c_str());
        return;
    }
    const int step = Util::stoi(pieces[0]);
    const int number = Util::stoi(pieces[1]);
    const std::string& picture = pieces[2];
    PlayScene* scene = sceneOf(runner);
    ControlLayer* controls = scene ? scene->getControlLayer() : nullptr;
    // Steps 0, 4 and 6 act at once and return. Other steps are looked up among the spotlights, and
    // a step found in neither place does nothing.
    switch (step) {
        case 0:
            if (!picture.empty() && scene)
                if (StatusLayer* hud = scene->getStatusLayer()) hud->showGuideText(picture);
            return;
        case 4:
            // Here the number is a switch: 0 disables the controls and any other value enables
            // them.
            if (controls) controls->enableControl(number != 0);
            if (runner) runner->resetRun();
            return;
        case 6:
            if (RunFlow* flow = RunFlow::get()) flow->showResult();
            return;
        default: break;
    }
    for (const Spotlight& spot : kSpotlights) {
        if (spot.step != step) continue;
        std::function<void()> hit;
        if (spot.hand) {
            // The controls wait for the spotlight's touch, which performs the move.
            if (controls) {
                // guideHit ends this state after the touch by lifting the shield and disabling the
                // controls; a later step 4 with a number other than 0 can enable them again.
                controls->shieldTouch(true);
                controls->enableControl(true);
            }
            // The callback owns a reference to the scene and nothing of this prop, which onTake
            // has already marked dead and which may be gone by the time of the touch.
            hit = [run = RefPtr<PlayScene>(scene), step, number] { guideHit(run.get(), step, number); };
        }
        if (RunFlow* flow = RunFlow::get())
            flow->showGuide(spot.centre, spot.radius, picture, std::move(hit), spot.hand);
        return;
    }
}

void Prop::guideHit(PlayScene* scene, int step, int number) {
    MapLayer* world = scene ? scene->getMapLayer() : nullptr;
    Player* runner = world ? world->getPlayer() : nullptr;
    if (runner) {
        switch (step) {
            case 1: runner->jump(1.f, 1.f, true); break;
            case 2: runner->roll(static_cast<float>(number)); break;
            case 3: runner->useSkill(); break;
            case 5: {
                // jumpDown stands for pressing the jump and jumpUp for letting go: with number 2
                // the release follows after two seconds.
                runner->jumpDown(1.f, 1.f, true);
                // The runner runs the release itself, so it lives as long as the action.
                runner->runAction(Sequence::create(DelayTime::create(static_cast<float>(number)),
                                                   CallFunc::create([runner] { runner->jumpUp(); })));
                break;
            }
            default: break;
        }
    }
    // Kept outside the runner test, so the controls lose their shield even when no runner was
    // found to move.
    if (ControlLayer* controls = scene ? scene->getControlLayer() : nullptr) {
        controls->shieldTouch(false);
        controls->enableControl(false);
    }
}
