/*
 * Keeps the tallies of one run and turns them into a score, coins and continue offers. resetCount
 * starts a run and, when there are no task counters yet, builds them from the task table;
 * updateTaskInfo then adds to those counters, so it has no effect before that. Partner props
 * picked up on the way add free offers through addRelay, and resetRelayList later fills or
 * replaces the list according to m_relayTime. Tables and profile are reached through registry(),
 * and most code here copes with one being absent.
 */
#include "data/RunOnceDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/SkillConfigManager.h"
#include "engine/platform/ServiceSlot.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"

void RunOnceDataManager::setAdsAllowed(std::function<bool()> adsAllowed) {
    if (Hooks* hooks = engine::ServiceSlot<Hooks>::current()) hooks->adsAllowed = std::move(adsAllowed);
}

RunOnceDataManager::RunOnceDataManager(const DataManager* registry) : m_registry(registry) {}

// The fallback is looked up on each call rather than stored by the constructor, so constructing
// this object does not call getInstance().
const DataManager* RunOnceDataManager::registry() const { return m_registry ? m_registry : DataManager::getInstance(); }

void RunOnceDataManager::resetCount() {
    m_distance = 0;
    m_distanceScore = m_killScore = m_coinScore = m_propScore = m_enemyScore = m_skillScore = 0.f;
    m_attackNumber = m_defenseNumber = m_dashNumber = 0;
    m_relayTime = 0;
    m_relayList.clear();
    m_mailLevels.clear();
    // Later runs keep the keys and zero the values, so the task table is not scanned again. If the
    // scan found no matching task, the map is still empty and the next run scans once more.
    if (!m_onceTaskInfos.empty()) {
        for (auto& [key, value] : m_onceTaskInfos) value = 0;
        return;
    }
    // The first run of the process: one counter per (object, run event type)
    // that a task of types 26 to 35 watches.
    if (const TaskConfigManager* tasks = registry()->getTaskConfigManager()) {
        for (const auto& [id, row] : tasks->getTaskInfos())
            if (id > 2599999 && id <= 3599999) m_onceTaskInfos[taskKeyOf(row.ObjectId, taskTypeOf(id))] = 0;
    }
}

