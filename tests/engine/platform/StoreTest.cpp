// The key-value store: values, types, persistence, and durability under a kill.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/PlatformSupport.h"
#include "common/KillTrials.h"

using engine::UserDefault;

namespace {

class PlatformStoreTest : public platform_test::PlatformEnv {
protected:
    void SetUp() override {
        PlatformEnv::SetUp();
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        PlatformEnv::TearDown();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }
};

TEST_F(PlatformStoreTest, StringsByKeyWithDefaults) {
    EXPECT_EQ(store()->getStringForKey("defaultuser"), "");
    EXPECT_EQ(store()->getStringForKey("defaultuser", "none"), "none");
    std::string raw;
    EXPECT_FALSE(store()->lookup("defaultuser", raw));

    store()->setStringForKey("defaultuser", "MjgjMSM=");
    EXPECT_EQ(store()->getStringForKey("defaultuser", "none"), "MjgjMSM=");
    store()->setStringForKey("defaultuser", "");  // an empty value is a value
    EXPECT_TRUE(store()->lookup("defaultuser", raw));
    EXPECT_EQ(raw, "");
    const std::string odd("键\0'\";--", 10);
    store()->setStringForKey(odd, odd);
    EXPECT_EQ(store()->getStringForKey(odd), odd);

    store()->deleteValueForKey("defaultuser");
    EXPECT_FALSE(store()->lookup("defaultuser", raw));
    store()->deleteValueForKey("never-set");  // harmless
    EXPECT_EQ(store()->getFilePath(), engine::FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite");
}

TEST_F(PlatformStoreTest, TypedHelpers) {
    store()->setIntegerForKey("i", -12);
    store()->setFloatForKey("f", 2.5f);
    store()->setBoolForKey("b", false);
    store()->setStringForKey("t", "12abc");
    EXPECT_EQ(store()->getIntegerForKey("i"), -12);
    EXPECT_EQ(store()->getStringForKey("i"), "-12");
    EXPECT_FLOAT_EQ(store()->getFloatForKey("f"), 2.5f);
    EXPECT_EQ(store()->getStringForKey("f"), "2.5000000");
    EXPECT_FALSE(store()->getBoolForKey("b", true));
    EXPECT_EQ(store()->getStringForKey("b"), "false");
    EXPECT_EQ(store()->getIntegerForKey("t"), 12);
    EXPECT_EQ(store()->getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(store()->getBoolForKey("absent", true));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("absent", 1.5f), 1.5f);
}

TEST_F(PlatformStoreTest, ValuesSurviveReopening) {
    store()->setStringForKey("k", "v1");
    store()->flush();
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getStringForKey("k"), "v1");
}

TEST_F(PlatformStoreTest, UnusableFileIsLoggedAndLeftAlone) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + UserDefault::kFileName;
    const std::string junk = "this is not a database, and it must stay as it is";
    { std::ofstream(path, std::ios::binary) << junk; }
    EXPECT_EQ(store()->getStringForKey("k", "dflt"), "dflt");
    store()->setStringForKey("k", "v");  // dropped
    EXPECT_EQ(store()->getStringForKey("k", "dflt"), "dflt");
    EXPECT_FALSE(store()->isAvailable());
    EXPECT_EQ(logsContaining("store:"), 1);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), junk);
}

TEST_F(PlatformStoreTest, MissingFolderIsCreated) {
    engine::FileUtils::getInstance()->setWritablePath(temp_ + "/new/data");
    store()->setStringForKey("k", "v");
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(temp_ + "/new/data/UserDefault.sqlite"));
}

// A long value whose every part says which write it came from, so a torn
// write would show as a mix.
std::string payload(long n) {
    std::string s = "write-" + std::to_string(n) + ":";
    while (s.size() < 6000) s += std::to_string(n % 10);
    return s;
}

bool parsePayload(const std::string& s, long& n) {
    if (s.rfind("write-", 0) != 0) return false;
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    n = std::stol(s.substr(6, colon - 6));
    return s == payload(n);
}

TEST_F(PlatformStoreTest, KillAtAnyMomentOfAWriteKeepsTheLastCommittedValue) {
    UserDefault::destroyInstance();  // each child opens its own connection
    int sawUnreported = 0;
    killtrials::run(
        {}, [] { engine::setLogSink([](const std::string&, const std::string&) {}); },
        [](long n) {
            UserDefault::getInstance()->setStringForKey("defaultuser", payload(n));
            UserDefault::getInstance()->setIntegerForKey("counter", static_cast<int>(n));
        },
        [&](long reported, int) {
            UserDefault::destroyInstance();
            std::string raw;
            ASSERT_TRUE(store()->lookup("defaultuser", raw));
            long stored = 0;
            ASSERT_TRUE(parsePayload(raw, stored)) << raw.size() << " bytes: " << raw.substr(0, 40);
            // The kill may land after a commit and before its report, never before the commit.
            EXPECT_GE(stored, reported);
            EXPECT_LE(stored, reported + 1);
            if (stored > reported) ++sawUnreported;
            const int counter = store()->getIntegerForKey("counter");
            EXPECT_TRUE(counter == stored || counter == stored - 1) << counter << " vs " << stored;
            UserDefault::destroyInstance();
        });
    // The store still takes writes afterwards.
    store()->setStringForKey("defaultuser", "after");
    EXPECT_EQ(store()->getStringForKey("defaultuser"), "after");
    RecordProperty("killed_between_commit_and_report", sawUnreported);
}

}  // namespace
