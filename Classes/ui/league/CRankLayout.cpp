/*
 * Builds a panel whose league page and daily-task page lie on the same spot, with two tab boxes
 * choosing which one is visible. Each page is emptied and refilled from the user data by its own
 * build method, so a pointer into a page lasts until its next build. Button touches are told apart
 * by tag: touchCb opens popups, while touchTask collects the gift or pays for new tasks and then
 * rebuilds the task page. A 60 second timer runs the settlement countdown. In init the badges and
 * pages must exist before the methods that fill or switch them.
 */
#include "ui/league/CRankLayout.h"

#include <string>

#include <algorithm>
#include <map>
#include <vector>

#include "kit/CTxtTipWidget.h"
#include "kit/LeagueRow.h"
#include "bus/CUiManage.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/GroupConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/platform/Numbers.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/media/SkeletonAnimation.h"
#include "kit/CNewListview.h"
#include "ui/rewards/CDailyTaskFinishTip.h"
#include "ui/rewards/CTaskItem2.h"
#include "ui/rewards/CTaskView.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;
using TexType = engine::ui::Widget::TextureResType;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
const Size kPageSize(608, 325);
const Size kListSize(582, 311);
const Vec2 kListPos(13, 4);
const Size kRowSize(582, 90);
constexpr float kSpacing = 5;
constexpr const char* kUpdateKey = "CRankLayout::updateTime";

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

void turnSoundAtEnds(ScrollView* list) {
    list->addEventListener([](Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::SCROLL_TO_TOP || type == ScrollView::EventType::SCROLL_TO_BOTTOM)
            Util::playSound("sound/turn");
    });
}

// Both pages get the same size and position, so one of them has to be hidden at a time.
Layout* page(Layout* parent) {
    Layout* p = Layout::create();
    p->setBackGroundImage("kuang_06.png", TexType::PLIST);
    p->setBackGroundImageScale9Enabled(true);
    p->setContentSize(kPageSize);
    p->setPosition(Vec2(20, 85));
    parent->addChild(p);
    return p;
}

// The badge sits near the top left corner of its parent and starts visible; the caller decides at
// once whether to hide it. The parent needs its final height by now, because the position is taken
// from it.
ImageView* badge(Node* parent) {
    ImageView* tip = ImageView::create("start/renwutishi_01.png", TexType::PLIST);
    tip->setScale(0.7f);
    tip->setPosition(Vec2(10, parent->getContentSize().height - 10));
    parent->addChild(tip);
    return tip;
}

using TaskRow = std::pair<int, float>;
// Highest fraction first. The strict comparison treats equal fractions as ties, which the stable
// sort leaves in the order of the task record.
bool compareTaskFraction(const TaskRow& a, const TaskRow& b) { return a.second > b.second; }

Label* text(const std::string& s, float size, const Color3B& colour = Color3B(95, 52, 2)) {
    Label* l = Label::createWithTTF(s, kFont, size);
    l->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    return l;
}

}  // namespace

Layout* CRankLayout::createRankItemWithInfo(const _rankInfo& row, const Size& size) {
    return createLeagueRow(row, size);
}

void CRankLayout::buildRankItem(Layout* item, const _rankInfo& row, const Size& size) {
    buildLeagueRow(item, row, size);
}

CRankLayout* CRankLayout::create() { return engine::createAutoreleased<CRankLayout>(); }

// The scheduled lambdas hold this, so they are removed before the panel goes.
CRankLayout::~CRankLayout() { unscheduleAllCallbacks(); }

// Whole hours and whole minutes, with the odd seconds dropped: 3725 gives 1 hour and 2 minutes.
// From 59 down to 1 it reads 0 hours and 0 minutes, and below 1 it becomes the waiting text.
std::string CRankLayout::countdownText(int s) {
    if (s < 1) return "等待分组结算";
    return "距离结算：" + std::to_string(s / 3600) + "小时" + std::to_string(s % 3600 / 60) + "分";
}

