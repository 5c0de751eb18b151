// The player's profile: every field that survives a restart, the one save
// record that holds them, and every operation that changes them. Screens and
// the run change the profile only through these operations; a changing
// operation takes a trailing save flag, honoured only when it succeeds.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/ProfileRecord.h"
#include "data/UserRecords.h"

class DataManager;

class UserDataManager {
public:
    // The record format written and the only one read.
    static constexpr int kRecordVersion = ProfileRecord::kVersion;
    // The store key of the player's record.
    static constexpr const char* kRecordKey = "defaultuser";
    // A record that could not be used as it stood is kept under its key plus
    // this and the time ("defaultuser.bad.1433116800"), the newest few of them.
    static constexpr const char* kBadRecordSuffix = ".bad.";
    static constexpr int kBadRecordsKept = 5;

    // `registry` supplies the tables (the registry passes itself); null means
    // DataManager::getInstance(), asked when a table is first needed.
    explicit UserDataManager(const DataManager* registry = nullptr);
    // Saves nothing (the application's end calls saveAtExit first).
    ~UserDataManager();
    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;

    // ---- the save record ----
    // Loads the record under `key` (or builds and saves a new profile). False,
    // with one log line, when the store could not be read or could not keep a
    // bad record aside: then the profile stays empty and unloaded, never
    // saves, and the record is left as it is (loadFailed() tells).
    bool loadUserData(const std::string& key);
    bool loadFailed() const { return m_loadFailed; }
    // Fills the profile from a decoded record text. False when the text is
    // not a version-28 record (the profile is then left as it was).
    bool initFromString(const std::string& text);
    // Writes the whole record under the key given to loadUserData.
    void save();
    // The last save, at the application's end: for a loaded profile only (an
    // empty one would replace the player's record with zeros), with the
    // stamina cycle's start once the counter has set it. False when the
    // store did not take the record.
    bool saveAtExit();
    // The new-player profile; does not save by itself.
    void initDefaultUserData();
    // The record text as save() writes it (before Base64).
    std::string toRecordText() const;
    // Every scalar of the record (ProfileRecord::fields() reads them).
    const ProfileState& getState() const { return m_state; }
    bool isLoaded() const { return m_loaded; }
    const std::string& getUserKey() const { return m_userKey; }

    // ---- currencies and results ----
    int getDiamond() const { return m_state.diamond; }
    int getCoin() const { return m_state.coin; }
    int getAccumCoin() const { return m_state.accumCoin; }
    int getMaxSocre() const { return m_state.maxScore; }
    int getMaxDistance() const { return m_state.maxDistance; }
    int getAcuDiatance() const { return m_state.acuDistance; }
    int setCoin(int value, bool save);
    int addCoin(int amount, bool save, bool countTask = false);
    int setDiamond(int value, bool save);
    int addDiamond(int amount, bool save, bool countTask = false);
    int setMaxSocre(int score, bool save);
    int setMaxDistance(int metres, bool save);
    void addAcuDiatance(int metres);

    // ---- roles ----
    const std::map<int, _role_user*>& getRoles() const { return m_roles; }
    _role_user* getRoleUser(int role) const;
    int getCurSelRole() const { return m_state.curSelRole; }
    _role_user* getCurSelRoleUser() const;
    int selectRole(int role, bool save);
    int unlockRole(int role, bool free, bool save);
    int doRoleUp(int role, bool toMax, bool save);

    // ---- skills ----
    const std::map<int, int>& getSkills() const { return m_state.skills; }
    // 1 when not owned.
    int getSkillLevel(int skill) const;
    // The skill of the selected role.
    int getCurSkill() const;
    int selectSkill(int skill, bool save);
    int unlockSkill(int skill, bool free, bool save);
    int doSkillUp(int skill, bool toMax, bool save);

    // ---- props (game tools) ----
    const std::map<int, int>& getProps() const { return m_state.props; }
    int getPropNumber(int prop) const;
    int useGameTool(int prop, bool save);
    int addGameTool(int prop, int count, bool save);
    int buyGameTool(int prop, int price, bool save);

    // ---- settings, name, tutorial, plain counters ----
    // Returns the previous bits.
    int setMusicFlag(int bits, bool save);
    int getMusicFlag() const { return m_state.musicFlag; }
    // Empty or holding a record separator ("#", "+", "*") -> 1.
    int setNickName(const std::string& name, bool save);
    std::string getNickName() const { return m_state.nickName; }
    // Only raises the step.
    void setGuideStep(int step, bool save);
    int getGuideStep() const { return m_state.guideStep; }
    int addNameTime(int n, bool save);
    int getNameTime() const { return m_state.nameTime; }
    int setShouChongCount(int n, bool save);
    int getShouChongCount() const { return m_state.shouChongCount; }
    int addPackPayTime(int pack, int n, bool save);
    const std::map<int, int>& getPackPayInfo() const { return m_state.packPayInfo; }
    int setDisAllTime(int value, bool save);
    int setDisIndex(int value, bool save);
    int getDisAllTime() const { return m_state.disAllTime; }
    int getDisIndex() const { return m_state.disIndex; }
    bool haveExchageBatch(int batch) const;
    // Never saves: the award grant that follows does.
    void addExchageBatch(int batch);
    const std::set<int>& getExchangeBatches() const { return m_state.exchangeBatches; }
    int addLibaoTime(int n, bool save);
    int getLibaoTime() const { return m_state.libaoTime; }

