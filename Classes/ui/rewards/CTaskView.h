// The goal-task list panel (542 x 460): the player's unclaimed goal tasks,
// the most complete first, each a CTaskItem2 row with its claim button. The
// task dialog and the end-of-run settlement show it.
#pragma once
#include <utility>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {
class ListView;
}
struct _taskInfo;

class CTaskView : public engine::ui::Layout {
public:
    static CTaskView* create();
    bool init() override;

    // A task's completion: 1 when complete, else progress / target (may pass
    // 1). A target of 0 or less counts as reached rather than divided by.
    static float fraction(int state, const _taskInfo& task);
    // The listed (task id, fraction) pairs: goal tasks not claimed, larger
    // fractions first, equal ones in ascending id.
    static std::vector<std::pair<int, float>> listedTasks();

    engine::ui::ListView* getList() const { return m_list; }

    CTaskView() = default;

private:
    engine::ui::Layout* m_frame = nullptr;
    engine::ui::ListView* m_list = nullptr;
};
