#include "data/UserDataManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

#include <nlohmann/json.hpp>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/GroupConfigManager.h"
#include "data/HeartCycle.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/RunOnceDataManager.h"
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

constexpr int kFirstRole = 1001;
constexpr int kFirstSkill = 1001;
constexpr int kRankRows = 30;
constexpr int kWeekSeconds = 604800;

// Balances and counters are plain ints; sums stop at the ends of the type
// instead of wrapping.
int addSat(int a, int b) {
    const long long r = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

long rnd() { return lrand48(); }

// Days from 1970-01-01 of a calendar date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Whole local calendar days from stamp `from` to stamp `to`. Day stamps are
// compared by date, so a day of 23 or 25 hours (daylight saving) still counts one.
long long calendarDaysBetween(int from, int to) {
    const std::tm a = Clock::localTime(static_cast<time_t>(from));
    const std::tm b = Clock::localTime(static_cast<time_t>(to));
    return daysFromCivil(b.tm_year + 1900LL, b.tm_mon + 1, b.tm_mday) -
           daysFromCivil(a.tm_year + 1900LL, a.tm_mon + 1, a.tm_mday);
}

bool hasSeparator(const std::string& text) { return text.find_first_of("#+*") != std::string::npos; }

std::string withoutSeparators(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '+' || c == '*'; }),
               text.end());
    return text;
}

void sendRefresh(int msgId, void* data) {
    MSGDATA payload(msgId, data);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &payload);
}

// Quiz mail types: the title and the question level (the Number column).
struct PaperKind {
    int type;
    const char* title;
    int level;
};
constexpr PaperKind kPapers[] = {
    {MAIL_PAPER_A, "答题A卷", 3},
    {MAIL_PAPER_B, "答题B卷", 2},
    {MAIL_PAPER_C, "答题C卷", 1},
};

template <class Map>
std::string joinPairs(const Map& m) {
    std::string out;
    for (const auto& [k, v] : m) {
        if (!out.empty()) out += '+';
        out += std::to_string(k);
        out += '*';
        out += std::to_string(v);
    }
    return out;
}

std::string joinInts(std::initializer_list<int> values, const std::string* textAt4 = nullptr) {
    std::string out;
    int pos = 0;
    for (int v : values) {
        if (pos > 0) out += '+';
        if (textAt4 && pos == 4) {
            out += *textAt4;
            out += '+';
        }
        out += std::to_string(v);
        ++pos;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// construction and the registry

UserDataManager::UserDataManager(const DataManager* registry) : m_registry(registry) {}

UserDataManager::~UserDataManager() {
    for (auto& [id, role] : m_roles) delete role;
    m_roles.clear();
}

bool UserDataManager::saveAtExit() {
    if (!m_loaded || m_userKey.empty()) return true;
    // Copied only once the stamina counter has set it, so an unshown counter keeps the stored start.
    if (HeartCycle::start != -1) m_heartStart = HeartCycle::start;
    return UserDefault::getInstance()->setStringForKey(m_userKey, Base64::encode(toRecordText()));
}

const DataManager* UserDataManager::registry() const {
    return m_registry ? m_registry : DataManager::getInstance();
}

void UserDataManager::clearProfile() {
    const std::string key = m_userKey;
    const bool loaded = m_loaded;
    const DataManager* reg = m_registry;
    for (auto& [id, role] : m_roles) delete role;
    m_roles.clear();
    m_props.clear();
    m_taskInfo = _taskUserInfo();
    m_skills.clear();
    m_mails.clear();
    m_rankInfos.clear();
    m_packPayInfo.clear();
    m_exchangeBatches.clear();
    m_diamond = m_coin = m_maxScore = m_maxDistance = m_curSelRole = 0;
    m_lastSignInDay = m_accSignInDay = m_yueKaCount = m_shouChongCount = m_yueKaTime = m_heartStart = 0;
    m_randNum = m_fantuan = m_group = m_runTime = m_guideStep = m_rankNum = 0;
    m_accumCoin = m_acuDistance = m_dailyMaxScore = m_musicFlag = 0;
    m_nameTime = m_heartTime = m_taskFerushTime = m_libaoTime = m_vip = m_disIndex = 0;
    m_disAllTime = m_groupTime = m_dailyShareTime = 0;
    m_vip1Time = m_vip2Time = m_vip1Count = m_vip2Count = 0;
    m_nickName.clear();
    m_userKey = key;
    m_loaded = loaded;
    m_registry = reg;
}

// ---------------------------------------------------------------------------
// the save record

bool UserDataManager::loadUserData(const std::string& key) {
    m_userKey = key;
    m_loaded = true;
    m_loadFailed = false;
    std::string stored;
    const UserDefault::Read read = UserDefault::getInstance()->read(key, stored);
    // A read that failed says nothing about the record: it is not a new player.
    if (read == UserDefault::Read::Failed) return refuseLoad("cannot be read from the store");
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
        const std::string copy = keepBadCopy(stored);
        if (copy.empty()) return refuseLoad("needs repair (" + all + ") and cannot be kept aside");
        log("profile: record \"%s\" repaired (%s); the stored value is kept under \"%s\"", m_userKey.c_str(),
            all.c_str(), copy.c_str());
    }
    return true;
}

bool UserDataManager::replaceBadRecord(const std::string& stored, const char* why) {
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
    for (int n = 2; store->read(key, existing) != UserDefault::Read::Missing; ++n) {
        if (n > 1000) return "";
        key = prefix + stamp + "-" + std::to_string(n);
    }
    if (!store->setStringForKey(key, stored)) return "";
    // Oldest first by their time and sequence, whatever their text order.
    std::vector<std::string> kept = store->keysWithPrefix(prefix);
    auto age = [&](const std::string& k) {
        const std::string rest = k.substr(prefix.size());
        const size_t dash = rest.find('-');
        return std::make_pair(Util::stol(rest.substr(0, dash)),
                              dash == std::string::npos ? 1L : Util::stol(rest.substr(dash + 1)));
    };
    std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) { return age(a) < age(b); });
    for (size_t i = 0; i + kBadRecordsKept < kept.size(); ++i) store->deleteValueForKey(kept[i]);
    return key;
}

