// The record codec against records the game wrote before the field table:
// read and written back byte for byte, through the loader and on its own.
#include "ProfileInspector.h"
#include "ProfileTestSupport.h"
#include "RecordFixtures.h"
#include "data/ProfileRecord.h"
#include "data/Util.h"

using namespace profiletest;

// Loading a consistent record must not write to the store. The fields are compared as JSON as
// well, because reading and writing two slots the same wrong way round would still give back the
// same text.
TEST_F(ProfileTest, RecordOfTheStoredFormatLoadsAndWritesBackIdentically) {
    store(recordfixture::kFull);
    const std::string before = stored();
    UserDataManager& p = load();
    EXPECT_EQ(profileLogLines(), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(p.toRecordText(), recordfixture::kFull);
    EXPECT_EQ(ProfileInspector::text(p), recordfixture::kFullJson);
    p.save();
    EXPECT_EQ(storedText(), recordfixture::kFull);
}

// The text after loading is the full, repaired record and not the short one that was stored.
TEST_F(ProfileTest, ShortRecordTakesTheDefaultsAndIsRepairedAsItAlwaysWas) {
    store(recordfixture::kShort);
    UserDataManager& p = load();
    EXPECT_EQ(profileLogLines(), 1);
    EXPECT_EQ(p.toRecordText(), recordfixture::kShortWritten);
    EXPECT_EQ(ProfileInspector::text(p), recordfixture::kShortJson);
}

namespace {

// Splits one section into its slots: # separates the sections and + the slots, and section 0 is
// the version. The index is not checked, so the record must have that section.
std::vector<std::string> slots(const std::string& record, int section) {
    return Util::spilt(Util::spilt(record, "#")[section], "+");
}

}  // namespace

TEST(ProfileRecordCodec, RecordOfTheStoredFormatDecodesWithoutANoteAndEncodesIdentically) {
    ProfileState state;
    std::vector<std::string> notes;
    ASSERT_TRUE(ProfileRecord::decode(recordfixture::kFull, state, notes));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(ProfileRecord::encode(state), recordfixture::kFull);
    EXPECT_EQ(state.nickName, "玩家甲");
    EXPECT_EQ(state.tasks.record.dailyDoneCount, 2);
    EXPECT_EQ(state.tasks.record.doneTaskCount, 1);
    EXPECT_EQ(state.roles.size(), 2u);
    EXPECT_EQ(state.league.rows.size(), 30u);
}

// The fields get the values 101, 102 and so on, with an "n" in front for texts. As no value occurs
// twice, a field written to the slot of another one cannot go unnoticed.
TEST(ProfileRecordCodec, EveryFieldOfTheTableIsWrittenAtItsSlotAndReadBackFromIt) {
    ProfileState state;
    int next = 101;
    for (const ProfileField& f : ProfileRecord::fields()) {
        if (f.kind == ProfileField::Kind::Text) state.*f.text = "n" + std::to_string(next++);
        else f.ref(state) = next++;
    }
    const std::string record = ProfileRecord::encode(state);
    // Counting from 101 again gives the same values because the table is walked in the same order.
    next = 101;
    for (const ProfileField& f : ProfileRecord::fields()) {
        const std::string expected = (f.kind == ProfileField::Kind::Text ? "n" : "") + std::to_string(next++);
        EXPECT_EQ(slots(record, f.section).at(f.position), expected) << f.name;
    }
    ProfileState back;
    std::vector<std::string> notes;
    ASSERT_TRUE(ProfileRecord::decode(record, back, notes));
    EXPECT_TRUE(notes.empty());
    for (const ProfileField& f : ProfileRecord::fields()) {
        if (f.kind == ProfileField::Kind::Text) EXPECT_EQ(back.*f.text, state.*f.text) << f.name;
        else EXPECT_EQ(f.value(back), f.value(state)) << f.name;
    }
}

TEST(ProfileRecordCodec, TextThatIsNotARecordOfThisVersionLeavesTheStateAsItWas) {
    for (const char* text : {"", "27#1+2", "abc", "#28", "29##########"}) {
        ProfileState state;
        // The state holds data before the read, so a decode that cleared it before testing the
        // version would fail here.
        state.coin = 77;
        state.roles[1001] = _role_user{1001, 2, 1001};
        std::vector<std::string> notes;
        EXPECT_FALSE(ProfileRecord::decode(text, state, notes)) << text;
        EXPECT_EQ(state.coin, 77) << text;
        EXPECT_EQ(state.roles.size(), 1u) << text;
        EXPECT_TRUE(notes.empty()) << text;
    }
}

TEST_F(ProfileTest, ShortRecordDecodesToTheTableDefaultsWithOneNotePerThingMissing) {
    ProfileState state;
    state.props[1] = 2;  // cleared by the read
    std::vector<std::string> notes;
    // The text has five fields: version 28, two sections with too few slots, an empty section 3,
    // and the roles. The item 1001*2 lacks its third part and is dropped, while 1002*1*1001 is
    // kept.
    ASSERT_TRUE(ProfileRecord::decode("28#5+6#-3+7+99##1001*2+1002*1*1001", state, notes));
    EXPECT_EQ(notes, (std::vector<std::string>{"only 5 of 13 fields", "section 1 short", "section 2 short",
                                               "section 3 short", "1 short items dropped"}));
    EXPECT_EQ(state.diamond, 5);
    EXPECT_EQ(state.coin, 6);
    // The selected role falls back to 1001 although the roles read here do not contain it: decode
    // does not check one field against another.
    EXPECT_EQ(state.curSelRole, 1001);
    EXPECT_EQ(state.league.group, 99);
    EXPECT_EQ(state.fantuan, 7);
    EXPECT_EQ(state.musicFlag, MUSIC_MUSIC_ON | MUSIC_EFFECTS_ON);
    EXPECT_EQ(state.disIndex, -1);
    // The expected times are constants of the test support, which is why this codec test runs on
    // the fixture and the others do not.
    EXPECT_EQ(state.league.groupTime, kDay0);
    EXPECT_EQ(state.heartStart, kNoon);
    EXPECT_EQ(state.nickName, "");
    EXPECT_TRUE(state.props.empty());
    ASSERT_EQ(state.roles.size(), 1u);
    EXPECT_EQ(state.roles.at(1002).level, 1);
}