// A row takes 95 units with its spacing. Ranks 1 and 2 need no scrolling, rank 3 gives 95 and rank
// 28 gives 26 * 95 = 2470. Every rank past 28 shares the end value 26.7 * 95 = 2536.5, so a large
// rank cannot push the list further.
float CRankLayout::scrollFor(int rank) {
    float r = static_cast<float>(rank);
    if (r <= 2) return 0.f;
    if (r > 28) r = 28.7f;
    return (r - 2) * (kRowSize.height + kSpacing);
}

// A price is packed as amount * 10 + currency digit, so a code of 502 means 50 of currency 2,
// coins. The count is held to the list's range, so further refreshes go on costing the last price;
// an empty list gives 100 coins.
std::pair<int, int> CRankLayout::refreshPrice(int n) {
    const std::vector<int>& prices = DataManager::getInstance()->getAHashConfigManager()->refreshPrices;
    if (prices.empty()) return {100, 2};
    const int code = prices[static_cast<size_t>(std::clamp<int>(n, 0, static_cast<int>(prices.size()) - 1))];
    return {code / 10, code % 10};
}

bool CRankLayout::init() {
    if (!Layout::init()) return false;
    schedule([this](float dt) { updateTime(dt); }, 60.f, kUpdateKey);
    // Midnight minus now first: the sum cannot pass the int range on the clock's last day.
    m_secondsLeft = Util::getCurTime(true) - Util::getCurTime(false) + 86400;

    setBackGroundImage("kuang_05.png", TexType::PLIST);
    setBackGroundImageScale9Enabled(true);
    setContentSize(Size(648, 505));

    Layout* tabBar = Layout::create();
    tabBar->setContentSize(Size(608, 65));
    tabBar->setPosition(Vec2(20, 420));
    // The bar is drawn above the pages, which are added later with the default order.
    addChild(tabBar, 100);
    // Makes one tab box. The mark picture serves for both the pressed and the selected look, and
    // both tabs report to checkTouch.
    const auto tab = [&](const std::string& back, const std::string& mark, int tag, float x) {
        CheckBox* box = CheckBox::create(back, back, mark, back, mark, TexType::PLIST);
        box->setTag(tag);
        box->setAnchorPoint(Vec2(0, 0));
        box->setPosition(Vec2(x, -13));
        box->addEventListener([this](Ref* s, CheckBox::EventType t) { checkTouch(s, t); });
        tabBar->addChild(box);
        return box;
    };
    m_leagueTab = tab("task/meirijinsai_02.png", "task/meirijinsai_01.png", kLeagueTabTag, 0);
    m_leagueTab->setSelected(true);
    m_taskTab =
        tab("task/meirirenwu_02.png", "task/meirirenwu_01.png", kTaskTabTag, m_leagueTab->getContentSize().width - 2);
    m_taskTip = badge(m_taskTab);
    // Must match the box selected above and the page left visible below, since checkTouch compares
    // against it to tell a real switch from a touch on the open tab.
    m_lastTab = m_leagueTab;

    const auto button = [this](const std::string& normal, const std::string& pressed, int tag) {
        Button* b = Button::create(normal, pressed, "", TexType::PLIST);
        b->setTag(tag);
        b->setAnchorPoint(Vec2(0, 0));
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](Ref* s, TouchType t) { touchCb(s, t); });
        return b;
    };
    Button* set = button("start/shezhi_01.png", "start/shezhi_02.png", kSetTag);
    set->setPosition(Vec2(608 - set->getContentSize().width + 2, 65 - set->getContentSize().height + 2));
    tabBar->addChild(set);

    // Each page is created before its build method runs, because that method clears and fills the
    // page through the member pointer. buildDailyTask also needs the task badge made with the
    // tabs.
    m_leaguePage = page(this);
    buildRankInfo();
    m_taskPage = page(this);
    m_taskPage->setVisible(false);
    buildDailyTask();

    Layout* bottom = Layout::create();
    bottom->setContentSize(Size(608, 65));
    bottom->setPosition(Vec2(20, 20));
    addChild(bottom);
    float x = 0;
    // Puts the buttons side by side from the left: x moves on by each button's width plus 5, so a
    // first button 100 wide puts the next at 105.
    const auto place = [&](Button* b) {
        b->setPosition(Vec2(x, 0));
        bottom->addChild(b);
        x += b->getContentSize().width + 5;
    };
    Button* vip = button("start/vip_01.png", "start/vip_02.png", kVipTag);
    place(vip);
    // Two looping animations are laid over the middle of the VIP button. If the effect cannot be
    // created, the button simply stays without it.
    for (const char* name : {"saoguang", "shanyao"}) {
        if (auto* glow = SkeletonAnimation::createWithJsonFile("effect/vip.json", "effect/vip.atlas", 1.f)) {
            glow->setAnimation(0, name, true);
            glow->setPosition(Vec2(vip->getContentSize().width / 2, vip->getContentSize().height / 2));
            vip->addChild(glow);
        }
    }
    Button* mail = button("start/email_01.png", "start/email_02.png", kMailTag);
    place(mail);
    m_mailTip = badge(mail);
    // The badge was made visible, so it is set to the real state of the mailbox here, after
    // m_mailTip exists.
    refrushMailTip();
    Button* group = button("start/fenzu_01.png", "start/fenzu_02.png", kGroupTag);
    place(group);
    const Size gs = group->getContentSize();
    const auto& groups = DataManager::getInstance()->getGroupConfigManager()->getGroupInfos();
    const auto found = groups.find(user()->getGroup());
    // A group missing from the table shows no name, only the hint.
    const std::string groupName = found == groups.end() ? "" : found->second.GroupName;
    Label* name = text(groupName + "(点击查看详情)", 18, Color3B(96, 53, 4));
    name->setPosition(Vec2(gs.width / 2, gs.height * 3 / 4 - 6));
    group->addChild(name);
    m_timeLabel = text(countdownText(m_secondsLeft), 14, Color3B(166, 97, 8));
    m_timeLabel->setPosition(Vec2(gs.width / 2, gs.height / 4));
    group->addChild(m_timeLabel);
    return true;
}

