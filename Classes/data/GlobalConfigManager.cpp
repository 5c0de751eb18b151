/*
 * Loads one record of run tuning from the first data row and answers the two list lookups that
 * follow a run's progress. A load fills a fresh record, gives both lists at least one entry and
 * only then puts the record in place. The lookups clamp their index, so a run that outlasts a list
 * stays on its last entry.
 */
#include "data/GlobalConfigManager.h"

#include <algorithm>

#include "data/CSVRowReader.h"
#include "data/CSVVector.h"
#include "data/Util.h"
#include "engine/platform/Log.h"

float _global::getLevelSpeed(int stage) const {
    // A record that did not come from a load can have an empty list, and std::clamp is undefined
    // when its upper limit is below its lower one.
    if (levelspeed.empty()) return 1.0f;
    const int count = static_cast<int>(levelspeed.size());
    // Stages count from 1: with three factors, stage 5 is clamped to 3 and reads index 2, and
    // stage 0 reads index 0.
    const int index = std::clamp(stage, 1, count) - 1;
    return levelspeed[index];
}

int _global::getEnemyCode(int k) const {
    if (enemys.empty()) return 0;
    const int count = static_cast<int>(enemys.size());
    // Here k counts from 0, so nothing is subtracted: with four codes, k = 9 reads index 3.
    return enemys[std::clamp(k, 0, count - 1)];
}

GlobalConfigManager::GlobalConfigManager(const char* path) { loadDataFromFile(path); }

GlobalConfigManager::~GlobalConfigManager() = default;

int GlobalConfigManager::loadDataFromFile(const char* path) {
    // Returns before the current record is touched, so an earlier load stays in use.
    if (!path) return 0;
    CSVVector table;
    table.initFromFile(path);

    auto global = std::make_unique<_global>();
    if (table.getData().empty()) {
        engine::log("%s: no data row; the run tuning is all zero", path);
    } else {
        CSVRowReader::MissingColumns missing;
        // The reader keeps a reference to this row, so the table must outlive it.
        CSVRowReader row(table.getData().front(), &missing, path, 1);
        global->playerx = row.getFloat("playerx", bounds::kSigned);
        global->enemyx = row.getFloat("enemyx", bounds::kSigned);
        global->jumpspeed = row.getFloat("jumpspeed", bounds::kSigned);
        global->gravity = row.getFloat("gravity", bounds::kSigned);
        global->downminspeed = row.getFloat("downminspeed", bounds::kSigned);
        global->playerwidth = row.getFloat("playerwidth", bounds::kSize);
        global->standheight = row.getFloat("standheight", bounds::kSize);
        global->rollheight = row.getFloat("rollheight", bounds::kSize);
        global->runspeed = row.getFloat("runspeed", bounds::kLength);
        global->flytime = row.getFloat("flytime", bounds::kSeconds);
        global->metrescore = row.getFloat("metrescore", bounds::kAmount);
        global->hurtinvincible = row.getFloat("hurtinvincible", bounds::kSeconds);
        global->enemyhurtinvincible = row.getFloat("enemyhurtinvincible", bounds::kSeconds);
        global->lifewidth = row.getInt("lifewidth", bounds::kSize);
        global->pixelmetre = row.getInt("pixelmetre", bounds::kLength);
        global->lifeheight = row.getInt("lifeheight", bounds::kPercent);
        global->lifelow = row.getInt("lifelow", bounds::kPercent);
        for (const std::string& piece : Util::spilt(row.getString("levelspeed"), "#")) {
            // Factors are clamped one by one: "1#1.5#150" gives 1, 1.5 and 100.
            global->levelspeed.push_back(row.boundFloat(Util::stof(piece), "levelspeed", bounds::kFactor));
        }
        for (const std::string& piece : Util::spilt(row.getString("enemys"), "#")) {
            global->enemys.push_back(row.boundInt(Util::stoi(piece), "enemys", bounds::kCode));
        }
        // Comes after the reads above, because they are what fills the missing counts.
        CSVRowReader::reportMissingColumns(path, missing);
    }
    // The run indexes both lists; an empty one would leave it nothing to read.
    if (global->levelspeed.empty()) {
        engine::log("%s: levelspeed is empty; every stage runs at factor 1", path);
        global->levelspeed.push_back(1.0f);
    }
    // Both fallbacks stand outside the branch, so they also cover a table without a data row.
    if (global->enemys.empty()) {
        engine::log("%s: enemys is empty; every rival is the tutorial rival 1000", path);
        global->enemys.push_back(1000);
    }
    // Frees any earlier record, so pointers taken from getGlobalInfo before a reload become
    // invalid.
    m_global = std::move(global);
    return 1;
}
