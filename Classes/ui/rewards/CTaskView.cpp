/*
 * Picks the tasks to show from the player's profile and builds the list panel from them.
 * listedTasks filters the profile's states against the task table, has fraction turn each into a
 * completion value and sorts by it; init then makes one CTaskItem2 per pair. The list is filled
 * once, in init, and later changes come from rows that remove themselves.
 */
#include "ui/rewards/CTaskView.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "ui/rewards/CTaskItem2.h"

using namespace engine;
using engine::ui::CheckBox;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;
using TexType = engine::ui::Widget::TextureResType;

CTaskView* CTaskView::create() { return engine::createAutoreleased<CTaskView>(); }

float CTaskView::fraction(int state, const _taskInfo& task) {
    // -2 marks a completed task and is not a count, so it must be caught before the division.
    if (state == -2) return 1.f;
    if (task.Number <= 0) return 1.f;
    // 5 of 10 gives 0.5, and 12 of 10 gives 1.2, which still counts as complete.
    return static_cast<float>(state) / static_cast<float>(task.Number);
}

std::vector<std::pair<int, float>> CTaskView::listedTasks() {
    DataManager* dm = DataManager::getInstance();
    const TaskConfigManager* table = dm->getTaskConfigManager();
    std::vector<std::pair<int, float>> listed;
    if (!table) return listed;
    for (const auto& [id, state] : dm->getUserDataManager()->getTaskUserInfos().tasks) {
        // -1 marks a claimed task. The id's hundreds must be even: 203 / 100 is 2 and stays, 105 /
        // 100 is 1 and is skipped.
        if (state == -1 || (id / 100) % 2 != 0) continue;
        const _taskInfo* task = table->getTaskInfo(id);
        // Ids missing from the table are dropped here, and init relies on that when it
        // dereferences getTaskInfo for each listed id.
        if (!task) continue;
        listed.emplace_back(id, fraction(state, *task));
    }
    // Claimable rows come out on top; the stable sort keeps tasks of equal fraction in the order
    // the profile gave them.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return listed;
}

bool CTaskView::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(542, 460));
    setBackGroundImage("kuang_05.png", TexType::PLIST);
    setBackGroundImageScale9Enabled(true);

    const std::string mark = "task/mubiaorenwu_01.png";
    // All five pictures are the same, so the tab looks alike in every state and works as a
    // heading.
    CheckBox* tab = CheckBox::create(mark, mark, mark, mark, mark, TexType::PLIST);
    tab->setTag(101);
    tab->setSelected(true);
    tab->setPosition(Vec2(tab->getContentSize().width / 2 + 20, 372 + tab->getContentSize().height / 2));
    addChild(tab, 100);

    m_frame = Layout::create();
    m_frame->setBackGroundImage("kuang_06.png", TexType::PLIST);
    m_frame->setBackGroundImageScale9Enabled(true);
    m_frame->setContentSize(Size(500, 355));
    m_frame->setPosition(Vec2(20, 20));
    addChild(m_frame);

    m_list = ListView::create();
    m_list->setContentSize(Size(470, 325));
    m_list->setPosition(Vec2(15, 15));
    m_list->setItemsMargin(5);
    m_list->addEventListener([](Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::SCROLL_TO_TOP || type == ScrollView::EventType::SCROLL_TO_BOTTOM)
            Util::playSound("sound/turn");
    });
    m_frame->addChild(m_list);

    const TaskConfigManager* table = DataManager::getInstance()->getTaskConfigManager();
    // The table pointer is used only inside the loop, and a null table gives an empty list, so the
    // loop body never sees null.
    for (const auto& [id, done] : listedTasks()) {
        // Three rows of 105 with two gaps of 5 fill the list's height of 325 exactly.
        if (CTaskItem2* row = CTaskItem2::create(*table->getTaskInfo(id), done, Size(470, 105))) {
            row->setTag(id);
            m_list->pushBackCustomItem(row);
        }
    }
    return true;
}
