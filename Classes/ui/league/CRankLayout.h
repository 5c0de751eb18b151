// The league side panel of the start screen, with its daily-task tab.
// SEAM for the panel: an empty 648 x 505 layout that draws nothing and only
// records which of its operations the start screen asked for, in order, so
// that the start screen's refresh routing can be followed; the tabs,
// countdown, buttons and badges are not built yet. Its league row widget,
// which the daily results list shows too, is built.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Layout.h"

struct _rankInfo;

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

    // A new row layout of that size showing the league row.
    static engine::ui::Layout* createRankItemWithInfo(const _rankInfo& row, const engine::Size& size);
    // Clears the row layout, gives it the size and draws the league row into it.
    static void buildRankItem(engine::ui::Layout* item, const _rankInfo& row, const engine::Size& size);

private:
    std::vector<std::string> m_requests;
};
