// The key-value store: values, types, persistence, and durability under a kill.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/PlatformSupport.h"
#include "common/KillTrials.h"
#include "common/StoreFaults.h"

using engine::UserDefault;

namespace {

// Exercises the key-value store through its singleton, from plain reads and writes to locked,
// damaged and read-only files and a writer killed midway. Each test gets a new writable folder
// from the base set-up. Destroying the instance closes the file, and the next use of store() opens
// it again, so that pair is how the tests reopen, damage or inspect the file between connections.
// Faults must be applied while the store is closed. Some checks bypass the store and look at the
// file with SQLite or byte by byte.
class PlatformStoreTest : public platform_test::PlatformEnv {
protected:
    void SetUp() override {
        PlatformEnv::SetUp();
        // Comes after the base set-up has switched the writable folder, so the next getInstance()
        // opens a file there and not one from an earlier test.
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        // The reverse order of SetUp: the store closes while its temporary folder still exists,
        // and only then does the base delete it.
        UserDefault::destroyInstance();
        PlatformEnv::TearDown();
    }
    // Asks for the instance at every call. Keeping the pointer across destroyInstance() would
    // leave it dangling.
    static UserDefault* store() { return UserDefault::getInstance(); }
    // Joined without a separator, so it relies on getWritablePath() ending in a slash.
    static std::string path() { return engine::FileUtils::getInstance()->getWritablePath() + UserDefault::kFileName; }
    static std::string fileBytes(const std::string& p) {
        return engine::FileUtils::getInstance()->getStringFromFile(p);
    }
};

TEST_F(PlatformStoreTest, StringsByKeyWithDefaults) {
    EXPECT_EQ(store()->getStringForKey("defaultuser"), "");
    // A getter cannot tell a missing key from a stored value equal to the default; lookup() below
    // can.
    EXPECT_EQ(store()->getStringForKey("defaultuser", "none"), "none");
    std::string raw;
    EXPECT_FALSE(store()->lookup("defaultuser", raw));

    store()->setStringForKey("defaultuser", "MjgjMSM=");
    EXPECT_EQ(store()->getStringForKey("defaultuser", "none"), "MjgjMSM=");
    store()->setStringForKey("defaultuser", "");  // an empty value is a value
    EXPECT_TRUE(store()->lookup("defaultuser", raw));
    EXPECT_EQ(raw, "");
    // The explicit length keeps the NUL in the middle, where a plain C string would end. The 10
    // bytes are three for the first character in UTF-8, six more, and the literal's own closing
    // NUL. The quotes and dashes would upset an SQL statement pasted together from text.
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
    // Typed setters store text, so the string getter shows the form each one writes: -12,
    // 2.5000000 and false.
    EXPECT_EQ(store()->getStringForKey("i"), "-12");
    EXPECT_FLOAT_EQ(store()->getFloatForKey("f"), 2.5f);
    EXPECT_EQ(store()->getStringForKey("f"), "2.5000000");
    // The default is the opposite of the stored value, so false can only have come from the store.
    EXPECT_FALSE(store()->getBoolForKey("b", true));
    EXPECT_EQ(store()->getStringForKey("b"), "false");
    // Reading a number stops at the first character that does not fit: "12abc" gives 12.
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
    // Three calls met the unusable file, yet the trouble is logged once.
    EXPECT_EQ(logsContaining("store:"), 1);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), junk);
}

TEST_F(PlatformStoreTest, KeysWithAPrefixAreListedInTextOrderMatchedAsTheyStand) {
    for (const char* key : {"defaultuser", "defaultuser.bad.2", "defaultuser.bad.10", "defaultuserxbad.1", "a%_b.1"})
        store()->setStringForKey(key, "v");
    // Text order compares digit characters, so "10" comes before "2". The key with an x in place
    // of the dot stays out, since the dot stands only for itself.
    EXPECT_EQ(store()->keysWithPrefix("defaultuser.bad."),
              (std::vector<std::string>{"defaultuser.bad.10", "defaultuser.bad.2"}));
    // Both % and _ are wildcards in SQL's LIKE; here they have to match literally.
    EXPECT_EQ(store()->keysWithPrefix("a%_"), (std::vector<std::string>{"a%_b.1"}));
    EXPECT_TRUE(store()->keysWithPrefix("none").empty());
}