bool UserDataManager::refuseLoad(const std::string& why) {
    log("profile: record \"%s\" %s; the game does not start and saves nothing", m_userKey.c_str(), why.c_str());
    clearProfile();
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
    const std::vector<std::string> fields = Util::spilt(text, "#");
    if (fields.empty() || Util::stoi(fields[0]) != kRecordVersion) return false;

    std::vector<std::string> local;
    std::vector<std::string>& note = notes ? *notes : local;
    clearProfile();
    setScalarDefaults();
    if (fields.size() < 13) note.push_back("only " + std::to_string(fields.size()) + " of 13 fields");

    auto section = [&](size_t i) -> std::vector<std::string> {
        return i < fields.size() ? Util::spilt(fields[i], "+") : std::vector<std::string>();
    };
    auto readInts = [&](size_t sec, std::initializer_list<int*> targets, size_t textPos = SIZE_MAX) {
        const std::vector<std::string> items = section(sec);
        if (sec < fields.size() && items.size() < targets.size() + (textPos != SIZE_MAX ? 1 : 0))
            note.push_back("section " + std::to_string(sec) + " short");
        size_t i = 0;
        for (int* target : targets) {
            if (i == textPos) {
                if (i < items.size()) m_nickName = items[i];
                ++i;
            }
            if (i < items.size()) *target = Util::stoi(items[i]);
            ++i;
        }
    };

    // Section 1 (lastSignInDay is read as a long, then kept as an int).
    {
        const std::vector<std::string> items = section(1);
        readInts(1, {&m_diamond, &m_coin, &m_maxScore, &m_maxDistance, &m_curSelRole, &m_lastSignInDay,
                     &m_accSignInDay, &m_taskInfo.dailyDoneCount, &m_yueKaCount, &m_shouChongCount, &m_yueKaTime,
                     &m_heartStart});
        if (items.size() > 5) m_lastSignInDay = static_cast<int>(Util::stol(items[5]));
    }
    readInts(2, {&m_randNum, &m_fantuan, &m_group, &m_runTime, &m_guideStep, &m_rankNum, &m_accumCoin,
                 &m_acuDistance, &m_dailyMaxScore, &m_taskInfo.doneTaskCount, &m_musicFlag},
             4);
    readInts(3, {&m_nameTime, &m_heartTime, &m_taskFerushTime, &m_libaoTime, &m_vip, &m_disIndex, &m_disAllTime,
                 &m_groupTime, &m_dailyShareTime, &m_vip1Time, &m_vip2Time, &m_vip1Count, &m_vip2Count});

    // Collections: an item with fewer parts than its kind needs is dropped.
    int shortItems = 0;
    auto forItems = [&](size_t sec, size_t parts, auto&& take) {
        for (const std::string& item : section(sec)) {
            const std::vector<std::string> p = Util::spilt(item, "*");
            if (p.size() < parts) {
                ++shortItems;
                continue;
            }
            take(p);
        }
    };
    auto pairsInto = [&](size_t sec, std::map<int, int>& m) {
        forItems(sec, 2, [&](const std::vector<std::string>& p) { m.emplace(Util::stoi(p[0]), Util::stoi(p[1])); });
    };
    forItems(4, 3, [&](const std::vector<std::string>& p) {
        const int id = Util::stoi(p[0]);
        if (m_roles.count(id)) return;
        m_roles[id] = new _role_user{id, Util::stoi(p[1]), Util::stoi(p[2])};
    });
    pairsInto(5, m_props);
    pairsInto(6, m_taskInfo.tasks);
    pairsInto(7, m_taskInfo.counters);
    pairsInto(8, m_skills);
    forItems(9, 4, [&](const std::vector<std::string>& p) {
        const int id = Util::stoi(p[0]);
        m_mails.emplace(id, _mailMsg(Util::stoi(p[1]), p[2], p[3], id));
    });
    forItems(10, 8, [&](const std::vector<std::string>& p) {
        _rankInfo r;
        r.id = Util::stoi(p[0]);
        r.role = Util::stoi(p[1]);
        r.score = Util::stoi(p[2]);
        r.roleLevel = Util::stoi(p[3]);
        r.skill = Util::stoi(p[4]);
        r.rank = Util::stoi(p[5]);
        r.name = p[6];
        r.vip = Util::stoi(p[7]);
        m_rankInfos.push_back(std::move(r));
    });
    pairsInto(11, m_packPayInfo);
    for (const std::string& item : section(12)) m_exchangeBatches.insert(Util::stoi(item));
    if (shortItems > 0) note.push_back(std::to_string(shortItems) + " short items dropped");

    repairProfile(note);
    return true;
}

void UserDataManager::save() {
    if (m_userKey.empty()) return;
    UserDefault::getInstance()->setStringForKey(m_userKey, Base64::encode(toRecordText()));
}

std::string UserDataManager::toRecordText() const {
    std::string text = std::to_string(kRecordVersion);
    auto add = [&](const std::string& section) {
        text += '#';
        text += section;
    };
    add(joinInts({m_diamond, m_coin, m_maxScore, m_maxDistance, m_curSelRole, m_lastSignInDay, m_accSignInDay,
                  m_taskInfo.dailyDoneCount, m_yueKaCount, m_shouChongCount, m_yueKaTime, m_heartStart}));
    add(joinInts({m_randNum, m_fantuan, m_group, m_runTime, m_guideStep, m_rankNum, m_accumCoin, m_acuDistance,
                  m_dailyMaxScore, m_taskInfo.doneTaskCount, m_musicFlag},
                 &m_nickName));
    add(joinInts({m_nameTime, m_heartTime, m_taskFerushTime, m_libaoTime, m_vip, m_disIndex, m_disAllTime,
                  m_groupTime, m_dailyShareTime, m_vip1Time, m_vip2Time, m_vip1Count, m_vip2Count}));
    {
        std::string s;
        for (const auto& [id, r] : m_roles) {
            if (!s.empty()) s += '+';
            s += std::to_string(r->roleId) + '*' + std::to_string(r->level) + '*' + std::to_string(r->skillId);
        }
        add(s);
    }
    add(joinPairs(m_props));
    add(joinPairs(m_taskInfo.tasks));
    add(joinPairs(m_taskInfo.counters));
    add(joinPairs(m_skills));
    {
        std::string s;
        for (const auto& [id, m] : m_mails) {
            if (!s.empty()) s += '+';
            s += std::to_string(id) + '*' + std::to_string(m.kind) + '*' + m.title + '*' + m.content;
        }
        add(s);
    }
    {
        std::string s;
        for (const _rankInfo& r : m_rankInfos) {
            if (!s.empty()) s += '+';
            s += std::to_string(r.id) + '*' + std::to_string(r.role) + '*' + std::to_string(r.score) + '*' +
                 std::to_string(r.roleLevel) + '*' + std::to_string(r.skill) + '*' + std::to_string(r.rank) + '*' +
                 r.name + '*' + std::to_string(r.vip);
        }
        add(s);
    }
    add(joinPairs(m_packPayInfo));
    {
        std::string s;
        for (int b : m_exchangeBatches) {
            if (!s.empty()) s += '+';
            s += std::to_string(b);
        }
        add(s);
    }
    return text;
}

void UserDataManager::setScalarDefaults() {
    m_coin = 10000;
    m_diamond = 100;
    m_lastSignInDay = 0;
    m_accSignInDay = 0;
    m_randNum = 0;
    m_fantuan = 10;
    m_guideStep = 0;
    m_groupTime = Util::getCurTime(true);
    m_disAllTime = 0;
    m_disIndex = -1;
    m_taskInfo.dailyDoneCount = 0;
    m_taskInfo.doneTaskCount = 0;
    m_curSelRole = kFirstRole;
    m_group = 9;
    m_runTime = 0;
    m_accumCoin = 0;
    m_acuDistance = 0;
    m_dailyMaxScore = 0;
    m_vip = 0;
    m_vip1Time = m_vip2Time = m_vip1Count = m_vip2Count = 0;
    m_musicFlag = MUSIC_MUSIC_ON | MUSIC_EFFECTS_ON;
    m_nameTime = 0;
    m_taskFerushTime = 0;
    m_heartTime = 0;
    m_heartStart = Util::getCurTime(false);
    m_libaoTime = 0;
}