// During guide steps up to 3 the list is scrolled to the player's row each time the panel enters
// the scene. The rank is read now and captured by value, so a change within the 0.2 s delay is not
// seen.
void CRankLayout::onEnter() {
    Layout::onEnter();
    if (user()->getGuideStep() > 3) return;
    const int rank = user()->getRankNum();
    scheduleOnce([this, rank](float) { scrollToPlayer(rank, true); }, 0.2f, "CRankLayout::enterScroll");
}

// Moves the list content by the offset of scrollFor. The view is refreshed first so that freshly
// added rows are laid out before they are moved. With an offset of 0 it returns early, and the
// press and release handling is skipped too.
void CRankLayout::scrollToPlayer(int rank, bool pressRelease) {
    if (!m_rankList) return;
    m_rankList->refreshView();
    const float dy = scrollFor(rank);
    if (dy <= 0) return;
    m_rankList->t_moveChildren(0, dy);
    if (pressRelease) {
        m_rankList->t_handlePressLogic(nullptr);
        m_rankList->t_handleReleaseLogic(nullptr);
    }
}

// Clearing the page drops the old list and its rows, so m_ownRow is reset first and stays null
// when no row matches the player. updateRankInfo relies on that null.
void CRankLayout::buildRankInfo() {
    m_leaguePage->removeAllChildren();
    m_leaguePage->setContentSize(kPageSize);
    m_ownRow = nullptr;
    m_rankList = CNewListview::create();
    m_rankList->setBounceEnabled(true);
    m_rankList->setItemsMargin(kSpacing);
    m_rankList->setContentSize(kListSize);
    m_rankList->setPosition(kListPos);
    turnSoundAtEnds(m_rankList);
    m_leaguePage->addChild(m_rankList);
    // The player's row carries the group number times 100 as its id, so in group 3 the row with id
    // 300 is the player's.
    const int ownId = user()->getGroup() * 100;
    for (const _rankInfo& row : user()->getRankInfo()) {
        Layout* item = createRankItemWithInfo(row, kRowSize);
        if (row.id == ownId) m_ownRow = item;
        m_rankList->pushBackCustomItem(item);
    }
    const int rank = user()->getRankNum();
    scheduleOnce([this, rank](float) { scrollToPlayer(rank, false); }, 0.2f, "CRankLayout::buildScroll");
}

