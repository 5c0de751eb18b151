#include "app/InitModuleData.h"

#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Director.h"

bool InitModuleData::Init(float& progress) {
    if (DataManager::initDataManager(progress) != 0) {
        // A profile the store could not give back: the game ends here rather
        // than play (and save) as a new player. The load has said why.
        const UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
        if (profile && profile->loadFailed()) {
            engine::Director::getInstance()->end();
            return false;
        }
        // The registry leaves the progress alone once it is done.
        progress = 100.f;
        return true;
    }
    return false;
}
