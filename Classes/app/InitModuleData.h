// The loading module of the configuration tables and the save record.
#pragma once
#include "app/InitModule.h"

class InitModuleData : public InitModule {
public:
    using InitModule::InitModule;
    // One step of the data registry's loading queue.
    bool Init(float& progress) override;
};
