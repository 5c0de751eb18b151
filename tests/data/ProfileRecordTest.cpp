// The record codec against records the game wrote before the field table:
// read and written back byte for byte, through the loader and on its own.
#include "ProfileTestSupport.h"
#include "RecordFixtures.h"

using namespace profiletest;

TEST_F(ProfileTest, RecordOfTheStoredFormatLoadsAndWritesBackIdentically) {
    store(recordfixture::kFull);
    const std::string before = stored();
    UserDataManager& p = load();
    EXPECT_EQ(profileLogLines(), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(p.toRecordText(), recordfixture::kFull);
    EXPECT_EQ(p.toJson(), recordfixture::kFullJson);
    p.save();
    EXPECT_EQ(storedText(), recordfixture::kFull);
}

TEST_F(ProfileTest, ShortRecordTakesTheDefaultsAndIsRepairedAsItAlwaysWas) {
    store(recordfixture::kShort);
    UserDataManager& p = load();
    EXPECT_EQ(profileLogLines(), 1);
    EXPECT_EQ(p.toRecordText(), recordfixture::kShortWritten);
    EXPECT_EQ(p.toJson(), recordfixture::kShortJson);
}
