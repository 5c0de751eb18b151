// The records and codes of the player's profile that other subsystems share:
// owned roles, mails, league rows, the task record, and the numeric kinds
// that the profile operations and the task events use.
#pragma once
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

// Result of the profile operations that can refuse. A refusal changes and
// saves nothing; screens read 3 as 2 and 5 as 4 (a shortage).
enum UserDataResult {
    USER_OK = 0,
    USER_BAD_ARGUMENT = 1,
    USER_NO_COIN = 2,
    USER_COIN_NEGATIVE = 3,
    USER_NO_DIAMOND = 4,
    USER_DIAMOND_NEGATIVE = 5,
    USER_NO_ROLE = 6,
    USER_ROLE_NOT_OWNED = 7,
    USER_ROLE_AT_MAX = 9,
    USER_SCORE_NEGATIVE = 10,
    USER_DISTANCE_NEGATIVE = 11,
    USER_NO_PROP = 12,
    USER_SKILL_NOT_OWNED = 13,
    USER_SKILL_OWNED = 14,
    USER_SKILL_AT_MAX = 15,
    USER_NO_SKILL = 16,
};

// The events that move tasks. 10 to 17 act on the profile at once; 26 to 35
// are gathered during a run and act at its settlement.
enum TASK_BASETYPE {
    TASK_ROLE = 10,
    TASK_SKILL = 11,
    TASK_SHOP_CURRENCY = 12,
    TASK_PROP_BOUGHT = 13,
    TASK_CONTINUE = 14,
    TASK_LUCKY_DRAW = 15,
    TASK_QUIZ_RIGHT = 16,
    TASK_SHARE = 17,
    TASK_JUMP = 26,
    TASK_DISTANCE = 27,
    TASK_SCORE = 28,
    TASK_BONUS_STAGE = 29,
    TASK_PROP_USED = 30,
    TASK_PROP_PICKED = 31,
    TASK_SKILL_USED = 32,
    TASK_DESTROYED = 33,
    TASK_SECOND_JUMP = 34,
    TASK_COIN = 35,
};

// The role and skill a new profile starts with (and a repaired one falls back to).
inline constexpr int kFirstRole = 1001;
inline constexpr int kFirstSkill = 1001;

// The profile operations' random draws (league moves, daily task picks, a
// mail's award): the game's lrand48 source, which the host seeds.
inline long rnd() { return lrand48(); }

// A task's value in the profile: 0 or more is progress.
enum TaskState {
    TASK_STATE_CLAIMED = -1,
    TASK_STATE_DONE = -2,
};

// The second argument of UserDataManager::updateRankInfo.
enum RANK_UPDATE_MODE {
    RANK_REBUILD = 0,
    RANK_RECORD_SCORE = 1,
    RANK_INACTIVE = 2,
};

// Bits of the result of UserDataManager::updateRankInfo. With RANK_RANK_UP
// the value is (places gained * 10) | 2.
enum RANK_UPDATE_RESULT {
    RANK_GROUP_UP = 1,
    RANK_RANK_UP = 2,
};

enum MAIL_TYPE {
    MAIL_PAPER_A = 11,
    MAIL_PAPER_B = 12,
    MAIL_PAPER_C = 13,
};

enum VipKind {
    VIP_NORMAL = 1,
    VIP_SUPER = 2,
};

enum MusicFlag {
    MUSIC_EFFECTS_ON = 0x01,
    MUSIC_MUSIC_ON = 0x10,
};

// The task id encodes everything about a task's kind.
inline int taskTypeOf(int taskId) { return taskId / 100000; }
inline int taskGroupOf(int taskId) { return taskId / 1000; }
// Daily when id / 100 is odd; a goal task otherwise.
inline bool isDailyTask(int taskId) { return (taskId / 100) % 2 != 0; }
// Progress adds up when the hundreds digit is a multiple of 3; else each amount replaces it.
inline bool isAccumulatingTask(int taskId) { return ((taskId / 100) % 10) % 3 == 0; }
// The counter that a task watches: object code * 100 + type.
inline int taskKeyOf(int objectCode, int type) { return objectCode * 100 + type; }

// An owned role.
struct _role_user {
    int roleId = 0;
    int level = 0;
    int skillId = 0;
};

// One mail. kind is question id * 100 + MAIL_TYPE for a quiz mail, else the type.
struct _mailMsg {
    int id = 0;
    int kind = 0;
    std::string title;
    std::string content;

    _mailMsg() = default;
    _mailMsg(int kind_, std::string title_, std::string content_, int id_ = 0)
        : id(id_), kind(kind_), title(std::move(title_)), content(std::move(content_)) {}
    int getType() const { return kind % 100; }
    int getQuestionId() const { return kind / 100; }
};

// One row of the league table.
struct _rankInfo {
    int id = 0;  // group * 100 + row number at the build; the player's row is group * 100
    int rank = 0;
    std::string name;
    int role = 0;
    int roleLevel = 0;
    int skill = 0;
    int score = 0;
    int vip = 0;
};

// The task part of the profile.
struct _taskUserInfo {
    std::map<int, int> tasks;     // task id -> state (progress, -2 done, -1 claimed)
    int dailyDoneCount = 0;       // daily tasks completed since the draw; -1 after the gift
    int doneTaskCount = 0;        // goal tasks done and not claimed
    std::map<int, int> counters;  // task key -> lifetime total
};
