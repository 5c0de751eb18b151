// runner: the desktop host. See Host.h and `runner --help`.
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppFactory.h"
#include "Host.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"

int main(int argc, char** argv) {
    Host host(createApplication);
    // The player's whole profile; null until the loading scene has read it.
    host.registerDump("profile", false, [](const std::string&) {
        UserDataManager* user = DataManager::getInstance()->getUserDataManager();
        nlohmann::json profile = user ? nlohmann::json::parse(user->toJson(), nullptr, false) : nullptr;
        return nlohmann::json{{"profile", profile}};
    });
    return host.main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
