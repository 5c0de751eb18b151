// The loading module of the map segment cache.
#pragma once
#include "app/InitModule.h"

class InitModuleMap : public InitModule {
public:
    using InitModule::InitModule;
    bool Init(float& progress) override;
};
