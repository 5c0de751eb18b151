/*
 * Registers two dumps of the game's data: the player's profile in full, and a summary of what the
 * data registry has loaded. Both read DataManager when the dump is asked for, not at registration,
 * so they can be registered before anything is loaded and will follow later changes. Neither
 * changes the data it reports through its own code.
 */
#include "GameDumps.h"

#include <string>

#include <nlohmann/json.hpp>

#include "Host.h"
#include "ProfileInspector.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"

void registerGameDumps(Host& host) {
    // Null until the loading scene has read the record.
    host.registerDump(
        "profile", false,
        [](const std::string&) {
            UserDataManager* user = DataManager::getInstance()->getUserDataManager();
            // The manager may not exist yet, or may exist without its record; both cases give
            // null. The inspector's text is parsed again so that the profile nests as JSON instead
            // of appearing as one escaped string. The last argument makes a parse failure return a
            // discarded value rather than throw.
            nlohmann::json profile = user && user->isLoaded()
                                         ? nlohmann::json::parse(ProfileInspector::text(*user), nullptr, false)
                                         : nullptr;
            return nlohmann::json{{"profile", profile}};
        },
        "the player's profile, every field and collection (null until loaded)");
    host.registerDump(
        "data", false,
        [](const std::string&) {
            const DataManager* d = DataManager::getInstance();
            // An entry tells whether the table's manager exists, and nothing about its contents.
            // The list is written by hand, so a new table appears here once a line is added for
            // it.
            nlohmann::json tables = {
                {"role", d->getRoleConfigManager() != nullptr},
                {"roleup", d->getRoleUpManager() != nullptr},
                {"skill", d->getSkillConfigManager() != nullptr},
                {"skillLevel", d->getSkillUpConfigManager() != nullptr},
                {"global", d->getGlobalConfigManager() != nullptr},
                {"level", d->getLevelConfigManager() != nullptr},
                {"monster", d->getMonsterConfigManager() != nullptr},
                {"obstacle", d->getObstacleConfigManager() != nullptr},
                {"enemy", d->getEnemyConfigManager() != nullptr},
                {"coin", d->getCoinConfigManager() != nullptr},
                {"prop", d->getPropConfigManager() != nullptr},
                {"task", d->getTaskConfigManager() != nullptr},
                {"signin", d->getSignInConfigManager() != nullptr},
                {"award", d->getAwardConfigManager() != nullptr},
                {"shop", d->getShopConfigManager() != nullptr},
                {"paper", d->getPaperConfigManager() != nullptr},
                {"group", d->getGroupConfigManager() != nullptr},
                {"groupAward", d->getGroupAwardConfigManager() != nullptr},
                {"packa", d->getPackPayConfigManager() != nullptr},
                {"allhash", d->getAHashConfigManager() != nullptr},
            };
            // "profile" is true as soon as the user data manager exists, even before its record is
            // read. It can therefore be true here while the profile dump still gives null.
            return nlohmann::json{{"data",
                                   {{"loadState", d->getLoadState()},
                                    {"profile", d->getUserDataManager() != nullptr},
                                    {"runTallies", d->getRunOnceDataManager() != nullptr},
                                    {"tables", tables}}}};
        },
        "the data registry: load state and which tables are loaded");
}
