// Save and load of a full profile (30 league rows, 50 tasks, 20 mails)
// through the real SQLite store, over the shipped tables. The profile is
// played into shape once per process: a sign-in, a run's settlement, shop and
// lucky-draw events, claims with their successors, a daily redraw, unlocks,
// props and mail.
//
// The task map is keyed by task id and only ever holds ids of the task table;
// the shipped table has 35 (18 goal groups of which the profile keeps one task
// each, 9 daily tasks), so play alone cannot reach 50 entries. The rest are
// added through the profile's task view as goal tasks of groups beyond the
// table, which every task rule skips (they have no row) and the record keeps.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RunOnceDataManager.h"
#include "data/SkillConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/UserRandomName.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "data/HeartCycle.h"
#include "SyncCountingVfs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 50;
constexpr int kMails = 20;
constexpr int kLeagueRows = 30;
// 2024-06-03 10:00 UTC, a Monday.
constexpr double kStart = 1717408800.0;

class ProfileWorld {
public:
    ProfileWorld() {
        // Before the store opens, so its connection counts its syncs.
        syncvfs::install();
        root_ = fs::temp_directory_path() / ("bench_profile_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "save");
        engine::Clock::useVirtual(kStart);
        srand48(20240603);
        UserRandomName::reset();
        UserDataManager::sLastRankScore = 0;
        HeartCycle::start = -1;
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath((root_ / "save").string() + "/");
        engine::FileUtils::getInstance()->setResourceRoot(BENCH_RESOURCES);
        engine::FileUtils::getInstance()->setSearchPaths({"ui"});
        // Repairs are counted; every other line goes where it would have gone.
        engine::setLogSink([this](const std::string& tag, const std::string& text) {
            if (text.rfind("profile:", 0) == 0) profileLogs_.push_back(text);
            else std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
        });

        dm_ = std::make_unique<DataManager>();
        float progress = 0.f;
        for (int guard = 0; guard < 1000 && dm_->loadResTick(progress) == 0; ++guard) {}
        if (dm_->getUserDataManager() && dm_->getRunOnceDataManager() && dm_->getTaskConfigManager()) {
            play();
            check();
        } else {
            problem_ = "the registry did not load the shipped tables from " BENCH_RESOURCES;
        }
        // Saving and loading never read the clock; later benchmarks get the real one.
        engine::Clock::useSystem();
    }

    ~ProfileWorld() {
        dm_.reset();  // the profile's final save
        engine::setLogSink(nullptr);
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    UserDataManager& user() { return *dm_->getUserDataManager(); }
    const std::string& problem() const { return problem_; }
    const std::string& recordText() const { return recordText_; }
    int tasksFromPlay() const { return tasksFromPlay_; }
    // True when loads since the last call logged a repair.
    bool repairedSinceLastAsk() {
        const bool any = !profileLogs_.empty();
        profileLogs_.clear();
        return any;
    }

private:
    void play() {
        UserDataManager& u = user();
        RunOnceDataManager& run = *dm_->getRunOnceDataManager();
        const DataManager& reg = *dm_;

        u.setGuideStep(5, false);
        int cycle = 0;
        u.getAccSignInDay(&cycle);
        u.signInDay(false);

        // Shop and unlocks.
        u.addCoin(60000, false, true);
        u.addDiamond(500, false, true);
        for (const auto& [id, role] : reg.getRoleConfigManager()->getRoleInfos())
            if (!u.getRoleUser(id)) u.unlockRole(id, true, false);
        for (const auto& [id, skill] : reg.getSkillConfigManager()->getSkillInfos())
            if (!u.getSkills().count(id)) u.unlockSkill(id, true, false);
        for (const auto& [id, prop] : reg.getPropConfigManager()->getPropInfos())
            if (prop && prop->buy) u.buyGameTool(id, 0, false);
        u.addGameTool(1005, 4, false);
        u.addGameTool(1006, 2, false);
        u.setVip(VIP_NORMAL | VIP_SUPER, false);
        u.setYueKaCount(30, false);
        u.addPackPayTime(1, 1, false);
        u.addExchageBatch(3);

        // A run that meets every run task's target, settled.
        run.resetCount();
        for (const auto& [id, row] : reg.getTaskConfigManager()->getTaskInfos()) {
            const int type = taskTypeOf(id);
            if (type >= TASK_JUMP && type <= TASK_COIN) run.updateTaskInfo(type, row.ObjectId, row.Number);
        }
        u.checkPlayTaskUpate(false);
        u.setMaxSocre(48000, false);
        u.setMaxDistance(5200, false);
        u.addAcuDiatance(5200);
        u.updateRankInfo(48000, RANK_RECORD_SCORE, false);

        // Immediate events, then claim what is done (goal tasks move to their successors).
        for (int i = 0; i < 3; ++i) u.addRandNum(1, false);
        u.doRoleUp(1001, false, false);
        std::vector<int> done;
        for (const auto& [id, state] : u.getTaskUserInfos().tasks)
            if (state == TASK_STATE_DONE) done.push_back(id);
        for (size_t i = 0; i < done.size(); ++i)
            if (i % 4 != 3) u.getTaskAwardById(done[i], false);  // some stay done, unclaimed
        u.randDialyTasks(-1, false);

        tasksFromPlay_ = static_cast<int>(u.getTaskUserInfos().tasks.size());
        auto& tasks = u.getTaskUserInfos().tasks;
        for (int group = 4001; static_cast<int>(tasks.size()) < kTasks; ++group)
            tasks.emplace(group * 1000 + 1, group % 7 == 0 ? TASK_STATE_CLAIMED : group % 97);

        static const char* const kTitles[] = {"系统邮件", "活动奖励", "排行榜奖励", "好友礼物"};
        const int kinds[] = {10, MAIL_PAPER_A, MAIL_PAPER_B, MAIL_PAPER_C, 14};
        for (int i = 0; i < kMails; ++i)
            u.pushOneMail(_mailMsg(kinds[i % 5], kTitles[i % 4], "亲爱的玩家，感谢您的支持，请查收本周的奖励。"),
                          false);
        u.save();
    }

    void check() {
        UserDataManager& u = user();
        if (static_cast<int>(u.getTaskUserInfos().tasks.size()) != kTasks ||
            static_cast<int>(u.getMails().size()) != kMails ||
            static_cast<int>(u.getRankInfo().size()) != kLeagueRows) {
            problem_ = "the profile is not full: " + std::to_string(u.getTaskUserInfos().tasks.size()) + " tasks, " +
                       std::to_string(u.getMails().size()) + " mails, " + std::to_string(u.getRankInfo().size()) +
                       " league rows";
            return;
        }
        recordText_ = u.toRecordText();
        u.loadUserData("defaultuser");
        if (repairedSinceLastAsk() || u.toRecordText() != recordText_)
            problem_ = "the stored profile does not load back unchanged";
    }

    fs::path root_;
    std::unique_ptr<DataManager> dm_;
    std::string problem_;
    std::string recordText_;
    int tasksFromPlay_ = 0;
    std::vector<std::string> profileLogs_;
};

ProfileWorld& world() {
    static ProfileWorld w;
    return w;
}

bool ready(benchmark::State& state) {
    if (!world().problem().empty()) {
        state.SkipWithError(world().problem().c_str());
        return false;
    }
    return true;
}

void describe(benchmark::State& state) {
    state.counters["record_bytes"] = static_cast<double>(world().recordText().size());
    state.counters["tasks_from_play"] = world().tasksFromPlay();
}

// The whole record written as one committed store transaction.
// syncs_per_save: the file syncs SQLite asks for per save (its xSync calls
// through a counting VFS), the log's checkpoints included.
void BM_ProfileSave(benchmark::State& state) {
    if (!ready(state)) return;
    UserDataManager& u = world().user();
    const long before = syncvfs::syncCount().load();
    for (auto _ : state) u.save();
    state.counters["syncs_per_save"] = benchmark::Counter(static_cast<double>(syncvfs::syncCount().load() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.SetLabel("syncs_per_save: SQLite file syncs per save, checkpoints included");
    if (engine::UserDefault::getInstance()->failedWrites() > 0) state.SkipWithError("a save failed");
    describe(state);
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

// The in-memory half of a save: the record text and its Base64.
void BM_ProfileEncode(benchmark::State& state) {
    if (!ready(state)) return;
    UserDataManager& u = world().user();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Base64::encode(u.toRecordText()));
    describe(state);
}
BENCHMARK(BM_ProfileEncode)->Unit(benchmark::kMicrosecond);

// A start's load: the store read, Base64, the parse and the consistency pass.
void BM_ProfileLoadFromStore(benchmark::State& state) {
    if (!ready(state)) return;
    UserDataManager& u = world().user();
    for (auto _ : state) u.loadUserData("defaultuser");
    if (world().repairedSinceLastAsk() || u.toRecordText() != world().recordText())
        state.SkipWithError("a load changed the profile");
    describe(state);
}
BENCHMARK(BM_ProfileLoadFromStore)->Unit(benchmark::kMicrosecond);

// The parse and the consistency pass alone, from the decoded text.
void BM_ProfileInitFromString(benchmark::State& state) {
    if (!ready(state)) return;
    UserDataManager& u = world().user();
    const std::string text = world().recordText();
    bool ok = true;
    for (auto _ : state) ok = u.initFromString(text) && ok;
    if (!ok || u.toRecordText() != text) state.SkipWithError("the record text did not read back");
    describe(state);
}
BENCHMARK(BM_ProfileInitFromString)->Unit(benchmark::kMicrosecond);

}  // namespace