// Redraws the existing widget in place, without moving it in the list; a changed order needs
// buildRankInfo. The rank counts from 1, so rank 1 reads rows[0], and a rank outside the table or
// a missing row widget leaves the list as it is.
void CRankLayout::updateRankInfo() {
    const std::vector<_rankInfo>& rows = user()->getRankInfo();
    const int r = user()->getRankNum();
    if (!m_ownRow || r < 1 || r > static_cast<int>(rows.size())) return;
    buildRankItem(m_ownRow, rows[static_cast<size_t>(r - 1)], kRowSize);
}

// The countdown ends one day after the stored group time: a group time 1000 s in the past leaves
// 85400 s. The sum is done in 64 bits and then held to the int range, because a stored time near
// the limit would overflow in int.
void CRankLayout::resetGroupTime() {
    m_secondsLeft = saturateToInt(static_cast<int64_t>(user()->getGroupTime()) + 86400 - Util::getCurTime(false));
}

// Shows the current value and then takes a minute off. With 90 s left the label reads 0 hours and
// 1 minute and 30 remain; the next tick shows 0 minutes, reaches -30, replaces the text with the
// waiting message and stops the timer.
void CRankLayout::updateTime(float) {
    m_timeLabel->setString(countdownText(m_secondsLeft));
    m_secondsLeft -= 60;
    if (m_secondsLeft < 1) {
        m_timeLabel->setString(countdownText(m_secondsLeft));
        unschedule(kUpdateKey);
    }
}

void CRankLayout::refrushMailTip() { m_mailTip->setVisible(!user()->getMails().empty()); }

void CRankLayout::refrushDailyTaskTip() { m_taskTip->setVisible(false); }

// Acts when the touch is released on the button. The tag picks the popup, and a tag not listed
// here opens nothing.
void CRankLayout::touchCb(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    int popup = 0;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kSetTag: popup = UI_POPUP_SET; break;
        case kVipTag: popup = UI_POPUP_VIP; break;
        case kMailTag: popup = UI_POPUP_EMAIL; break;
        case kGroupTag: popup = UI_POPUP_GROUP; break;
        default: return;
    }
    CUiManage::getInstance()->show(popup);
}

// The event type is ignored because either toggle of a box means the same thing: the player wants
// that tab. m_lastTab holds the tab whose page is showing.
void CRankLayout::checkTouch(Ref* sender, CheckBox::EventType) {
    auto* box = static_cast<CheckBox*>(sender);
    if (box == m_lastTab) {
        // Undo the box's own toggle: the shown tab stays selected.
        box->setSelected(!box->isSelected());
        return;
    }
    Util::playSound("sound/key");
    m_lastTab = box;
    const bool tasks = box->getTag() == kTaskTabTag;
    (tasks ? m_leagueTab : m_taskTab)->setSelected(false);
    m_leaguePage->setVisible(!tasks);
    m_taskPage->setVisible(tasks);
}

