#include "app/InitModuleMap.h"

#include "play/MapLayer.h"

bool InitModuleMap::Init(float& progress) {
    // One step of the run's map cache: one segment file per call.
    return MapLayer::initMapCache(progress);
}
