// The profile tests' world: small tables of our own written to a private
// resource folder, a private writable folder with a fresh key-value store,
// a fixed time zone and virtual clock, a seeded random source, and a
// recorder of the start-screen refresh messages.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/RunOnceDataManager.h"
#include "data/UserDataManager.h"
#include "data/UserRandomName.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/UserDefault.h"
#include "data/HeartCycle.h"

namespace profiletest {

// Local midnight that begins 2024-03-10 in Asia/Shanghai (UTC+8, no daylight saving).
constexpr int kDay0 = 1710000000;
// One day in seconds. The zone has no daylight saving, so kDay0 + n * kDay is again a local
// midnight for any n.
constexpr int kDay = 86400;
// Noon of that day: the clock every test starts at.
constexpr int kNoon = kDay0 + 12 * 3600;

// Joins a table in the layout the tests feed to the loaders: a title line, the column names, the
// column types, then the rows, each ended by CRLF. Nothing is quoted or checked, so names, types
// and every row need the same number of commas, and a comma inside a cell would shift the cells
// after it.
inline std::string csv(const std::string& names, const std::string& types, const std::vector<std::string>& rows) {
    std::string text = "table\r\n" + names + "\r\n" + types + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// Fills the 17 columns of roleup.csv: the ID, eleven zeros for AttackTime to ScoreAddPercentage,
// the four given values, and 0 for UpCostMoney. The zeros are counted by hand, so a column added
// to the header must be added here too.
inline std::string roleUpRow(int id, int coinAdd, int coins, int diamonds, int top) {
    return std::to_string(id) + ",0,0,0,0,0,0,0,0,0,0,0," + std::to_string(coinAdd) + "," + std::to_string(coins) +
           "," + std::to_string(diamonds) + "," + std::to_string(top) + ",0";
}

// Fills the 11 columns of skillLevel.csv. ScoreAdd, Time, AttackGap, SlotNumber, Energy and
// UpCostMoney stay 0, so only CoinAdd, the two costs and MaxPrice differ between rows.
inline std::string skillUpRow(int id, int coinAdd, int coins, int diamonds, int maxPrice) {
    return std::to_string(id) + ",0," + std::to_string(coinAdd) + ",0,0,0,0," + std::to_string(coins) + "," +
           std::to_string(diamonds) + "," + std::to_string(maxPrice) + ",0";
}

// The three award columns default to 0, so a row names only the awards it gives; a prop award
// needs explicit zeros before it, as in task 1002201.
inline std::string taskRow(int id, int object, int number, int coin = 0, int jewel = 0, int prop = 0) {
    return std::to_string(id) + "," + std::to_string(object) + "," + std::to_string(number) + "," +
           std::to_string(coin) + "," + std::to_string(jewel) + "," + std::to_string(prop) + ",t.png,task";
}

// The task table of the tests.
//  goal groups: 1001 accumulating role levels (three steps, the third
//  watching another role), 1002 replacing role levels, 1201 accumulating
//  shop coins, 2601 replacing jumps, 2701 accumulating distance, 2801
//  replacing score, 3501 (the table's last group) replacing coins;
//  daily groups: 1501 (two tasks), 1601 accumulating quiz, 1701, 2601, 3301.
inline std::vector<std::string> defaultTaskRows() {
    // The first four digits of an ID are the group: 1001001 to 1001003 are the three steps of
    // 1001. In these rows the fifth digit goes with the kind: 0 for an accumulating goal, 2 for a
    // replacing one, 1 for a daily task and 3 for the accumulating daily one. That is how 2601 can
    // be a goal (2601201) and a daily group (2601101) at once.
    return {
        taskRow(1001001, 100110, 2, 500), taskRow(1001002, 100110, 4, 1000, 5),
        taskRow(1001003, 100210, 1, 100), taskRow(1002201, 100110, 3, 0, 0, 10013),
        taskRow(1002202, 100110, 5, 200), taskRow(1201001, 212, 1000, 0, 10),
        taskRow(1501101, 113, 2, 50),     taskRow(1501102, 113, 3, 60),
        taskRow(1601301, -1, 1, 0, 2),    taskRow(1701101, -1, 1, 30),
        taskRow(2601101, -1, 20, 40),     taskRow(2601201, -1, 10, 70),
        taskRow(2701001, -1, 1000, 80),   taskRow(2801201, -1, 5000, 90),
        taskRow(3301101, 100114, 5, 20),  taskRow(3501201, 10112, 100, 10),
    };
}

// Table files by name under "data/"; tests replace entries before load().
inline std::map<std::string, std::string> defaultTables() {
    std::map<std::string, std::string> t;
    t["role.csv"] =
        csv("ID,Order,Name,Cost,StartLevel,ScoreAdd,GoldAdd,Jump,File,FunDecribe,EnergyAdd,SkillScoreAdd,PropScoreAdd,"
            "KillScoreAdd,CoinScoreAdd,RelayWeight",
            "int,int,string,int,int,int,int,int,string,string,int,int,int,int,int,int",
            {"1001,1,A,0,1,0,0,2,r.json,f,0,0,0,0,0,5", "1002,2,B,0,1,0,0,2,r.json,f,0,0,0,0,0,3",
             "1003,3,C,0,1,0,0,3,r.json,f,0,0,0,0,0,2"});
    // An ID is the role times 100 plus the level, so role 1001 has levels 1 to 4, 1002 has 1 to 3
    // and 1003 has 1 and 2. Only the last row of each role carries a nonzero UpTopCostMoney.
    t["roleup.csv"] =
        csv("ID,AttackTime,AttackGap,AttackSlot,DefenseTime,SpeedUpTime,MagnetTime,LifeRecover,LifeRecoverShow,"
            "LifeValue,EnergyAddPercentage,ScoreAddPercentage,CoinAddPercentage,UpCostCoins,UpCostDiamond,"
            "UpTopCostMoney,UpCostMoney",
            "int,float,float,int,float,float,float,int,int,int,int,int,int,int,int,int,int",
            {roleUpRow(100101, 0, 0, 0, 0), roleUpRow(100102, 20, 500, 0, 0), roleUpRow(100103, 0, 1000, 5, 0),
             roleUpRow(100104, 0, 1000, 0, 5002), roleUpRow(100201, 0, 3000, 0, 0), roleUpRow(100202, 0, 2000, 0, 0),
             roleUpRow(100203, 0, 2000, 0, 301), roleUpRow(100301, 0, 0, 60, 0), roleUpRow(100302, 0, 0, 0, 393)});
    t["skill.csv"] = csv("ID,Type,Obstacle,Invincible,LevelUp,Star,Score,Price,Name,Ico,Sound,Note,RelayWeight",
                         "int,int,bool,bool,int,int,int,int,string,string,string,string,int",
                         {"1001,1,0,0,3,3,0,0,S1,i,s,n,4", "1002,2,0,0,2,3,0,0,S2,i,s,n,3",
                          "1003,3,0,0,1,3,0,0,S3,i,s,n,2", "1004,4,0,0,1,3,0,0,S4,i,s,n,1"});
    // Skill 1001 has three level rows, 1002 two and 1003 one. Skill 1004 has none, so a lookup of
    // its levels meets a skill without rows.
    t["skillLevel.csv"] =
        csv("ID,ScoreAdd,CoinAdd,Time,AttackGap,SlotNumber,Energy,UpCoin,UpDiamond,MaxPrice,UpCostMoney",
            "int,int,int,float,float,int,int,int,int,int,int",
            {skillUpRow(100101, 0, 0, 0, 0), skillUpRow(100102, 10, 800, 0, 0), skillUpRow(100103, 0, 0, 10, 2002),
             skillUpRow(100201, 0, 1500, 0, 0), skillUpRow(100202, 0, 0, 8, 151), skillUpRow(100301, 0, 0, 20, 0)});
    // In the type 2 rows parm is a list of role IDs joined by #, since a comma would start a new
    // cell.
    t["prop.csv"] =
        csv("code,order,rate,name,type,parm,width,height,buy,price,score,icon,note",
            "int,int,int,string,int,string,float,float,bool,int,int,string,string",
            {"1,1,0,egg,0,,0,0,1,0,0,i,n", "5,2,0,stamina,0,,0,0,0,0,0,i,n", "1001,3,1,attack,1,,60,60,1,500,0,i,n",
             "1003,4,1,dash,4,,60,60,1,300,0,i,n", "1010,5,1,free,8,,60,60,1,0,0,i,n",
             "2001,6,0,p1,2,1002#1003,60,60,0,0,0,i,n", "2002,7,0,p2,2,1003#1001,60,60,0,0,0,i,n",
             "2003,8,0,p3,2,1002,60,60,0,0,0,i,n", "1026,9,0,A,11,3,60,60,0,0,0,i,n",
             "1027,10,0,B,11,2,60,60,0,0,0,i,n", "1028,11,0,C,11,1,60,60,0,0,0,i,n"});
    t["task.csv"] = csv("ID,ObjectId,Number,AwardCoin,Awardjewel,Awardprop,Ico,Decribe",
                        "int,int,int,int,int,int,string,string", defaultTaskRows());
    t["paper.csv"] =
        csv("ID,Number,Question,Answer1,Answer2,Answer3,Answer4", "int,int,string,string,string,string,string",
            {"1,1,q,a,b,c,d", "2,1,q,a,b,c,d", "5,2,q,a,b,c,d", "7,2,q,a,b,c,d", "9,3,q,a,b,c,d"});
    std::vector<std::string> groups;
    // Eight groups, 10 to 17, whose score range grows with the number: group 10 gets Min 1000 and
    // Max 10000, group 17 gets 8000 and 80000. ScoreUp is 10 and LevelUp 0 in all of them.
    for (int g = 10; g <= 17; ++g)
        groups.push_back(std::to_string(g) + ",G" + std::to_string(g) + ",g.png,10,0,500200," +
                         std::to_string(1000 * (g - 9)) + "," + std::to_string(10000 * (g - 9)));
    t["group.csv"] =
        csv("ID,GroupName,Ico,ScoreUp,LevelUp,AwardID,Min,Max", "int,string,string,int,int,int,int,int", groups);
    t["allhash.csv"] =
        csv("ID,STR,CONT", "int,string,string", {"107,301*212*10000*10*10*10*0*20#981*112*100*20*20*20*0*50,a*b#c*d"});
    // Forty names, one unusable line with a record separator and one empty line.
    std::string names;
    for (int i = 0; i < 40; ++i) names += "name" + std::to_string(i) + "\r\n";
    // The final name has no line end, so a reader that takes only finished lines would lose it.
    // The usable names are name0 to name39 and this one.
    names += "bad#name\r\n\r\nlast";
    t["randname.txt"] = names;
    return t;
}

// League scores from `top` down by `step` for 30 rows.
inline std::vector<int> falling(int top, int step) {
    // The last row holds top - 29 * step: falling(3000, 100) ends at 100, and a larger step would
    // run below zero.
    std::vector<int> s;
    for (int i = 0; i < 30; ++i) s.push_back(top - i * step);
    return s;
}

// A consistent version-28 record of a player in `group` whose league rows
// carry `scores` (best first), the player's row at index playerAt.
inline std::string leagueRecord(int group, const std::vector<int>& scores, int playerAt, int dailyMax = 0,
                                int groupTime = kDay0) {
    std::string rows;
    for (size_t i = 0; i < scores.size(); ++i) {
        // The player's row takes the bare group * 100 and the others add their index plus one, so
        // IDs stay unique. In group 12 with playerAt 2 the rows are 1201, 1202, 1200, 1204 and so
        // on, and 1203 is not used. A playerAt outside the scores gives no row the player's ID.
        const int id = static_cast<int>(i) == playerAt ? group * 100 : group * 100 + static_cast<int>(i) + 1;
        if (!rows.empty()) rows += "+";
        rows += std::to_string(id) + "*" + std::to_string(1001 + static_cast<int>(i) % 3) + "*" +
                std::to_string(scores[i]) + "*1*1001*" + std::to_string(i + 1) + "*n" + std::to_string(i) + "*0";
    }
    // Sections are split by #, fields by + and list items by *. The player's rank is written as
    // playerAt + 1, the same value the league row carries, which keeps the two places in
    // agreement. A doubled # is an empty section and must stay, or the league rows would move to
    // another position.
    return "28#100+10000+0+0+1001+0+0+0+0+0+0+" + std::to_string(kNoon) + "#0+10+" + std::to_string(group) +
           "+0+me+5+" + std::to_string(playerAt + 1) + "+0+0+" + std::to_string(dailyMax) + "+0+17#" +
           "0+0+0+0+0+-1+0+" + std::to_string(groupTime) + "+0+0+0+0+0#1001*1*1001##1001001*0##1001*1##" + rows + "##";
}

// Collects what the start screen would be told.
class Recorder : public engine::Ref {
public:
    // Registers this object's address with the shared manager, so the destructor has to unregister
    // with the same message, handler and object before the memory goes away.
    Recorder() { CUiManage::getInstance()->registerMessage(WIDGET_MSG_START_REFRESH, &Recorder::handleMsg, this); }
    ~Recorder() override {
        CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_START_REFRESH, &Recorder::handleMsg, this);
    }
    // Adds one entry to both lists per message, so ids[i] and values[i] belong together. A null
    // payload is noted as -1 and 0. A payload without data also gives 0, so a value of 0 alone
    // does not show that a number was sent. The data pointer is read as an int.
    int handleMsg(WIDGET_MSG, void* data) {
        auto* payload = static_cast<MSGDATA*>(data);
        ids.push_back(payload ? payload->getMsgId() : -1);
        values.push_back(payload && payload->getData() ? *static_cast<int*>(payload->getData()) : 0);
        if (onMessage) onMessage();
        return 0;
    }
    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    // Empties both lists together to keep their indexes in step; the registration and the
    // onMessage hook stay.
    void clear() {
        ids.clear();
        values.clear();
    }
    std::vector<int> ids;
    std::vector<int> values;
    // Optional hook, run inside handleMsg after the message is recorded, so a test can look at the
    // profile at the moment of the message.
    std::function<void()> onMessage;
};

// Gives each test its own folders and resets the process-wide state that tests share. A test may
// change tables or plant a record with store(), then calls load(), and only after that may it use
// profile() or run(), because dm is null until then. reload() plays an application restart within
// the same test.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Asia/Shanghai", 1);
        // The C library takes up the new TZ value here, before any local date is worked out.
        tzset();
        engine::Clock::useVirtual(kNoon);
        static int counter = 0;
        // The process ID keeps parallel test programs apart and the counter keeps the tests of one
        // program apart, so no test finds another's save.
        root_ = std::filesystem::temp_directory_path() /
                ("profile_tests_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root_ / "res/ui/data");
        std::filesystem::create_directories(root_ / "save");
        tables = defaultTables();
        engine::FileUtils::getInstance()->setWritablePath((root_ / "save").string() + "/");
        engine::FileUtils::getInstance()->setResourceRoot((root_ / "res").string());
        // With this search path, a request for "data/role.csv" resolves to res/ui/data/role.csv,
        // the place writeTables() fills.
        engine::FileUtils::getInstance()->setSearchPaths({"ui"});
        srand48(20240310);
        // These are static members that outlive a single test; without the reset a test would
        // start with what the one before it left.
        UserDataManager::sLastRankScore = 0;
        HeartCycle::start = -1;
        RunOnceDataManager::setAdsAllowed(nullptr);
        // The sink captures this fixture, so TearDown() must remove it before the fixture is
        // destroyed. Only the text is kept, not the tag.
        engine::setLogSink([this](const std::string&, const std::string& text) { logs.push_back(text); });
        recorder = std::make_unique<Recorder>();
    }

