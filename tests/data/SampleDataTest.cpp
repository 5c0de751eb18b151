// The shipped tables, loaded as the game loads them, and every cross-reference
// between them that the game relies on.
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "data/AHashConfigManager.h"
#include "data/AwardConfigManager.h"
#include "data/CoinConfigManager.h"
#include "data/DataManager.h"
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
#include "data/ShopConfigManager.h"
#include "data/SignInConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

using Pairs = std::vector<std::pair<int, int>>;

namespace {

// The tables are loaded once for the whole suite and shared through static members, because
// loading them again for each test would repeat the same work. Tests reach them through d(), which
// hands out a const reference, so they should read and not change what later tests depend on.
class SampleData : public ::testing::Test {
protected:
    // The order matters: the resource tree is chosen and the writable path moved to a temporary
    // directory before DataManager exists. The profile built during loading then starts as a new
    // player and is not mixed with a save in the usual place.
    static void SetUpTestSuite() {
        datatest::useGameResources();
        store_ = new datatest::TempDir();
        // Kept so that TearDownTestSuite can put the process-wide path back for other suites.
        oldWritable_ = engine::FileUtils::getInstance()->getWritablePath();
        // Dropping the shared instance before the path changes keeps one that belongs to the old
        // path from being used during loading.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(store_->path());
        data_ = new DataManager();
        // Collects the text of each message logged while the tables load, without its first
        // argument. The lambda captures nothing and can still reach loadLog_ because that member
        // is static.
        engine::setLogSink([](const std::string&, const std::string& text) { loadLog_.push_back(text); });
        float progress = 0.f;
        // Loading runs in steps and returns 0 while there is more to do, so the loop drives it to
        // the end. The progress value is for a loading screen and is not looked at here.
        while (data_->loadResTick(progress) == 0) {}
        // Ends the collection, so messages caused by the tests themselves are not counted as load
        // messages.
        engine::setLogSink(nullptr);
    }
    // DataManager goes first, while the writable path still names the temporary directory. The old
    // path is then restored before store_ is deleted, so the path does not point at a directory
    // that is gone.
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(oldWritable_);
        delete store_;
    }

    // Each test's fresh context reads the same resource tree.
    void SetUp() override { datatest::useGameResources(); }

    static const DataManager& d() { return *data_; }

    // An award id as award granting reads it: 10 role, 11 skill, 12 currency, 13 prop, 99 VIP.
    static bool awardResolves(int awardId) {
        // The last two digits give the kind and the rest the object: 100110 is role 1001, and
        // 100311 is skill 1003.
        const int kind = awardId % 100;
        const int object = awardId / 100;
        switch (kind) {
            case 10: return d().getRoleConfigManager()->getRoleInfo(object) != nullptr;
            case 11: return d().getSkillConfigManager()->getSkillInfo(object) != nullptr;
            // Currencies have no table to look in, so the two valid ids are listed: objects 1 and
            // 2 with kind 12.
            case 12: return awardId == 212 || awardId == 112;
            case 13: return d().getPropConfigManager()->getPropInfo(object) != nullptr;
            // VIP awards have no table either; 199 is object 1 and 299 is object 2.
            case 99: return object == 1 || object == 2;
            default: return false;
        }
    }
    // Shared rule for award lists: at least one entry, an id that resolves and a count of 1 or
    // more. The where text names the owner in the message, since a bare award id would not tell
    // which row to mend.
    static void expectAwardsResolve(const Pairs& awards, const std::string& where) {
        EXPECT_FALSE(awards.empty()) << where;
        for (auto [id, count] : awards) {
            EXPECT_TRUE(awardResolves(id)) << where << ": award id " << id;
            EXPECT_GE(count, 1) << where << ": award id " << id;
        }
    }
    // A price code's amount and digit.
    static int digit(int price) { return price % 10; }

    // Cuts at "\r\n" only, so a file with bare line feeds would come back as one long line.
    // FilesAreCrlfText checks the line ends of the CSV tables but not of the name lists.
    static std::vector<std::string> lines(const std::string& file) {
        return Util::spilt(engine::FileUtils::getInstance()->getStringFromFile(file), "\r\n");
    }

    static DataManager* data_;
    static std::vector<std::string> loadLog_;
    static datatest::TempDir* store_;
    static std::string oldWritable_;
};

DataManager* SampleData::data_ = nullptr;
std::vector<std::string> SampleData::loadLog_;
datatest::TempDir* SampleData::store_ = nullptr;
std::string SampleData::oldWritable_;

