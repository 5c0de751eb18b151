#include "app/InitModuleData.h"

#include "data/DataManager.h"

bool InitModuleData::Init(float& progress) {
    if (DataManager::initDataManager(progress) != 0) {
        // The registry leaves the progress alone once it is done.
        progress = 100.f;
        return true;
    }
    return false;
}
