// A returning player's data folder that the game could not read its record
// from, or not save to, is refused at start: exit status 2, one line naming
// the cause, nothing run, the store's file and the record left as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/StoreFaults.h"
#include "e2e/E2eSupport.h"

namespace e2e {
namespace {

using storefaults::Lock;

struct StartFault {
    const char* name;
    std::function<void(const fs::path& store)> damage;  // on the closed store of a returning player
    std::optional<Lock> lock;                           // held by this process while the runner starts
    const char* cause;                                  // in the one line
};

class StoreAtStart : public RunnerE2eTest {
protected:
    static fs::path storeFile(const fs::path& dir) { return dir / engine::UserDefault::kFileName; }
};

TEST_F(StoreAtStart, AStoreTheGameCannotReadOrWriteIsRefusedWithOneLine) {
    auto none = [](const fs::path&) {};
    const std::vector<StartFault> cases = {
        {"another program writing", none, Lock::Writer, "cannot be written: database is locked"},
        {"another program holding it exclusively", none, Lock::ExclusiveMode, "database is locked"},
        {"damaged data page",
         [](const fs::path& store) {
             storefaults::addFillerRows(store.string());
             storefaults::damageDataPage(store.string());
         },
         std::nullopt, "cannot be read: database disk image is malformed"},
        {"read-only store file", [](const fs::path& store) { ::chmod(store.c_str(), 0444); }, std::nullopt,
         "UserDefault.sqlite is read-only"},
    };
    for (const StartFault& c : cases) {
        SCOPED_TRACE(c.name);
        // A returning player: the first start's record.
        RunResult first = run("seconds 6\ndump store defaultuser\n", {}, c.name);
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(first.lines.size(), 1u) << first.out;
        const json record = first.lines[0]["value"];
        ASSERT_TRUE(record.is_string());

        const fs::path store = storeFile(dataDir(c.name));
        c.damage(store);
        // Read before the lock: closing any descriptor of the file would drop this process's locks on it.
        const std::string bytes = readAll(store);
        std::optional<storefaults::HeldLock> held;
        if (c.lock) held.emplace(store.string(), *c.lock);
        RunResult r = run("seconds 6\ndump profile\n", {}, c.name);
        held.reset();
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out.substr(0, 200);
        EXPECT_EQ(r.err.find("runner: --data-dir: store: "), 0u) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(readAll(store) == bytes) << "the store's file is unchanged";

        // Once the cause is gone, the player is back as they were.
        ::chmod(store.c_str(), 0644);
        if (std::string(c.name) == "damaged data page") continue;
        RunResult again = run("seconds 6\ndump store defaultuser\n", {}, c.name);
        ASSERT_EQ(again.status, 0) << again.err;
        ASSERT_EQ(again.lines.size(), 1u) << again.out;
        EXPECT_EQ(again.lines[0]["value"], record);
    }
}

TEST_F(StoreAtStart, TheFolderProbeNeverWritesThroughALinkPlantedAtItsName) {
    fs::create_directories(dataDir());
    const fs::path target = root_ / "precious.txt";
    runnerprocess::writeText(target, "keep me");
    fs::create_symlink(target, dataDir() / ".runner-write-check");
    RunResult r = run("seconds 1\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.find("runner: --data-dir: "), 0u) << r.err;
    EXPECT_NE(r.err.find(".runner-write-check' is a symbolic link"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(readAll(target), "keep me");
    EXPECT_TRUE(fs::is_symlink(dataDir() / ".runner-write-check")) << "a link the runner did not make stays";
}

}  // namespace
}  // namespace e2e