TEST_F(SampleData, LoadsWithoutAConfigurationMessage) {
    // Adds one failure per message and goes on, so a single run shows the whole list of load
    // problems.
    for (const std::string& line : loadLog_) ADD_FAILURE() << line;
}

TEST_F(SampleData, EveryTableHasRows) {
    // Roles and skills are counted exactly, so adding a fifth one means changing this test as
    // well; the other tables need only a minimum or a single row.
    EXPECT_EQ(d().getRoleConfigManager()->getRoleInfos().size(), 4u);
    EXPECT_FALSE(d().getRoleUpManager()->getRoleUpInfos().empty());
    EXPECT_EQ(d().getSkillConfigManager()->getSkillInfos().size(), 4u);
    EXPECT_FALSE(d().getSkillUpConfigManager()->getSkillLevelInfos().empty());
    EXPECT_NE(d().getGlobalConfigManager()->getGlobalInfo(), nullptr);
    EXPECT_GE(d().getLevelConfigManager()->getAllLevel().size(), 6u);
    EXPECT_GE(d().getMonsterConfigManager()->getMonsterInfos().size(), 3u);
    EXPECT_GE(d().getObstacleConfigManager()->getObstacleInfos().size(), 3u);
    EXPECT_GE(d().getEnemyConfigManager()->getEnemyInfos().size(), 3u);
    EXPECT_GE(d().getCoinConfigManager()->getCoinInfos().size(), 2u);
    EXPECT_FALSE(d().getPropConfigManager()->getPropInfos().empty());
    EXPECT_FALSE(d().getTaskConfigManager()->getTaskInfos().empty());
    EXPECT_FALSE(d().getAwardConfigManager()->getAwardInfos().empty());
    EXPECT_FALSE(d().getShopConfigManager()->getShopInfos().empty());
    EXPECT_FALSE(d().getPaperConfigManager()->getQueInfos().empty());
    EXPECT_FALSE(d().getGroupAwardConfigManager()->getGroupAwardInfos().empty());
    EXPECT_FALSE(d().getPackPayConfigManager()->getPackInfo().empty());
}

TEST_F(SampleData, RolesAndTheirLevelRows) {
    const auto* roles = d().getRoleConfigManager();
    const auto* ups = d().getRoleUpManager();
    for (int id : {1001, 1002, 1003, 1004}) ASSERT_NE(roles->getRoleInfo(id), nullptr) << id;
    EXPECT_EQ(roles->getRoleInfo(1001)->Jump, 2);
    EXPECT_EQ(roles->getRoleInfo(1003)->Jump, 3);
    EXPECT_GT(roles->getRoleInfo(1003)->KillScoreAdd, 0);
    EXPECT_GT(roles->getRoleInfo(1003)->CoinScoreAdd, 0);
    // The weights are shares in a draw, so their total must be above zero for a draw to be
    // possible. Role 1004 has weight 0 and takes no share.
    EXPECT_GT(roles->getRelayWeightTotal(), 0);
    EXPECT_EQ(roles->getRoleInfo(1004)->RelayWeight, 0);

    std::set<int> topDigits;
    for (const auto& [id, role] : roles->getRoleInfos()) {
        EXPECT_FALSE(role->File.empty()) << id;
        EXPECT_EQ(role->File.substr(role->File.size() - 5), ".json") << id;
        EXPECT_GE(role->Jump, 1) << id;
        // The result is the id of the highest level row, role id times 100 plus level: 100105
        // means role 1001 reaches level 5. Zero means the role has no rows, and the test stops
        // there because the checks below need one.
        const int top = ups->getMaxRoleupID(id);
        ASSERT_NE(top, 0) << "role " << id << " has no level rows";
        // Levels run 1..max without a gap: the profile raises one level at a time.
        for (int level = 1; level <= top % 100; ++level) {
            EXPECT_NE(ups->getRoleUpInfo(id, level), nullptr) << id << " level " << level;
        }
        // At the top level a further raise must be refused, as there is no row to raise to.
        EXPECT_FALSE(ups->isCanUpLevel(id, top % 100));
        EXPECT_GT(ups->getRoleUpInfo(id, 1)->LifeValue, 0) << id;
        // The price of going to the top at once is read with level -1 instead of a numbered level.
        // Its last digit is gathered over the roles, and digits 1, 2 and 3 must each turn up at
        // least once.
        topDigits.insert(digit(ups->getRoleUpInfo(id, -1)->UpTopCostMoney));
    }
    EXPECT_EQ(ups->getMaxRoleupID(1001) % 100, 5);
    EXPECT_EQ(ups->getMaxRoleupID(1004) % 100, 2);
    // New players own role 1001 without paying; role 1004 unlocks by its UpCostMoney mark.
    EXPECT_EQ(ups->getRoleUpInfo(1001, 1)->UpCostCoins, 0);
    EXPECT_EQ(ups->getRoleUpInfo(1001, 1)->UpCostDiamond, 0);
    EXPECT_GE(ups->getRoleUpInfo(1004, 1)->UpCostMoney, 1);
    EXPECT_GT(ups->getRoleUpInfo(1002, 1)->UpCostCoins, 0);
    EXPECT_GT(ups->getRoleUpInfo(1003, 1)->UpCostDiamond, 0);
    EXPECT_TRUE(topDigits.count(1) && topDigits.count(2) && topDigits.count(3)) << "one-key raise price digits";
    // Every row belongs to a role of the table.
    for (const auto& [id, row] : ups->getRoleUpInfos()) EXPECT_NE(roles->getRoleInfo(id / 100), nullptr) << id;
}

