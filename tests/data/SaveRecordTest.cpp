// The save record: the new player's record, the round trip, bad and short
// records, the destructor's save and a kill in the middle of saving.
#include <csignal>
#include <sys/wait.h>

#include "ProfileInspector.h"
#include "ProfileTestSupport.h"
#include "data/Util.h"
#include "common/KillTrials.h"

using namespace profiletest;

namespace {

// Empty fields have to survive the split, also at the end: a new player's record ends in "##", and
// the tests still count 13 fields.
std::vector<std::string> fieldsOf(const std::string& text) { return Util::spilt(text, "#"); }

// What every loaded profile must satisfy, whatever the stored record held.
void expectConsistent(UserDataManager& p) {
    // Size and rank range are asserted before the rank is used as an index below. A failed ASSERT
    // returns from this helper only; the calling test goes on after it.
    ASSERT_EQ(p.getRankInfo().size(), 30u);
    ASSERT_GE(p.getRankNum(), 1);
    ASSERT_LE(p.getRankNum(), 30);
    // Ranks count from 1, so rank 5 is index 4. The player's own row is recognised by the id group
    // * 100, for example 1200 in group 12; rivals carry other ids.
    EXPECT_EQ(p.getRankInfo()[p.getRankNum() - 1].id, p.getGroup() * 100);
    EXPECT_GE(p.getGroup(), 10);
    EXPECT_LE(p.getGroup(), 17);
    for (size_t i = 0; i < p.getRankInfo().size(); ++i) EXPECT_EQ(p.getRankInfo()[i].rank, static_cast<int>(i) + 1);
    ASSERT_NE(p.getCurSelRoleUser(), nullptr);
    EXPECT_TRUE(p.getSkills().count(p.getCurSkill()));
    EXPECT_GE(p.getCoin(), 0);
    EXPECT_GE(p.getDiamond(), 0);
    ASSERT_NE(p.getPlayerRankRow(), nullptr);
}

}  // namespace

TEST_F(ProfileTest, NewPlayerRecordHasThirteenFieldsAndTheDefaultsOfEverySection) {
    load();
    const std::string text = storedText();
    const auto f = fieldsOf(text);
    ASSERT_EQ(f.size(), 13u) << text;
    EXPECT_EQ(f[0], "28");
    // Twelve values joined by '+'. Index 1 holds the coins, index 4 the selected role, and the
    // last one the stamina refill start, which for a new player is the current clock.
    EXPECT_EQ(f[1], "100+10000+0+0+1001+0+0+0+0+0+0+" + std::to_string(kNoon));
    // This section is compared in pieces because the nickname at index 4 is drawn at random. Of
    // the fixed values, index 2 is the league group and index 6 the rank.
    const auto s2 = Util::spilt(f[2], "+");
    ASSERT_EQ(s2.size(), 12u);
    EXPECT_EQ(s2[0] + "+" + s2[1] + "+" + s2[2] + "+" + s2[3], "0+10+10+0");
    EXPECT_TRUE(s2[4].rfind("name", 0) == 0 || s2[4] == "last") << s2[4];
    EXPECT_EQ(s2[5] + "+" + s2[6] + "+" + s2[7] + "+" + s2[8] + "+" + s2[9] + "+" + s2[10] + "+" + s2[11],
              "0+30+0+0+0+0+17");
    EXPECT_EQ(f[3], "0+0+0+0+0+-1+0+" + std::to_string(kDay0) + "+0+0+0+0+0");
    // A role item reads role*level*skill, so role 1001 starts at level 1 carrying skill 1001.
    // Skill items further down are shorter: skill*level.
    EXPECT_EQ(f[4], "1001*1*1001");
    EXPECT_EQ(f[5], "");
    // The lowest task of each goal group; daily tasks wait for the first sign-in.
    EXPECT_EQ(f[6], "1001001*0+1002201*0+1201001*0+2601201*0+2701001*0+2801201*0+3501201*0");
    // One counter per key an accumulating task watches (daily ones too), ascending.
    EXPECT_EQ(f[7], "-84*0+-73*0+21212*0+10011010*0+10021010*0");
    EXPECT_EQ(f[8], "1001*1");
    EXPECT_EQ(f[9], "");
    EXPECT_EQ(f[11], "");
    EXPECT_EQ(f[12], "");
    // The last two sections are empty, so the text must end in two separators. Dropping them would
    // change the field count.
    EXPECT_EQ(text.substr(text.size() - 2), "##");

    // The first league table: 30 rows in group 10, the player last with score 0.
    const auto rows = Util::spilt(f[10], "+");
    ASSERT_EQ(rows.size(), 30u);
    const auto last = Util::spilt(rows[29], "*");
    ASSERT_EQ(last.size(), 8u);
    EXPECT_EQ(last[0], "1000");             // id: group * 100
    EXPECT_EQ(last[1], "1001");             // role
    EXPECT_EQ(last[2], "0");                // score
    // The two columns are joined as strings, so "1" and "1001" give "11001"; nothing is added up.
    EXPECT_EQ(last[3] + last[4], "11001");  // level 1, skill 1001
    EXPECT_EQ(last[5], "30");               // rank
    EXPECT_EQ(last[6], s2[4]);              // the nickname
    EXPECT_EQ(last[7], "0");                // vip
}

