// One task row: picture, goal and reward texts, a progress bar and, once
// the task is complete, the claim button. Claiming pays through the
// profile, shows the rewards-got tip and drops the row 0.2 s later.
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
class Button;
}
struct _taskInfo;

class CTaskItem2 : public engine::ui::Layout {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static CTaskItem2* create(const _taskInfo& task, float fraction, const engine::Size& size);
    virtual bool init(const _taskInfo& task, float fraction, const engine::Size& size);

    void touchGot(engine::Ref* sender, TouchType type);

    // "100金币、10钻石、(2)个name": the parts the row rewards.
    static std::string rewardText(const _taskInfo& task);

    int getTaskId() const { return m_taskId; }
    engine::ui::Button* getClaimButton() const { return m_claim; }

    CTaskItem2() = default;

private:
    using engine::ui::Layout::init;

    int m_taskId = 0;
    engine::ui::Button* m_claim = nullptr;
};