TEST_F(SampleData, SkillsAndTheirLevelRows) {
    const auto* skills = d().getSkillConfigManager();
    const auto* ups = d().getSkillUpConfigManager();
    std::set<int> types;
    std::set<int> topDigits;
    for (const auto& [id, skill] : skills->getSkillInfos()) {
        types.insert(skill.Type);
        // Skill rows use the same numbering as role rows: skill id times 100 plus level, with 0
        // for a skill that has none.
        const int top = ups->getMaxSkillUpID(id);
        ASSERT_NE(top, 0) << "skill " << id << " has no level rows";
        for (int level = 1; level <= top % 100; ++level) {
            EXPECT_NE(ups->getSkillLevelInfo(id, level), nullptr) << id << " level " << level;
        }
        // The skill table states the number of levels itself, so adding or removing a level row
        // means changing LevelUp too.
        EXPECT_EQ(skill.LevelUp, top % 100) << id;
        EXPECT_GT(ups->getSkillLevelInfo(id, 1)->Energy, 0) << id;
        topDigits.insert(digit(ups->getSkillLevelInfo(id, -1)->MaxPrice));
    }
    // League rivals draw skills 1001 to 1004.
    for (int id = 1001; id <= 1004; ++id) EXPECT_NE(skills->getSkillInfo(id), nullptr) << id;
    // With exactly four skills in the table, this also means that no two of them share a type.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(ups->getMaxSkillUpID(1001) % 100, 5);
    EXPECT_TRUE(topDigits.count(1) && topDigits.count(2) && topDigits.count(3));
    // Skill 1001 costs nothing at level 1, in line with a new player owning it from the start.
    EXPECT_EQ(ups->getSkillLevelInfo(1001, 1)->UpCoin, 0);
    EXPECT_EQ(ups->getSkillLevelInfo(1001, 1)->UpDiamond, 0);
    for (const auto& [id, row] : ups->getSkillLevelInfos()) EXPECT_NE(skills->getSkillInfo(id / 100), nullptr) << id;
}

TEST_F(SampleData, TuningAndRivals) {
    const _global* g = d().getGlobalConfigManager()->getGlobalInfo();
    // The exact values are pinned, so retuning the stage speeds in the table means changing this
    // line.
    EXPECT_EQ(g->levelspeed, (std::vector<float>{1.0f, 1.25f, 1.5f}));
    EXPECT_EQ(g->enemys.size(), 2u);
    // Both values point downwards and must stay negative.
    EXPECT_LT(g->gravity, 0);
    EXPECT_LT(g->downminspeed, 0);
    EXPECT_GT(g->pixelmetre, 0);
    EXPECT_GT(g->runspeed, 0);
    EXPECT_LT(g->lifelow, g->lifeheight);

    const auto* enemies = d().getEnemyConfigManager();
    ASSERT_NE(enemies->getEnemyInfo(1000), nullptr) << "the tutorial rival";
    for (int code : g->enemys) EXPECT_NE(enemies->getEnemyInfo(code), nullptr) << code;
    for (const auto& [code, enemy] : enemies->getEnemyInfos()) {
        // A rival has no level data of its own; it names a role and a level, and that pair must
        // exist among the role level rows.
        EXPECT_NE(d().getRoleUpManager()->getRoleUpInfo(enemy->role, enemy->level), nullptr)
            << "rival " << code << " role level";
        EXPECT_GT(enemy->life, 0) << code;
        // Drops come in groups. A group may contain 0, which names no prop and is accepted as it
        // is, but a group without entries is not allowed.
        for (const auto& group : enemy->award) {
            EXPECT_FALSE(group.empty()) << code;
            for (int prop : group) {
                EXPECT_TRUE(prop == 0 || d().getPropConfigManager()->getPropInfo(prop)) << code << " drops " << prop;
            }
        }
    }
}