// Rival scores are random, so the test checks bounds instead of values. After 29 increments the
// top rival lies between 1000 + 29 * 150 = 5350 and 1000 + 29 * 300 = 9700, still under the
// group's Max of 10000.
TEST_F(ProfileTest, FirstLeagueTableRisesFromMinByOneToTwoStepsPerRow) {
    UserDataManager& p = load();
    EXPECT_EQ(p.getGroup(), 10);
    EXPECT_EQ(p.getRankNum(), 30);
    const auto& rows = p.getRankInfo();
    ASSERT_EQ(rows.size(), 30u);
    // Group 10: Min 1000, Max 10000, step (10000 - 1000) / 60 = 150.
    std::vector<int> rivals;
    for (const _rankInfo& r : rows) {
        // Id 1000 is the player's row with score 0. It would break the lower bound, so only the 29
        // rivals are collected.
        if (r.id == 1000) continue;
        EXPECT_GE(r.role, 1001);
        EXPECT_LE(r.role, 1003);
        EXPECT_GE(r.skill, 1001);
        EXPECT_LE(r.skill, 1004);
        EXPECT_FALSE(r.name.empty());
        // '#' separates the record's sections, so a name containing it would shift the sections
        // behind it when the record is read back.
        EXPECT_EQ(r.name.find('#'), std::string::npos);
        rivals.push_back(r.score);
    }
    // The table is stored best first. Sorted ascending, neighbouring scores differ by exactly one
    // increment, which the loop below relies on.
    std::sort(rivals.begin(), rivals.end());
    // Built ids 1..29 carry the values after 1..29 increments of 150 to 300.
    EXPECT_GE(rivals.front(), 1000 + 150);
    EXPECT_LE(rivals.front(), 1000 + 300);
    for (size_t i = 1; i < rivals.size(); ++i) {
        EXPECT_GE(rivals[i] - rivals[i - 1], 150);
        EXPECT_LE(rivals[i] - rivals[i - 1], 300);
    }
    // Sorted best first.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score);
}

TEST_F(ProfileTest, NewPlayerRecordIsTheSameForTheSameClockAndSeed) {
    load();
    const std::string first = stored();
    // Deleting the stored value makes the next load build a new player instead of reading the
    // first one. The random sequence and the name source must both go back to their starting
    // state, or names and rival scores would differ.
    dm.reset();
    engine::UserDefault::getInstance()->deleteValueForKey("defaultuser");
    srand48(20240310);
    UserRandomName::reset();
    load();
    EXPECT_EQ(stored(), first);
}

