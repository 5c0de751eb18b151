// The league side panel of the start screen: the league table tab with its
// daily-task tab, the settings, VIP, mail and group buttons, the badges and
// the countdown to the daily settlement. Its league row builder also draws
// the rows of the daily results list.
#pragma once
#include <string>
#include <utility>

#include "engine/core/Types.h"
#include "engine/ui/Layout.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

struct _rankInfo;
class CNewListview;
namespace engine::ui {
class ImageView;
}  // namespace engine::ui
namespace engine {
class Label;
}

class CRankLayout : public engine::ui::Layout {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static constexpr int kLeagueTabTag = 100;
    static constexpr int kTaskTabTag = 101;
    static constexpr int kSetTag = 102;
    static constexpr int kVipTag = 103;
    static constexpr int kMailTag = 104;
    static constexpr int kGroupTag = 105;
    static constexpr int kGiftTag = 106;
    static constexpr int kRefreshTag = 107;

    static CRankLayout* create();
    bool init() override;
    void onEnter() override;
    ~CRankLayout() override;

    // Rebuilds the league list, scrolled to the player's row 0.2 s later.
    void buildRankInfo();
    // Redraws the player's own row from the table.
    void updateRankInfo();
    // Restarts the settlement countdown from the stored group time.
    void resetGroupTime();
    // Rebuilds the daily-task page and sets its badge.
    void buildDailyTask();
    // Hides the daily-task badge.
    void refrushDailyTaskTip();
    // Shows the mail badge while the mailbox holds a mail.
    void refrushMailTip();
    // The 60 s countdown tick.
    void updateTime(float dt);

    void touchCb(engine::Ref* sender, TouchType type);
    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void touchTask(engine::Ref* sender, TouchType type);

    // The countdown text for s seconds left.
    static std::string countdownText(int seconds);
    // How far the list content moves up to bring the row above rank r to the top.
    static float scrollFor(int rank);
    // The daily-task refresh price after n refreshes today: (amount, currency digit).
    static std::pair<int, int> refreshPrice(int refreshes);

    // A new row layout of that size showing the league row.
    static engine::ui::Layout* createRankItemWithInfo(const _rankInfo& row, const engine::Size& size);
    // Clears the row layout, gives it the size and draws the league row into it.
    static void buildRankItem(engine::ui::Layout* item, const _rankInfo& row, const engine::Size& size);

    engine::ui::CheckBox* getLeagueTab() const { return m_leagueTab; }
    engine::ui::CheckBox* getTaskTab() const { return m_taskTab; }
    engine::ui::Layout* getLeaguePage() const { return m_leaguePage; }
    engine::ui::Layout* getTaskPage() const { return m_taskPage; }
    engine::Label* getCountdownLabel() const { return m_timeLabel; }
    int getSecondsLeft() const { return m_secondsLeft; }
    engine::ui::ImageView* getMailTip() const { return m_mailTip; }
    engine::ui::ImageView* getTaskTip() const { return m_taskTip; }
    CNewListview* getRankList() const { return m_rankList; }
    engine::ui::Layout* getOwnRow() const { return m_ownRow; }

private:
    void scrollToPlayer(int rank, bool pressRelease);

    engine::ui::CheckBox* m_leagueTab = nullptr;
    engine::ui::CheckBox* m_taskTab = nullptr;
    engine::ui::Layout* m_leaguePage = nullptr;
    engine::ui::Layout* m_taskPage = nullptr;
    engine::ui::CheckBox* m_lastTab = nullptr;
    engine::Label* m_timeLabel = nullptr;
    int m_secondsLeft = 0;
    engine::ui::ImageView* m_mailTip = nullptr;
    engine::ui::ImageView* m_taskTip = nullptr;
    CNewListview* m_rankList = nullptr;
    engine::ui::Layout* m_ownRow = nullptr;
};