TEST_F(SampleData, LevelChains) {
    const auto* levels = d().getLevelConfigManager();
    ASSERT_NE(levels->getLevelInfo(1101), nullptr);
    ASSERT_NE(levels->getLevelInfo(1102), nullptr);
    EXPECT_EQ(levels->getLevelInfo(1101)->level, 1);
    EXPECT_EQ(levels->getLevelInfo(1102)->level, 0);
    // Only type 1 levels enter the random pools, so these two are reached by their code and not by
    // a draw.
    EXPECT_NE(levels->getLevelInfo(1101)->type, 1);
    EXPECT_NE(levels->getLevelInfo(1102)->type, 1);
    // Normal stage 1, the bonus stage and a later family all have random levels.
    for (int value : {0, 1}) ASSERT_TRUE(levels->getLevelPools().count(value)) << value;
    EXPECT_GE(levels->getLevelPools().at(1).size(), 2u);
    // The pools are sorted by value, so rbegin is the highest one, which also serves stage values
    // that have no pool of their own.
    EXPECT_GE(levels->getLevelPools().rbegin()->first, 2);

    // True if the two positions share a name. Any alternative may be followed by any alternative
    // of the next position, so {a, b} before {b, c} fails because b could follow b. The comparison
    // works both ways, so checking end 1 against end 2 once covers either order.
    auto overlaps = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        for (const auto& x : a)
            for (const auto& y : b)
                if (x == y) return true;
        return false;
    };
    for (const auto& [code, level] : levels->getAllLevel()) {
        // Adds the level code to each failure inside this loop body, so the checks below need no
        // message of their own.
        SCOPED_TRACE("level " + std::to_string(code));
        for (const std::string* name : {&level->startmap, &level->endmap1, &level->endmap2})
            EXPECT_FALSE(name->empty());
        // Stops the test at the first level without middle positions; levels after it are then not
        // checked.
        ASSERT_FALSE(level->maps.empty());
        // The chain as the world builds it: start, one name per position, end 1, end 2.
        std::vector<std::vector<std::string>> chain = {{level->startmap}};
        for (const auto& position : level->maps) {
            for (const auto& name : position) EXPECT_FALSE(name.empty());
            // The whole position is kept with all its alternatives, because the check has to hold
            // for whichever one is drawn.
            chain.push_back(position);
        }
        chain.push_back({level->endmap1});
        chain.push_back({level->endmap2});
        // No choice may repeat the segment before it; endmap1 may also follow endmap2.
        for (size_t i = 1; i < chain.size(); ++i) EXPECT_FALSE(overlaps(chain[i - 1], chain[i])) << "position " << i;
        for (const std::string* back : {&level->backfar, &level->backcenter, &level->backnear})
            EXPECT_FALSE(back->empty());
    }
}