    void TearDown() override {
        // The recorder leaves the message manager first. The registry then goes while the store,
        // log sink and virtual clock are still in place, so whatever its destructor does stays in
        // the test's world.
        recorder.reset();
        dm.reset();
        engine::UserDefault::destroyInstance();
        engine::setLogSink(nullptr);
        engine::Clock::useSystem();
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        std::filesystem::remove_all(root_, ec);
    }

    // Writes the tables and runs the registry's whole load (tables, then the
    // save record "defaultuser"); returns the registry's profile.
    UserDataManager& load() {
        writeTables();
        dm = std::make_unique<DataManager>();
        float progress = 0.f;
        // Each tick does part of the load and a nonzero result ends the loop. The limit of 1000
        // ticks stops a load that never finishes from hanging the test run.
        for (int guard = 0; guard < 1000 && dm->loadResTick(progress) == 0; ++guard) {}
        return *dm->getUserDataManager();
    }

    // The same load over the game's own data files.
    UserDataManager& loadGameData() {
        // Only the resource root changes; saves still go to the private folder, and edits to
        // tables have no effect here.
        engine::FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
        dm = std::make_unique<DataManager>();
        float progress = 0.f;
        for (int guard = 0; guard < 1000 && dm->loadResTick(progress) == 0; ++guard) {}
        return *dm->getUserDataManager();
    }

