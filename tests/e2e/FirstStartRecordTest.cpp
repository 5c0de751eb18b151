// A first start on an empty data folder: the new player's save record as the
// store holds it, read field by field against the profile the game shows.
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

// The scalar sections of the record, in record order; "" marks the nickname,
// the one text among them.
const std::vector<std::vector<std::string>> kScalarSections = {
    {"diamond", "coin", "maxScore", "maxDistance", "curSelRole", "lastSignInDay", "accSignInDay", "dailyDoneCount",
     "yueKaCount", "shouChongCount", "yueKaTime", "heartStart"},
    {"randNum", "fantuan", "group", "runTime", "", "guideStep", "rankNum", "accumCoin", "acuDistance", "dailyMaxScore",
     "doneTaskCount", "musicFlag"},
    {"nameTime", "heartTime", "taskFerushTime", "libaoTime", "vip", "disIndex", "disAllTime", "groupTime",
     "dailyShareTime", "vip1Time", "vip2Time", "vip1Count", "vip2Count"},
};

// "k*v+k*v" against the dump's [[k, v], ...].
void expectPairs(const std::string& section, const json& pairs, const char* what) {
    // split returns one empty piece for empty text, which would count as one item against an empty
    // list, so an empty section is turned into no items here.
    std::vector<std::string> items = section.empty() ? std::vector<std::string>() : split(section, '+');
    // Equal counts keep the index into pairs in range below. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(items.size(), pairs.size()) << what << ": " << section;
    // Order matters as well: the pair [1001, 1] must stand as "1001*1" at the same position.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], std::to_string(pairs[i][0].get<int>()) + "*" + std::to_string(pairs[i][1].get<int>()))
            << what << " item " << i;
}

class FirstStart : public RunnerE2eTest {};

TEST_F(FirstStart, LeavesAVersion28RecordThatHoldsTheNewPlayersProfile) {
    RunResult r = run(R"(frames 1
dump store defaultuser
dump profile
seconds 6
dump tree
dump store defaultuser
dump profile
)");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.out;
    EXPECT_TRUE(r.lines[0]["value"].is_null()) << "nothing is stored before the loading scene";
    EXPECT_TRUE(r.lines[1]["profile"].is_null());
    EXPECT_EQ(r.lines[2]["tree"]["class"], "AnimationTitlesScene") << "loaded, then the intro: " << r.lines[2].dump();
    EXPECT_EQ(r.err.find("profile:"), std::string::npos) << "an empty folder is no bad record: " << r.err;

    // The type is checked first because get<std::string>() throws on a null value.
    const std::string raw = r.lines[3]["value"].is_string() ? r.lines[3]["value"].get<std::string>() : "";
    const std::string text = decodedRecord(r.lines[3]);
    // Encoding the decoded text again must give the stored string exactly, so the store holds
    // nothing beyond the plain Base64 of the record.
    EXPECT_EQ(engine::Base64::encode(text), raw);
    const std::vector<std::string> fields = split(text, '#');
    // One version, three scalar sections and nine further sections make 13. split keeps empty
    // pieces, so the two empty sections at the end still count.
    ASSERT_EQ(fields.size(), 13u) << text;
    EXPECT_EQ(fields[0], "28");
    EXPECT_EQ(fields[11], "") << "no pack bought";
    EXPECT_EQ(fields[12], "") << "no code exchanged";

    const json& p = r.lines[4]["profile"];
    ASSERT_TRUE(p.is_object()) << r.lines[4].dump();
    // Section s of the table is field s + 1, because field 0 holds the version.
    for (size_t s = 0; s < kScalarSections.size(); ++s) {
        const std::vector<std::string> items = split(fields[s + 1], '+');
        // The count must match before items and names are paired by index, or one added or lost
        // value would shift all later ones.
        ASSERT_EQ(items.size(), kScalarSections[s].size()) << "section " << s + 1 << ": " << fields[s + 1];
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string& name = kScalarSections[s][i];
            // The nickname is compared as text, the others as decimal integers. Each name in the
            // table must be a key of the dump, since a const json object must not be indexed by an
            // absent key.
            if (name.empty()) EXPECT_EQ(items[i], p["nickName"].get<std::string>());
            else EXPECT_EQ(items[i], std::to_string(p[name].get<int>())) << name;
        }
    }

    // The new player's values that the clock and the tables decide.
    EXPECT_EQ(p["diamond"], 100);
    EXPECT_EQ(p["coin"], 10000);
    EXPECT_EQ(p["curSelRole"], 1001);
    EXPECT_EQ(p["fantuan"], 10);
    EXPECT_EQ(p["group"], 10) << "the first league build raises group 9 to 10";
    EXPECT_EQ(p["rankNum"], 30);
    EXPECT_EQ(p["musicFlag"], 17);
    EXPECT_EQ(p["disIndex"], -1);
    EXPECT_EQ(p["guideStep"], 0);
    // The clock starts at 08:00 in the game's zone, so this midnight is 1433116800 - 28800 =
    // 1433088000.
    EXPECT_EQ(p["groupTime"], kDefaultClockMidnight);
    const long long heartStart = p["heartStart"].get<long long>();
    // The record is made somewhere within the run, so only a window can be checked: 1433116800 to
    // 1433116806.
    EXPECT_GE(heartStart, kDefaultClock);
    EXPECT_LE(heartStart, kDefaultClock + 6) << "the stamina cycle starts when the record is made";
    EXPECT_FALSE(p["nickName"].get<std::string>().empty());
    // These characters separate sections, values and parts of a value; one inside the name would
    // shift everything read after it.
    EXPECT_EQ(p["nickName"].get<std::string>().find_first_of("#+*"), std::string::npos);

    EXPECT_EQ(fields[4], "1001*1*1001") << "the first role at level 1 with the first skill";
    EXPECT_EQ(fields[5], "") << "no props";
    // Tasks and counters are compared with the dump, not with fixed text, so the test need not
    // know the ids.
    expectPairs(fields[6], p["tasks"], "tasks");
    EXPECT_FALSE(p["tasks"].empty()) << "each goal group starts at its first task";
    expectPairs(fields[7], p["counters"], "counters");
    EXPECT_EQ(fields[8], "1001*1");
    EXPECT_EQ(fields[9], "") << "no mail";

    // The league: 30 rows in table order, the player's own last with score 0.
    const std::vector<std::string> rows = split(fields[10], '+');
    // Both counts are settled before the loop indexes rows and dump side by side.
    ASSERT_EQ(rows.size(), 30u) << fields[10];
    ASSERT_EQ(p["rankInfos"].size(), 30u);
    // A row reads id, role, score, role level, skill, place, name, vip. The place is not taken
    // from the dump but follows from the position, so index 0 must say 1.
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = p["rankInfos"][i];
        const std::string expected =
            std::to_string(row["id"].get<int>()) + "*" + std::to_string(row["role"].get<int>()) + "*" +
            std::to_string(row["score"].get<int>()) + "*" + std::to_string(row["roleLevel"].get<int>()) + "*" +
            std::to_string(row["skill"].get<int>()) + "*" + std::to_string(i + 1) + "*" +
            row["name"].get<std::string>() + "*" + std::to_string(row["vip"].get<int>());
        EXPECT_EQ(rows[i], expected) << "row " << i;
    }
    // The player's row spelled out: id 1000, role 1001, score 0, level 1, skill 1001, place 30,
    // then the name and vip 0. The place agrees with the rankNum of 30 above.
    EXPECT_EQ(rows[29], "1000*1001*0*1*1001*30*" + p["nickName"].get<std::string>() + "*0");
}

}  // namespace
}  // namespace e2e