TEST_F(SampleData, RunObjects) {
    const auto* monsters = d().getMonsterConfigManager();
    std::set<int> monsterTypes;
    bool bare = false;
    for (const auto& [code, m] : monsters->getMonsterInfos()) {
        // Types 1 and 2 count as themselves and any other value as 0, so the set below asks for
        // one monster of each of the three groups, whatever number the third group uses.
        monsterTypes.insert(m->type == 1 || m->type == 2 ? m->type : 0);
        // Becomes true once one monster has all four file cells empty and stays true, so the
        // tables keep a row that has nothing to load.
        bare |= m->file.empty() && m->particlefile.empty() && m->activefile.empty() && m->attacksound.empty();
        EXPECT_GT(m->width, 0) << code;
        EXPECT_GT(m->height, 0) << code;
    }
    EXPECT_EQ(monsterTypes, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(bare) << "a monster with every file cell empty";

    bool plain = false, step = false, friendStep = false;
    for (const auto& [code, o] : d().getObstacleConfigManager()->getObstacleInfos()) {
        // Three mixes of the two flags must each occur: neither, canstep alone, and both. A
        // friend_ obstacle that cannot be stepped on sets none of them and is not required.
        plain |= !o->friend_ && !o->canstep;
        step |= !o->friend_ && o->canstep;
        friendStep |= o->friend_ && o->canstep;
    }
    EXPECT_TRUE(plain && step && friendStep);
    ASSERT_NE(d().getCoinConfigManager()->getCoinInfo(1), nullptr) << "coin kind 1 is the fallback";
    EXPECT_NE(d().getCoinConfigManager()->getCoinInfo(2), nullptr);
}

TEST_F(SampleData, PropsOfEveryType) {
    const auto* props = d().getPropConfigManager();
    const std::pair<int, int> buttons[] = {{1001, PROP_ATTACK}, {1003, PROP_WATER_SHIELD}, {1004, PROP_SPEED_DASH}};
    for (auto [code, type] : buttons) {
        // The lookup must succeed before the next line reads the type through the pointer, so this
        // check ends the test on a missing code.
        ASSERT_NE(props->getPropInfo(code), nullptr) << code;
        EXPECT_EQ(props->getPropInfo(code)->type, type) << code;
    }
    ASSERT_NE(props->getPropInfo(1), nullptr) << "the lucky-draw row";
    EXPECT_TRUE(props->getPropInfo(1)->buy);
    EXPECT_NE(props->getPropInfo(5), nullptr) << "the stamina prop";

    std::set<int> types, guideSteps;
    int rated = 0;
    for (const auto& [code, p] : props->getPropInfos()) {
        types.insert(p->type);
        if (p->rate > 0) ++rated;
        const std::vector<std::string> parm = Util::spilt(p->parm, "#");
        switch (p->type) {
            // The parm cell is "role#skill", as in "1002#1003". The size is checked first because
            // parm[1] is read below, and a cell without "#" has one piece.
            case PROP_PARTNER:
                ASSERT_EQ(parm.size(), 2u) << code;
                EXPECT_NE(d().getRoleConfigManager()->getRoleInfo(Util::stoi(parm[0])), nullptr) << code;
                EXPECT_NE(d().getSkillConfigManager()->getSkillInfo(Util::stoi(parm[1])), nullptr) << code;
                break;
            case PROP_START_DASH: EXPECT_GT(Util::stoi(p->parm), 0) << code; break;
            // The parm cell lists prop codes to turn into. None may be a random prop itself, so
            // one step always ends at a real prop and no chain or loop can form.
            case PROP_RANDOM:
                ASSERT_FALSE(parm.empty()) << code;
                for (const auto& piece : parm) {
                    const _prop* target = props->getPropInfo(Util::stoi(piece));
                    ASSERT_NE(target, nullptr) << code << " turns into " << piece;
                    EXPECT_NE(target->type, PROP_RANDOM) << code;
                }
                break;
            // The parm cell has three pieces, of which the first is the step number. The check
            // after the loop needs steps 0 to 10, so a gap in the tutorial is found even when each
            // row is well formed.
            case PROP_TUTORIAL_STEP:
                ASSERT_EQ(parm.size(), 3u) << code;
                guideSteps.insert(Util::stoi(parm[0]));
                break;
            // Paper level and prop code are tied: level 2 must be code 1027. The codes can
            // therefore not be renumbered without breaking the link.
            case PROP_QUIZ_PAPER: {
                const int level = Util::stoi(p->parm);
                EXPECT_TRUE(level >= 1 && level <= 3) << code;
                EXPECT_EQ(code, 1025 + level) << "paper props 1026..1028 carry levels 1..3";
                break;
            }
            default: break;
        }
        if (p->buy) {
            // Zero is a valid price for a prop on sale; only negative prices are refused.
            EXPECT_GE(p->price, 0) << code;
        }
    }
    // Walks the prop types as consecutive numbers, so a type added between these two also needs a
    // row in the table.
    for (int type = PROP_ATTACK; type <= PROP_QUIZ_PAPER; ++type)
        EXPECT_TRUE(types.count(type)) << "prop type " << type;
    for (int step = 0; step <= 10; ++step) EXPECT_TRUE(guideSteps.count(step)) << "tutorial step " << step;
    EXPECT_GE(rated, 3) << "a quiz paper draws up to three reward props";
    for (int code : {1026, 1027, 1028}) EXPECT_NE(props->getPropInfo(code), nullptr) << code;
}

TEST_F(SampleData, TasksFollowTheIdScheme) {
    const auto& tasks = d().getTaskConfigManager()->getTaskInfos();
    std::set<int> types, dailyGroups;
    int lastGroup = 0;
    bool lastIsGoal = false, accGoalChain = false, replGoalChain = false;
    std::map<int, int> goalGroupSize;
    // The id carries the task's place. For 1203401 the type is 12, the group 1203 and the hundreds
    // digit 4; an even digit makes it a goal task and an odd one a daily task.
    for (const auto& [id, t] : tasks) {
        const int type = id / 100000;
        const int group = id / 1000;
        const int h = (id / 100) % 10;
        const bool daily = (id / 100) % 2 == 1;
        types.insert(type);
        EXPECT_GE(t.Number, 1) << id;
        if (daily) dailyGroups.insert(group);
        else ++goalGroupSize[group];
        // A goal group counts as a chain from its second task on. The hundreds digit of that task
        // decides which kind: 0 and 6 divide by 3 and set accGoalChain, while 2, 4 and 8 set
        // replGoalChain.
        if (!daily && goalGroupSize[group] >= 2) (h % 3 == 0 ? accGoalChain : replGoalChain) = true;
        // Overwritten on each pass, so after the loop these two describe the last task in table
        // order.
        lastGroup = group;
        lastIsGoal = !daily;
        // The watched object exists.
        const int object = t.ObjectId / 100, kind = t.ObjectId % 100;
        // Negative codes are led to one case, which accepts -1 alone, meaning no particular
        // object. Other codes split like award ids: 100114 is monster 1001, kind 14.
        switch (t.ObjectId < 0 ? -1 : kind) {
            case -1: EXPECT_EQ(t.ObjectId, -1) << id; break;
            case 10: EXPECT_NE(d().getRoleConfigManager()->getRoleInfo(object), nullptr) << id; break;
            case 11: EXPECT_NE(d().getSkillConfigManager()->getSkillInfo(object), nullptr) << id; break;
            case 12:
                // Kind 12 has two meanings: for type 35 the object is a row of the coin table, and
                // for other types it is currency 1 or 2.
                if (type == 35) {
                    EXPECT_NE(d().getCoinConfigManager()->getCoinInfo(object), nullptr) << id;
                } else {
                    EXPECT_TRUE(object == 1 || object == 2) << id;
                }
                break;
            case 13:
                // Type 15 must watch the fixed code 113 and is not looked up as a prop code of its
                // own.
                if (type == 15) {
                    EXPECT_EQ(t.ObjectId, 113) << id;
                } else {
                    EXPECT_NE(d().getPropConfigManager()->getPropInfo(object), nullptr) << id;
                }
                break;
            case 14: EXPECT_NE(d().getMonsterConfigManager()->getMonsterInfo(object), nullptr) << id; break;
            case 15: EXPECT_NE(d().getObstacleConfigManager()->getObstacleInfo(object), nullptr) << id; break;
            default: ADD_FAILURE() << id << " watches object code " << t.ObjectId;
        }
        // A prop reward packs the prop code and one last digit, which must not be 0: 10262 splits
        // into prop 1026 and 2. Zero or less means the task gives no prop.
        if (t.Awardprop > 0) {
            EXPECT_NE(d().getPropConfigManager()->getPropInfo(t.Awardprop / 10), nullptr) << id;
            EXPECT_GE(t.Awardprop % 10, 1) << id;
        }
    }
    for (int type : {10, 11, 12, 13, 14, 15, 16, 17, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35})
        EXPECT_TRUE(types.count(type)) << "task type " << type;
    EXPECT_GE(dailyGroups.size(), 5u) << "a sign-in draws five daily groups";
    EXPECT_TRUE(lastIsGoal) << "the last group of the table is a goal group, group " << lastGroup;
    EXPECT_TRUE(accGoalChain);
    EXPECT_TRUE(replGoalChain);
    bool single = false;
    // Groups of one task are wanted as well as chains, so that both shapes stay in the shipped
    // table.
    for (const auto& [group, size] : goalGroupSize) single |= size == 1;
    EXPECT_TRUE(single) << "a goal group of one task";
}

TEST_F(SampleData, RewardsResolve) {
    EXPECT_EQ(d().getSignInConfigManager()->getSignInInfos().size(), 7u);
    for (const auto& day : d().getSignInConfigManager()->getSignInInfos())
        EXPECT_GT(day.AwardCoin + day.AwardDiamond, 0) << "week " << day.Week;

    std::set<int> probs;
    bool hidden = false;
    for (const auto& [id, award] : d().getAwardConfigManager()->getAwardInfos()) {
        expectAwardsResolve(award.Award, "award " + std::to_string(id));
        // An award id ending in 0 is a hidden one; its PROB is left out of the set, so values 1
        // and 3 must come from ordinary awards.
        if (id % 10 == 0) hidden = true;
        else probs.insert(award.PROB);
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(probs.count(1) && probs.count(3));

    std::set<int> shopTypes, discounts;
    for (const auto& [id, goods] : d().getShopConfigManager()->getShopInfos()) {
        // Goods for coins count as 1 and any other type as 2, so the check asks that both sides of
        // the shop are stocked without naming the second type.
        shopTypes.insert(goods->Type == SHOP_GOODS_COIN ? 1 : 2);
        discounts.insert(goods->Discount);
        EXPECT_GT(goods->Get, 0) << id;
    }
    EXPECT_EQ(shopTypes, (std::set<int>{1, 2}));
    EXPECT_TRUE(discounts.count(85) && discounts.count(100));

    std::map<int, int> perLevel;
    for (const auto& [id, q] : d().getPaperConfigManager()->getQueInfos()) {
        ++perLevel[q->Number];
        EXPECT_FALSE(q->Question.empty() || q->Answer1.empty() || q->Answer4.empty()) << id;
    }
    // Reading a missing level through operator[] creates it with 0, so a level without questions
    // fails the check instead of throwing.
    for (int level = 1; level <= 3; ++level) EXPECT_GE(perLevel[level], 2) << "questions of Number " << level;
}

TEST_F(SampleData, LeagueGroupsAndRewards) {
    const auto& groups = d().getGroupConfigManager()->getGroupInfos();
    for (int id = 10; id <= 17; ++id) {
        ASSERT_TRUE(groups.count(id)) << id;
        const _groupInfo& g = groups.at(id);
        EXPECT_LT(g.Min, g.Max) << id;
        // The span of a group must be at least 60: 100 to 160 passes, while 100 to 159 gives 59 /
        // 60, which is below 1.
        EXPECT_GE((g.Max - g.Min) / 60, 1) << id;
        EXPECT_FALSE(g.GroupName.empty()) << id;
        EXPECT_FALSE(g.Ico.empty()) << id;
        // The eight groups times 30 ranks must each find a reward row, so a gap between two rank
        // ranges shows up here with its group and rank.
        for (int rank = 1; rank <= 30; ++rank)
            EXPECT_NE(d().getGroupAwardConfigManager()->findGroupAward(id, rank), nullptr) << id << " rank " << rank;
    }
    // The other direction: a row must name a group that exists, and its rank range must not run
    // backwards, as a reversed range would match no rank.
    for (const auto& row : d().getGroupAwardConfigManager()->getGroupAwardInfos()) {
        EXPECT_TRUE(groups.count(row.group())) << row.ID;
        EXPECT_LE(row.firstRank(), row.lastRank()) << row.ID;
        EXPECT_GE(row.AwardId / 1000, 1) << row.ID;
    }
}

TEST_F(SampleData, PayPacks) {
    std::set<int> kinds, digits, limits;
    bool zeroWeight = false;
    for (const auto& [id, pack] : d().getPackPayConfigManager()->getPackInfo()) {
        // The last digit of the pack id is its kind and must be 0 or 1, with both in use. Price
        // digits and limits are looser: the listed values must occur, but others may too.
        kinds.insert(id % 10);
        digits.insert(digit(pack.price));
        limits.insert(pack.time);
        // One pack with weight zero must exist, so the table keeps an entry that differs from the
        // packs with a share in the draw.
        zeroWeight |= pack.prob == 0;
        EXPECT_FALSE(pack.picture.empty()) << id;
        expectAwardsResolve(pack.awards, "pack " + std::to_string(id));
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1}));
    EXPECT_TRUE(digits.count(1) && digits.count(2) && digits.count(3));
    EXPECT_TRUE(limits.count(0) && limits.count(1) && limits.count(2));
    EXPECT_TRUE(zeroWeight);
}