// The changes are made with the save flag off and written by one save(). A second manager then
// reads the same key while the first is still alive, so the comparison is between two independent
// objects.
TEST_F(ProfileTest, SaveThenLoadGivesBackEveryField) {
    UserDataManager& p = load();
    p.setDisIndex(-1, false);
    p.setDisAllTime(3600, false);
    // Negative values are states of a task, not progress, and must come back with their sign. The
    // '-' must not be mistaken for a separator.
    p.getTaskUserInfos().tasks[1001001] = -2;
    p.getTaskUserInfos().tasks[1002201] = -1;
    p.getTaskUserInfos().doneTaskCount = 1;
    p.getTaskUserInfos().counters[10011010] = 7;
    // Added as 17 and then 3, but read back as an ordered set, so the expected value below is {3,
    // 17}.
    p.addExchageBatch(17);
    p.addExchageBatch(3);
    p.addPackPayTime(1061, 2, false);
    p.addGameTool(1001, 4, false);
    p.pushOneMail(_mailMsg(10, "t", ""), false);
    // Title and content are both empty here, so the stored item contains adjacent separators that
    // the reader has to keep apart.
    p.pushOneMail(_mailMsg(12, "", ""), false);
    p.setVip(2, false);
    p.setYueKaCount(20, false);
    p.setMaxSocre(12345, false);
    p.setMaxDistance(678, false);
    p.addAcuDiatance(900);
    p.setNickName("玩家甲", false);
    // Role and skill are unlocked before they are selected. A stored selection that isn't owned
    // counts as damage on load and would be replaced, with a log line.
    p.unlockRole(1002, true, false);
    p.unlockSkill(1002, true, false);
    p.selectRole(1002, false);
    p.selectSkill(1002, false);
    p.setGuideStep(5, false);
    p.setMusicFlag(0x10, false);
    p.save();
    const std::string record = p.toRecordText();
    // The record text alone can't reveal a value that is neither written nor read, since both
    // texts would lack it. The inspector's view of the profile is compared as well to catch that.
    const std::string json = ProfileInspector::text(p);

    UserDataManager again(dm.get());
    again.loadUserData("defaultuser");
    EXPECT_EQ(again.toRecordText(), record);
    EXPECT_EQ(ProfileInspector::text(again), json);
    EXPECT_EQ(again.getDisIndex(), -1);
    EXPECT_EQ(again.getTaskUserInfos().tasks.at(1001001), -2);
    EXPECT_EQ(again.getTaskUserInfos().tasks.at(1002201), -1);
    EXPECT_EQ(again.getExchangeBatches(), (std::set<int>{3, 17}));
    EXPECT_EQ(again.getMails().at(1).content, "");
    EXPECT_EQ(again.getNickName(), "玩家甲");
    EXPECT_EQ(profileLogLines(), 0);
}

TEST_F(ProfileTest, MailWithEmptyContentEndsWithItsPartSeparator) {
    UserDataManager& p = load();
    p.pushOneMail(_mailMsg(10, "title", ""), true);
    // The parts are id, type, title and content. The first mail gets id 1, and the closing '*'
    // stands before the empty content; without it the item would have three parts instead of four.
    EXPECT_EQ(fieldsOf(storedText())[9], "1*10*title*");
}

TEST_F(ProfileTest, LoadReadsWithoutSavingAndTheFirstRepeatedRoleStays) {
    load();
    std::string text = storedText();
    auto f = fieldsOf(text);
    // Role 1001 appears twice, first with level 1 and skill 1001, then with level 5 and skill
    // 1002. The later entry must neither replace the first nor be merged into it, and role 1002
    // behind it must still be read.
    f[4] = "1001*1*1001+1001*5*1002+1002*2*1001";
    // The separator goes in front of each later field, so empty fields at the end are written back
    // too and the record keeps its 13 sections.
    std::string changed = f[0];
    for (size_t i = 1; i < f.size(); ++i) changed += "#" + f[i];
    dm.reset();
    store(changed);
    const std::string before = stored();
    UserDataManager& p = load();
    EXPECT_EQ(stored(), before);  // reading changed nothing in the store
    ASSERT_NE(p.getRoleUser(1001), nullptr);
    EXPECT_EQ(p.getRoleUser(1001)->level, 1);
    EXPECT_EQ(p.getRoleUser(1001)->skillId, 1001);
    ASSERT_NE(p.getRoleUser(1002), nullptr);
    EXPECT_EQ(p.getRoleUser(1002)->level, 2);
}

struct BadRecordCase {
    const char* name;
    // Written to the store without encoding, which lets a case hold text that is not Base64 at
    // all.
    std::string stored;  // raw store value
};

class BadRecordTest : public ProfileTest, public ::testing::WithParamInterface<BadRecordCase> {};

