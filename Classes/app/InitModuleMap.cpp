#include "app/InitModuleMap.h"

bool InitModuleMap::Init(float& progress) {
    // Waits for the run's map cache: once MapLayer::initMapCache exists, each
    // call is one step of it. Until then there is nothing to load and the
    // module finishes at once.
    progress = 100.f;
    return true;
}