    // ---- tasks ----
    // One amount applied to one entry of the tasks map; 1 when it completed the task.
    int updateTaskPro(std::pair<const int, int>& entry, int amount, int target, bool save);
    // An immediate event (types 10 to 17); the number of tasks it completed.
    int checkTaskUpateByType(int type, int objectCode, int amount, bool save);
    // The run's events at settlement, from the run tallies; completions.
    int checkPlayTaskUpate(bool save);
    // Claims a task: 0 claimed, 1 refused.
    int getTaskAwardById(int taskId, bool save);
    // n >= 0: a new day's draw of n; n < 0: the paid redraw of the unfinished ones.
    void randDialyTasks(int n, bool save);
    int finishDailyTask(bool save);
    _taskUserInfo& getTaskUserInfos() { return m_state.tasks.record; }
    const _taskUserInfo& getTaskUserInfos() const { return m_state.tasks.record; }

    // ---- sign-in and daily counters ----
    // True when signed in today; writes the cycle position a sign-in today earns.
    bool getAccSignInDay(int* out);
    int signInDay(bool save);
    int getLastSignInDay() const { return m_state.lastSignInDay; }
    // The stored cycle position, without the streak test.
    int getAccSignInCount() const { return m_state.accSignInDay; }
    int addRandNum(int n, bool save);
    int getRandNum() const { return m_state.randNum; }
    int addTaskTime(int n, bool save);
    int getTaskFerushTime() const { return m_state.taskFerushTime; }
    int addHearTime(int n, bool save);
    int getHeartTime() const { return m_state.heartTime; }
    int addDailyShare(int n, bool save);
    int getDailyShareTime() const { return m_state.dailyShareTime; }

    // ---- VIP and monthly card ----
    int setVip(int bits, bool save);
    int getVip() const { return m_state.vip; }
    int getVipTime(int kind) const;
    int getVipCount(int kind) const;
    int setYueKaCount(int n, bool save);
    int getYueKaCount() const { return m_state.yueKaCount; }
    int getYueKaTime() const { return m_state.yueKaTime; }
    int setYueKaTimeCount(int n, bool save);
    // True once more than 86399 s have passed since the card time.
    bool isYuekaBetweenDay() const;

    // ---- stamina ----
    int getFantuan() const { return m_state.fantuan; }
    // Unbounded; returns the new count.
    int storeFantuan(int n, bool save);
    int getHeartStart() const { return m_state.heartStart; }

    // ---- league ----
    // Returns RANK_UPDATE_RESULT bits.
    int updateRankInfo(int score, int mode, bool save);
    const std::vector<_rankInfo>& getRankInfo() const { return m_state.league.rows; }
    int getRankNum() const { return m_state.league.rankNum; }
    int getGroup() const { return m_state.league.group; }
    int getRunTime() const { return m_state.league.runTime; }
    int getDailyMaxScore() const { return m_state.league.dailyMaxScore; }
    int getGroupTime() const { return m_state.league.groupTime; }
    int setGroupTime(int dayStamp, bool save);
    // Copies each of roleLevel, role, skill and vip unless -1, the name unless
    // empty or holding a record separator.
    int updateRoleRankInfo(int roleLevel, int role, int skill, int vip, const std::string& name, bool save);
    // The player's own row, null when the table does not hold it.
    _rankInfo* getPlayerRankRow();
    // The previous score handed to updateRankInfo; lives for the process only.
    static int sLastRankScore;

    // ---- mailbox ----
    int pushOneMail(const _mailMsg& mail, bool save);
    int removeOneMail(int id, bool save);
    const std::map<int, _mailMsg>& getMails() const { return m_state.mails.all(); }

private:
    const DataManager* registry() const;
    void clearProfile();
    // Points m_roles at the roles of m_state again, after a role was added or removed.
    void syncRoles();
    // A role record in m_state; returns it.
    _role_user* addRole(int role, int level, int skill);
    void resetToDefaults();  // the new-player profile, saved
    bool readRecord(const std::string& text, std::vector<std::string>* notes);
    // The bad record kept aside, then a new player; false when it could not be kept.
    bool replaceBadRecord(const std::string& stored, const char* why);
    // Stores a copy of `stored` under a fresh bad-record key, dropping the
    // oldest beyond kBadRecordsKept; the key, or "" when the copy failed.
    std::string keepBadCopy(const std::string& stored);
    // The load's failure: the profile emptied and never saved.
    bool refuseLoad(const std::string& why);
    // Brings a decoded record back to a consistent profile; notes what it changed.
    void repairProfile(std::vector<std::string>& notes);
    // What the league's rules read from the tables and the rest of the profile.
    LeagueTable::Inputs leagueInputs() const;
    // Sends the daily tasks' refresh for each daily task moved; the tasks completed.
    int tell(const TaskBook::Moved& moved);
    void saveIf(bool flag) {
        if (flag) save();
    }

    const DataManager* m_registry = nullptr;
    std::string m_userKey;
    bool m_loaded = false;
    bool m_loadFailed = false;

    // What the record holds.
    ProfileState m_state;
    // The roles of m_state by id, as the role getters hand them out.
    std::map<int, _role_user*> m_roles;
};