TEST_F(SampleData, TuningLists) {
    const AHashConfigManager* h = d().getAHashConfigManager();
    ASSERT_EQ(h->vipInfos.size(), 2u) << "VIP and super VIP";
    for (const VipInfo& vip : h->vipInfos) {
        expectAwardsResolve(vip.gifts, "vip gift");
        EXPECT_FALSE(vip.lines.empty());
    }
    // One price list for each of the three paper levels, which PropsOfEveryType ties to props 1026
    // to 1028.
    ASSERT_EQ(h->quizPrices.size(), 3u);
    for (const auto& tier : h->quizPrices) EXPECT_FALSE(tier.empty());
    EXPECT_FALSE(h->enargyInfos.empty());
    for (const EnargyInfo& step : h->enargyInfos) EXPECT_GT(step.stamina, 0);
    EXPECT_FALSE(h->renamePrices.empty());
    EXPECT_FALSE(h->drawPrices.empty());
    EXPECT_FALSE(h->refreshPrices.empty());
    EXPECT_GT(h->yueKaInfo.claims, 0);
    // This is a single award id without a count, so it is resolved directly and not through the
    // list check.
    EXPECT_TRUE(awardResolves(h->yueKaInfo.award));
    expectAwardsResolve(h->shareAwards, "share");
    expectAwardsResolve(h->videoAwards, "video");
    EXPECT_FALSE(h->discountInfos.empty());
    EXPECT_FALSE(h->libaoInfo.ints.empty());
}

