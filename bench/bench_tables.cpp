// Loading every configuration table from the shipped set, as the loading
// queue does (one manager per table), and the CSV reader alone on the largest table.
#include <benchmark/benchmark.h>

#include "data/CSVMap.h"
#include "data/DataManager.h"
#include "data/AHashConfigManager.h"
#include "data/AwardConfigManager.h"
#include "data/CoinConfigManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PackPayConfigManager.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/ShopConfigManager.h"
#include "data/SignInConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "engine/platform/FileUtils.h"

namespace {

// Root and search path live on the FileUtils singleton, so they are process-wide. Each benchmark
// here calls this itself, before its loop, so it does not depend on which benchmarks ran earlier
// or were filtered out, and the setup stays out of the timed part.
void useResources() {
    engine::FileUtils::getInstance()->setResourceRoot(BENCH_RESOURCES);
    engine::FileUtils::getInstance()->setSearchPaths({"ui"});
}

// The managers are locals of the loop body: each pass builds all twenty afresh and destroys them
// in reverse order at its end, so the figure covers teardown as well as loading. A table added to
// the game needs its own line here to be counted.
void BM_LoadAllTwentyTables(benchmark::State& state) {
    useResources();
    for (auto _ : state) {
        RoleConfigManager role("data/role.csv");
        RoleUpManager roleUp("data/roleup.csv");
        MonsterConfigManager monster("data/monster.csv");
        LevelConfigManager level("data/level.csv");
        GlobalConfigManager global("data/global.csv");
        ObstacleConfigManager obstacle("data/obstacle.csv");
        EnemyConfigManager enemy("data/enemy.csv");
        PropConfigManager prop("data/prop.csv");
        ShopConfigManager shop("data/shop.csv");
        SignInConfigManager signIn("data/signin.csv");
        SkillConfigManager skill("data/skill.csv");
        TaskConfigManager task("data/task.csv");
        SkillUpConfigManager skillUp("data/skillLevel.csv");
        CoinConfigManager coin("data/coin.csv");
        AwardConfigManager award("data/award.csv");
        PaperConfigManager paper("data/paper.csv");
        GroupConfigManager group("data/group.csv");
        GroupAwardConfigManager groupAward("data/groupAward.csv");
        AHashConfigManager aHash("data/allhash.csv");
        PackPayConfigManager packPay("data/packa.csv");
        // Uses a result of the pass, so the compiler must produce the size.
        benchmark::DoNotOptimize(prop.getPropInfos().size());
    }
}
BENCHMARK(BM_LoadAllTwentyTables);

// Reads the same path that TaskConfigManager is given above, but through a bare CSVMap.
void BM_ReadTaskTable(benchmark::State& state) {
    useResources();
    for (auto _ : state) {
        // A new map for each pass, so no rows carry over from the one before; its destruction is
        // timed too.
        CSVMap table;
        table.initFromFile("data/task.csv");
        benchmark::DoNotOptimize(table.getData().size());
    }
}
// With no Unit given, times are reported in the library's default, nanoseconds.
BENCHMARK(BM_ReadTaskTable);

}  // namespace