// A record that can't be decoded or doesn't start with version 28 is given up as a whole. Its raw
// value moves to a key made of "defaultuser.bad." and the clock's seconds, and a new player takes
// its place.
TEST_P(BadRecordTest, IsKeptAsideWithOneLogLineAndANewPlayerSaved) {
    engine::UserDefault::getInstance()->setStringForKey("defaultuser", GetParam().stored);
    UserDataManager& p = load();
    const auto copies = badCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].first, "defaultuser.bad." + std::to_string(kNoon));
    EXPECT_EQ(copies[0].second, GetParam().stored);
    EXPECT_EQ(profileLogLines(), 1);
    // The log line must quote the key of the copy, so that the kept value can be found from the
    // log alone.
    EXPECT_NE(logs.back().find("\"" + copies[0].first + "\""), std::string::npos) << logs.back();
    // A new player, saved at once.
    EXPECT_EQ(p.getCoin(), 10000);
    EXPECT_EQ(p.getGroup(), 10);
    // No save is called here. Reading a 13-field record back from the store shows that load()
    // itself replaced the bad value.
    const auto f = fieldsOf(storedText());
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[0], "28");
    expectConsistent(p);
}

// Two cases fail in decoding: "!!not base64!!" has foreign characters, and "QQ=" has one padding
// sign where two are needed. The others decode but have no "28" as their first field. The binary
// case passes its length of 6 because the text starts with a zero byte, which would otherwise end
// it at once.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(BadRecordCase{"version27", engine::Base64::encode("27#1+2+3#a#b#c#d#e#f#g#h#i#j#k")},
                      BadRecordCase{"notBase64", "!!not base64!!"}, BadRecordCase{"badPadding", "QQ="},
                      BadRecordCase{"plainText", engine::Base64::encode("hello world")},
                      BadRecordCase{"versionWord", engine::Base64::encode("v28#1")},
                      BadRecordCase{"emptyText", engine::Base64::encode("#")},
                      BadRecordCase{"binary", engine::Base64::encode(std::string("\0\xff\x01#28", 6))}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProfileTest, EveryBadRecordGetsItsOwnCopyAndTheNewestFewAreKept) {
    // Two in a row within the same second, then more a minute apart.
    std::vector<std::string> texts;
    // Two more records than the limit are stored. With a limit of 3, for example, records 0 to 4
    // would be written and 2 to 4 kept, which is why kept[i] is compared with texts[i + 2].
    for (int i = 0; i < UserDataManager::kBadRecordsKept + 2; ++i) {
        // The clock stands still for the first two rounds, so their copies want the same key. The
        // second must get the suffix "-2" instead of overwriting the first.
        if (i >= 2) engine::Clock::advance(60);
        texts.push_back("27#record" + std::to_string(i));
        store(texts.back());
        load();
        dm.reset();
        if (i == 1) {
            const auto two = badCopies();
            ASSERT_EQ(two.size(), 2u);
            EXPECT_EQ(two[0].first, "defaultuser.bad." + std::to_string(kNoon));
            EXPECT_EQ(two[1].first, "defaultuser.bad." + std::to_string(kNoon) + "-2");
            EXPECT_EQ(engine::Base64::decodeToString(two[0].second), texts[0]);
            EXPECT_EQ(engine::Base64::decodeToString(two[1].second), texts[1]);
        }
    }
    // The oldest two are dropped; each log line named its own copy.
    const auto kept = badCopies();
    ASSERT_EQ(kept.size(), static_cast<size_t>(UserDataManager::kBadRecordsKept));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(engine::Base64::decodeToString(kept[i].second), texts[i + 2]);
    // Dropping an old copy doesn't take back its log line, so the count covers the dropped records
    // too.
    EXPECT_EQ(profileLogLines(), UserDataManager::kBadRecordsKept + 2);
    EXPECT_NE(logs.back().find("\"" + kept.back().first + "\""), std::string::npos) << logs.back();
}

struct RepairCase {
    const char* name;
    std::string text;  // decoded record
    // Extra checks on the repaired profile. May be null when being consistent is all that a case
    // asks for.
    std::function<void(UserDataManager&)> check;
};

class RepairTest : public ProfileTest, public ::testing::WithParamInterface<RepairCase> {};

// Unlike a bad record, one that starts with version 28 is not thrown away. Readable values stay,
// missing or impossible ones are replaced, and the original text is kept as a copy even though the
// load succeeds.
TEST_P(RepairTest, ShortOrOutOfRangeRecordIsReadAsFarAsItGoesAndMadeConsistent) {
    writeTables();
    store(GetParam().text);
    UserDataManager& p = load();
    expectConsistent(p);
    // Repairs are reported once and the stored value is kept.
    EXPECT_EQ(profileLogLines(), 1);
    const auto copies = badCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(engine::Base64::decodeToString(copies[0].second), GetParam().text);
    // Calling an empty std::function throws, so the null check is needed for the case without a
    // check of its own.
    if (GetParam().check) GetParam().check(p);
}

