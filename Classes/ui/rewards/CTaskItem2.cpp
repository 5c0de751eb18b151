/*
 * Builds one task row and carries out its claim. init places the progress bar and the claim button
 * on the same spot and shows one of them, depending on whether the fraction has reached 1. A claim
 * goes through touchGot, which asks the profile for the award first and touches the row only if
 * that returns 0. The row then disables its button, puts a tip on the running scene and takes
 * itself out of the list after a delay. Only the task's id is kept, so the task passed to init
 * need not outlive that call.
 */
#include "ui/rewards/CTaskItem2.h"

#include <string>

#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "ui/rewards/CTaskTipWidget.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::ListView;
using TexType = engine::ui::Widget::TextureResType;

namespace {

// Anchored at the left middle, so texts that start at the same x line up whatever their length.
Label* text(const std::string& s, const Color3B& colour, const Vec2& at) {
    Label* l = Label::createWithTTF(s, "fonts/gamefont.ttf", 18);
    l->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    l->setAnchorPoint(Vec2(0, 0.5f));
    l->setPosition(at);
    return l;
}

}  // namespace

CTaskItem2* CTaskItem2::create(const _taskInfo& task, float fraction, const Size& size) {
    return engine::createAutoreleased<CTaskItem2>(task, fraction, size);
}

// Joins the parts that are present, putting the separator only before a part that follows another.
// A task with no coins, no diamonds and no known prop gives an empty string.
std::string CTaskItem2::rewardText(const _taskInfo& task) {
    std::string out;
    if (task.AwardCoin > 0) out += std::to_string(task.AwardCoin) + "金币";
    if (task.Awardjewel > 0) out += (out.empty() ? "" : "、") + std::to_string(task.Awardjewel) + "钻石";
    const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
    // Awardprop packs two values: the last decimal digit is the count and the rest is the prop's
    // id. 32 means prop 3, two pieces, so a count can't exceed 9. A missing prop table or an
    // unknown id leaves the part out.
    const _prop* prop = task.Awardprop > 0 && props ? props->getPropInfo(task.Awardprop / 10) : nullptr;
    if (prop)
        out += (out.empty() ? "" : "、") + std::string("(") + std::to_string(task.Awardprop % 10) + ")个" + prop->name;
    return out;
}

bool CTaskItem2::init(const _taskInfo& task, float fraction, const Size& size) {
    if (!Layout::init()) return false;
    m_taskId = task.ID;
    setContentSize(size);
    const float w = size.width, h = size.height;
    // Serves as the row's background, stretched to the row's size and placed below everything
    // else; no listener is attached to it.
    Button* back = Button::create("ditu_05.png", "ditu_06.png", "", TexType::PLIST);
    back->setScale9Enabled(true);
    back->setContentSize(size);
    back->setPosition(Vec2(w / 2, h / 2));
    addChild(back, -100);

    Sprite* picture = Sprite::createWithSpriteFrameName(task.Ico);
    picture->setPosition(Vec2(45, h / 2));
    addChild(picture);
    const Color3B brown(95, 52, 2), light(167, 118, 65);
    addChild(text("目标：", brown, Vec2(90, 0.75f * h)));
    addChild(text("奖励：", brown, Vec2(90, 0.25f * h)));
    addChild(text(task.Decribe, light, Vec2(145, 0.75f * h)));
    addChild(text(rewardText(task), light, Vec2(145, 0.25f * h)));

    Sprite* barBack = Sprite::createWithSpriteFrameName("task/loading_progress_bg.png");
    barBack->setAnchorPoint(Vec2(1, 0.5f));
    barBack->setPosition(Vec2(w - 15, h / 2));
    addChild(barBack);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("task/loading_progress_bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left and a change rate of (1, 0) make the bar grow rightwards only.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    // The bar counts in percent, so 3 of 10 arrives as 0.3 and becomes 30.
    bar->setPercentage(fraction * 100.f);
    bar->setAnchorPoint(Vec2(1, 0.5f));
    bar->setPosition(Vec2(w - 15, h / 2));
    bar->setTag(101);
    bar->setOpacity(150);
    addChild(bar);

    m_claim = Button::create("task/anniu_01.png", "task/anniu_01.png", "", TexType::PLIST);
    m_claim->setTitleFontName("fonts/gamefont.ttf");
    m_claim->setTitleFontSize(24);
    m_claim->setTag(100);
    m_claim->setAnchorPoint(Vec2(1, 0.5f));
    // Same anchor and position as the bar, which is why the branches below hide one or the other.
    m_claim->setPosition(Vec2(w - 15, h / 2));
    m_claim->setTouchEnabled(true);
    m_claim->addTouchEventListener([this](Ref* s, TouchType t) { touchGot(s, t); });
    addChild(m_claim, 100);
    // Progress may pass the target, so 12 of 10, a fraction of 1.2, is claimable too.
    if (fraction >= 1.f) {
        m_claim->setTitleText("可领取");
        m_claim->setEnabled(true);
        bar->setVisible(false);
        barBack->setVisible(false);
    } else {
        m_claim->setTitleText("进行中");
        m_claim->setEnabled(false);
        m_claim->setVisible(false);
    }
    return true;
}

void CTaskItem2::touchGot(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    // Any result but 0 leaves the row and its button as they were, with no tip shown.
    if (DataManager::getInstance()->getUserDataManager()->getTaskAwardById(m_taskId, true) != 0) return;
    m_claim->setTitleText("已领取");
    // Disabled at once, because the row stays for another 0.2 s and must not be claimed again in
    // that time.
    m_claim->setEnabled(false);
    if (CTaskTipWidget* tip = CTaskTipWidget::createWithInfo(m_taskId)) {
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            // Added to the scene, since a child of the row would vanish with it.
            running->addChild(tip);
            tip->setScale(0.5f);
            tip->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([this] {
                                    // Removing the row stops its actions and may drop the last
                                    // reference to it while this callback is still running; keep
                                    // holds the row until the callback ends.
                                    RefPtr<CTaskItem2> keep(this);
                                    Node* inner = getParent();
                                    // List items sit in the list's inner container, so the list is
                                    // the grandparent. A row placed elsewhere gives null here and
                                    // just leaves its parent.
                                    auto* list = inner ? dynamic_cast<ListView*>(inner->getParent()) : nullptr;
                                    if (list) {
                                        list->removeChild(this, true);
                                        // Lays the remaining rows out again so that they close the
                                        // gap.
                                        list->refreshView();
                                    } else {
                                        removeFromParent();
                                    }
                                })}));
}