void UserDataManager::initDefaultUserData() {
    clearProfile();
    setScalarDefaults();

    // Each goal group starts at its lowest task; every accumulating task's
    // counter starts at 0. Daily tasks come with the first sign-in.
    if (const TaskConfigManager* tasks = registry()->getTaskConfigManager()) {
        bool haveGroup = false;
        int lastGroup = 0;
        for (const auto& [id, row] : tasks->getTaskInfos()) {
            if (isAccumulatingTask(id)) m_taskInfo.counters[taskKeyOf(row.ObjectId, taskTypeOf(id))] = 0;
            if (!isDailyTask(id) && (!haveGroup || taskGroupOf(id) != lastGroup)) {
                m_taskInfo.tasks[id] = 0;
                lastGroup = taskGroupOf(id);
                haveGroup = true;
            }
        }
    }

    m_roles[kFirstRole] = new _role_user{kFirstRole, 1, kFirstSkill};
    m_curSelRole = kFirstRole;
    m_skills[kFirstSkill] = 1;

    m_nickName = UserRandomName::draw();
    updateRankInfo(0, RANK_REBUILD, false);
}

void UserDataManager::repairProfile(std::vector<std::string>& note) {
    auto fix = [&](bool bad, const char* what, auto&& mend) {
        if (!bad) return;
        note.push_back(what);
        mend();
    };
    fix(m_coin < 0, "negative coins", [&] { m_coin = 0; });
    fix(m_diamond < 0, "negative diamonds", [&] { m_diamond = 0; });
    fix(m_guideStep < 0, "negative guide step", [&] { m_guideStep = 0; });
    fix(m_accSignInDay < 0 || m_accSignInDay > 6, "sign-in cycle out of range", [&] { m_accSignInDay = 0; });
    fix(m_taskInfo.dailyDoneCount < -1, "daily done count out of range", [&] { m_taskInfo.dailyDoneCount = 0; });

    // Roles and skills the tables do not know cannot be played.
    const RoleConfigManager* roleTable = registry()->getRoleConfigManager();
    const SkillConfigManager* skillTable = registry()->getSkillConfigManager();
    if (roleTable && !roleTable->getRoleInfos().empty()) {
        const size_t before = m_roles.size();
        std::erase_if(m_roles, [&](auto& e) {
            if (roleTable->getRoleInfo(e.first)) return false;
            delete e.second;
            return true;
        });
        if (m_roles.size() != before) note.push_back("roles not in the role table");
    }
    if (skillTable && !skillTable->getSkillInfos().empty()) {
        if (std::erase_if(m_skills, [&](const auto& e) { return !skillTable->getSkillInfo(e.first); }) > 0)
            note.push_back("skills not in the skill table");
    }

    // Skills and roles: levels from 1 up to the table's highest row.
    const RoleUpManager* roleUps = registry()->getRoleUpManager();
    const SkillUpConfigManager* skillUps = registry()->getSkillUpConfigManager();
    bool levelsFixed = false;
    for (auto& [id, level] : m_skills) {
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
    fix(m_roles.empty(), "no role", [&] { m_roles[kFirstRole] = new _role_user{kFirstRole, 1, kFirstSkill}; });
    bool skillsFixed = false;
    for (auto& [id, role] : m_roles) {
        if (!m_skills.count(role->skillId)) {
            role->skillId = kFirstSkill;
            skillsFixed = true;
        }
    }
    if (skillsFixed && !m_skills.count(kFirstSkill)) m_skills[kFirstSkill] = 1;
    if (skillsFixed) note.push_back("role carrying a skill not owned");
    fix(!m_roles.count(m_curSelRole), "selected role not owned",
        [&] { m_curSelRole = m_roles.count(kFirstRole) ? kFirstRole : m_roles.begin()->first; });

    // Task states and the badge count that mirrors them.
    bool statesFixed = false;
    int done = 0;
    for (auto& [id, state] : m_taskInfo.tasks) {
        if (state < TASK_STATE_DONE) state = 0, statesFixed = true;
        if (!isDailyTask(id) && state == TASK_STATE_DONE) ++done;
    }
    if (statesFixed) note.push_back("task states out of range");
    fix(done != m_taskInfo.doneTaskCount, "done task count", [&] { m_taskInfo.doneTaskCount = done; });

    // The league: a group of the table, 30 rows, the player's row at rankNum - 1.
    bool rebuild = false;
    if (const GroupConfigManager* groups = registry()->getGroupConfigManager()) {
        const auto& infos = groups->getGroupInfos();
        if (!infos.empty() && !infos.count(m_group)) {
            auto above = infos.lower_bound(m_group);
            const int mended = above != infos.end() ? above->first : infos.rbegin()->first;
            note.push_back("group " + std::to_string(m_group) + " not in the group table");
            m_group = mended;
            rebuild = true;
        }
    }
    if (!rebuild && static_cast<int>(m_rankInfos.size()) != kRankRows) {
        note.push_back("league table of " + std::to_string(m_rankInfos.size()) + " rows");
        rebuild = true;
    }
    if (!rebuild) {
        const int playerId = m_group * 100;
        const bool inPlace = m_rankNum >= 1 && m_rankNum <= kRankRows && m_rankInfos[m_rankNum - 1].id == playerId;
        if (!inPlace) {
            auto it = std::find_if(m_rankInfos.begin(), m_rankInfos.end(),
                                   [&](const _rankInfo& r) { return r.id == playerId; });
            if (it == m_rankInfos.end()) {
                note.push_back("no player row in the league table");
                rebuild = true;
            } else {
                note.push_back("rank out of place");
                m_rankNum = static_cast<int>(it - m_rankInfos.begin()) + 1;
            }
        }
    }
    if (rebuild) {
        buildRankTable();
    } else {
        bool ranksFixed = false;
        for (size_t i = 0; i < m_rankInfos.size(); ++i) {
            if (m_rankInfos[i].rank != static_cast<int>(i) + 1) {
                m_rankInfos[i].rank = static_cast<int>(i) + 1;
                ranksFixed = true;
            }
        }
        if (ranksFixed) note.push_back("row ranks");
    }
}

std::string UserDataManager::toJson() const {
    nlohmann::ordered_json j;
    j["diamond"] = m_diamond;
    j["coin"] = m_coin;
    j["maxScore"] = m_maxScore;
    j["maxDistance"] = m_maxDistance;
    j["curSelRole"] = m_curSelRole;
    j["lastSignInDay"] = m_lastSignInDay;
    j["accSignInDay"] = m_accSignInDay;
    j["dailyDoneCount"] = m_taskInfo.dailyDoneCount;
    j["yueKaCount"] = m_yueKaCount;
    j["shouChongCount"] = m_shouChongCount;
    j["yueKaTime"] = m_yueKaTime;
    j["heartStart"] = m_heartStart;
    j["randNum"] = m_randNum;
    j["fantuan"] = m_fantuan;
    j["group"] = m_group;
    j["runTime"] = m_runTime;
    j["nickName"] = m_nickName;
    j["guideStep"] = m_guideStep;
    j["rankNum"] = m_rankNum;
    j["accumCoin"] = m_accumCoin;
    j["acuDistance"] = m_acuDistance;
    j["dailyMaxScore"] = m_dailyMaxScore;
    j["doneTaskCount"] = m_taskInfo.doneTaskCount;
    j["musicFlag"] = m_musicFlag;
    j["nameTime"] = m_nameTime;
    j["heartTime"] = m_heartTime;
    j["taskFerushTime"] = m_taskFerushTime;
    j["libaoTime"] = m_libaoTime;
    j["vip"] = m_vip;
    j["disIndex"] = m_disIndex;
    j["disAllTime"] = m_disAllTime;
    j["groupTime"] = m_groupTime;
    j["dailyShareTime"] = m_dailyShareTime;
    j["vip1Time"] = m_vip1Time;
    j["vip2Time"] = m_vip2Time;
    j["vip1Count"] = m_vip1Count;
    j["vip2Count"] = m_vip2Count;
    auto pairs = [](const std::map<int, int>& m) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& [k, v] : m) a.push_back({k, v});
        return a;
    };
    nlohmann::ordered_json roles = nlohmann::ordered_json::array();
    for (const auto& [id, r] : m_roles)
        roles.push_back({{"roleId", r->roleId}, {"level", r->level}, {"skillId", r->skillId}});
    j["roles"] = roles;
    j["props"] = pairs(m_props);
    j["tasks"] = pairs(m_taskInfo.tasks);
    j["counters"] = pairs(m_taskInfo.counters);
    j["skills"] = pairs(m_skills);
    nlohmann::ordered_json mails = nlohmann::ordered_json::array();
    for (const auto& [id, m] : m_mails)
        mails.push_back({{"id", m.id}, {"kind", m.kind}, {"title", m.title}, {"content", m.content}});
    j["mails"] = mails;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const _rankInfo& r : m_rankInfos)
        rows.push_back({{"id", r.id},
                        {"rank", r.rank},
                        {"name", r.name},
                        {"role", r.role},
                        {"roleLevel", r.roleLevel},
                        {"skill", r.skill},
                        {"score", r.score},
                        {"vip", r.vip}});
    j["rankInfos"] = rows;
    j["packPayInfo"] = pairs(m_packPayInfo);
    j["exchangeBatches"] = std::vector<int>(m_exchangeBatches.begin(), m_exchangeBatches.end());
    // Invalid UTF-8 in a name from a damaged record must not stop the dump.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------