namespace {

// A full, consistent version-28 record with a given league section.
std::string record(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& roles,
                   const std::string& skills, const std::string& rows) {
    // Gives 13 sections: version, s1 to s3, roles, an empty one, one task, an empty one, skills,
    // an empty one, the league rows and two empty ones. Each "##" stands for an empty section, so
    // removing a '#' would shift what follows.
    return "28#" + s1 + "#" + s2 + "#" + s3 + "#" + roles + "##1001001*0##" + skills + "##" + rows + "##";
}

std::string rows(int group, int count, int playerAt) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // playerAt counts from 0. With rows(12, 30, 4) the fifth row gets id 1200, score 99960 and
        // rank 5, while its neighbours are 1204 and 1206. Scores fall by 10 per row, so the table
        // is already sorted.
        const int id = i == playerAt ? group * 100 : group * 100 + i + 1;
        if (!out.empty()) out += "+";
        out += std::to_string(id) + "*1001*" + std::to_string(100000 - i * 10) + "*1*1001*" + std::to_string(i + 1) +
               "*n" + std::to_string(i) + "*0";
    }
    return out;
}

// Holds 700 coins at index 1 and selected role 1002 at index 4, so a consistent record must list
// role 1002 among its roles.
const std::string kS1 = "50+700+0+0+1002+0+3+0+0+0+0+1710043200";
// Group 12 at index 2 and rank 5 at index 6 belong together with rows(12, 30, 4). Changing one
// without the other turns the consistent record into one that needs repair.
const std::string kS2 = "0+10+12+4+me+5+5+0+0+0+0+17";
const std::string kS3 = "0+0+0+0+0+-1+0+1710000000+0+0+0+0+0";

}  // namespace