// Fills the task page from a copy of the task table and of the player's record. A done count of -1
// gives just the finished message. Otherwise the task rows come first, then the gift row, and last
// the refresh row unless the gift is due.
void CRankLayout::buildDailyTask() {
    const std::map<int, _taskInfo> table = DataManager::getInstance()->getTaskConfigManager()->getTaskInfos();
    const _taskUserInfo record = user()->getTaskUserInfos();
    // Hidden first, then shown again below if a listed task has state -2, so the badge always
    // reflects the latest build.
    m_taskTip->setVisible(false);
    m_taskPage->removeAllChildren();
    m_taskPage->setContentSize(kPageSize);
    if (record.dailyDoneCount == -1) {
        Label* done = text("今日任务已完成！", 24, Color3B(166, 97, 8));
        done->setPosition(Vec2(304, 162.5f));
        m_taskPage->addChild(done);
        Label* tip = text("tips:合理使用道具杀怪可以更快的完成每日任务", 18, Color3B(166, 97, 8));
        tip->setPosition(Vec2(304, 40));
        m_taskPage->addChild(tip);
        return;
    }
    ListView* list = ListView::create();
    list->setItemsMargin(kSpacing);
    list->setContentSize(kListSize);
    list->setPosition(kListPos);
    m_taskPage->addChild(list);

    std::vector<TaskRow> rows;
    for (const auto& [id, state] : record.tasks) {
        // Tasks in state -1 and tasks that are not daily ones get no row.
        if (state == -1 || !isDailyTask(id)) continue;
        const auto task = table.find(id);
        if (task == table.end()) {
            engine::log("daily task %d is not in the task table; not listed", id);
            continue;
        }
        if (state == -2) m_taskTip->setVisible(true);
        rows.emplace_back(id, CTaskView::fraction(state, task->second));
    }
    std::stable_sort(rows.begin(), rows.end(), compareTaskFraction);
    // The at() call cannot fail here, since an id missing from the table was skipped above. The
    // row's tag is its task id.
    for (const auto& [id, fraction] : rows) {
        if (CTaskItem2* row = CTaskItem2::create(table.at(id), fraction, kRowSize)) {
            row->setTag(id);
            list->pushBackCustomItem(row);
        }
    }

    Layout* gift = Layout::create();
    gift->setBackGroundImage("start/dailybk.png", TexType::PLIST);
    gift->setBackGroundImageScale9Enabled(true);
    gift->setContentSize(kRowSize);
    Button* take = Button::create("task/anniu_01.png", "task/anniu_01.png", "", TexType::PLIST);
    take->setTag(kGiftTag);
    take->setTitleFontName(kFont);
    take->setTitleFontSize(24);
    // Five finished tasks make the gift due. The button is then enabled and touchable; below five
    // it shows the unfinished text and takes no touch.
    const bool due = record.dailyDoneCount >= 5;
    take->setTitleText(due ? "可领取" : "未完成");
    take->setEnabled(due);
    take->setTouchEnabled(due);
    take->setAnchorPoint(Vec2(1, 0.5f));
    take->setPosition(Vec2(582 - 15, 45));
    take->addTouchEventListener([this](Ref* s, TouchType t) { touchTask(s, t); });
    gift->addChild(take, 100);
    Sprite* picture = Sprite::createWithSpriteFrameName("start/yiduijingbi_01.png");
    picture->setPosition(Vec2(291, 45));
    gift->addChild(picture);
    Label* giftText = text("完成5条任务即可获得精美礼品哟！", 20, Color3B(155, 0, 0));
    giftText->setAnchorPoint(Vec2(0, 0.5f));
    giftText->setPosition(Vec2(45, 45));
    gift->addChild(giftText);
    list->pushBackCustomItem(gift);
    // With the gift due there is nothing left to refresh, so the paid refresh row is left out.
    if (due) return;

    Layout* refresh = Layout::create();
    refresh->setBackGroundImage("ditu_05.png", TexType::PLIST);
    refresh->setBackGroundImageScale9Enabled(true);
    refresh->setContentSize(kRowSize);
    Button* redraw = Button::create("start/rt_zuanshianniu_01.png", "start/rt_zuanshianniu_02.png", "", TexType::PLIST);
    redraw->setTag(kRefreshTag);
    redraw->setTouchEnabled(true);
    redraw->setAnchorPoint(Vec2(1, 0.5f));
    redraw->setPosition(Vec2(567, 45));
    redraw->addTouchEventListener([this](Ref* s, TouchType t) { touchTask(s, t); });
    refresh->addChild(redraw, 100);
    const float bw = redraw->getContentSize().width;
    Label* caption = text("刷新任务", 18);
    caption->setAnchorPoint(Vec2(0.5f, 0));
    caption->setPosition(Vec2(bw / 2, 35));
    redraw->addChild(caption);
    // The same call with the same count is made again in touchTask, so the price shown is the
    // price charged as long as the count has not changed.
    const auto [amount, currency] = refreshPrice(user()->getTaskFerushTime());
    Sprite* icon = Sprite::createWithSpriteFrameName(currency == 2 ? "jinbi_01.png" : "zuanshi_01.png");
    icon->setScale(0.6f);
    icon->setAnchorPoint(Vec2(0, 0));
    // Lines the picture up with the left edge of the centred caption: with a button 160 wide and a
    // caption 72 wide it starts at 80 - 36 = 44, and the amount follows at 84.
    icon->setPosition(Vec2(bw / 2 - caption->getContentSize().width / 2, 5));
    redraw->addChild(icon);
    Label* price = text("x" + std::to_string(amount), 18);
    price->setAnchorPoint(Vec2(0, 0));
    price->setPosition(Vec2(icon->getPosition().x + 40, 5));
    redraw->addChild(price);
    Label* pitch = text("这个任务太意思啦！ 猛戳我！刷新吧！", 20);
    pitch->setAnchorPoint(Vec2(0, 0.5f));
    pitch->setPosition(Vec2(45, 45));
    refresh->addChild(pitch);
    list->pushBackCustomItem(refresh);
}

