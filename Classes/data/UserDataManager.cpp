/*
 * Keeps the player's profile in memory, changes it through small operations and stores it as one
 * Base64 text in UserDefault. loadUserData decodes and repairs the record or starts a new one; a
 * refused load empties the key, so nothing is written afterwards. An operation checks first, then
 * changes m_state, reports task events, mirrors what the league row shows and saves if asked. Task
 * events are reported with save = false, so that the operation's own save covers both. m_roles
 * only points into m_state.roles and has to follow its changes.
 */
#include "data/UserDataManager.h"

#include <algorithm>
#include <cstdlib>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/GroupConfigManager.h"
#include "data/HeartCycle.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
#include "data/Saturating.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserRandomName.h"
#include "data/Util.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

int UserDataManager::sLastRankScore = 0;

namespace {

// Days from 1970-01-01 of a calendar date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to round down to
    // their 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since March 1: for January 1 the month index is 10, and (153 * 10 + 2) / 5 gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4, the year of the era 369 and the day of the era 135080; 4 *
    // 146097 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Whole local calendar days from stamp `from` to stamp `to`. Day stamps are
// compared by date, so a day of 23 or 25 hours (daylight saving) still counts one.
long long calendarDaysBetween(int from, int to) {
    const std::tm a = Clock::localTime(static_cast<time_t>(from));
    const std::tm b = Clock::localTime(static_cast<time_t>(to));
    // 23:59 to 00:01 of the next date counts as one day, and a `to` on an earlier date gives a
    // negative number.
    return daysFromCivil(b.tm_year + 1900LL, b.tm_mon + 1, b.tm_mday) -
           daysFromCivil(a.tm_year + 1900LL, a.tm_mon + 1, a.tm_mday);
}

// Drops the characters instead of refusing the text, as setNickName does: "a+b#c" becomes "abc".
std::string withoutSeparators(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '+' || c == '*'; }),
               text.end());
    return text;
}

void sendRefresh(int msgId, void* data) {
    // The payload lives on this stack frame, and `data` may point to a caller's local, so neither
    // pointer may be used once this call is over.
    MSGDATA payload(msgId, data);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &payload);
}

// Quiz mail types: the title and the question level (the Number column).
struct PaperKind {
    int type;
    const char* title;
    int level;
};
// pushOneMail indexes this table by kind minus MAIL_PAPER_A, so the rows must stay in the order of
// the mail codes.
constexpr PaperKind kPapers[] = {
    {MAIL_PAPER_A, "答题A卷", 3},
    {MAIL_PAPER_B, "答题B卷", 2},
    {MAIL_PAPER_C, "答题C卷", 1},
};

}  // namespace

// ---------------------------------------------------------------------------
// construction and the registry

UserDataManager::UserDataManager(const DataManager* registry) : m_registry(registry) {}

UserDataManager::~UserDataManager() = default;

bool UserDataManager::saveAtExit() {
    // With nothing loaded there is nothing to lose, so this counts as success. It also keeps a
    // refused record from being overwritten.
    if (!m_loaded || m_userKey.empty()) return true;
    // Copied only once the stamina counter has set it, so an unshown counter keeps the stored start.
    if (HeartCycle::start != -1) m_state.heartStart = HeartCycle::start;
    // The store's answer is returned here, while save() drops it.
    return UserDefault::getInstance()->setStringForKey(m_userKey, Base64::encode(toRecordText()));
}

// A registry given at construction wins over the global one, so the tables used here can differ
// from the singleton's.
const DataManager* UserDataManager::registry() const { return m_registry ? m_registry : DataManager::getInstance(); }

void UserDataManager::clearProfile() {
    // Replacing the state destroys the role records that m_roles points to, so the pointers are
    // dropped together with it.
    m_state = ProfileState();
    m_roles.clear();
}

void UserDataManager::syncRoles() {
    // Needed after a decode or an erase in m_state.roles. Pointers to removed records would
    // otherwise stay in m_roles.
    m_roles.clear();
    for (auto& [id, role] : m_state.roles) m_roles.emplace(id, &role);
}

_role_user* UserDataManager::addRole(int role, int level, int skill) {
    // For a role already held, this overwrites its record in place. Only this one pointer is
    // refreshed, which relies on an insert leaving the other records where they are.
    _role_user* added = &(m_state.roles[role] = _role_user{role, level, skill});
    m_roles[role] = added;
    return added;
}

// ---------------------------------------------------------------------------
// the save record

bool UserDataManager::loadUserData(const std::string& key) {
    // Set before anything else because the log lines, the kept copy and the first save of a new
    // profile all use the key.
    m_userKey = key;
    m_loaded = true;
    m_loadFailed = false;
    std::string stored;
    const UserDefault::Read read = UserDefault::getInstance()->read(key, stored);
    // A read that failed says nothing about the record: it is not a new player.
    if (read == UserDefault::Read::Failed) return refuseLoad("cannot be read from the store");
    // An empty value is treated like a missing one: a new profile is made and stored at once.
    if (read == UserDefault::Read::Missing || stored.empty()) {
        resetToDefaults();
        return true;
    }
    std::string text;
    if (!Base64::decode(stored, text)) return replaceBadRecord(stored, "is not Base64");
    std::vector<std::string> notes;
    if (!readRecord(text, &notes)) return replaceBadRecord(stored, "is not a version-28 record");
    if (!notes.empty()) {
        std::string all;
        for (const std::string& n : notes) all += (all.empty() ? "" : "; ") + n;
        // By now the profile in memory is already repaired. The original text is put aside before
        // any later save can overwrite it; if that fails, the repaired profile is given up too.
        const std::string copy = keepBadCopy(stored);
        if (copy.empty()) return refuseLoad("needs repair (" + all + ") and cannot be kept aside");
        log("profile: record \"%s\" repaired (%s); the stored value is kept under \"%s\"", m_userKey.c_str(),
            all.c_str(), copy.c_str());
    }
    return true;
}

