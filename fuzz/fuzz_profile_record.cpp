// Feeds arbitrary record texts to the record codec and to the profile loader
// over the shipped tables. The codec never crashes, and what it writes of a
// text it read is a whole record that reads back without a note and writes
// the same text again. The loader never crashes either, the profile it
// leaves is consistent (a league of thirty, a rank in it, an owned selected
// role, no negative balances), and saving it gives a record that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/ProfileRecord.h"
#include "data/UserDataManager.h"
#include "data/UserRandomName.h"
#include "data/Util.h"
#include "engine/context/EngineContext.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

// The services a profile reaches, in the game context's order.
struct InputContext {
    engine::EngineContext engine;
    engine::ServiceSlot<CUiManage> bus{std::make_unique<CUiManage>()};
    engine::ServiceSlot<UserRandomName::State> names{std::make_unique<UserRandomName::State>()};
    engine::ServiceSlot<Util::Sounds> sounds{std::make_unique<Util::Sounds>()};
};

// Each input's fresh context reads the shipped resources, so that every input
// takes the path its replay takes.
void useShippedResources() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(FUZZ_RESOURCES);
    files->setSearchPaths({"ui"});
    static const std::string dir = [] {
        const std::string d = std::filesystem::temp_directory_path() / "fuzz_profile_record";
        std::filesystem::create_directories(d);
        return d + "/";
    }();
    files->setWritablePath(dir);
}

// The shipped tables, read once and kept for the fuzzing process, which
// libFuzzer ends by exit().
const DataManager* tables() {
    static DataManager* registry = [] {
        auto* r = new DataManager();
        float progress = 0;
        for (int i = 0; i < 100 && !r->loadResTick(progress); ++i) {}
        return r;
    }();
    return registry;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "inconsistent profile: %s\n", what);
        std::abort();
    }
}

void checkConsistent(const UserDataManager& p) {
    check(p.getRankInfo().size() == 30, "league rows");
    check(p.getRankNum() >= 1 && p.getRankNum() <= 30, "rank");
    check(p.getCurSelRoleUser() != nullptr, "selected role");
    check(p.getCoin() >= 0 && p.getDiamond() >= 0, "balances");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts on a fresh context (the name list is read again, so
    // no input keeps memory the next one frees, which would make the leak
    // check run after every input) and from the same draws, so a finding replays.
    const InputContext context;
    useShippedResources();
    engine::setLogSink([](const std::string&, const std::string&) {});  // the context's: quiet for this input
    engine::Clock::useVirtual(1433116800);
    const DataManager* registry = tables();
    srand48(1);
    const std::string text(reinterpret_cast<const char*>(data), size);

    ProfileState state;
    std::vector<std::string> notes;
    if (ProfileRecord::decode(text, state, notes)) {
        const std::string written = ProfileRecord::encode(state);
        ProfileState again;
        std::vector<std::string> againNotes;
        check(ProfileRecord::decode(written, again, againNotes), "written record reads back");
        check(againNotes.empty(), "written record reads back without a note");
        check(ProfileRecord::encode(again) == written, "written record writes the same text again");
    }

    UserDataManager profile(registry);
    profile.initDefaultUserData();
    if (profile.initFromString(text)) {
        checkConsistent(profile);
        UserDataManager again(registry);
        again.initDefaultUserData();
        check(again.initFromString(profile.toRecordText()), "saved record reloads");
        checkConsistent(again);
    }
    return 0;
}
