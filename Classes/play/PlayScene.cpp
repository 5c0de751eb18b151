/*
 * Assembles a run and links the world with the HUD and the rest of the game. init() loads the
 * assets first, then builds background, world, HUD and controls, copies the runner's values to the
 * HUD and spends the start props; only a missing world makes it fail. Each frame update() moves
 * the world and scrolls the background by the distance the world really moved. The other methods
 * are called from outside during the run: they read the current runner or the run tallies afresh
 * and pass the values on, since a relay can swap the runner at any time.
 */
#include "play/PlayScene.h"

#include "data/DataManager.h"
#include "data/LevelConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/draw/Sprite.h"
#include "play/CBGLayer.h"
#include "play/ControlLayer.h"
#include "play/EffectPool.h"
#include "play/EnergyBar.h"
#include "play/IncentiveBar.h"
#include "play/LifeBar.h"
#include "play/MapLayer.h"
#include "play/Player.h"
#include "play/Prop.h"
#include "play/RunAssets.h"
#include "play/RunFlow.h"
#include "play/StatusLayer.h"

using namespace engine;

namespace {

constexpr int kTutorialLevel = 1101;
constexpr int kEventPropUsed = 30;
constexpr const char* kCoinSparkle = "particle/takecoin.plist";
constexpr size_t kCoinSparkles = 8;

}  // namespace

PlayScene* PlayScene::CurScene = nullptr;

PlayScene* PlayScene::create() { return initAutoreleased(new PlayScene()); }

// Published from construction on, so CurScene is already set while init() is building. The layer
// getters can return null during that time.
PlayScene::PlayScene() { CurScene = this; }

PlayScene::~PlayScene() {
    // Only the run that is published unpublishes itself.
    if (CurScene == this) CurScene = nullptr;
}

bool PlayScene::init() {
    if (!Scene::init()) return false;
    DataManager* data = DataManager::getInstance();
    RunOnceDataManager* tallies = data->getRunOnceDataManager();
    // Has to come before the start props at the end of init(), whose use is recorded as an event
    // of the new run.
    if (tallies) tallies->resetCount();
    // Everything the run may show is read now: no frame of the run opens a file.
    const std::vector<std::string> backgrounds = RunAssets::preload();
    // The coin sparkles of a run's usual burst of coins made now.
    if (EffectPool* effects = EffectPool::getInstance()) effects->prepareParticles(kCoinSparkle, 1, kCoinSparkles);

    UserDataManager* user = data->getUserDataManager();
    const LevelConfigManager* levels = data->getLevelConfigManager();
    const int guideStep = user ? user->getGuideStep() : 0;
    // Guide steps 0 and 1 play the tutorial, and so does a missing user, which reads as step 0.
    // Without a level table the code is 0, and the world then decides whether the run can start.
    m_levelCode = guideStep <= 1 ? kTutorialLevel : (levels ? levels->getLevelCode(1) : 0);

    m_background = CBGLayer::create();
    if (m_background) {
        addChild(m_background);
        // Every level's strata made now: a stage switch builds no background.
        for (const std::string& picture : backgrounds) m_background->prepareCopies(picture);
        initBack(m_levelCode);
    }

    m_world = MapLayer::create(m_levelCode);
    // The world is the one layer the scene cannot do without. Background, HUD and controls may be
    // null, so every later use of them checks first.
    if (!m_world) {
        log("PlayScene: the world of level %d cannot be built", m_levelCode);
        return false;
    }
    addChild(m_world, 10);
    m_status = StatusLayer::create();
    if (m_status) {
        addChild(m_status, 20);
    }
    m_controls = ControlLayer::create();
    if (m_controls) {
        addChild(m_controls, 30);
    }

    Player* runner = m_world->getPlayer();
    if (m_status && runner) {
        const _roleup* roleUp = runner->getRoleUpInfo();
        const _skillLevelInfo* skillUp = runner->getSkillUpInfo();
        m_status->setMaxLife(roleUp ? roleUp->LifeValue : 0);
        m_status->setLife(runner->getLife(), false);
        m_status->setSkill(runner->getSkillInfo() ? runner->getSkillInfo()->ID : 0);
        m_status->setMaxEnergy(skillUp ? static_cast<float>(skillUp->Energy) : 0.f);
        m_status->setEnergy(runner->getSkillEnergy());
        // Role level rows are looked up by role * 100 + level, so the remainder is the level: role
        // 12 at level 5 has row 1205, which gives 5.
        m_status->showRoleAddition(runner->getRoleInfo() ? runner->getRoleInfo()->ID : 0,
                                   roleUp ? roleUp->ID % 100 : 0);
    }

    // Start props: the first inventory entry of each type decides, even at count 0.
    const PropConfigManager* propTable = data->getPropConfigManager();
    if (user && propTable && runner) {
        // One pass for each type, in this order, so the dash is applied before the shield whatever
        // the order of the inventory.
        for (int type : {PROP_START_DASH, PROP_ONE_HIT_SHIELD}) {
            // A copy: using a prop changes the inventory.
            const std::map<int, int> inventory = user->getProps();
            for (const auto& [id, count] : inventory) {
                const _prop* row = propTable->getPropInfo(id);
                if (!row || row->type != type) continue;
                // A result of 0 means the inventory gave up one prop; anything else leaves the
                // runner and the task counts untouched.
                if (user->useGameTool(id, true) == 0) {
                    if (Prop* prop = Prop::create(id)) prop->onTake(runner);
                    if (tallies) tallies->updateTaskInfo(kEventPropUsed, taskKeyOf(id, 13), 1);
                }
                // The search for this type ends here even when the use failed, so at most one prop
                // of each type is spent per run.
                break;
            }
        }
    }

    Util::playMusic("music/run", true);
    scheduleUpdate();
    return true;
}