    void writeTables() {
        for (const auto& [name, text] : tables) {
            // Binary mode keeps the CRLF line ends as written. An existing file is replaced, but
            // an entry erased from tables after an earlier write leaves its file behind.
            std::ofstream out(root_ / "res/ui/data" / name, std::ios::binary);
            out << text;
        }
    }

    // Ends as the application does (the profile's last save, then the registry) and loads everything again.
    UserDataManager& reload() {
        EXPECT_TRUE(profile().saveAtExit());
        // The old registry is destroyed before load() makes the new one, because a plain
        // assignment in load() would build the new one first. References taken from the earlier
        // load() or profile() are dead from here on.
        dm.reset();
        UserRandomName::reset();
        return load();
    }

    UserDataManager& profile() { return *dm->getUserDataManager(); }
    RunOnceDataManager& run() { return *dm->getRunOnceDataManager(); }

    static std::string stored(const std::string& key = "defaultuser") {
        return engine::UserDefault::getInstance()->getStringForKey(key);
    }
    // Undoes the Base64 layer, so a test can compare plain record text; store() is the reverse and
    // can plant a record before load().
    static std::string storedText(const std::string& key = "defaultuser") {
        return engine::Base64::decodeToString(stored(key));
    }
    static void store(const std::string& text, const std::string& key = "defaultuser") {
        engine::UserDefault::getInstance()->setStringForKey(key, engine::Base64::encode(text));
    }
    // The bad-record copies kept aside, oldest first: key and stored value.
    static std::vector<std::pair<std::string, std::string>> badCopies() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& key : engine::UserDefault::getInstance()->keysWithPrefix("defaultuser.bad."))
            out.emplace_back(key, stored(key));
        // Pairs sort by key text, so the order follows age only while the key suffixes sort that
        // way as text.
        std::sort(out.begin(), out.end());
        return out;
    }
    int profileLogLines() const {
        int n = 0;
        // Counts over everything logged since SetUp(); rfind with position 0 matches only at the
        // start of the line.
        for (const std::string& l : logs)
            if (l.rfind("profile:", 0) == 0) ++n;
        return n;
    }

    std::filesystem::path root_;
    std::map<std::string, std::string> tables;
    std::unique_ptr<DataManager> dm;
    std::unique_ptr<Recorder> recorder;
    std::vector<std::string> logs;
};

}  // namespace profiletest
