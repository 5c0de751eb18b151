// The data layer's registry, owned by the game context (getInstance() hands
// out the current one): owns every configuration table, the player's profile
// and the current run's tallies, and loads them one step per call so the
// loading bar can move between tables.
#pragma once
#include <queue>

class RoleConfigManager;
class UserDataManager;
class MonsterConfigManager;
class RunOnceDataManager;
class LevelConfigManager;
class GlobalConfigManager;
class ObstacleConfigManager;
class EnemyConfigManager;
class RoleUpManager;
class PropConfigManager;
class ShopConfigManager;
class SignInConfigManager;
class SkillConfigManager;
class TaskConfigManager;
class SkillUpConfigManager;
class CoinConfigManager;
class AwardConfigManager;
class PaperConfigManager;
class GroupConfigManager;
class GroupAwardConfigManager;
class AHashConfigManager;
class PackPayConfigManager;

// One loading step: what it creates.
enum LoadStepCode {
    LOAD_ROLE = 100,
    LOAD_USER = 101,
    LOAD_MONSTER = 102,
    LOAD_RUN_ONCE = 103,
    LOAD_LEVEL = 104,
    LOAD_GLOBAL = 105,
    LOAD_OBSTACLE = 106,
    LOAD_ENEMY = 107,
    LOAD_ROLE_UP = 108,
    LOAD_PROP = 109,
    LOAD_SHOP = 110,
    LOAD_SIGN_IN = 111,
    LOAD_SKILL = 112,
    LOAD_TASK = 113,
    LOAD_SKILL_UP = 114,
    LOAD_COIN = 115,
    LOAD_AWARD = 116,
    LOAD_PAPER = 117,
    LOAD_GROUP = 118,
    LOAD_GROUP_AWARD = 119,
    LOAD_AHASH = 120,
    LOAD_PACK_PAY = 121,
};

class DataManager final {
public:
    // The game context's registry, made on the first call; it lives until
    // destroyInstance (the application's end) or the context's end. Null
    // outside every game context.
    static DataManager* getInstance();
    // Deletes the context's registry, if it has one; saves nothing.
    static void destroyInstance();
    // The context's registry, or null when there is none (never makes one).
    static DataManager* existingInstance();
    // One loading step of the context's registry (the loading scene calls it each frame).
    static int initDataManager(float& progress);

    // A fresh, empty registry; the game uses getInstance, tests make their own.
    DataManager() = default;
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // One step of the load: writes the progress in percent, returns 1 once
    // everything is loaded (and then leaves the progress alone), 0 before.
    int loadResTick(float& progress);

    // Each null until its loading step has run.
    virtual RoleConfigManager* getRoleConfigManager() const { return m_roleConfigManager; }
    virtual UserDataManager* getUserDataManager() const { return m_userDataManager; }
    virtual MonsterConfigManager* getMonsterConfigManager() const { return m_monsterConfigManager; }
    virtual unsigned int getTotalResCount() const { return m_totalResCount; }
    virtual RunOnceDataManager* getRunOnceDataManager() const { return m_runOnceDataManager; }
    virtual LevelConfigManager* getLevelConfigManager() const { return m_levelConfigManager; }
    virtual GlobalConfigManager* getGlobalConfigManager() const { return m_globalConfigManager; }
    virtual ObstacleConfigManager* getObstacleConfigManager() const { return m_obstacleConfigManager; }
    virtual EnemyConfigManager* getEnemyConfigManager() const { return m_enemyConfigManager; }
    virtual RoleUpManager* getRoleUpManager() const { return m_roleUpManager; }
    virtual PropConfigManager* getPropConfigManager() const { return m_propConfigManager; }
    virtual ShopConfigManager* getShopConfigManager() const { return m_shopConfigManager; }
    virtual SignInConfigManager* getSignInConfigManager() const { return m_signInConfigManager; }
    virtual SkillConfigManager* getSkillConfigManager() const { return m_skillConfigManager; }
    virtual TaskConfigManager* getTaskConfigManager() const { return m_taskConfigManager; }
    virtual SkillUpConfigManager* getSkillUpConfigManager() const { return m_skillUpConfigManager; }
    virtual CoinConfigManager* getCoinConfigManager() const { return m_coinConfigManager; }
    virtual AwardConfigManager* getAwardConfigManager() const { return m_awardConfigManager; }
    virtual PaperConfigManager* getPaperConfigManager() const { return m_paperConfigManager; }
    virtual GroupConfigManager* getGroupConfigManager() const { return m_groupConfigManager; }
    virtual GroupAwardConfigManager* getGroupAwardConfigManager() const { return m_groupAwardConfigManager; }
    virtual AHashConfigManager* getAHashConfigManager() const { return m_aHashConfigManager; }
    virtual PackPayConfigManager* getPackPayConfigManager() const { return m_packPayConfigManager; }

    // 0 not started, 1 reading tables, 2 tables done, 3 all done.
    int getLoadState() const { return m_loadState; }

private:
    void runStep(int code);

    RoleConfigManager* m_roleConfigManager = nullptr;
    UserDataManager* m_userDataManager = nullptr;
    MonsterConfigManager* m_monsterConfigManager = nullptr;
    unsigned int m_totalResCount = 0;
    RunOnceDataManager* m_runOnceDataManager = nullptr;
    LevelConfigManager* m_levelConfigManager = nullptr;
    GlobalConfigManager* m_globalConfigManager = nullptr;
    ObstacleConfigManager* m_obstacleConfigManager = nullptr;
    EnemyConfigManager* m_enemyConfigManager = nullptr;
    RoleUpManager* m_roleUpManager = nullptr;
    PropConfigManager* m_propConfigManager = nullptr;
    ShopConfigManager* m_shopConfigManager = nullptr;
    SignInConfigManager* m_signInConfigManager = nullptr;
    SkillConfigManager* m_skillConfigManager = nullptr;
    TaskConfigManager* m_taskConfigManager = nullptr;
    SkillUpConfigManager* m_skillUpConfigManager = nullptr;
    CoinConfigManager* m_coinConfigManager = nullptr;
    AwardConfigManager* m_awardConfigManager = nullptr;
    PaperConfigManager* m_paperConfigManager = nullptr;
    GroupConfigManager* m_groupConfigManager = nullptr;
    GroupAwardConfigManager* m_groupAwardConfigManager = nullptr;
    AHashConfigManager* m_aHashConfigManager = nullptr;
    PackPayConfigManager* m_packPayConfigManager = nullptr;
    int m_loadState = 0;
    std::queue<int> m_queue;
};