bool UserDataManager::replaceBadRecord(const std::string& stored, const char* why) {
    // The copy has to come first: resetToDefaults saves under the same key and would destroy the
    // only original.
    const std::string copy = keepBadCopy(stored);
    if (copy.empty()) return refuseLoad(std::string(why) + " and cannot be kept aside");
    log("profile: record \"%s\" %s; kept it under \"%s\" and started a new profile", m_userKey.c_str(), why,
        copy.c_str());
    resetToDefaults();
    return true;
}

std::string UserDataManager::keepBadCopy(const std::string& stored) {
    UserDefault* store = UserDefault::getInstance();
    const std::string prefix = m_userKey + kBadRecordSuffix;
    // Named by the time; a second one within the same second gets "-2", "-3"...
    const std::string stamp = std::to_string(static_cast<long long>(engine::Clock::now()));
    std::string key = prefix + stamp;
    std::string existing;
    // Any answer but Missing means the name may be taken, including a failed read. The limit ends
    // the search after 1000 names when the store keeps failing.
    for (int n = 2; store->read(key, existing) != UserDefault::Read::Missing; ++n) {
        if (n > 1000) return "";
        key = prefix + stamp + "-" + std::to_string(n);
    }
    if (!store->setStringForKey(key, stored)) return "";
    // Oldest first by their time and sequence, whatever their text order.
    std::vector<std::string> kept = store->keysWithPrefix(prefix);
    // Turns the end of a key into a pair that sorts by number: "1700000000" gives (1700000000, 1)
    // and "1700000000-10" gives (1700000000, 10). Sorted as text, "-10" would come before "-2".
    auto age = [&](const std::string& k) {
        const std::string rest = k.substr(prefix.size());
        const size_t dash = rest.find('-');
        return std::make_pair(Util::stol(rest.substr(0, dash)),
                              dash == std::string::npos ? 1L : Util::stol(rest.substr(dash + 1)));
    };
    std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) { return age(a) < age(b); });
    // Written as a sum because the sizes are unsigned: subtracting the limit from a shorter list
    // would wrap to a huge number. With a limit of 3 and five copies, the two oldest are deleted.
    for (size_t i = 0; i + kBadRecordsKept < kept.size(); ++i) store->deleteValueForKey(kept[i]);
    return key;
}

bool UserDataManager::refuseLoad(const std::string& why) {
    // Logged before the key is cleared below, since the message names it.
    log("profile: record \"%s\" %s; the game does not start and saves nothing", m_userKey.c_str(), why.c_str());
    clearProfile();
    // The empty key is what makes save() and saveAtExit() do nothing, so the stored record stays
    // as it was found.
    m_userKey.clear();
    m_loaded = false;
    m_loadFailed = true;
    return false;
}

void UserDataManager::resetToDefaults() {
    initDefaultUserData();
    save();
}

bool UserDataManager::initFromString(const std::string& text) { return readRecord(text, nullptr); }

bool UserDataManager::readRecord(const std::string& text, std::vector<std::string>* notes) {
    // Gives the repairs a list to write to when the caller passes none; those notes are dropped on
    // return.
    std::vector<std::string> local;
    std::vector<std::string>& note = notes ? *notes : local;
    if (!ProfileRecord::decode(text, m_state, note)) return false;
    // repairProfile works through m_roles, so the pointers must match the decoded roles before it
    // runs.
    syncRoles();
    repairProfile(note);
    return true;
}

void UserDataManager::save() {
    // Operations may run without a loaded profile; their changes then stay in memory.
    if (m_userKey.empty()) return;
    UserDefault::getInstance()->setStringForKey(m_userKey, Base64::encode(toRecordText()));
}

std::string UserDataManager::toRecordText() const { return ProfileRecord::encode(m_state); }

void UserDataManager::initDefaultUserData() {
    // The steps build on one another: the defaults need an empty state, and the league row at the
    // end copies the role, skill and name set before it. Nothing is stored here; resetToDefaults
    // does that.
    clearProfile();
    ProfileRecord::setDefaults(m_state);

    m_state.tasks.start(registry()->getTaskConfigManager());

    addRole(kFirstRole, 1, kFirstSkill);
    m_state.curSelRole = kFirstRole;
    m_state.skills[kFirstSkill] = 1;

    m_state.nickName = UserRandomName::draw();
    updateRankInfo(0, RANK_REBUILD, false);
}

