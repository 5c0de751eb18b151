/*
 * Builds the tables, the profile and the run tallies one at a time, so a loading screen can draw
 * between them, and deletes them together in the destructor. The first tick fills a queue of step
 * codes, each later tick takes one code and constructs the matching object, and the save record is
 * read only after the queue has run dry. An object built in one step finds only the results of
 * earlier steps, so the queue order matters. The static functions reach the registry through the
 * game context's service slot.
 */
#include "data/DataManager.h"

#include "data/AHashConfigManager.h"
#include "data/AwardConfigManager.h"
#include "data/CoinConfigManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PackPayConfigManager.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
#include "data/ShopConfigManager.h"
#include "data/SignInConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "engine/platform/ServiceSlot.h"

namespace {

// The role level table follows the role table; every other step runs in code order.
constexpr int kLoadQueue[] = {
    LOAD_ROLE,  LOAD_ROLE_UP, LOAD_USER,  LOAD_MONSTER,     LOAD_RUN_ONCE, LOAD_LEVEL,    LOAD_GLOBAL,   LOAD_OBSTACLE,
    LOAD_ENEMY, LOAD_PROP,    LOAD_SHOP,  LOAD_SIGN_IN,     LOAD_SKILL,    LOAD_TASK,     LOAD_SKILL_UP, LOAD_COIN,
    LOAD_AWARD, LOAD_PAPER,   LOAD_GROUP, LOAD_GROUP_AWARD, LOAD_AHASH,    LOAD_PACK_PAY,
};

// T must be a complete type here, which is why the manager headers are included above: the class
// header only forward-declares them. The pointer comes in by reference so the field itself becomes
// null, and a later destructor that asks the registry for it gets null instead of a freed object.
// Deleting null does nothing, so a half-loaded registry needs no checks.
template <class T>
void destroy(T*& p) {
    delete p;
    p = nullptr;
}

}  // namespace

DataManager* DataManager::getInstance() { return engine::LazyServiceSlot<DataManager>::instance(); }

// Null has two sources: there is no current slot, or the slot has not made its registry yet.
DataManager* DataManager::existingInstance() {
    engine::LazyServiceSlot<DataManager>* slot = engine::LazyServiceSlot<DataManager>::current();
    return slot ? slot->existing() : nullptr;
}

void DataManager::destroyInstance() { engine::LazyServiceSlot<DataManager>::end(); }

// Call this only inside a game context, because getInstance returns null elsewhere and the result
// is used at once.
int DataManager::initDataManager(float& progress) { return getInstance()->loadResTick(progress); }

DataManager::~DataManager() {
    // The profile and the run tallies read tables, so they go before the
    // tables; the tables in field order.
    destroy(m_userDataManager);
    destroy(m_runOnceDataManager);
    destroy(m_roleConfigManager);
    destroy(m_monsterConfigManager);
    destroy(m_levelConfigManager);
    destroy(m_globalConfigManager);
    destroy(m_obstacleConfigManager);
    destroy(m_enemyConfigManager);
    destroy(m_roleUpManager);
    destroy(m_propConfigManager);
    destroy(m_shopConfigManager);
    destroy(m_signInConfigManager);
    destroy(m_skillConfigManager);
    destroy(m_taskConfigManager);
    destroy(m_skillUpConfigManager);
    destroy(m_coinConfigManager);
    destroy(m_awardConfigManager);
    destroy(m_paperConfigManager);
    destroy(m_groupConfigManager);
    destroy(m_groupAwardConfigManager);
    destroy(m_aHashConfigManager);
    destroy(m_packPayConfigManager);
}