TEST_F(PlatformStoreTest, WritesGoToALogBesideTheFileThatIsCheckpointedAtClose) {
    store()->setStringForKey("k", "v1");
    // SQLite keeps these two side files while a write-ahead log store is open, so the check must
    // come before the instance is destroyed.
    EXPECT_TRUE(std::filesystem::exists(path() + "-wal"));
    EXPECT_TRUE(std::filesystem::exists(path() + "-shm"));
    UserDefault::destroyInstance();
    // Closed: everything is in the file itself, which stays a log store.
    EXPECT_FALSE(std::filesystem::exists(path() + "-wal"));
    // A separate read-only connection, so the value is seen without the store class taking part.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key='k'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Compared before the finalize, because SQLite frees the column text with the statement.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "v1");
    // The statement goes first; sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The file header's read and write versions (bytes 18 and 19) are 2 for a log store.
    const std::string bytes = fileBytes(path());
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[18], 2);
    EXPECT_EQ(bytes[19], 2);
}

TEST_F(PlatformStoreTest, AReadThatFailsIsAFailureNotAMissingKey) {
    store()->setStringForKey("defaultuser", "record");
    // Closed so that the next read has to open the file while the lock is held.
    UserDefault::destroyInstance();
    {
        // Lives until the end of this block; the reads after it run without the lock.
        storefaults::HeldLock lock(path(), storefaults::Lock::ExclusiveMode);
        std::string value = "untouched";
        EXPECT_EQ(store()->read("defaultuser", value), UserDefault::Read::Failed);
        // A failed read leaves the caller's string as it was.
        EXPECT_EQ(value, "untouched");
        // lookup() returns false for a failed read as well as for a missing key; only read() tells
        // the two apart.
        EXPECT_FALSE(store()->lookup("defaultuser", value));
        EXPECT_EQ(store()->getStringForKey("defaultuser", "dflt"), "dflt");
        // At least one, since several reads above ran into the lock.
        EXPECT_GE(logsContaining("database is locked"), 1);
        UserDefault::destroyInstance();
    }
    std::string value;
    EXPECT_EQ(store()->read("defaultuser", value), UserDefault::Read::Found);
    EXPECT_EQ(value, "record");
    EXPECT_EQ(store()->read("absent", value), UserDefault::Read::Missing);

    // A damaged data page fails the read the same way.
    UserDefault::destroyInstance();
    storefaults::addFillerRows(path());
    storefaults::damageDataPage(path());
    // Drops the lines from the locked reads, so the count below belongs to the damaged page alone.
    logs_.clear();
    EXPECT_EQ(store()->read("defaultuser", value), UserDefault::Read::Failed);
    EXPECT_EQ(logsContaining("store: cannot read \"defaultuser\""), 1);
}

// One state in which the store may be found at start. A null reason expects the check to pass;
// otherwise the check must fail and its line must contain the text.
struct StartCase {
    const char* name;
    std::function<void(const std::string& path)> fault;  // on the closed store holding "defaultuser"
    const char* reason;                                  // in the check's line; null: usable
};

TEST_F(PlatformStoreTest, StartCheckReadsTheRecordAndRollsBackAWrite) {
    const std::vector<StartCase> cases = {
        {"sound store", [](const std::string&) {}, nullptr},
        {"no store yet", [](const std::string& p) { std::filesystem::remove(p); }, nullptr},
        {"damaged data page",
         [](const std::string& p) {
             storefaults::addFillerRows(p);
             storefaults::damageDataPage(p);
         },
         "cannot be read: database disk image is malformed"},
        {"read-only file", [](const std::string& p) { ::chmod(p.c_str(), 0444); }, "UserDefault.sqlite is read-only"},
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, 'x'); },
         "is not usable"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a closed store and a new file. The record is written and the
        // store closed again before the fault, so the fault meets a complete file that no
        // connection holds.
        UserDefault::destroyInstance();
        std::filesystem::remove(path());
        store()->setStringForKey("defaultuser", "record");
        UserDefault::destroyInstance();
        c.fault(path());
        const bool existed = std::filesystem::exists(path());
        // Taken after the fault, so the comparison is with the damaged file, not the sound one.
        const std::string before = existed ? fileBytes(path()) : "";
        std::string why;
        const bool usable = store()->checkUsable("defaultuser", why);
        EXPECT_EQ(usable, c.reason == nullptr) << why;
        if (c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        // Closed first, so the bytes are compared after anything done at closing has happened too.
        UserDefault::destroyInstance();
        // The check changed nothing: the same bytes, or no record where there was none.
        if (existed && c.reason) {
            EXPECT_EQ(fileBytes(path()), before);
        }
        if (!c.reason) {
            // With no file at the start, "none" is expected: the check may create a store but must
            // not leave a record in it.
            EXPECT_EQ(store()->getStringForKey("defaultuser", "none"), existed ? "record" : "none");
        }
        UserDefault::destroyInstance();
        ::chmod(path().c_str(), 0644);
    }
    EXPECT_EQ(logsContaining("store:"), 0) << "the check reports through its line, not the log";
}

