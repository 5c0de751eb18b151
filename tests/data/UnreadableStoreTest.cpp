// A store that cannot give the record back (another program's lock past the
// busy time-out, a damaged page) is a failed load, never a new player: the
// profile stays unloaded, saves nothing, and the record is left as it was.
#include "ProfileTestSupport.h"
#include "common/RunnerProcess.h"
#include "common/StoreFaults.h"

using namespace profiletest;
using storefaults::Lock;

namespace {

// A returning player: 4321 coins, named "me", guide step 5.
std::string returningPlayer() {
    std::string text = leagueRecord(10, std::vector<int>(30, 0), 29);
    text.replace(text.find("28#100+10000+"), 13, "28#100+4321+");
    return text;
}

class UnreadableStoreTest : public ProfileTest {
protected:
    std::string storePath() const {
        return engine::FileUtils::getInstance()->getWritablePath() + engine::UserDefault::kFileName;
    }
    // The player's record stored, and the store closed as a previous start leaves it.
    std::string storeReturningPlayer() {
        store(returningPlayer());
        const std::string raw = stored();
        engine::UserDefault::destroyInstance();
        return raw;
    }
    // The failure as the game sees it: no profile, nothing saved, one line.
    void expectFailedLoad(UserDataManager& p) {
        EXPECT_TRUE(p.loadFailed());
        EXPECT_FALSE(p.isLoaded());
        EXPECT_NE(p.getCoin(), 10000) << "a new player";
        EXPECT_EQ(profileLogLines(), 1);
        EXPECT_NE(logs.back().find("profile: record \"defaultuser\" cannot be read"), std::string::npos) << logs.back();
        p.setCoin(5, true);  // a save asked for afterwards writes nothing
        EXPECT_TRUE(p.saveAtExit());
    }
};

class LockedStoreTest : public UnreadableStoreTest, public ::testing::WithParamInterface<Lock> {};

TEST_P(LockedStoreTest, LoadIsTheRecordOrAFailureNeverANewPlayer) {
    writeTables();
    const std::string raw = storeReturningPlayer();
    bool failed = false;
    {
        storefaults::HeldLock lock(storePath(), GetParam());
        UserDataManager& p = load();
        failed = p.loadFailed();
        if (failed) {
            expectFailedLoad(p);
        } else {
            // A log store's readers pass a writer's lock: the record itself was read.
            EXPECT_TRUE(p.isLoaded());
            EXPECT_EQ(p.getCoin(), 4321);
            EXPECT_EQ(p.getNickName(), "me");
            EXPECT_EQ(p.getGuideStep(), 5);
        }
        dm.reset();
    }
    // Only a reader that is itself locked out fails.
    EXPECT_EQ(failed, GetParam() == Lock::ExclusiveMode || GetParam() == Lock::RollbackJournal);
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(stored(), raw) << "the record is unchanged";
    EXPECT_TRUE(badCopies().empty());
    // Once the other program is gone, the same record loads.
    EXPECT_EQ(load().getCoin(), 4321);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedStoreTest,
                         ::testing::Values(Lock::Writer, Lock::Exclusive, Lock::ExclusiveMode, Lock::RollbackJournal),
                         [](const auto& test) { return std::string(storefaults::lockName(test.param)); });

TEST_F(UnreadableStoreTest, DamagedDataPageIsAFailedLoadAndTheFileIsLeftAlone) {
    writeTables();
    storeReturningPlayer();
    storefaults::addFillerRows(storePath());
    storefaults::damageDataPage(storePath());
    const std::string bytes = runnerprocess::readAll(storePath());
    UserDataManager& p = load();
    expectFailedLoad(p);
    dm.reset();
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(runnerprocess::readAll(storePath()), bytes);
}

}  // namespace
