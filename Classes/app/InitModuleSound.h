// The loading module of the sound effects: reads the preload list
// "sound/soundlist.txt" (a header line, then names separated by ",", lines
// ended by "\r\n") and preloads "sound/<name>.wav" one name per step.
#pragma once
#include <string>
#include <vector>

#include "app/InitModule.h"

class InitModuleSound : public InitModule {
public:
    static constexpr const char* kListFile = "sound/soundlist.txt";

    using InitModule::InitModule;
    // First call: reads the list (progress 5; an empty list or a lone header
    // finishes at once at 100). Then one preload per call, progress
    // index * 90 / count + 10 in whole numbers; then a finishing call at 100.
    bool Init(float& progress) override;

    const std::vector<std::string>& getNames() const { return m_names; }

private:
    enum State { STATE_UNREAD = 0, STATE_PRELOADING = 1, STATE_DONE = 2 };

    std::vector<std::string> m_names;
    int m_index = 0;
    int m_state = STATE_UNREAD;
};