// A full load takes 26 calls for the 22 queued codes: one fills the queue, 22 run a step each, one
// finds the queue empty, one reads the save record, and the last returns 1.
int DataManager::loadResTick(float& progress) {
    switch (m_loadState) {
        case 0:
            for (int code : kLoadQueue) m_queue.push(code);
            // Taken before the first pop, because it is the fixed divisor of the progress values
            // that follow.
            m_totalResCount = static_cast<unsigned int>(m_queue.size());
            progress = 5.0f;
            m_loadState = 1;
            return 0;
        case 1:
            // The last step has already brought the bar to 90 (100 * 0.85 + 5), so it stands still
            // during this call.
            if (m_queue.empty()) {
                progress = 90.0f;
                m_loadState = 2;
                return 0;
            }
            runStep(m_queue.front());
            // Popped before the progress is worked out, so the step just run counts as done: after
            // the first one, 22 - 21 = 1 gives about 8.9.
            m_queue.pop();
            {
                // Single precision throughout, so step 11 of 22 lands exactly on 47.5.
                const float done = static_cast<float>(m_totalResCount - m_queue.size());
                progress = done * 100.0f / static_cast<float>(m_totalResCount) * 0.85f + 5.0f;
            }
            return 0;
        case 2:
            // The save record comes last: a new player's profile reads the task, role and group tables.
            if (m_userDataManager) m_userDataManager->loadUserData(UserDataManager::kRecordKey);
            // The bar reaches 100 while the call still returns 0; the caller learns that loading
            // is over on the next call.
            progress = 100.0f;
            m_loadState = 3;
            return 0;
        default: return 1;
    }
}

// Each case overwrites its pointer without deleting the old object, so a code may run only once
// per registry. The queue holds each code once, and the load state never returns to 0 to refill
// it.
void DataManager::runStep(int code) {
    switch (code) {
        case LOAD_ROLE: m_roleConfigManager = new RoleConfigManager("data/role.csv"); break;
        // The profile takes the registry instead of a path. At this point only the role and role
        // level tables exist, so its constructor would get null from the other table getters.
        case LOAD_USER: m_userDataManager = new UserDataManager(this); break;
        case LOAD_MONSTER: m_monsterConfigManager = new MonsterConfigManager("data/monster.csv"); break;
        case LOAD_RUN_ONCE: m_runOnceDataManager = new RunOnceDataManager(this); break;
        case LOAD_LEVEL: m_levelConfigManager = new LevelConfigManager("data/level.csv"); break;
        case LOAD_GLOBAL: m_globalConfigManager = new GlobalConfigManager("data/global.csv"); break;
        case LOAD_OBSTACLE: m_obstacleConfigManager = new ObstacleConfigManager("data/obstacle.csv"); break;
        case LOAD_ENEMY: m_enemyConfigManager = new EnemyConfigManager("data/enemy.csv"); break;
        case LOAD_ROLE_UP: m_roleUpManager = new RoleUpManager("data/roleup.csv"); break;
        case LOAD_PROP: m_propConfigManager = new PropConfigManager("data/prop.csv"); break;
        case LOAD_SHOP: m_shopConfigManager = new ShopConfigManager("data/shop.csv"); break;
        case LOAD_SIGN_IN: m_signInConfigManager = new SignInConfigManager("data/signin.csv"); break;
        case LOAD_SKILL: m_skillConfigManager = new SkillConfigManager("data/skill.csv"); break;
        case LOAD_TASK: m_taskConfigManager = new TaskConfigManager("data/task.csv"); break;
        case LOAD_SKILL_UP: m_skillUpConfigManager = new SkillUpConfigManager("data/skillLevel.csv"); break;
        case LOAD_COIN: m_coinConfigManager = new CoinConfigManager("data/coin.csv"); break;
        case LOAD_AWARD: m_awardConfigManager = new AwardConfigManager("data/award.csv"); break;
        case LOAD_PAPER: m_paperConfigManager = new PaperConfigManager("data/paper.csv"); break;
        case LOAD_GROUP: m_groupConfigManager = new GroupConfigManager("data/group.csv"); break;
        case LOAD_GROUP_AWARD: m_groupAwardConfigManager = new GroupAwardConfigManager("data/groupAward.csv"); break;
        case LOAD_AHASH: m_aHashConfigManager = new AHashConfigManager("data/allhash.csv"); break;
        case LOAD_PACK_PAY: m_packPayConfigManager = new PackPayConfigManager("data/packa.csv"); break;
        // An unknown code creates nothing but still counts as a finished step in the progress.
        default: break;
    }
}