// Handles the gift and refresh buttons of the task page. Both read the user data afresh instead of
// relying on how the button looked when the page was built.
void CRankLayout::touchTask(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    Util::playSound("sound/key");
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kGiftTag) {
        if (user()->getTaskUserInfos().dailyDoneCount < 5) return;
        // The record is updated before the page is rebuilt below, as buildDailyTask draws from it.
        user()->finishDailyTask(true);
        if (CDailyTaskFinishTip* tip = CDailyTaskFinishTip::create()) {
            if (Scene* scene = Director::getInstance()->getRunningScene()) {
                // The tip pops up from half to full size in 0.2 s. Without a running scene it is
                // not shown, but the gift has been collected all the same.
                tip->setScale(0.5f);
                scene->addChild(tip);
                tip->runAction(ScaleTo::create(0.2f, 1.f));
            }
        }
        // Must come before the rebuild, which removes this button from the page; the sender is not
        // to be used after it.
        static_cast<Button*>(sender)->setEnabled(false);
        buildDailyTask();
        return;
    }
    if (tag != kRefreshTag) return;
    if (user()->getTaskUserInfos().dailyDoneCount >= 5) {
        if (CTxtTipWidget* toast =
                CTxtTipWidget::createWithStr("亲，今日任务已完成，赶紧去领取奖励吧！", Vec2(640, 360)))
            if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(toast);
        return;
    }
    const auto [amount, currency] = refreshPrice(user()->getTaskFerushTime());
    const bool coins = currency == 2;
    // The new balance is handed to the setter without checking it here: 250 coins at a price of
    // 100 asks for 150. The setter's result decides whether the payment went through.
    const int result = coins ? user()->setCoin(user()->getCoin() - amount, true)
                             : user()->setDiamond(user()->getDiamond() - amount, true);
    // Result 3 from the coin setter or 5 from the diamond setter ends the refresh and opens the
    // shop tip, with code 2 for coins and 4 for diamonds. Neither the tasks nor the refresh count
    // have been touched by then.
    if (result == (coins ? 3 : 5)) {
        const int code = coins ? 2 : 4;
        CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &code);
        return;
    }
    // After payment the refresh count goes up, which moves the next price one step along the list,
    // and new tasks are drawn. The rebuild comes last so that it shows both.
    user()->addTaskTime(1, true);
    user()->randDialyTasks(-1, true);
    buildDailyTask();
}