void PlayScene::initBack(int levelCode) {
    if (!m_background) return;
    const LevelConfigManager* levels = DataManager::getInstance()->getLevelConfigManager();
    const _level* row = levels ? levels->getLevelInfo(levelCode) : nullptr;
    // An unknown level keeps whatever layers are shown already instead of clearing them.
    if (!row) {
        log("PlayScene: level %d has no row; the background stays", levelCode);
        return;
    }
    m_background->addBgLayer(row->backfar, 0.f, row->backfarmove, CBGLayer::DISTANCE_MARK_FAR);
    m_background->addBgLayer(row->backcenter, 0.f, row->backcentermove, CBGLayer::DISTANCE_MARK_CENTER);
    m_background->addBgLayer(row->backnear, 0.f, row->backnearmove, CBGLayer::DISTANCE_MARK_NEAR);
}

void PlayScene::update(float dt) {
    Scene::update(dt);
    if (!m_world) return;
    const float before = m_world->getPositionX();
    m_world->move(dt);
    // Measured rather than computed from the runner's speed, so the background follows whatever
    // move() did with the world. A world that goes from -100 to -108 scrolls the background by 8.
    const float after = m_world->getPositionX();
    if (m_background) m_background->updateFrame(before - after);
}

void PlayScene::updateScore() {
    const RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager();
    if (m_status && tallies) m_status->setScore(tallies->getScore());
}

void PlayScene::updateStaus(bool fast) {
    Player* runner = m_world ? m_world->getPlayer() : nullptr;
    if (!m_status || !runner) return;
    m_status->setLife(runner->getLife(), fast);
    m_status->setEnergy(runner->getSkillEnergy());
}

void PlayScene::showScore(int score, float x, float y) {
    if (!m_status || !m_world) return;
    Player* runner = m_world->getPlayer();
    // Only x is turned into a screen position, by taking off the view's left edge; y is passed as
    // it is.
    m_status->showScore(score, x - m_world->getViewX(), y, runner && runner->isKillScoreAdd());
}

void PlayScene::doPause() {
    if (RunFlow* flow = RunFlow::get()) flow->pauseRun();
}

void PlayScene::doPlayerDie() {
    const RunOnceDataManager* tallies = DataManager::getInstance()->getRunOnceDataManager();
    // With a relay value of 3 an offer is still made; from 4 on the run goes straight to the
    // result.
    if (tallies && tallies->getRelayTime() > 3) {
        if (RunFlow* flow = RunFlow::get()) flow->showResult();
        return;
    }
    // Both distances are read now and copied into the callback, which runs a frame later and so
    // does not have to ask the world again. Without a world they are -1 and 0.
    const int incentive = m_world ? m_world->getIncentiveDistance() : -1;
    const int relay = m_world ? m_world->getRelayDistance() : 0;
    // Pushed from the next frame's action step, over a screenshot taken then.
    Director::getInstance()->pushSceneLater(this, [incentive, relay] {
        if (RunFlow* flow = RunFlow::get()) flow->offerRelay(static_cast<float>(incentive), static_cast<float>(relay));
    });
}

void PlayScene::relayPlayer(int role, int skill) {
    if (!m_world) return;
    DataManager* data = DataManager::getInstance();
    const UserDataManager* user = data->getUserDataManager();
    const _role_user* owned = user ? user->getRoleUser(role) : nullptr;
    Player* old = m_world->getPlayer();
    // Taken before the world replaces the runner. A skill in use has already spent its energy, so
    // nothing is carried over then.
    const float kept = old && !old->isSkillUsing() ? old->getSkillEnergy() : 0.f;
    if (m_status) m_status->clearEnergy();
    const int roleLevel = owned ? owned->level : 1;
    // A skill the profile does not hold can report level 0; level 1 is the lowest that is asked
    // for.
    const int skillLevel = std::max(1, user ? user->getSkillLevel(skill) : 1);
    m_world->relayPlayer(role, roleLevel, skill, skillLevel);
    Player* runner = m_world->getPlayer();
    if (!runner) return;
    if (m_status) {
        const _roleup* roleUp = runner->getRoleUpInfo();
        const _skillLevelInfo* skillUp = runner->getSkillUpInfo();
        m_status->setMaxLife(roleUp ? roleUp->LifeValue : 0);
        m_status->setLife(runner->getLife(), false);
        m_status->setSkill(runner->getSkillInfo() ? runner->getSkillInfo()->ID : skill);
        m_status->setMaxEnergy(skillUp ? static_cast<float>(skillUp->Energy) : 0.f);
    }
    // The kept energy goes through the normal gain, so the new role's bonus and the new skill's
    // maximum apply: 40.7 is cut to 40, and a 10 percent bonus makes it 44. This also refreshes
    // the HUD energy, so it comes after the new maximum is set.
    runner->addSkillEnergy(static_cast<int>(kept));
}
