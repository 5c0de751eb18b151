/*
 * Shows what a claimed task paid and grants nothing itself. initWithInfo has RewardPanel build the
 * panel, turns the task's row in the table into picture and count pairs, and passes them back to
 * RewardPanel for layout. Taps come back through the callback given to build and end in close.
 */
#include "ui/rewards/CTaskTipWidget.h"

#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Layout.h"
#include "ui/rewards/RewardPanel.h"

using namespace engine;

CTaskTipWidget* CTaskTipWidget::createWithInfo(int taskId) {
    return initAutoreleasedWith(new CTaskTipWidget(), &CTaskTipWidget::initWithInfo, taskId);
}

// Drops the listeners registered for this layer, whose callback captures this and must not outlive
// it.
CTaskTipWidget::~CTaskTipWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CTaskTipWidget::initWithInfo(int taskId) {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    engine::ui::Layout* panel = RewardPanel::build(this, [this] { close(); });
    RewardPanel::prizeTexts(panel);

    std::vector<std::pair<std::string, int>> items;
    const DataManager* dm = DataManager::getInstance();
    // Without a task table or a matching row the list stays empty, and the panel shows its texts
    // alone.
    if (const _taskInfo* task =
            dm->getTaskConfigManager() ? dm->getTaskConfigManager()->getTaskInfo(taskId) : nullptr) {
        if (task->AwardCoin > 0) items.emplace_back("jinbi_01.png", task->AwardCoin);
        if (task->Awardjewel > 0) items.emplace_back("zuanshi_01.png", task->Awardjewel);
        // The same packing as in CTaskItem2::rewardText: 32 is looked up as prop 3 and shown as
        // x2.
        const _prop* prop = task->Awardprop > 0 && dm->getPropConfigManager()
                                ? dm->getPropConfigManager()->getPropInfo(task->Awardprop / 10)
                                : nullptr;
        if (prop) items.emplace_back(prop->icon, task->Awardprop % 10);
    }
    RewardPanel::itemLine(panel, items);
    return true;
}

void CTaskTipWidget::close() {
    Util::playSound("sound/key");
    // The layer stays for 0.2 s after the first tap, so later taps must not start a second
    // removal.
    if (m_closing) return;
    m_closing = true;
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
