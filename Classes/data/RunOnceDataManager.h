// The tallies of the run being played: distance, score parts, button uses,
// continues, the continue offers, the per-run task counters and the quiz
// papers picked up. Nothing here is saved; the settlement folds it into the
// profile.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "data/UserRecords.h"

class DataManager;

enum RelayCurrency {
    RELAY_FREE = 0,
    RELAY_COIN = 1,
    RELAY_DIAMOND = 2,
    RELAY_VIDEO = 3,
};

// One continue offer.
struct _relay_role {
    int roleId = 0;
    int skillId = 0;
    int currency = 0;  // RelayCurrency
    int price = 0;
};

class RunOnceDataManager {
public:
    static constexpr size_t kMaxRelayOffers = 5;

    // `registry` supplies the tables and the profile (the registry passes
    // itself); null means DataManager::getInstance().
    explicit RunOnceDataManager(const DataManager* registry = nullptr);

    // Whether the host lets the game show rewarded video ads (asked by the
    // third continue's offer). Unset: allowed, as the host's flag starts.
    // Installed into the game context (Hooks): a fresh context has none, and
    // outside every game context nothing is kept.
    static void setAdsAllowed(std::function<bool()> adsAllowed);
    struct Hooks {
        std::function<bool()> adsAllowed;
    };

    // Run start: every tally 0, offers and paper levels emptied, counters zeroed.
    void resetCount();

    void setDistance(int metres) { m_distance = metres; }
    int getDistance() const { return m_distance; }
    void addDistanceScore(float v) { m_distanceScore += v; }
    void addKillScore(float v) { m_killScore += v; }
    void addCoinScore(float v) { m_coinScore += v; }
    void addPropScore(float v) { m_propScore += v; }
    void addEnemyScore(float v) { m_enemyScore += v; }
    void addSkillScore(float v) { m_skillScore += v; }
    float getDistanceScore() const { return m_distanceScore; }
    float getKillScore() const { return m_killScore; }
    float getCoinScore() const { return m_coinScore; }
    float getPropScore() const { return m_propScore; }
    float getEnemyScore() const { return m_enemyScore; }
    float getSkillScore() const { return m_skillScore; }

    // The parts summed in single precision, truncated toward zero.
    int getScore() const;
    // The coins the run earns from its score and the profile's bonuses.
    int getCoin() const;

    int getAttackNumber() const { return m_attackNumber; }
    void setAttackNumber(int n) { m_attackNumber = n; }
    int getDefenseNumber() const { return m_defenseNumber; }
    void setDefenseNumber(int n) { m_defenseNumber = n; }
    int getDashNumber() const { return m_dashNumber; }
    void setDashNumber(int n) { m_dashNumber = n; }

    int getRelayTime() const { return m_relayTime; }
    void addRelayTime() { ++m_relayTime; }
    std::vector<_relay_role>& getRelayList() { return m_relayList; }
    const std::vector<_relay_role>& getRelayList() const { return m_relayList; }
    // The offers for the next relay scene, by the continues used so far.
    void resetRelayList();
    // A partner prop taken in the run becomes a free offer.
    void addRelay(int propId);

    // Only types 26 to 35, only keys the task table made.
    void updateTaskInfo(int type, int objectCode, int amount);
    const std::map<int, int>& getOnceTaskInfos() const { return m_onceTaskInfos; }

    std::vector<int>& GetMailLevels() { return m_mailLevels; }
    const std::vector<int>& GetMailLevels() const { return m_mailLevels; }

private:
    const DataManager* registry() const;
    _relay_role randomOffer(int currency, int price) const;

    const DataManager* m_registry = nullptr;
    int m_distance = 0;
    float m_distanceScore = 0.f;
    float m_killScore = 0.f;
    float m_coinScore = 0.f;
    float m_propScore = 0.f;
    float m_enemyScore = 0.f;
    float m_skillScore = 0.f;
    int m_attackNumber = 0;
    int m_defenseNumber = 0;
    int m_dashNumber = 0;
    int m_relayTime = 0;
    std::vector<_relay_role> m_relayList;
    std::map<int, int> m_onceTaskInfos;
    std::vector<int> m_mailLevels;
};