void UserDataManager::repairProfile(std::vector<std::string>& note) {
    // Runs a repair only when its condition holds and notes it. A note makes loadUserData keep a
    // copy of the stored record, so each change to the profile here should leave one.
    auto fix = [&](bool bad, const char* what, auto&& mend) {
        if (!bad) return;
        note.push_back(what);
        mend();
    };
    fix(m_state.coin < 0, "negative coins", [&] { m_state.coin = 0; });
    fix(m_state.diamond < 0, "negative diamonds", [&] { m_state.diamond = 0; });
    fix(m_state.guideStep < 0, "negative guide step", [&] { m_state.guideStep = 0; });
    fix(m_state.accSignInDay < 0 || m_state.accSignInDay > 6, "sign-in cycle out of range",
        [&] { m_state.accSignInDay = 0; });

    // Roles and skills the tables do not know cannot be played.
    const RoleConfigManager* roleTable = registry()->getRoleConfigManager();
    const SkillConfigManager* skillTable = registry()->getSkillConfigManager();
    // A missing file reads as an empty table. Without this check every role would look unknown and
    // the player would lose them all.
    if (roleTable && !roleTable->getRoleInfos().empty()) {
        // The erase leaves pointers to removed roles in m_roles, so they are rebuilt before the
        // level checks walk them.
        if (std::erase_if(m_state.roles, [&](const auto& e) { return !roleTable->getRoleInfo(e.first); }) > 0) {
            syncRoles();
            note.push_back("roles not in the role table");
        }
    }
    if (skillTable && !skillTable->getSkillInfos().empty()) {
        if (std::erase_if(m_state.skills, [&](const auto& e) { return !skillTable->getSkillInfo(e.first); }) > 0)
            note.push_back("skills not in the skill table");
    }

    // Skills and roles: levels from 1 up to the table's highest row.
    const RoleUpManager* roleUps = registry()->getRoleUpManager();
    const SkillUpConfigManager* skillUps = registry()->getSkillUpConfigManager();
    bool levelsFixed = false;
    for (auto& [id, level] : m_state.skills) {
        // The level is the last two digits of the row id: 1208 gives 8. A skill without rows gives
        // 0, which leaves its level without an upper limit.
        const int max = skillUps ? skillUps->getMaxSkillUpID(id) % 100 : 0;
        if (level < 1) level = 1, levelsFixed = true;
        if (max > 0 && level > max) level = max, levelsFixed = true;
    }
    for (auto& [id, role] : m_roles) {
        const int max = roleUps ? roleUps->getMaxRoleupID(id) % 100 : 0;
        if (role->level < 1) role->level = 1, levelsFixed = true;
        if (max > 0 && role->level > max) role->level = max, levelsFixed = true;
    }
    if (levelsFixed) note.push_back("levels out of range");
    // Has to come before the selected role is mended, which takes the first entry of m_roles and
    // needs one to exist.
    fix(m_roles.empty(), "no role", [&] { addRole(kFirstRole, 1, kFirstSkill); });
    bool skillsFixed = false;
    for (auto& [id, role] : m_roles) {
        // Runs after unknown skills were removed, so a role that carried one of them falls back to
        // the first skill too. That skill is then granted below if the player lacks it.
        if (!m_state.skills.count(role->skillId)) {
            role->skillId = kFirstSkill;
            skillsFixed = true;
        }
    }
    if (skillsFixed && !m_state.skills.count(kFirstSkill)) m_state.skills[kFirstSkill] = 1;
    if (skillsFixed) note.push_back("role carrying a skill not owned");
    // The first role is preferred; without it, the owned role with the lowest place in the map is
    // taken.
    fix(!m_roles.count(m_state.curSelRole), "selected role not owned",
        [&] { m_state.curSelRole = m_roles.count(kFirstRole) ? kFirstRole : m_roles.begin()->first; });

    m_state.tasks.repair(note);
    // Comes last because leagueInputs reads the selected role, its level and its skill, which must
    // already be mended.
    m_state.league.repair(leagueInputs(), note);
}

// ---------------------------------------------------------------------------
// currencies and results