TEST_F(PlatformStoreTest, StartCheckFailsAfterTheBusyTimeOutWhileAnotherProgramWrites) {
    store()->setStringForKey("defaultuser", "record");
    UserDefault::destroyInstance();
    // Held to the end of the test, so the check and the read below both meet a store that another
    // connection is writing to.
    storefaults::HeldLock lock(path(), storefaults::Lock::Writer);
    std::string why;
    EXPECT_FALSE(store()->checkUsable("defaultuser", why));
    EXPECT_NE(why.find("cannot be written: database is locked"), std::string::npos) << why;
    // A reader of the log store still sees the record meanwhile.
    EXPECT_EQ(store()->getStringForKey("defaultuser"), "record");
}

TEST_F(PlatformStoreTest, MissingFolderIsCreated) {
    // Neither new nor data exists yet, so two levels have to be made.
    engine::FileUtils::getInstance()->setWritablePath(temp_ + "/new/data");
    store()->setStringForKey("k", "v");
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(temp_ + "/new/data/UserDefault.sqlite"));
}

// A long value whose every part says which write it came from, so a torn
// write would show as a mix.
std::string payload(long n) {
    // payload(12) is "write-12:" followed by 5991 copies of the digit 2, 6000 bytes in all.
    // Consecutive numbers end in different digits, so a mix of two neighbouring writes cannot
    // match either one.
    std::string s = "write-" + std::to_string(n) + ":";
    while (s.size() < 6000) s += std::to_string(n % 10);
    return s;
}

// Reads the number from the front, then rebuilds the whole text from it and compares, so a single
// wrong byte or a short value fails. For "write-12:222..." the colon is at 8 and substr(6, 2)
// gives 12.
bool parsePayload(const std::string& s, long& n) {
    // With a start position of 0, rfind can match only at the very front, which makes this a
    // prefix test.
    if (s.rfind("write-", 0) != 0) return false;
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    n = std::stol(s.substr(6, colon - 6));
    return s == payload(n);
}

TEST_F(PlatformStoreTest, KillAtAnyMomentOfAWriteKeepsTheLastCommittedValue) {
    UserDefault::destroyInstance();  // each child opens its own connection
    // Counts trials whose last commit was never reported, which shows that the kill does land in
    // that gap.
    int sawUnreported = 0;
    killtrials::run(
        {}, [] { engine::setLogSink([](const std::string&, const std::string&) {}); },
        [](long n) {
            // Two separate writes in a fixed order, the record before the counter; the check below
            // relies on that order.
            UserDefault::getInstance()->setStringForKey("defaultuser", payload(n));
            UserDefault::getInstance()->setIntegerForKey("counter", static_cast<int>(n));
        },
        [&](long reported, int) {
            // Drops this process's connection so that lookup() opens the file as the killed writer
            // left it.
            UserDefault::destroyInstance();
            std::string raw;
            // A failed ASSERT here leaves only this lambda, not the whole test.
            ASSERT_TRUE(store()->lookup("defaultuser", raw));
            long stored = 0;
            ASSERT_TRUE(parsePayload(raw, stored)) << raw.size() << " bytes: " << raw.substr(0, 40);
            // The kill may land after a commit and before its report, never before the commit.
            EXPECT_GE(stored, reported);
            // With 7 reported, 7 or 8 may be stored. A 9 would mean that write 8 finished without
            // its report.
            EXPECT_LE(stored, reported + 1);
            if (stored > reported) ++sawUnreported;
            const int counter = store()->getIntegerForKey("counter");
            // One behind is right when the kill fell between the two writes: record 8 is in, while
            // the counter still says 7.
            EXPECT_TRUE(counter == stored || counter == stored - 1) << counter << " vs " << stored;
            // Closed again so that this process holds no connection after the check.
            UserDefault::destroyInstance();
        });
    // The store still takes writes afterwards.
    store()->setStringForKey("defaultuser", "after");
    EXPECT_EQ(store()->getStringForKey("defaultuser"), "after");
    // Put in the test report and not asserted, because timing decides how often it happens.
    RecordProperty("killed_between_commit_and_report", sawUnreported);
}

}  // namespace