TEST_F(SampleData, NameLists) {
    // Names end up in the save record: no record separators, no empty or padded name.
    const std::vector<std::string> names = lines("data/randname.txt");
    EXPECT_GE(names.size(), 31u) << "a league table of 30 plus the player";
    // A set drops repeats, so equal sizes mean that no name occurs twice and rivals can be told
    // apart by name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        // The comma and line ends would also break a name out of a CSV cell or a line, so they are
        // refused along with the separators.
        EXPECT_EQ(name.find_first_of("#+*\r\n,"), std::string::npos) << name;
        EXPECT_NE(name.front(), ' ');
        EXPECT_NE(name.back(), ' ');
    }
    // An empty word would match every nickname.
    const std::vector<std::string> bad = lines("data/badname.txt");
    EXPECT_GE(bad.size(), 3u);
    for (const std::string& word : bad) {
        EXPECT_FALSE(word.empty());
        EXPECT_EQ(word.find_first_of("\r\n"), std::string::npos) << word;
    }
}

TEST_F(SampleData, FilesAreCrlfText) {
    // The table names are listed by hand, so a new table is checked only once it is added here.
    for (const char* name :
         {"role", "roleup", "skill",  "skillLevel", "global", "level", "monster", "obstacle",   "enemy", "coin",
          "prop", "task",   "signin", "award",      "shop",   "paper", "group",   "groupAward", "packa", "allhash"}) {
        const std::string file = std::string("data/") + name + ".csv";
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
        ASSERT_FALSE(text.empty()) << file;
        // Every line feed belongs to a "\r\n".
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                // Testing i > 0 first keeps the look at the previous byte inside the text when the
                // file starts with a line feed.
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << file << " at byte " << i;
            }
        const auto fileLines = Util::spilt(text, "\r\n");
        ASSERT_GT(fileLines.size(), 3u) << file;
        // The type line has one known word per column name.
        const auto names = Util::spilt(fileLines[1], ",");
        const auto types = Util::spilt(fileLines[2], ",");
        EXPECT_EQ(names.size(), types.size()) << file;
        for (const auto& t : types)
            EXPECT_TRUE(t == "bool" || t == "int" || t == "float" || t == "string") << file << ": " << t;
        // Every data row has one cell per column.
        for (size_t i = 3; i < fileLines.size(); ++i) {
            // Skips blank lines, such as one left after a final line end, which would otherwise
            // count as a row with too few cells.
            if (fileLines[i].empty()) continue;
            // A stray comma inside a text cell adds a cell and fails here. The line number in the
            // message counts from 0.
            EXPECT_EQ(Util::spilt(fileLines[i], ",").size(), names.size()) << file << " line " << i;
        }
    }
}

