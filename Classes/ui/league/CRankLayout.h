// SEAM: the league side panel of the start screen, with its daily-task tab.
// This stand-in is an empty 648 x 505 layout that draws nothing; it only
// records which of its operations the start screen asked for, in order, so
// the start screen's refresh routing can be followed. The real panel
// replaces it.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Layout.h"

class CRankLayout : public engine::ui::Layout {
public:
    static CRankLayout* create();
    bool init() override;

    // Redraws the player's own row.
    void updateRankInfo();
    // Rebuilds the league list.
    void buildRankInfo();
    // Restarts the settlement countdown.
    void resetGroupTime();
    // Rebuilds the daily-task tab.
    void buildDailyTask();
    // Hides the daily-task badge.
    void refrushDailyTaskTip();
    // Refreshes the mail badge.
    void refrushMailTip();

    const std::vector<std::string>& getRequests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    std::vector<std::string> m_requests;
};