int RunOnceDataManager::getScore() const {
    const float sum = ((((m_distanceScore + m_coinScore) + m_killScore) + m_propScore) + m_enemyScore) + m_skillScore;
    // NaN fails the first comparison and ends here as 0, as does a sum at or below INT_MIN.
    // Converting NaN to int would be undefined.
    if (!(sum > static_cast<float>(INT_MIN)) || std::isnan(sum)) return sum > 0 ? INT_MAX : 0;
    // INT_MAX rounds up to 2147483648 as a float, one more than an int can hold, so equality has
    // to be caught too before the cast.
    if (sum >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(sum);  // truncation toward zero
}

int RunOnceDataManager::getCoin() const {
    const DataManager* reg = registry();
    const UserDataManager* user = reg->getUserDataManager();
    if (!user) return 0;
    // Percent, starting at the plain 100. The role level, skill level and VIP bonuses are added
    // together, not multiplied, and a missing table or row adds nothing.
    long long bonus = 100;
    if (const _role_user* role = user->getCurSelRoleUser()) {
        if (const RoleUpManager* ups = reg->getRoleUpManager())
            if (const _roleup* row = ups->getRoleUpInfo(role->roleId * 100 + role->level))
                bonus += row->CoinAddPercentage;
    }
    const int skill = user->getCurSkill();
    if (const SkillUpConfigManager* ups = reg->getSkillUpConfigManager())
        if (const _skillLevelInfo* row = ups->getSkillLevelInfo(skill, user->getSkillLevel(skill)))
            bonus += row->CoinAdd;
    if (const AHashConfigManager* hash = reg->getAHashConfigManager()) {
        const auto& vips = hash->vipInfos;
        // The two flags are tested separately, so a profile with both gets both bonuses.
        if ((user->getVip() & VIP_SUPER) && vips.size() > 1) bonus += vips[1].coinBonus;
        if ((user->getVip() & VIP_NORMAL) && !vips.empty()) bonus += vips[0].coinBonus;
    }
    // At 100 percent, 1500 points make one coin. A score of 30000 with a bonus of 120 gives 30000
    // * 120 / 150000 = 24. The product is formed in 64 bits because a large score times the
    // percentage would overflow an int.
    const long long coins = static_cast<long long>(getScore()) * bonus / 150000;
    return static_cast<int>(std::clamp<long long>(coins, INT_MIN, INT_MAX));
}

// An id stays 0 when its table is absent or the draw returns null.
_relay_role RunOnceDataManager::randomOffer(int currency, int price) const {
    const DataManager* reg = registry();
    _relay_role offer;
    // Role first, then skill: two independent weighted draws.
    if (const RoleConfigManager* roles = reg->getRoleConfigManager())
        if (const _role* r = roles->getRandRelayRoleInfo()) offer.roleId = r->ID;
    if (SkillConfigManager* skills = reg->getSkillConfigManager())
        if (const _skillInfo* s = skills->getRandRelaySkillInfo()) offer.skillId = s->ID;
    offer.currency = currency;
    offer.price = price;
    return offer;
}

void RunOnceDataManager::resetRelayList() {
    const UserDataManager* user = registry()->getUserDataManager();
    const int role = user ? user->getCurSelRole() : 0;
    const int skill = user ? user->getCurSkill() : 0;
    switch (m_relayTime) {
        // Tops the list up without clearing it, so free offers from addRelay survive the first
        // continue: two of them leave room for three random ones at 300 coins.
        case 0:
            while (m_relayList.size() < kMaxRelayOffers) m_relayList.push_back(randomOffer(RELAY_COIN, 300));
            break;
        case 1:
            m_relayList.clear();
            for (size_t i = 0; i < kMaxRelayOffers; ++i) m_relayList.push_back(randomOffer(RELAY_DIAMOND, 20));
            break;
        // From here on there is a single offer, with the role and skill currently selected in the
        // profile instead of drawn ones.
        case 2: {
            m_relayList.clear();
            const Hooks* hooks = engine::ServiceSlot<Hooks>::current();
            const bool ads = !hooks || !hooks->adsAllowed || hooks->adsAllowed();
            m_relayList.push_back({role, skill, ads ? RELAY_VIDEO : RELAY_DIAMOND, ads ? 0 : 30});
            break;
        }
        case 3:
            m_relayList.clear();
            m_relayList.push_back({role, skill, RELAY_DIAMOND, 60});
            break;
        // After four continues the list is left as it stands.
        default: break;
    }
}

void RunOnceDataManager::addRelay(int propId) {
    if (m_relayList.size() >= kMaxRelayOffers) return;
    const PropConfigManager* props = registry()->getPropConfigManager();
    const _prop* row = props ? props->getPropInfo(propId) : nullptr;
    if (!row) return;
    const std::vector<std::string> parts = Util::spilt(row->parm, "#");
    // A partner without its "role#skill" pair makes no offer.
    if (parts.size() < 2) return;
    const int role = Util::stoi(parts[0]);
    const int skill = Util::stoi(parts[1]);
    // Currency and price are not compared, so a pair already on offer at a price is not added
    // again as free. A parm of "3#12" means role 3 with skill 12.
    for (const _relay_role& r : m_relayList)
        if (r.roleId == role && r.skillId == skill) return;
    m_relayList.push_back({role, skill, RELAY_FREE, 0});
}

void RunOnceDataManager::updateTaskInfo(int type, int objectCode, int amount) {
    if (type <= 25 || type > 35) return;
    // find, unlike operator[], does not create a counter for an object that no task watches.
    auto it = m_onceTaskInfos.find(taskKeyOf(objectCode, type));
    if (it == m_onceTaskInfos.end()) return;
    const long long sum = static_cast<long long>(it->second) + amount;
    it->second = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