TEST_F(SampleData, NewPlayerProfileBuildsFromTheTables) {
    // This profile was built during the shared load in an empty writable directory, so it shows
    // what a first start gives.
    const UserDataManager* user = d().getUserDataManager();
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->isLoaded());
    // The first league build needs groups 9 -> 10 and the rivals' roles and skills.
    EXPECT_EQ(user->getGroup(), 10);
    // Thirty rows fit the ranks 1 to 30 that LeagueGroupsAndRewards checks for rewards.
    ASSERT_EQ(user->getRankInfo().size(), 30u);
    for (const _rankInfo& row : user->getRankInfo()) {
        // Rivals are made up while the profile is built, so their role, level and skill must exist
        // in the tables just as the player's do.
        EXPECT_NE(d().getRoleUpManager()->getRoleUpInfo(row.role, row.roleLevel), nullptr)
            << "rival " << row.name << " role " << row.role << " level " << row.roleLevel;
        EXPECT_NE(d().getSkillConfigManager()->getSkillInfo(row.skill), nullptr) << row.name;
        EXPECT_FALSE(row.name.empty());
    }
    EXPECT_EQ(user->getCurSelRole(), 1001);
    EXPECT_EQ(user->getRoles().count(1001), 1u);
    EXPECT_EQ(user->getSkills().count(1001), 1u);
}

}  // namespace