// Most cases damage one part of a consistent record. Saved ranks 31 and 9 both go back to 5, the
// place of the row with id 1200. With rows(11, 30, 4) the player's id is 1100, so group 12 finds
// no row of its own and gets a valid table again. Group 99 is unknown and ends as 17.
INSTANTIATE_TEST_SUITE_P(
    Records, RepairTest,
    ::testing::Values(
        RepairCase{"versionOnly", "28",
                   [](UserDataManager& p) {
                       EXPECT_EQ(p.getCoin(), 10000);
                       EXPECT_EQ(p.getCurSelRole(), 1001);
                   }},
        RepairCase{"versionAndEmptySection", "28#", [](UserDataManager& p) { EXPECT_EQ(p.getMusicFlag(), 17); }},
        RepairCase{"threeSections", "28#" + kS1 + "#" + kS2 + "#" + kS3,
                   [](UserDataManager& p) {
                       EXPECT_EQ(p.getCoin(), 700);
                       EXPECT_EQ(p.getNickName(), "me");
                       EXPECT_EQ(p.getGroup(), 12);
                       // The roles section is absent, so the default role 1001 is the one owned,
                       // and the selection falls back to it.
                       EXPECT_EQ(p.getCurSelRole(), 1001);  // 1002 was not owned
                   }},
        RepairCase{"shortSectionOne", record("50+700", kS2, kS3, "1002*1*1001", "1001*1", rows(12, 30, 4)),
                   [](UserDataManager& p) {
                       // Only two of the twelve values are there. The coins at index 1 are kept;
                       // the refill start at the end is missing and takes the current time.
                       EXPECT_EQ(p.getCoin(), 700);
                       EXPECT_EQ(p.getHeartStart(), kNoon);
                   }},
        RepairCase{"leagueOf29Rows", record(kS1, kS2, kS3, "1002*1*1001", "1001*1", rows(12, 29, 4)),
                   [](UserDataManager& p) {
                       EXPECT_EQ(p.getGroup(), 12);
                       // A table one row short isn't topped up around the saved rank 5. The player
                       // ends up last of 30, as in a first league table, while the group stays.
                       EXPECT_EQ(p.getRankNum(), 30);
                   }},
        RepairCase{"rankOutOfRange",
                   record(kS1, "0+10+12+4+me+5+31+0+0+0+0+17", kS3, "1002*1*1001", "1001*1", rows(12, 30, 4)),
                   [](UserDataManager& p) { EXPECT_EQ(p.getRankNum(), 5); }},
        RepairCase{"rankPointsAtARival",
                   record(kS1, "0+10+12+4+me+5+9+0+0+0+0+17", kS3, "1002*1*1001", "1001*1", rows(12, 30, 4)),
                   [](UserDataManager& p) { EXPECT_EQ(p.getRankNum(), 5); }},
        RepairCase{"noPlayerRow", record(kS1, kS2, kS3, "1002*1*1001", "1001*1", rows(11, 30, 4)),
                   [](UserDataManager& p) { EXPECT_EQ(p.getGroup(), 12); }},
        RepairCase{"groupNotInTable",
                   record(kS1, "0+10+99+4+me+5+5+0+0+0+0+17", kS3, "1002*1*1001", "1001*1", rows(99, 30, 4)),
                   [](UserDataManager& p) { EXPECT_EQ(p.getGroup(), 17); }},
        RepairCase{"selectedRoleNotOwned", record(kS1, kS2, kS3, "1003*1*1001", "1001*1", rows(12, 30, 4)),
                   [](UserDataManager& p) { EXPECT_EQ(p.getCurSelRole(), 1003); }},
        RepairCase{"roleCarriesUnownedSkill", record(kS1, kS2, kS3, "1002*1*1004", "1002*2", rows(12, 30, 4)),
                   [](UserDataManager& p) {
                       // Skill 1004 is not owned, so the role falls back to 1001, which must then
                       // be owned as well for expectConsistent to pass. The owned skill 1002 keeps
                       // its level.
                       EXPECT_EQ(p.getCurSkill(), 1001);
                       EXPECT_EQ(p.getSkillLevel(1002), 2);
                   }},
        RepairCase{"negativeCoinsAndLevel",
                   record("50+-5+0+0+1002+0+3+0+0+0+0+1", kS2, kS3, "1002*-3*1001", "1001*1", rows(12, 30, 4)),
                   [](UserDataManager& p) {
                       // Values below the range are raised to its lower end: coins from -5 to 0,
                       // the level from -3 to 1.
                       EXPECT_EQ(p.getCoin(), 0);
                       EXPECT_EQ(p.getRoleUser(1002)->level, 1);
                   }},
        RepairCase{"shortItems", record(kS1, kS2, kS3, "1002*1*1001+1003", "1001*1+7", rows(12, 30, 4)),
                   [](UserDataManager& p) {
                       // "1003" has no level or skill and "7" has no level. Such incomplete items
                       // are dropped, not filled with defaults, so one role and one skill remain.
                       EXPECT_EQ(p.getRoles().size(), 1u);
                       EXPECT_EQ(p.getSkills().size(), 1u);
                   }},
        RepairCase{"numbersThatAreNotNumbers", record("x+y+z", "a+b+c+d+e+f+g", kS3, "q*w*e", "r*t", "junk"), nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// The counterpart to the repair cases: the undamaged record comes back character for character.
// This shows that the repairs there come from the damage and not from the helpers that build the
// text.
TEST_F(ProfileTest, ConsistentRecordLoadsWithoutRepairOrLog) {
    writeTables();
    const std::string text = record(kS1, kS2, kS3, "1002*1*1001", "1001*1", rows(12, 30, 4));
    store(text);
    UserDataManager& p = load();
    EXPECT_EQ(p.toRecordText(), text);
    EXPECT_EQ(profileLogLines(), 0);
    EXPECT_TRUE(badCopies().empty());
}

TEST_F(ProfileTest, ExitSaveStoresTheRefillStartOnlyOnceItWasSet) {
    load().setCoin(77, false);
    EXPECT_TRUE(reload().getCoin() == 77) << "the exit save keeps unsaved changes";
    // The counter never showed: the stored start stays.
    EXPECT_EQ(fieldsOf(storedText())[1].substr(fieldsOf(storedText())[1].rfind('+') + 1), std::to_string(kNoon));
    EXPECT_EQ(profile().getHeartStart(), kNoon);
    HeartCycle::start = kNoon + 1234;
    UserDataManager& q = reload();
    EXPECT_EQ(q.getHeartStart(), kNoon + 1234);
}

TEST_F(ProfileTest, RegistryGoingAwaySavesNothing) {
    load().setCoin(4321, false);
    const std::string before = stored();
    // Releasing the registry is not an exit save: the 4321 coins set without the save flag are
    // lost. reload() in the test above does keep such changes.
    dm.reset();
    EXPECT_EQ(stored(), before);
}

TEST_F(ProfileTest, ProfileThatWasNeverLoadedNeverWrites) {
    UserDataManager& p = load();
    p.setCoin(4321, true);
    const std::string before = stored();
    {
        // The inner block makes the destructor run before the store is compared, so save(),
        // saveAtExit() and destruction are covered together. saveAtExit() reports success although
        // there is nothing to write.
        UserDataManager empty(dm.get());
        empty.save();
        EXPECT_TRUE(empty.saveAtExit());
    }
    EXPECT_EQ(stored(), before);
    std::string value;
    EXPECT_FALSE(engine::UserDefault::getInstance()->lookup("", value));
}

TEST_F(ProfileTest, ChangesWithoutSaveFlagReachTheStoreOnlyWithTheNextSave) {
    UserDataManager& p = load();
    const std::string before = stored();
    p.setCoin(1, false);
    p.addDiamond(5, false);
    EXPECT_EQ(stored(), before);
    // The flag saves the whole record, not just the changed value, so the coins set earlier
    // without it arrive in the store here.
    p.setMaxSocre(3, true);
    EXPECT_EQ(Util::spilt(fieldsOf(storedText())[1], "+")[1], "1");
}

TEST_F(ProfileTest, KillAtAnyMomentOfASaveLeavesTheLastSavedRecordOrTheNext) {
    writeTables();
    // A new player's count of prop 1001; each save then adds one and sets the coins to its generation.
    const int startProps = load().getPropNumber(1001);
    dm.reset();
    engine::UserDefault::destroyInstance();  // each child opens its own connection
    std::filesystem::remove(engine::FileUtils::getInstance()->getWritablePath() + engine::UserDefault::kFileName);
    // Set by the first lambda and used by the second, both of which run in the child.
    DataManager* reg = nullptr;
    killtrials::run(
        {},
        [&] {
            engine::setLogSink([](const std::string&, const std::string&) {});  // the child's lines go nowhere
            reg = new DataManager();                                            // the child is killed: nothing to free
            float progress = 0.f;
            while (reg->loadResTick(progress) == 0) {}
        },
        [&](long n) {
            // Each save changes the record in several sections at once.
            UserDataManager* p = reg->getUserDataManager();
            // The first two changes leave the save flag off and only setCoin() saves, so props,
            // mail and coins go out in one write. Saving earlier would allow a kill between them
            // and break the check on props and coins.
            p->addGameTool(1001, 1, false);
            p->pushOneMail(_mailMsg(10, "m", "c"), false);
            p->setCoin(static_cast<int>(n), true);
        },
        [&](long reported, int) {
            engine::UserDefault::destroyInstance();
            const std::string value = stored();
            std::string text;
            ASSERT_TRUE(engine::Base64::decode(value, text)) << value.size() << " bytes stored";
            EXPECT_EQ(fieldsOf(text).size(), 13u);
            UserDataManager& p = load();
            EXPECT_EQ(profileLogLines(), 0) << text.substr(0, 80);
            EXPECT_TRUE(badCopies().empty());
            // The child may be killed after a save is complete but before it is reported. With 41
            // as the last reported generation, the store may hold 41 or 42, but nothing older or
            // newer.
            EXPECT_GE(p.getCoin(), reported);
            EXPECT_LE(p.getCoin(), reported + 1);
            // Coins and props from one and the same save, never a mix.
            EXPECT_EQ(p.getPropNumber(1001), startProps + p.getCoin());
            dm.reset();
            engine::UserDefault::destroyInstance();
            // The next trial starts from a new player again.
            std::filesystem::remove(engine::FileUtils::getInstance()->getWritablePath() +
                                    engine::UserDefault::kFileName);
        });
}

TEST_F(ProfileTest, GameDataGivesAConsistentNewPlayerThatReadsBackUnchanged) {
    UserDataManager& p = loadGameData();
    expectConsistent(p);
    EXPECT_EQ(fieldsOf(storedText()).size(), 13u);
    EXPECT_EQ(p.getGroup(), 10);
    EXPECT_EQ(p.getRoleUser(1001)->level, 1);
    const std::string json = ProfileInspector::text(p);
    // The first load built and saved the new player; after this reset the second load reads that
    // record. Equal inspector texts and an empty log mean that the real tables lead to no repair.
    dm.reset();
    UserRandomName::reset();
    UserDataManager& again = loadGameData();
    EXPECT_EQ(ProfileInspector::text(again), json);
    EXPECT_EQ(profileLogLines(), 0);
}