int UserDataManager::setCoin(int value, bool save) {
    // Sets the balance only: neither the lifetime total nor the task events move, unlike in
    // addCoin.
    if (value < 0) return USER_COIN_NEGATIVE;
    m_state.coin = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addCoin(int amount, bool save, bool countTask) {
    if (amount < 0) return USER_COIN_NEGATIVE;
    // The lifetime total grows with each amount added and is not lowered by spending. Both sums
    // stop at the limit of int instead of wrapping to a negative balance.
    m_state.accumCoin = addSat(m_state.accumCoin, amount);
    m_state.coin = addSat(m_state.coin, amount);
    // Passed with save = false, so the coins and the task progress go into the one save below.
    if (countTask) checkTaskUpateByType(TASK_SHOP_CURRENCY, 212, amount, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDiamond(int value, bool save) {
    if (value < 0) return USER_DIAMOND_NEGATIVE;
    m_state.diamond = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addDiamond(int amount, bool save, bool countTask) {
    if (amount < 0) return USER_DIAMOND_NEGATIVE;
    m_state.diamond = addSat(m_state.diamond, amount);
    if (countTask) checkTaskUpateByType(TASK_SHOP_CURRENCY, 112, amount, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setMaxSocre(int score, bool save) {
    if (score < 0) return USER_SCORE_NEGATIVE;
    // Stored as given, even when it is lower than the old value; no comparison is made here.
    m_state.maxScore = score;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setMaxDistance(int metres, bool save) {
    if (metres < 0) return USER_DISTANCE_NEGATIVE;
    m_state.maxDistance = metres;
    saveIf(save);
    return USER_OK;
}

// Changes memory only; the new total reaches the store with the next save.
void UserDataManager::addAcuDiatance(int metres) { m_state.acuDistance = addSat(m_state.acuDistance, metres); }

// ---------------------------------------------------------------------------
// roles

_role_user* UserDataManager::getRoleUser(int role) const {
    auto it = m_roles.find(role);
    return it != m_roles.end() ? it->second : nullptr;
}

_role_user* UserDataManager::getCurSelRoleUser() const { return getRoleUser(m_state.curSelRole); }

int UserDataManager::selectRole(int role, bool save) {
    _role_user* owned = getRoleUser(role);
    if (!owned) return USER_ROLE_NOT_OWNED;
    m_state.curSelRole = role;
    // The league row holds its own copy of role and level, so it would go on showing the old role.
    if (_rankInfo* row = getPlayerRankRow()) {
        row->role = role;
        row->roleLevel = owned->level;
    }
    saveIf(save);
    return USER_OK;
}

int UserDataManager::unlockRole(int role, bool free, bool save) {
    const RoleConfigManager* roles = registry()->getRoleConfigManager();
    if (!roles || !roles->getRoleInfo(role)) return USER_NO_ROLE;
    if (!free) {
        const RoleUpManager* ups = registry()->getRoleUpManager();
        const _roleup* first = ups ? ups->getRoleUpInfo(role * 100 + 1) : nullptr;
        // A role without a level-1 row costs nothing. Both balances are checked before either is
        // lowered, so a refusal leaves the profile unchanged.
        const int coins = first ? first->UpCostCoins : 0;
        const int diamonds = first ? first->UpCostDiamond : 0;
        if (m_state.coin < coins) return USER_NO_COIN;
        if (m_state.diamond < diamonds) return USER_NO_DIAMOND;
        m_state.coin -= coins;
        m_state.diamond -= diamonds;
    }
    // Callers unlock only roles not owned; a repeat resets the record instead of leaking it.
    if (_role_user* owned = getRoleUser(role)) {
        *owned = _role_user{role, 1, kFirstSkill};
    } else {
        addRole(role, 1, kFirstSkill);
    }
    // Role tasks watch the object code role * 100 + 10, so role 3 reports 310. A free unlock
    // counts as well.
    checkTaskUpateByType(TASK_ROLE, role * 100 + 10, 1, false);
    saveIf(save);
    return USER_OK;
}

namespace {

// A one-key price: digit 2 coins, digit 1 diamonds, any other digit free.
// Returns 0 when it can be paid (and pays it), else the shortage code.
int payPriceCode(int code, int& coin, int& diamond) {
    // The last digit picks the currency and the rest is the amount: 5002 asks for 500 coins, 301
    // for 30 diamonds, and 0 is free. The balance is touched only when it covers the amount.
    const int amount = code / 10;
    const int digit = code % 10;
    if (digit == 2) {
        if (coin < amount) return USER_NO_COIN;
        coin -= amount;
    } else if (digit == 1) {
        if (diamond < amount) return USER_NO_DIAMOND;
        diamond -= amount;
    }
    return USER_OK;
}

}  // namespace

int UserDataManager::doRoleUp(int role, bool toMax, bool save) {
    const RoleUpManager* ups = registry()->getRoleUpManager();
    int newLevel = 0;
    int amount = 1;
    if (!toMax) {
        _role_user* owned = getRoleUser(role);
        if (!owned) return USER_ROLE_NOT_OWNED;
        if (!ups || !ups->isCanUpLevel(role, owned->level)) return USER_ROLE_AT_MAX;
        // The price stands on the row of the level to be reached: role 3 at level 4 pays what row
        // 305 asks.
        const _roleup* next = ups->getRoleUpInfo(role * 100 + owned->level + 1);
        if (!next) return USER_ROLE_AT_MAX;
        if (m_state.coin < next->UpCostCoins) return USER_NO_COIN;
        if (m_state.diamond < next->UpCostDiamond) return USER_NO_DIAMOND;
        m_state.coin -= next->UpCostCoins;
        m_state.diamond -= next->UpCostDiamond;
        newLevel = ++owned->level;
    } else {
        const int topId = ups ? ups->getMaxRoleupID(role) : 0;
        const _roleup* top = topId ? ups->getRoleUpInfo(topId) : nullptr;
        // A role without level rows has no maximum to raise it to.
        if (!top) return USER_NO_ROLE;
        // Row id 310 means level 10.
        const int target = topId % 100;
        // The price is taken from copies, and the balances are written back only after it could be
        // paid.
        int coin = m_state.coin, diamond = m_state.diamond;
        if (int r = payPriceCode(top->UpTopCostMoney, coin, diamond)) return r;
        m_state.coin = coin;
        m_state.diamond = diamond;
        // The raise to the top does not require the role to be owned: a missing one is added at
        // its highest level with the first skill.
        if (_role_user* owned = getRoleUser(role)) {
            owned->level = target;
        } else {
            addRole(role, target, kFirstSkill);
        }
        newLevel = target;
        // A raise to the top reports the level reached as its amount, where a single step reports
        // 1.
        amount = target;
    }
    // The league row shows one role only, so raising another one must not change the level it
    // displays.
    if (_rankInfo* row = getPlayerRankRow(); row && row->role == role) row->roleLevel = newLevel;
    checkTaskUpateByType(TASK_ROLE, role * 100 + 10, amount, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// skills

int UserDataManager::getSkillLevel(int skill) const {
    auto it = m_state.skills.find(skill);
    // A skill that is not owned also reads as level 1, so this cannot tell whether the player has
    // it.
    return it != m_state.skills.end() ? it->second : 1;
}

int UserDataManager::getCurSkill() const {
    const _role_user* role = getCurSelRoleUser();
    return role ? role->skillId : kFirstSkill;
}

int UserDataManager::selectSkill(int skill, bool save) {
    if (!m_state.skills.count(skill)) return USER_SKILL_NOT_OWNED;
    // The skill is stored on the selected role, so each role keeps its own choice when the player
    // switches.
    if (_role_user* role = getCurSelRoleUser()) role->skillId = skill;
    if (_rankInfo* row = getPlayerRankRow()) row->skill = skill;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::unlockSkill(int skill, bool free, bool save) {
    const SkillConfigManager* skills = registry()->getSkillConfigManager();
    if (!skills || !skills->getSkillInfo(skill)) return USER_NO_SKILL;
    // A repeat is refused before anything is paid, where unlockRole would reset the role instead.
    if (m_state.skills.count(skill)) return USER_SKILL_OWNED;
    if (!free) {
        const SkillUpConfigManager* ups = registry()->getSkillUpConfigManager();
        const _skillLevelInfo* first = ups ? ups->getSkillLevelInfo(skill, 1) : nullptr;
        // As with roles, a missing level-1 row makes the unlock free, and both checks come before
        // the payment.
        const int coins = first ? first->UpCoin : 0;
        const int diamonds = first ? first->UpDiamond : 0;
        if (m_state.coin < coins) return USER_NO_COIN;
        if (m_state.diamond < diamonds) return USER_NO_DIAMOND;
        m_state.coin -= coins;
        m_state.diamond -= diamonds;
    }
    m_state.skills[skill] = 1;
    checkTaskUpateByType(TASK_SKILL, skill * 100 + 11, 1, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::doSkillUp(int skill, bool toMax, bool save) {
    const SkillUpConfigManager* ups = registry()->getSkillUpConfigManager();
    int amount = 1;
    if (!toMax) {
        auto it = m_state.skills.find(skill);
        if (it == m_state.skills.end()) return USER_SKILL_NOT_OWNED;
        // Stops at the highest row: at level 8 with no row for level 9, nothing is charged.
        if (!ups || !ups->isCanUpLevel(skill, it->second)) return USER_SKILL_AT_MAX;
        const _skillLevelInfo* next = ups->getSkillLevelInfo(skill, it->second + 1);
        if (!next) return USER_SKILL_AT_MAX;
        if (m_state.coin < next->UpCoin) return USER_NO_COIN;
        if (m_state.diamond < next->UpDiamond) return USER_NO_DIAMOND;
        m_state.coin -= next->UpCoin;
        m_state.diamond -= next->UpDiamond;
        ++it->second;
    } else {
        const _skillLevelInfo* top = ups ? ups->getSkillLevelInfo(skill, -1) : nullptr;
        // A skill without level rows has no maximum to raise it to.
        if (!top) return USER_NO_SKILL;
        // Top row 1208 gives level 8. As with roles, the skill need not be owned: the assignment
        // below adds it at that level.
        const int target = top->ID % 100;
        int coin = m_state.coin, diamond = m_state.diamond;
        if (int r = payPriceCode(top->MaxPrice, coin, diamond)) return r;
        m_state.coin = coin;
        m_state.diamond = diamond;
        m_state.skills[skill] = target;
        amount = target;
    }
    checkTaskUpateByType(TASK_SKILL, skill * 100 + 11, amount, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// props

int UserDataManager::getPropNumber(int prop) const {
    auto it = m_state.props.find(prop);
    // An item never received reads as 0, and find leaves no empty entry behind.
    return it != m_state.props.end() ? it->second : 0;
}

int UserDataManager::useGameTool(int prop, bool save) {
    auto it = m_state.props.find(prop);
    if (it == m_state.props.end() || it->second <= 0) return USER_NO_PROP;
    --it->second;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addGameTool(int prop, int count, bool save) {
    // Items 1026 to 1028 become mail kinds 11 to 13. This returns before the count is checked, so
    // even a count of 0 sends the paper.
    if (prop >= 1026 && prop <= 1028) {
        // A quiz paper is one mail whatever the count; it is kept at once.
        pushOneMail(_mailMsg(prop - 1015, "", ""), true);
        return USER_OK;
    }
    // Award lists and gift-code replies may carry zero or negative counts.
    if (count < 1) return USER_BAD_ARGUMENT;
    // Item 5 is kept in its own counter, outside the props map, and sends no refresh message.
    if (prop == 5) {
        m_state.fantuan = addSat(m_state.fantuan, count);
    } else {
        m_state.props[prop] = addSat(m_state.props[prop], count);
        // A local copy, because the message takes a non-const pointer; it is valid only while the
        // message is being sent.
        int id = prop;
        sendRefresh(MSGDATA_TOOL_COUNT, &id);
    }
    saveIf(save);
    return USER_OK;
}

int UserDataManager::buyGameTool(int prop, int price, bool save) {
    // A price below 1 means the table's price applies, and then the item must have a row. A
    // positive price is used as given, without looking the item up.
    if (price < 1) {
        const PropConfigManager* props = registry()->getPropConfigManager();
        const _prop* row = props ? props->getPropInfo(prop) : nullptr;
        if (!row) return USER_BAD_ARGUMENT;
        // A negative table price would pay the player for buying.
        price = std::max(0, row->price);
    }
    if (m_state.coin < price) return USER_NO_COIN;
    m_state.coin -= price;
    m_state.props[prop] = addSat(m_state.props[prop], 1);
    checkTaskUpateByType(TASK_PROP_BOUGHT, prop * 100 + 13, 1, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// settings, name, tutorial, plain counters

int UserDataManager::setMusicFlag(int bits, bool save) {
    // The previous bits are returned so that a caller can put them back.
    const int old = m_state.musicFlag;
    m_state.musicFlag = bits;
    saveIf(save);
    return old;
}

int UserDataManager::setNickName(const std::string& name, bool save) {
    // The record has no escaping: a separator in the name would split it.
    if (name.empty() || ProfileRecord::holdsSeparator(name)) return USER_BAD_ARGUMENT;
    m_state.nickName = name;
    // The league row keeps a copy of the name, which would otherwise go on showing the old one.
    if (_rankInfo* row = getPlayerRankRow()) row->name = name;
    saveIf(save);
    return USER_OK;
}

void UserDataManager::setGuideStep(int step, bool save) {
    // The tutorial only moves forward; a step already reached changes nothing and saves nothing.
    if (step <= m_state.guideStep) return;
    m_state.guideStep = step;
    saveIf(save);
}

int UserDataManager::addNameTime(int n, bool save) {
    m_state.nameTime = addSat(m_state.nameTime, n);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setShouChongCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_state.shouChongCount = n;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addPackPayTime(int pack, int n, bool save) {
    m_state.packPayInfo[pack] = addSat(m_state.packPayInfo[pack], n);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDisAllTime(int value, bool save) {
    m_state.disAllTime = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDisIndex(int value, bool save) {
    m_state.disIndex = value;
    saveIf(save);
    return USER_OK;
}

bool UserDataManager::haveExchageBatch(int batch) const { return m_state.exchangeBatches.count(batch) > 0; }

// A set, so adding the same batch twice has no effect. Nothing is saved here, so the caller has to
// see to that.
void UserDataManager::addExchageBatch(int batch) { m_state.exchangeBatches.insert(batch); }

int UserDataManager::addLibaoTime(int n, bool save) {
    m_state.libaoTime = addSat(m_state.libaoTime, n);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// tasks

int UserDataManager::tell(const TaskBook::Moved& moved) {
    // Sent after the task book has finished walking its map, so a receiver that reads or changes
    // tasks does not disturb the loop. Two dailies moved by one event send two messages.
    for (int i = 0; i < moved.dailyMoves; ++i) sendRefresh(MSGDATA_DAILY_TASK, nullptr);
    return moved.completed;
}

int UserDataManager::updateTaskPro(std::pair<const int, int>& entry, int amount, int target, bool save) {
    // `entry` should belong to this profile's own tasks, as the done counts moved along with it
    // are the profile's.
    const int completed = tell(m_state.tasks.progress(entry, amount, target));
    saveIf(save);
    return completed;
}

int UserDataManager::checkTaskUpateByType(int type, int objectCode, int amount, bool save) {
    const int completed = tell(m_state.tasks.countEvent(type, objectCode, amount, registry()->getTaskConfigManager()));
    saveIf(save);
    return completed;
}

int UserDataManager::checkPlayTaskUpate(bool save) {
    int completed = 0;
    // The tallies are read but not cleared here, so calling this twice for the same run would add
    // them to the counters twice.
    if (const RunOnceDataManager* run = registry()->getRunOnceDataManager())
        completed = tell(m_state.tasks.countRun(run->getOnceTaskInfos(), registry()->getTaskConfigManager()));
    saveIf(save);
    return completed;
}

int UserDataManager::getTaskAwardById(int taskId, bool save) {
    const TaskConfigManager* tasks = registry()->getTaskConfigManager();
    // A row comes back only when there is a table, which is why `tasks` can be dereferenced
    // further down.
    const _taskInfo* row = m_state.tasks.claimable(taskId, tasks);
    if (!row) return 1;
    // Rewards are set, not added: no lifetime coins and no shop event.
    if (row->AwardCoin > 0) setCoin(addSat(m_state.coin, row->AwardCoin), false);
    if (row->Awardjewel > 0) setDiamond(addSat(m_state.diamond, row->Awardjewel), false);
    // The last digit is the count: 123 gives three of item 12. A count of 0 is turned down by
    // addGameTool.
    if (row->Awardprop > 0) addGameTool(row->Awardprop / 10, row->Awardprop % 10, false);
    if (m_state.tasks.claim(taskId, *tasks)) sendRefresh(MSGDATA_DAILY_BADGE, nullptr);
    saveIf(save);
    return 0;
}

void UserDataManager::randDialyTasks(int n, bool save) {
    // A draw that changed nothing also saves nothing.
    if (m_state.tasks.draw(n, registry()->getTaskConfigManager())) saveIf(save);
}

int UserDataManager::finishDailyTask(bool save) {
    m_state.tasks.finishDaily();
    saveIf(save);
    return 0;
}

// ---------------------------------------------------------------------------
// sign-in and daily counters

bool UserDataManager::getAccSignInDay(int* out) {
    // Answers whether today's sign-in has been made and gives the place in the cycle. A gap of
    // anything but one day starts the cycle over: last signed on Monday, asked on Wednesday, the
    // place becomes 0. signInDay does not check for such a gap and moves on at each call, so this
    // should be asked first.
    const int today = Util::getCurTime(true);
    if (m_state.lastSignInDay != today &&
        (m_state.lastSignInDay == 0 || calendarDaysBetween(m_state.lastSignInDay, today) != 1))
        m_state.accSignInDay = 0;
    if (out) *out = m_state.accSignInDay;
    return m_state.lastSignInDay == today;
}

int UserDataManager::signInDay(bool save) {
    const int today = Util::getCurTime(true);
    // Looks at the gap before lastSignInDay is overwritten below. After more than seven days away,
    // the league is updated in its inactive mode with the stored daily best.
    if (m_state.lastSignInDay != 0 && calendarDaysBetween(m_state.lastSignInDay, today) > 7)
        updateRankInfo(m_state.league.dailyMaxScore, RANK_INACTIVE, false);
    // Moves the place through 0 to 6, so 6 goes back to 0. The inner remainder first brings a
    // negative value into range: -1 becomes 6, and then 0.
    m_state.accSignInDay = (((m_state.accSignInDay % 7) + 7) % 7 + 1) % 7;
    m_state.lastSignInDay = today;
    // A count of 0 or more drops yesterday's dailies, claimed ones included, and resets the done
    // count before drawing.
    randDialyTasks(5, true);
    m_state.randNum = 0;
    m_state.taskFerushTime = 0;
    m_state.dailyShareTime = 0;
    m_state.heartTime = 0;
    // A VIP period ends at the first sign-in 30 days after its start day, or
    // when its sign-in days have run out.
    auto countDown = [&](int bit, int& count, int start) {
        if (!(m_state.vip & bit)) return;
        // With one day left, this sign-in lowers the count to 0 and the VIP still holds; the next
        // sign-in clears the bit. A player who skips days is stopped by the 30-day limit instead.
        if (count < 1 || calendarDaysBetween(start, today) >= 30) {
            count = 0;
            m_state.vip &= ~bit;
        } else {
            --count;
        }
    };
    countDown(VIP_NORMAL, m_state.vip1Count, m_state.vip1Time);
    countDown(VIP_SUPER, m_state.vip2Count, m_state.vip2Time);
    saveIf(save);
    return 0;
}

int UserDataManager::addRandNum(int n, bool save) {
    m_state.randNum = addSat(m_state.randNum, n);
    // One draw is reported whatever n is, so the task counts calls and not the amount added.
    checkTaskUpateByType(TASK_LUCKY_DRAW, 113, 1, false);
    saveIf(save);
    return m_state.randNum;
}

int UserDataManager::addTaskTime(int n, bool save) {
    m_state.taskFerushTime = addSat(m_state.taskFerushTime, n);
    saveIf(save);
    return 0;
}

int UserDataManager::addHearTime(int n, bool save) {
    m_state.heartTime = addSat(m_state.heartTime, n);
    saveIf(save);
    return 0;
}

int UserDataManager::addDailyShare(int n, bool save) {
    if (n < 1) return USER_BAD_ARGUMENT;
    m_state.dailyShareTime = addSat(m_state.dailyShareTime, n);
    saveIf(save);
    return 0;
}

// ---------------------------------------------------------------------------
// VIP and monthly card

int UserDataManager::setVip(int bits, bool save) {
    // Bits are added to those already held, so buying one kind keeps the other. The league row
    // gets the combined value.
    m_state.vip |= bits;
    if (_rankInfo* row = getPlayerRankRow()) row->vip = m_state.vip;
    const int today = Util::getCurTime(true);
    if (bits & VIP_NORMAL) {
        m_state.vip1Time = today;
        // Buying again restarts the period at 30 from today; days left over are not added.
        m_state.vip1Count = 30;
    }
    if (bits & VIP_SUPER) {
        m_state.vip2Time = today;
        m_state.vip2Count = 30;
    }
    saveIf(save);
    return 0;
}

int UserDataManager::getVipTime(int kind) const {
    // When both bits are asked for, the normal kind answers.
    if (kind & VIP_NORMAL) return m_state.vip1Time;
    if (kind & VIP_SUPER) return m_state.vip2Time;
    return 0;
}

int UserDataManager::getVipCount(int kind) const {
    if (kind & VIP_NORMAL) return m_state.vip1Count;
    if (kind & VIP_SUPER) return m_state.vip2Count;
    return 0;
}

int UserDataManager::setYueKaCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_state.yueKaCount = n;
    // Setting the count also restarts the waiting time that isYuekaBetweenDay measures;
    // setYueKaTimeCount sets that time alone.
    m_state.yueKaTime = Util::getCurTime(false);
    saveIf(save);
    return 0;
}

int UserDataManager::setYueKaTimeCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_state.yueKaTime = n;
    saveIf(save);
    return 0;
}

bool UserDataManager::isYuekaBetweenDay() const {
    // True from 86400 seconds on, so a full day has to pass and a change of date is not enough.
    // The wide type keeps the difference from overflowing.
    return static_cast<long long>(Util::getCurTime(false)) - m_state.yueKaTime > 86399;
}

// ---------------------------------------------------------------------------
// stamina

int UserDataManager::storeFantuan(int n, bool save) {
    m_state.fantuan = addSat(m_state.fantuan, n);
    // The new total is returned, already held at the limit of int if the sum went past it.
    saveIf(save);
    return m_state.fantuan;
}

// ---------------------------------------------------------------------------
// league

_rankInfo* UserDataManager::getPlayerRankRow() { return m_state.league.playerRow(); }

int UserDataManager::setGroupTime(int dayStamp, bool save) {
    m_state.league.groupTime = dayStamp;
    saveIf(save);
    return 0;
}

int UserDataManager::updateRoleRankInfo(int roleLevel, int role, int skill, int vip, const std::string& name,
                                        bool save) {
    m_state.league.updatePlayerRow(roleLevel, role, skill, vip, name);
    saveIf(save);
    return 0;
}

LeagueTable::Inputs UserDataManager::leagueInputs() const {
    // Gathers what the league needs into one value, so LeagueTable does not have to reach into the
    // profile or the registry. The names and levels are copied as they stand now, so build it anew
    // for each use.
    LeagueTable::Inputs in;
    in.groups = registry()->getGroupConfigManager();
    const RoleConfigManager* roles = registry()->getRoleConfigManager();
    const RoleUpManager* ups = registry()->getRoleUpManager();
    // The highest row id is cut to its level: 310 gives 10. A role without level rows is listed
    // with 0.
    if (roles)
        for (const auto& [id, role] : roles->getRoleInfos()) in.maxLevels[id] = ups ? ups->getMaxRoleupID(id) % 100 : 0;
    const _role_user* self = getCurSelRoleUser();
    in.player.role = m_state.curSelRole;
    // Without a selected role, level 1 and the first skill stand in; a negative stored level is
    // raised to 0.
    in.player.roleLevel = std::max(0, self ? self->level : 1);
    in.player.skill = self ? self->skillId : kFirstSkill;
    in.player.name = m_state.nickName;
    in.player.vip = m_state.vip;
    return in;
}

int UserDataManager::updateRankInfo(int score, int mode, bool save) {
    // The last score is static, so it is shared by all instances of this class and is not part of
    // the saved profile.
    const int result = m_state.league.update(score, mode, sLastRankScore, leagueInputs());
    saveIf(save);
    return result;
}

// ---------------------------------------------------------------------------
// mailbox

int UserDataManager::pushOneMail(const _mailMsg& mail, bool save) {
    // Mail texts are the game's own; separators would split the record.
    _mailMsg m(mail.kind, withoutSeparators(mail.title), withoutSeparators(mail.content));
    // Paper titles replace whatever title the caller gave.
    if (m.kind > 10 && m.kind <= 13) {
        const PaperKind& paper = kPapers[m.kind - MAIL_PAPER_A];
        m.title = paper.title;
        // Collects the questions of the paper's level so that one can be drawn. The choice is
        // packed into the kind: question 57 on a paper of kind 12 gives 5712, whose last two
        // digits are still the kind.
        std::vector<int> ids;
        if (const PaperConfigManager* papers = registry()->getPaperConfigManager())
            for (const auto& [id, q] : papers->getQueInfos())
                if (q && q->Number == paper.level) ids.push_back(id);
        // No question of that level: the mail carries the type alone (question 0),
        // which the quiz popup closes as unknown.
        if (!ids.empty()) m.kind = ids[static_cast<size_t>(rnd()) % ids.size()] * 100 + m.kind;
    }
    // `m` is moved from here and must not be read afterwards.
    m_state.mails.push(std::move(m));
    // The badge message goes out when the mailbox holds its first mail; further mails do not
    // repeat it.
    if (m_state.mails.size() == 1) sendRefresh(MSGDATA_MAIL_BADGE, nullptr);
    saveIf(save);
    return 0;
}

int UserDataManager::removeOneMail(int id, bool save) {
    m_state.mails.remove(id);
    // The counterpart of the message in pushOneMail. It is also sent when the id was not found and
    // the mailbox was already empty.
    if (m_state.mails.empty()) sendRefresh(MSGDATA_MAIL_BADGE, nullptr);
    saveIf(save);
    return 0;
}