// currencies and results

int UserDataManager::setCoin(int value, bool save) {
    if (value < 0) return USER_COIN_NEGATIVE;
    m_coin = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addCoin(int amount, bool save, bool countTask) {
    if (amount < 0) return USER_COIN_NEGATIVE;
    m_accumCoin = addSat(m_accumCoin, amount);
    m_coin = addSat(m_coin, amount);
    if (countTask) checkTaskUpateByType(TASK_SHOP_CURRENCY, 212, amount, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDiamond(int value, bool save) {
    if (value < 0) return USER_DIAMOND_NEGATIVE;
    m_diamond = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addDiamond(int amount, bool save, bool countTask) {
    if (amount < 0) return USER_DIAMOND_NEGATIVE;
    m_diamond = addSat(m_diamond, amount);
    if (countTask) checkTaskUpateByType(TASK_SHOP_CURRENCY, 112, amount, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setMaxSocre(int score, bool save) {
    if (score < 0) return USER_SCORE_NEGATIVE;
    m_maxScore = score;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setMaxDistance(int metres, bool save) {
    if (metres < 0) return USER_DISTANCE_NEGATIVE;
    m_maxDistance = metres;
    saveIf(save);
    return USER_OK;
}

void UserDataManager::addAcuDiatance(int metres) { m_acuDistance = addSat(m_acuDistance, metres); }

// ---------------------------------------------------------------------------
// roles

_role_user* UserDataManager::getRoleUser(int role) const {
    auto it = m_roles.find(role);
    return it != m_roles.end() ? it->second : nullptr;
}

_role_user* UserDataManager::getCurSelRoleUser() const { return getRoleUser(m_curSelRole); }

int UserDataManager::selectRole(int role, bool save) {
    _role_user* owned = getRoleUser(role);
    if (!owned) return USER_ROLE_NOT_OWNED;
    m_curSelRole = role;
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
        const int coins = first ? first->UpCostCoins : 0;
        const int diamonds = first ? first->UpCostDiamond : 0;
        if (m_coin < coins) return USER_NO_COIN;
        if (m_diamond < diamonds) return USER_NO_DIAMOND;
        m_coin -= coins;
        m_diamond -= diamonds;
    }
    // Callers unlock only roles not owned; a repeat resets the record instead of leaking it.
    if (_role_user* owned = getRoleUser(role)) {
        *owned = _role_user{role, 1, kFirstSkill};
    } else {
        m_roles[role] = new _role_user{role, 1, kFirstSkill};
    }
    checkTaskUpateByType(TASK_ROLE, role * 100 + 10, 1, false);
    saveIf(save);
    return USER_OK;
}

namespace {

// A one-key price: digit 2 coins, digit 1 diamonds, any other digit free.
// Returns 0 when it can be paid (and pays it), else the shortage code.
int payPriceCode(int code, int& coin, int& diamond) {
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
        const _roleup* next = ups->getRoleUpInfo(role * 100 + owned->level + 1);
        if (!next) return USER_ROLE_AT_MAX;
        if (m_coin < next->UpCostCoins) return USER_NO_COIN;
        if (m_diamond < next->UpCostDiamond) return USER_NO_DIAMOND;
        m_coin -= next->UpCostCoins;
        m_diamond -= next->UpCostDiamond;
        newLevel = ++owned->level;
    } else {
        const int topId = ups ? ups->getMaxRoleupID(role) : 0;
        const _roleup* top = topId ? ups->getRoleUpInfo(topId) : nullptr;
        // A role without level rows has no maximum to raise it to.
        if (!top) return USER_NO_ROLE;
        const int target = topId % 100;
        int coin = m_coin, diamond = m_diamond;
        if (int r = payPriceCode(top->UpTopCostMoney, coin, diamond)) return r;
        m_coin = coin;
        m_diamond = diamond;
        if (_role_user* owned = getRoleUser(role)) {
            owned->level = target;
        } else {
            m_roles[role] = new _role_user{role, target, kFirstSkill};
        }
        newLevel = target;
        amount = target;
    }
    if (_rankInfo* row = getPlayerRankRow(); row && row->role == role) row->roleLevel = newLevel;
    checkTaskUpateByType(TASK_ROLE, role * 100 + 10, amount, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// skills

int UserDataManager::getSkillLevel(int skill) const {
    auto it = m_skills.find(skill);
    return it != m_skills.end() ? it->second : 1;
}

int UserDataManager::getCurSkill() const {
    const _role_user* role = getCurSelRoleUser();
    return role ? role->skillId : kFirstSkill;
}

int UserDataManager::selectSkill(int skill, bool save) {
    if (!m_skills.count(skill)) return USER_SKILL_NOT_OWNED;
    if (_role_user* role = getCurSelRoleUser()) role->skillId = skill;
    if (_rankInfo* row = getPlayerRankRow()) row->skill = skill;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::unlockSkill(int skill, bool free, bool save) {
    const SkillConfigManager* skills = registry()->getSkillConfigManager();
    if (!skills || !skills->getSkillInfo(skill)) return USER_NO_SKILL;
    if (m_skills.count(skill)) return USER_SKILL_OWNED;
    if (!free) {
        const SkillUpConfigManager* ups = registry()->getSkillUpConfigManager();
        const _skillLevelInfo* first = ups ? ups->getSkillLevelInfo(skill, 1) : nullptr;
        const int coins = first ? first->UpCoin : 0;
        const int diamonds = first ? first->UpDiamond : 0;
        if (m_coin < coins) return USER_NO_COIN;
        if (m_diamond < diamonds) return USER_NO_DIAMOND;
        m_coin -= coins;
        m_diamond -= diamonds;
    }
    m_skills[skill] = 1;
    checkTaskUpateByType(TASK_SKILL, skill * 100 + 11, 1, false);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::doSkillUp(int skill, bool toMax, bool save) {
    const SkillUpConfigManager* ups = registry()->getSkillUpConfigManager();
    int amount = 1;
    if (!toMax) {
        auto it = m_skills.find(skill);
        if (it == m_skills.end()) return USER_SKILL_NOT_OWNED;
        if (!ups || !ups->isCanUpLevel(skill, it->second)) return USER_SKILL_AT_MAX;
        const _skillLevelInfo* next = ups->getSkillLevelInfo(skill, it->second + 1);
        if (!next) return USER_SKILL_AT_MAX;
        if (m_coin < next->UpCoin) return USER_NO_COIN;
        if (m_diamond < next->UpDiamond) return USER_NO_DIAMOND;
        m_coin -= next->UpCoin;
        m_diamond -= next->UpDiamond;
        ++it->second;
    } else {
        const _skillLevelInfo* top = ups ? ups->getSkillLevelInfo(skill, -1) : nullptr;
        // A skill without level rows has no maximum to raise it to.
        if (!top) return USER_NO_SKILL;
        const int target = top->ID % 100;
        int coin = m_coin, diamond = m_diamond;
        if (int r = payPriceCode(top->MaxPrice, coin, diamond)) return r;
        m_coin = coin;
        m_diamond = diamond;
        m_skills[skill] = target;
        amount = target;
    }
    checkTaskUpateByType(TASK_SKILL, skill * 100 + 11, amount, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// props

int UserDataManager::getPropNumber(int prop) const {
    auto it = m_props.find(prop);
    return it != m_props.end() ? it->second : 0;
}

int UserDataManager::useGameTool(int prop, bool save) {
    auto it = m_props.find(prop);
    if (it == m_props.end() || it->second <= 0) return USER_NO_PROP;
    --it->second;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addGameTool(int prop, int count, bool save) {
    if (prop >= 1026 && prop <= 1028) {
        // A quiz paper is one mail whatever the count; it is kept at once.
        pushOneMail(_mailMsg(prop - 1015, "", ""), true);
        return USER_OK;
    }
    // Award lists and gift-code replies may carry zero or negative counts.
    if (count < 1) return USER_BAD_ARGUMENT;
    if (prop == 5) {
        m_fantuan = addSat(m_fantuan, count);
    } else {
        m_props[prop] = addSat(m_props[prop], count);
        int id = prop;
        sendRefresh(MSGDATA_TOOL_COUNT, &id);
    }
    saveIf(save);
    return USER_OK;
}

int UserDataManager::buyGameTool(int prop, int price, bool save) {
    if (price < 1) {
        const PropConfigManager* props = registry()->getPropConfigManager();
        const _prop* row = props ? props->getPropInfo(prop) : nullptr;
        if (!row) return USER_BAD_ARGUMENT;
        // A negative table price would pay the player for buying.
        price = std::max(0, row->price);
    }
    if (m_coin < price) return USER_NO_COIN;
    m_coin -= price;
    m_props[prop] = addSat(m_props[prop], 1);
    checkTaskUpateByType(TASK_PROP_BOUGHT, prop * 100 + 13, 1, false);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// settings, name, tutorial, plain counters

int UserDataManager::setMusicFlag(int bits, bool save) {
    const int old = m_musicFlag;
    m_musicFlag = bits;
    saveIf(save);
    return old;
}

int UserDataManager::setNickName(const std::string& name, bool save) {
    // The record has no escaping: a separator in the name would split it.
    if (name.empty() || hasSeparator(name)) return USER_BAD_ARGUMENT;
    m_nickName = name;
    if (_rankInfo* row = getPlayerRankRow()) row->name = name;
    saveIf(save);
    return USER_OK;
}

void UserDataManager::setGuideStep(int step, bool save) {
    if (step <= m_guideStep) return;
    m_guideStep = step;
    saveIf(save);
}

int UserDataManager::addNameTime(int n, bool save) {
    m_nameTime = addSat(m_nameTime, n);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setShouChongCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_shouChongCount = n;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::addPackPayTime(int pack, int n, bool save) {
    m_packPayInfo[pack] = addSat(m_packPayInfo[pack], n);
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDisAllTime(int value, bool save) {
    m_disAllTime = value;
    saveIf(save);
    return USER_OK;
}

int UserDataManager::setDisIndex(int value, bool save) {
    m_disIndex = value;
    saveIf(save);
    return USER_OK;
}

bool UserDataManager::haveExchageBatch(int batch) const { return m_exchangeBatches.count(batch) > 0; }

void UserDataManager::addExchageBatch(int batch) { m_exchangeBatches.insert(batch); }

int UserDataManager::addLibaoTime(int n, bool save) {
    m_libaoTime = addSat(m_libaoTime, n);
    saveIf(save);
    return USER_OK;
}

// ---------------------------------------------------------------------------
// tasks

int UserDataManager::updateTaskPro(std::pair<const int, int>& entry, int amount, int target, bool save) {
    int result = 0;
    int& state = entry.second;
    if (amount > 0 && state != TASK_STATE_CLAIMED && state != TASK_STATE_DONE) {
        const bool daily = isDailyTask(entry.first);
        state = isAccumulatingTask(entry.first) ? addSat(state, amount) : amount;
        if (state >= target) {
            int& count = daily ? m_taskInfo.dailyDoneCount : m_taskInfo.doneTaskCount;
            ++count;
            state = TASK_STATE_DONE;
            result = 1;
        }
        if (daily) sendRefresh(MSGDATA_DAILY_TASK, nullptr);
    }
    saveIf(save);
    return result;
}

int UserDataManager::checkTaskUpateByType(int type, int objectCode, int amount, bool save) {
    const int key = taskKeyOf(objectCode, type);
    if (auto c = m_taskInfo.counters.find(key); c != m_taskInfo.counters.end()) c->second = addSat(c->second, amount);
    int completed = 0;
    if (const TaskConfigManager* tasks = registry()->getTaskConfigManager()) {
        for (auto& entry : m_taskInfo.tasks) {
            if (entry.second == TASK_STATE_CLAIMED || taskTypeOf(entry.first) != type) continue;
            const _taskInfo* row = tasks->getTaskInfo(entry.first);
            if (!row || row->ObjectId != objectCode) continue;
            completed += updateTaskPro(entry, amount, row->Number, false);
        }
    }
    saveIf(save);
    return completed;
}

int UserDataManager::checkPlayTaskUpate(bool save) {
    const RunOnceDataManager* run = registry()->getRunOnceDataManager();
    int completed = 0;
    if (run) {
        const std::map<int, int>& once = run->getOnceTaskInfos();
        for (const auto& [key, amount] : once) m_taskInfo.counters[key] = addSat(m_taskInfo.counters[key], amount);
        const TaskConfigManager* tasks = registry()->getTaskConfigManager();
        if (!once.empty() && tasks) {
            for (auto& entry : m_taskInfo.tasks) {
                if (entry.second == TASK_STATE_CLAIMED) continue;
                const _taskInfo* row = tasks->getTaskInfo(entry.first);
                if (!row) continue;
                auto it = once.find(taskKeyOf(row->ObjectId, taskTypeOf(entry.first)));
                if (it == once.end()) continue;
                completed += updateTaskPro(entry, it->second, row->Number, false);
            }
        }
    }
    saveIf(save);
    return completed;
}

int UserDataManager::getTaskAwardById(int taskId, bool save) {
    const TaskConfigManager* tasks = registry()->getTaskConfigManager();
    auto it = m_taskInfo.tasks.find(taskId);
    const _taskInfo* row = tasks ? tasks->getTaskInfo(taskId) : nullptr;
    if (it == m_taskInfo.tasks.end() || !row) return 1;
    const int state = it->second;
    if (state == TASK_STATE_CLAIMED || !(state == TASK_STATE_DONE || state >= row->Number)) return 1;

    // Rewards are set, not added: no lifetime coins and no shop event.
    if (row->AwardCoin > 0) setCoin(addSat(m_coin, row->AwardCoin), false);
    if (row->Awardjewel > 0) setDiamond(addSat(m_diamond, row->Awardjewel), false);
    if (row->Awardprop > 0) addGameTool(row->Awardprop / 10, row->Awardprop % 10, false);
    it->second = TASK_STATE_CLAIMED;

    if (isDailyTask(taskId)) {
        const bool anyDone = std::any_of(m_taskInfo.tasks.begin(), m_taskInfo.tasks.end(), [](const auto& e) {
            return isDailyTask(e.first) && e.second == TASK_STATE_DONE;
        });
        if (!anyDone) sendRefresh(MSGDATA_DAILY_BADGE, nullptr);
    } else {
        if (state == TASK_STATE_DONE) --m_taskInfo.doneTaskCount;
        const auto& table = tasks->getTaskInfos();
        const int group = taskGroupOf(taskId);
        auto next = table.upper_bound(taskId);
        if (next != table.end() && taskGroupOf(next->first) == group) {
            // The successor takes the claimed task's place.
            const _taskInfo& succ = next->second;
            int start = 0;
            if (isAccumulatingTask(taskId)) {
                auto c = m_taskInfo.counters.find(taskKeyOf(succ.ObjectId, taskTypeOf(succ.ID)));
                start = c != m_taskInfo.counters.end() ? c->second : 0;
            }
            m_taskInfo.tasks.erase(taskId);
            m_taskInfo.tasks[succ.ID] = start;
        } else if (next != table.end() && !isAccumulatingTask(taskId)) {
            // The last of its group, and more groups follow: a replacing task
            // comes back as a random task of its group.
            std::vector<int> ids;
            for (auto g = table.lower_bound(group * 1000); g != table.end() && taskGroupOf(g->first) == group; ++g)
                ids.push_back(g->first);
            m_taskInfo.tasks.erase(taskId);
            m_taskInfo.tasks[ids[static_cast<size_t>(rnd()) % ids.size()]] = 0;
        }
        // Otherwise (an accumulating last task, or the table's last group) it stays claimed.
    }
    saveIf(save);
    return 0;
}

void UserDataManager::randDialyTasks(int n, bool save) {
    auto& tasks = m_taskInfo.tasks;
    int count = 0;
    if (n >= 0) {
        m_taskInfo.dailyDoneCount = 0;
        std::erase_if(tasks, [](const auto& e) { return isDailyTask(e.first); });
        count = n;
    } else {
        if (m_taskInfo.dailyDoneCount == 5) return;
        count = static_cast<int>(
            std::erase_if(tasks, [](const auto& e) { return isDailyTask(e.first) && e.second >= 0; }));
    }

    std::vector<int> candidates;
    std::set<int> allGroups;
    if (const TaskConfigManager* table = registry()->getTaskConfigManager()) {
        for (const auto& [id, row] : table->getTaskInfos()) {
            if (!isDailyTask(id)) continue;
            candidates.push_back(id);
            allGroups.insert(taskGroupOf(id));
        }
    }
    if (candidates.empty()) return;

    const size_t c = candidates.size();
    size_t idx = static_cast<size_t>(rnd()) % c;
    const size_t step = static_cast<size_t>(rnd()) % 5 + 1;
    std::set<int> used;
    for (int k = 0; k < count && used.size() < allGroups.size(); ++k) {
        // The random walk reaches every index; the bound only guards against
        // a generator stuck in a short cycle, after which the next free
        // candidate in order is taken.
        size_t tries = 0;
        while (used.count(taskGroupOf(candidates[idx]))) {
            if (++tries > 64 * c) {
                while (used.count(taskGroupOf(candidates[idx]))) idx = (idx + 1) % c;
                break;
            }
            idx = (idx + step + static_cast<size_t>(rnd()) % 3) % c;
        }
        used.insert(taskGroupOf(candidates[idx]));
        tasks[candidates[idx]] = 0;
    }
    saveIf(save);
}

int UserDataManager::finishDailyTask(bool save) {
    m_taskInfo.dailyDoneCount = -1;
    saveIf(save);
    return 0;
}

// ---------------------------------------------------------------------------
// sign-in and daily counters

bool UserDataManager::getAccSignInDay(int* out) {
    const int today = Util::getCurTime(true);
    if (m_lastSignInDay != today && (m_lastSignInDay == 0 || calendarDaysBetween(m_lastSignInDay, today) != 1))
        m_accSignInDay = 0;
    if (out) *out = m_accSignInDay;
    return m_lastSignInDay == today;
}

int UserDataManager::signInDay(bool save) {
    const int today = Util::getCurTime(true);
    if (m_lastSignInDay != 0 && calendarDaysBetween(m_lastSignInDay, today) > 7)
        updateRankInfo(m_dailyMaxScore, RANK_INACTIVE, false);
    m_accSignInDay = (((m_accSignInDay % 7) + 7) % 7 + 1) % 7;
    m_lastSignInDay = today;
    randDialyTasks(5, true);
    m_randNum = 0;
    m_taskFerushTime = 0;
    m_dailyShareTime = 0;
    m_heartTime = 0;
    // A VIP period ends at the first sign-in 30 days after its start day, or
    // when its sign-in days have run out.
    auto countDown = [&](int bit, int& count, int start) {
        if (!(m_vip & bit)) return;
        if (count < 1 || calendarDaysBetween(start, today) >= 30) {
            count = 0;
            m_vip &= ~bit;
        } else {
            --count;
        }
    };
    countDown(VIP_NORMAL, m_vip1Count, m_vip1Time);
    countDown(VIP_SUPER, m_vip2Count, m_vip2Time);
    saveIf(save);
    return 0;
}

int UserDataManager::addRandNum(int n, bool save) {
    m_randNum = addSat(m_randNum, n);
    checkTaskUpateByType(TASK_LUCKY_DRAW, 113, 1, false);
    saveIf(save);
    return m_randNum;
}

int UserDataManager::addTaskTime(int n, bool save) {
    m_taskFerushTime = addSat(m_taskFerushTime, n);
    saveIf(save);
    return 0;
}

int UserDataManager::addHearTime(int n, bool save) {
    m_heartTime = addSat(m_heartTime, n);
    saveIf(save);
    return 0;
}

int UserDataManager::addDailyShare(int n, bool save) {
    if (n < 1) return USER_BAD_ARGUMENT;
    m_dailyShareTime = addSat(m_dailyShareTime, n);
    saveIf(save);
    return 0;
}

// ---------------------------------------------------------------------------
// VIP and monthly card

int UserDataManager::setVip(int bits, bool save) {
    m_vip |= bits;
    if (_rankInfo* row = getPlayerRankRow()) row->vip = m_vip;
    const int today = Util::getCurTime(true);
    if (bits & VIP_NORMAL) {
        m_vip1Time = today;
        m_vip1Count = 30;
    }
    if (bits & VIP_SUPER) {
        m_vip2Time = today;
        m_vip2Count = 30;
    }
    saveIf(save);
    return 0;
}

int UserDataManager::getVipTime(int kind) const {
    if (kind & VIP_NORMAL) return m_vip1Time;
    if (kind & VIP_SUPER) return m_vip2Time;
    return 0;
}

int UserDataManager::getVipCount(int kind) const {
    if (kind & VIP_NORMAL) return m_vip1Count;
    if (kind & VIP_SUPER) return m_vip2Count;
    return 0;
}

int UserDataManager::setYueKaCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_yueKaCount = n;
    m_yueKaTime = Util::getCurTime(false);
    saveIf(save);
    return 0;
}

int UserDataManager::setYueKaTimeCount(int n, bool save) {
    if (n < 0) return USER_BAD_ARGUMENT;
    m_yueKaTime = n;
    saveIf(save);
    return 0;
}

bool UserDataManager::isYuekaBetweenDay() const {
    return static_cast<long long>(Util::getCurTime(false)) - m_yueKaTime > 86399;
}

// ---------------------------------------------------------------------------
// stamina

int UserDataManager::storeFantuan(int n, bool save) {
    m_fantuan = addSat(m_fantuan, n);
    saveIf(save);
    return m_fantuan;
}

// ---------------------------------------------------------------------------
// league

_rankInfo* UserDataManager::getPlayerRankRow() {
    if (m_rankNum < 1 || m_rankNum > static_cast<int>(m_rankInfos.size())) return nullptr;
    return &m_rankInfos[m_rankNum - 1];
}

int UserDataManager::setGroupTime(int dayStamp, bool save) {
    m_groupTime = dayStamp;
    saveIf(save);
    return 0;
}

int UserDataManager::updateRoleRankInfo(int roleLevel, int role, int skill, int vip, const std::string& name,
                                        bool save) {
    if (_rankInfo* row = getPlayerRankRow()) {
        if (roleLevel != -1) row->roleLevel = roleLevel;
        if (role != -1) row->role = role;
        if (skill != -1) row->skill = skill;
        if (vip != -1) row->vip = vip;
        if (!name.empty() && !hasSeparator(name)) row->name = name;
    }
    saveIf(save);
    return 0;
}

namespace {

// Role id -> its highest level, for every role of the role table.
std::map<int, int> maxLevels(const DataManager* reg) {
    std::map<int, int> out;
    const RoleConfigManager* roles = reg->getRoleConfigManager();
    const RoleUpManager* ups = reg->getRoleUpManager();
    if (!roles) return out;
    for (const auto& [id, role] : roles->getRoleInfos()) out[id] = ups ? ups->getMaxRoleupID(id) % 100 : 0;
    return out;
}

int capLevel(const std::map<int, int>& maxima, int role, int level) {
    auto it = maxima.find(role);
    return it != maxima.end() && level > it->second ? it->second : level;
}

}  // namespace

void UserDataManager::sortRankTable(int& playerIndex) {
    // Stable, so equal scores keep their order and a run is reproducible.
    std::vector<size_t> order(m_rankInfos.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_rankInfos[a].score > m_rankInfos[b].score; });
    std::vector<_rankInfo> sorted;
    sorted.reserve(order.size());
    int newPlayer = -1;
    for (size_t pos = 0; pos < order.size(); ++pos) {
        if (static_cast<int>(order[pos]) == playerIndex) newPlayer = static_cast<int>(pos);
        sorted.push_back(std::move(m_rankInfos[order[pos]]));
        sorted.back().rank = static_cast<int>(pos) + 1;
    }
    m_rankInfos = std::move(sorted);
    playerIndex = newPlayer;
}

int UserDataManager::updateRankInfo(int score, int mode, bool save) {
    const GroupConfigManager* groups = registry()->getGroupConfigManager();
    const _groupInfo* groupRow = groups ? groups->getGroupInfo(m_group) : nullptr;
    if (!groupRow && m_group != 9) {
        saveIf(save);
        return 0;
    }
    m_dailyMaxScore = std::max(m_dailyMaxScore, score);
    const bool promote = m_group != 9 && groupRow && groupRow->Max < sLastRankScore && sLastRankScore < score;
    sLastRankScore = score;

    bool week = static_cast<long long>(Util::getCurTime(false)) - m_groupTime > kWeekSeconds;
    if (week) {
        m_groupTime = Util::getCurTime(true);
        if (m_rankNum > 20 && m_group > 10 && mode != RANK_INACTIVE) {
            m_group -= 2;  // the rebuild below adds one back: net one down
        } else if (m_rankNum > 10) {
            week = false;  // a new week in the same table
        }
    }
    if (mode == RANK_INACTIVE && m_group > 10) {
        m_group -= 2;
        mode = RANK_REBUILD;
    }

    int result = 0;
    if (promote || week || mode == RANK_REBUILD) {
        sLastRankScore = 0;
        if (m_group <= 16) {
            ++m_group;
            result |= RANK_GROUP_UP;
        }
        buildRankTable();
    } else {
        moveRankTable(result, groupRow);
    }
    saveIf(save);
    return result;
}

void UserDataManager::buildRankTable() {
    const GroupConfigManager* groups = registry()->getGroupConfigManager();
    const _groupInfo* row = groups ? groups->getGroupInfo(m_group) : nullptr;
    if (!row) log("profile: league group %d is not in the group table; its rivals score 0", m_group);
    const int min = row ? row->Min : 0;
    const int max = row ? row->Max : 0;
    m_dailyMaxScore = 0;
    m_rankNum = kRankRows;

    const _role_user* self = getCurSelRoleUser();
    const int L = std::max(0, self ? self->level : 1);
    const int S = self ? self->skillId : kFirstSkill;
    const std::map<int, int> maxima = maxLevels(registry());

    m_rankInfos.clear();
    // A group whose Max lies below its Min gives every rival the same score.
    const int step = std::max(0, (max - min) / 60);
    int value = min;
    for (int i = 0; i < kRankRows; ++i) {
        _rankInfo r;
        r.id = m_group * 100 + i;
        r.rank = i + 1;
        r.role = kFirstRole + static_cast<int>(rnd() % 3);
        r.skill = kFirstSkill + static_cast<int>(rnd() % 4);
        r.vip = 0;
        r.score = value;
        const int spread = static_cast<int>(rnd() % (L + 1));
        r.roleLevel = capLevel(maxima, r.role, L + spread - (2 * L) / 5);
        r.name = UserRandomName::draw();
        m_rankInfos.push_back(std::move(r));
        value = addSat(value, step + static_cast<int>(rnd() % (step + 1)));
    }

    // A few rivals are VIPs, spaced out along the table.
    const int k = static_cast<int>(rnd() % 3) + L / 20 + 1;
    int pos = static_cast<int>(rnd() % std::max(1, 31 - k));
    const int gap = static_cast<int>(rnd() % std::max(1, (30 - pos) / k + 1)) + 1;
    for (int marked = 0; marked < k && pos <= 29; ++marked, pos += gap)
        m_rankInfos[pos].vip = 1 + static_cast<int>(rnd() % 2);

    _rankInfo& player = m_rankInfos[0];
    player.score = 0;
    player.role = m_curSelRole;
    player.roleLevel = L;
    player.skill = S;
    player.name = m_nickName;
    player.vip = m_vip;

    int playerIndex = 0;
    sortRankTable(playerIndex);
    m_rankNum = playerIndex + 1;
    if (m_rankNum != kRankRows) {
        std::swap(m_rankInfos[playerIndex], m_rankInfos[kRankRows - 1]);
        m_rankInfos[playerIndex].rank = m_rankNum;
        m_rankInfos[kRankRows - 1].rank = kRankRows;
        m_rankNum = kRankRows;
    }
}

void UserDataManager::moveRankTable(int& result, const _groupInfo* groupRow) {
    m_runTime = addSat(m_runTime, 1);
    const int old = m_rankNum;
    const int n = static_cast<int>(m_rankInfos.size());
    if (old < 1 || old > n) return;  // a table without the player's row (repaired at load)
    const int min = groupRow ? groupRow->Min : 0;
    const int max = groupRow ? groupRow->Max : 0;
    const int scoreUp = groupRow ? groupRow->ScoreUp : 0;
    const int g = m_group;
    const std::map<int, int> maxima = maxLevels(registry());

    const bool move = scoreUp > old || rnd() % 6 == 0;
    if (move) {
        int a = static_cast<int>(rnd() % ((n - old) / 5 + 1));
        a += static_cast<int>(rnd() % 3);
        const int start = static_cast<int>((rnd() % (old + 3)) % (n + 1));
        const int stride = std::max(1, (n - start) / (a + 1));
        int hi = max / (static_cast<int>(rnd() % std::max(1, g / 3 + 7)) + 1);
        int lo = min / std::max(1, g / 5 + 7);
        if (lo > hi) std::swap(lo, hi);
        for (int i = start; i < n; i += stride) {
            _rankInfo& r = m_rankInfos[i];
            if (i == old - 1 || r.score >= max) continue;
            long long growth = lo + static_cast<long long>(rnd() % (static_cast<long long>(hi) - lo + 1));
            const long long spread = g > 0 ? rnd() % g : 0;
            growth += 321LL * (g + spread);
            if (static_cast<double>(r.score) + static_cast<double>(growth) < 1.1 * static_cast<double>(max))
                r.score = static_cast<int>(r.score + growth);
            r.roleLevel = capLevel(maxima, r.role, addSat(r.roleLevel, static_cast<int>(rnd() % 5)));
        }
    }
    m_rankInfos[old - 1].score = m_dailyMaxScore;
    int playerIndex = old - 1;
    sortRankTable(playerIndex);
    m_rankNum = playerIndex + 1;
    if (m_rankNum < old) result = ((old - m_rankNum) * 10) | RANK_RANK_UP;
}

// ---------------------------------------------------------------------------
// mailbox

int UserDataManager::pushOneMail(const _mailMsg& mail, bool save) {
    // Mail texts are the game's own; separators would split the record.
    _mailMsg m(mail.kind, withoutSeparators(mail.title), withoutSeparators(mail.content));
    if (m.kind > 10 && m.kind <= 13) {
        const PaperKind& paper = kPapers[m.kind - MAIL_PAPER_A];
        m.title = paper.title;
        std::vector<int> ids;
        if (const PaperConfigManager* papers = registry()->getPaperConfigManager())
            for (const auto& [id, q] : papers->getQueInfos())
                if (q && q->Number == paper.level) ids.push_back(id);
        // No question of that level: the mail carries the type alone (question 0),
        // which the quiz popup closes as unknown.
        if (!ids.empty()) m.kind = ids[static_cast<size_t>(rnd()) % ids.size()] * 100 + m.kind;
    }
    m.id = m_mails.empty() ? 1 : m_mails.rbegin()->first + 1;
    m_mails.emplace(m.id, m);
    if (m_mails.size() == 1) sendRefresh(MSGDATA_MAIL_BADGE, nullptr);
    saveIf(save);
    return 0;
}

int UserDataManager::removeOneMail(int id, bool save) {
    m_mails.erase(id);
    if (m_mails.empty()) sendRefresh(MSGDATA_MAIL_BADGE, nullptr);
    saveIf(save);
    return 0;
}
