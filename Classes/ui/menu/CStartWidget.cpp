/*
 * Builds the start screen from its child views and turns touches and refresh messages into calls
 * on them. Once init has made the children it schedules the tick, which turns the earth and
 * refreshes the counters and the badge. The classic button swaps the league panel for the prop
 * panel and its own pair of buttons for quick start and back; back reverses this, and quick start
 * leads into a run. handleMsg passes each refresh to the child concerned through the stored child
 * pointers, while the profile is looked up afresh on each use.
 */
#include "ui/menu/CStartWidget.h"

#include <algorithm>
#include <vector>

#include "kit/CCoinLayout.h"
#include "kit/CHeadTabLayout.h"
#include "kit/GuideScene.h"
#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/Layer.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "play/PlayScene.h"
#include "play/ShowEffectSpine.h"
#include "ui/league/CRankLayout.h"
#include "ui/menu/CRoleSelcetLayout.h"
#include "ui/menu/CStartGoldNode.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CFantuanLayout.h"

using namespace engine;
using TouchEventType = engine::ui::Widget::TouchEventType;

// Both positions share y 140, so a slide is purely horizontal. The background is centred at x 640,
// so a panel at x 2560 lies far beyond the right edge.
const Vec2 CStartWidget::kPanelShown{622.f, 140.f};
const Vec2 CStartWidget::kPanelHidden{2560.f, 140.f};

namespace {

// The role a run falls back to when the pager's role is refused, and the one the guide opens in
// the role popup.
constexpr int kStartRole = 1001;
// The lucky-draw spotlight is shown until the guide reaches this step.
constexpr int kGuideLuckyDraw = 5;
// guidToRoleUp does nothing once the stored guide step is above this.
constexpr int kGuideRoleScreen = 3;

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

// The int a refresh payload points to, or null.
const int* payloadInt(const MSGDATA* payload) { return static_cast<const int*>(payload->getData()); }

ui::Button* makeStartButton(const char* normal, const char* pressed) {
    return ui::Button::create(normal, pressed, "", ui::Widget::TextureResType::PLIST);
}

// The glow is a child of the button, centred on its content size, so it moves and hides with it.
// If the effect cannot be created the button simply stays plain.
void addGlow(ui::Button* button) {
    ShowEffectSpine* glow =
        ShowEffectSpine::create("effect/Quickstart.json", "effect/Quickstart.atlas", "animation", true);
    if (!glow) return;
    glow->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(glow);
}

// Visibility and enabling go together, so a button that is hidden is also disabled.
void setShown(ui::Button* button, bool shown) {
    button->setVisible(shown);
    button->setEnabled(shown);
}

}  // namespace

CStartWidget* CStartWidget::create() { return createAutoreleased<CStartWidget>(); }

CStartWidget::~CStartWidget() {
    // The flag is set only after init has registered, so an object whose init failed early does
    // not unregister a handler it never added.
    if (m_registered)
        CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_START_REFRESH, &CStartWidget::handleMsg, this);
}

bool CStartWidget::init() {
    if (!Layer::init() || !initData()) return false;
    // From here on a refresh can reach handleMsg, which uses the children without null checks.
    // Nothing called while the children are being built may therefore send one.
    CUiManage::getInstance()->registerMessage(WIDGET_MSG_START_REFRESH, &CStartWidget::handleMsg, this);
    m_registered = true;

    initBkView();
    addChild(CCoinLayout::create(true));

    m_fantuan = CFantuanLayout::create();
    m_fantuan->setPosition(450.f, 654.f);
    addChild(m_fantuan);

    m_headTab = CHeadTabLayout::create();
    addChild(m_headTab);

    m_rolePager = CRoleSelcetLayout::create();
    m_rolePager->setPosition(0.f, 140.f);
    addChild(m_rolePager);

    // The prop panel is added before the league panel, and both have the default z order, so the
    // league panel draws on top where they cross during a slide.
    initToolView();

    m_rankLayout = CRankLayout::create();
    m_rankLayout->setPosition(kPanelShown);
    addChild(m_rankLayout);

    initButtonView();
    // Interval 0 runs the tick every frame. It is scheduled last because updateView uses the
    // stamina counter, the head bar and the task button without null checks.
    schedule([this](float dt) { updateView(dt); }, 0.f, "updateView");
    return true;
}

// Runs before any child exists. A later call would lose the pointers to children that are still
// attached. The arcs and m_registered are not reset here and rely on their in-class initialisers.
bool CStartWidget::initData() {
    m_rolePager = nullptr;
    m_propList = nullptr;
    m_fantuan = nullptr;
    m_headTab = nullptr;
    m_rankLayout = nullptr;
    m_propPanel = nullptr;
    m_classicButton = m_quickButton = m_stageButton = m_backButton = m_taskButton = nullptr;
    return true;
}

// Each arc is a node as tall as the earth's radius, anchored at its bottom right corner, so that
// corner is the centre it turns about. The centre sits at y 375 - 6886 = -6511, far below the
// screen, and a small rotation therefore looks like ground sliding past.
void CStartWidget::initBkView() {
    Layer* earth = Layer::create();
    if (Sprite* sky = Sprite::create("gameBK.png")) {
        sky->setPosition(640.f, 360.f);
        earth->addChild(sky);
    }
    m_turnedAngle = 0.f;
    Node* arcs[2] = {};
    for (Node*& arc : arcs) {
        arc = Node::create();
        Sprite* picture = Sprite::create("start/earthA.png");
        // Without the picture the size is zero, but the arc node is still made, so turnEarth
        // always has two nodes to work with.
        const Size pictureSize = picture ? picture->getContentSize() : Size();
        arc->setContentSize(Size(pictureSize.width, kEarthRadius));
        arc->setAnchorPoint(Vec2(1.f, 0.f));
        arc->setPosition(1280.f, kSurfaceY - kEarthRadius);
        if (picture) {
            picture->setAnchorPoint(Vec2(0.f, 0.f));
            // Puts the picture's top edge exactly one radius above the pivot, which is y 375 on
            // the screen when the arc is unrotated.
            picture->setPosition(0.f, kEarthRadius - pictureSize.height);
            arc->addChild(picture);
        }
        earth->addChild(arc);
    }
    m_frontArc = arcs[0];
    m_backArc = arcs[1];
    // The second arc starts one full arc away from the first, so the two pictures meet edge to
    // edge.
    m_backArc->setRotation(kArcDegrees);
    // The low z order keeps the earth behind the other children, whatever order they are added in.
    addChild(earth, -1000);
}

// Builds the prop panel at its hidden position; touchStart slides it in. The rows are made once,
// here, and later only their owned counts are redrawn, through findPropRow.
void CStartWidget::initToolView() {
    m_propPanel = ui::Layout::create();
    m_propPanel->setContentSize(Size(648.f, 505.f));
    m_propPanel->setBackGroundImage("ditu_04.png", ui::Widget::TextureResType::PLIST);
    m_propPanel->setBackGroundImageScale9Enabled(true);
    m_propPanel->setPosition(kPanelHidden);
    addChild(m_propPanel);

    m_propList = ui::ListView::create();
    m_propList->setContentSize(Size(588.f, 445.f));
    m_propList->setPosition(Vec2(30.f, 30.f));
    m_propList->setBounceEnabled(true);
    m_propList->setItemsMargin(8.f);
    m_propList->addEventListener([](Ref*, ui::ScrollView::EventType type) {
        if (type == ui::ScrollView::EventType::SCROLL_TO_TOP || type == ui::ScrollView::EventType::SCROLL_TO_BOTTOM)
            Util::playSound("sound/turn");
    });
    m_propPanel->addChild(m_propList);

    std::vector<_prop*> props;
    // Null entries and props without the buy flag get no row, so findPropRow returns null for
    // their codes.
    for (const auto& [code, prop] : DataManager::getInstance()->getPropConfigManager()->getPropInfos())
        if (prop && prop->buy) props.push_back(prop);
    // The stable sort keeps props with an equal order value in the sequence in which the config
    // lists them.
    std::stable_sort(props.begin(), props.end(), [](const _prop* a, const _prop* b) { return a->order < b->order; });
    for (_prop* prop : props) {
        CStartGoldNode* row = CStartGoldNode::create(prop, 2, Size(588.f, 95.f));
        if (!row) continue;
        // The tag is the key findPropRow searches by, so it has to stay the prop's code.
        row->setTag(prop->code);
        m_propList->pushBackCustomItem(row);
    }
}

void CStartWidget::initButtonView() {
    // One handler serves the classic, quick and back buttons; touchStart tells them apart by the
    // sender.
    const auto start = [this](Ref* sender, TouchEventType type) { touchStart(sender, type); };

    // This button has no picture of its own, so its touch area comes from the explicit 160 by 100
    // size. The visible picture is a child that can slide without moving that area.
    m_taskButton = ui::Button::create();
    m_taskButton->setScale9Enabled(true);
    m_taskButton->setContentSize(Size(160.f, 100.f));
    m_taskButton->setAnchorPoint(Vec2(0.f, 0.f));
    // At x -50 with a left anchor, the first 50 units of the button and its picture lie off the
    // screen. touchOther and handleMsg use this x as the distance the picture slides.
    m_taskButton->setPosition(-50.f, 250.f);
    m_taskButton->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchOther(sender, type); });
    addChild(m_taskButton, 100);
    Sprite* task = Sprite::createWithSpriteFrameName("start/renwu_01.png");
    const Size taskSize = task->getContentSize();
    task->setPosition(taskSize.width / 2, taskSize.height / 2);
    m_taskButton->addChild(task, 0, kTaskPictureTag);
    Sprite* badge = Sprite::createWithSpriteFrameName("start/renwutishi_01.png");
    badge->setPosition(taskSize.width - 5.f, taskSize.height - 5.f);
    // Only the initial state: updateView repeats the same test every frame.
    badge->setVisible(profile()->getTaskUserInfos().doneTaskCount >= 1);
    task->addChild(badge, 0, kTaskBadgeTag);

    m_stageButton = makeStartButton("start/chuangguanmoshi_01.png", "start/chuangguanmoshi_01.png");
    // Half the width is added so that the button's left edge stands at x 655 whatever the
    // picture's size. The classic button likewise keeps its right edge at x 1255.
    m_stageButton->setPosition(m_stageButton->getContentSize().width / 2 + 655.f, 70.f);
    m_stageButton->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchLevel(sender, type); });
    addChild(m_stageButton, 1000);

    m_classicButton = makeStartButton("start/jindianmoshi_01.png", "start/jindianmoshi_02.png");
    m_classicButton->setPosition(1255.f - m_classicButton->getContentSize().width / 2, 70.f);
    m_classicButton->addTouchEventListener(start);
    addGlow(m_classicButton);
    addChild(m_classicButton, 1000);

    m_quickButton = makeStartButton("start/kuaisukaishi_01.png", "start/kuaisukaishi_02.png");
    m_quickButton->setPosition(960.f, 70.f);
    m_quickButton->addTouchEventListener(start);
    addGlow(m_quickButton);
    // Quick start and back begin hidden, the opposite of stage and classic; touchStart switches
    // the two pairs together.
    setShown(m_quickButton, false);
    addChild(m_quickButton, 1000);

    m_backButton = makeStartButton("start/back_1.png", "start/back_2.png");
    m_backButton->setPosition(m_backButton->getContentSize().width / 2 + 15.f, 560.f);
    m_backButton->addTouchEventListener(start);
    setShown(m_backButton, false);
    addChild(m_backButton, 1000);
}

// Each call turns both arcs by 11.135 / 250 = 0.04454 degrees. After about 250 calls the front arc
// stands at -11.135 and the back one at 0, where the front one began. The step ignores the elapsed
// time, so the speed follows the frame rate.
void CStartWidget::turnEarth() {
    if (!m_frontArc || !m_backArc) return;
    m_frontArc->setRotation(m_frontArc->getRotation() - kTurnStep);
    m_backArc->setRotation(m_backArc->getRotation() - kTurnStep);
    m_turnedAngle += kTurnStep;
    // Compared with >= because the summed float steps may not hit the arc's angle exactly.
    if (m_turnedAngle >= kArcDegrees) {
        // The arc that has turned out of sight goes round behind the other one.
        m_frontArc->setRotation(kArcDegrees);
        // Only the pointers change places. The arc sent to the back was just set to exactly
        // kArcDegrees, which drops the rounding error it gathered while turning.
        std::swap(m_frontArc, m_backArc);
        m_turnedAngle = 0.f;
    }
}

void CStartWidget::updateView(float dt) {
    turnEarth();
    m_fantuan->updataFantuan(dt);
    m_headTab->updateView(dt);
    // The badge hangs under the task picture, so it takes two tag lookups. The count is read from
    // the profile each frame, so a change in it needs no refresh message.
    if (Node* task = m_taskButton->getChildByTag(kTaskPictureTag))
        if (Node* badge = task->getChildByTag(kTaskBadgeTag))
            badge->setVisible(profile()->getTaskUserInfos().doneTaskCount > 0);
}

void CStartWidget::touchLevel(Ref*, TouchEventType) {}

void CStartWidget::touchOther(Ref* sender, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    if (sender != m_taskButton) return;
    // The button stands at x -50, so the picture moves 50 to the right, fully into view. The
    // task-closed message moves it back by the same amount.
    if (Node* task = m_taskButton->getChildByTag(kTaskPictureTag))
        task->runAction(MoveBy::create(0.1f, Vec2(-m_taskButton->getPositionX(), 0.f)));
    CUiManage::getInstance()->show(UI_POPUP_TASK);
}

// Quick start leaves for the run at once. Of the other senders, back returns to the league panel
// and anything else, in practice the classic button, opens the prop panel.
void CStartWidget::touchStart(Ref* sender, TouchEventType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    if (sender == m_quickButton) {
        startRun();
        return;
    }
    const bool toProps = sender != m_backButton;
    setShown(m_quickButton, toProps);
    setShown(m_backButton, toProps);
    setShown(m_stageButton, !toProps);
    setShown(m_classicButton, !toProps);
    if (toProps) slidePanels(m_rankLayout, m_propPanel, profile()->getGuideStep() < kGuideLuckyDraw);
    else slidePanels(m_propPanel, m_rankLayout, false);
}

// Both moves have absolute targets, so the panels end at the same two places however often they
// are swapped. The guide waits for the slide to finish because its spotlight has fixed screen
// coordinates that match the panel only at rest.
void CStartWidget::slidePanels(Node* outgoing, Node* incoming, bool guideAfter) {
    outgoing->runAction(MoveTo::create(kPanelSlide, kPanelHidden));
    if (guideAfter)
        incoming->runAction(Sequence::create(MoveTo::create(kPanelSlide, kPanelShown),
                                             CallFunc::create([this] { showLuckyDrawGuide(); })));
    else incoming->runAction(MoveTo::create(kPanelSlide, kPanelShown));
}

// The order matters: the stamina check, then the role, then building the run, and only then the
// spending and the scene change. Too little stamina opens the purchase popup on the running scene
// and leaves the rest untouched.
void CStartWidget::startRun() {
    UserDataManager* user = profile();
    if (user->getFantuan() < 1) {
        if (Scene* running = Director::getInstance()->getRunningScene())
            if (CBuyFan* buy = CBuyFan::create()) running->addChild(buy);
        return;
    }
    // Any result but 0 means the pager's role was not accepted, and role 1001 is selected instead.
    if (user->selectRole(m_rolePager->getSelectRoleID(), true) != 0) user->selectRole(kStartRole, true);
    // The run reads role, skill and props from the profile as it is built;
    // one that cannot be built costs no stamina.
    PlayScene* run = PlayScene::create();
    if (!run) {
        log("start screen: the run could not be built; no stamina spent");
        return;
    }
    // Has to be tested before the spend, since afterwards the count is no longer at the cap.
    // Leaving the cap stamps the current time as the counter's cycle start; below the cap the
    // existing stamp is kept.
    if (user->getFantuan() == CFantuanLayout::kCap) CFantuanLayout::sCilcle_STime = Util::getCurTime(false);
    user->storeFantuan(-1, true);
    Director::getInstance()->replaceScene(run);
}

void CStartWidget::redrawOwnRow() { m_rankLayout->updateRankInfo(); }

// The payload's int is read during the call and its address is not kept, because senders such as
// RoleSkillDraw::sendRefresh point it at a local variable. Cases that need an id do nothing
// without one.
int CStartWidget::handleMsg(WIDGET_MSG msg, void* data) {
    if (msg != WIDGET_MSG_START_REFRESH || !data) return 0;
    const auto* payload = static_cast<const MSGDATA*>(data);
    const int* id = payloadInt(payload);
    const int selected = profile()->getCurSelRole();
    switch (payload->getMsgId()) {
        case MSGDATA_TASK_CLOSED:
            // Undoes the slide made in touchOther: the button's x is -50, so the picture goes 50
            // to the left.
            if (Node* task = m_taskButton->getChildByTag(kTaskPictureTag))
                task->runAction(MoveBy::create(0.5f, Vec2(m_taskButton->getPositionX(), 0.f)));
            break;
        case MSGDATA_ROLE_CHANGED:
            if (!id) break;
            m_rolePager->updateRole(*id);
            // The own row needs redrawing only when the changed role is the selected one.
            if (*id == selected) redrawOwnRow();
            break;
        case MSGDATA_ROLE_CHOSEN:
            if (!id) break;
            m_rolePager->selectRole(*id);
            redrawOwnRow();
            break;
        case MSGDATA_SKILL_CHANGED:
            if (!id) break;
            // Several roles may carry the same skill, so all of them are checked and each match is
            // redrawn. If two roles have the changed skill and one is selected, both pages are
            // updated but the own row is redrawn once.
            for (const auto& [role, record] : profile()->getRoles()) {
                if (!record || record->skillId != *id) continue;
                m_rolePager->updateRole(role);
                if (role == selected) redrawOwnRow();
            }
            break;
        case MSGDATA_SKILL_CHOSEN:
            if (!id) break;
            m_rolePager->selectSkill(*id);
            m_rolePager->updateRole(-1);
            redrawOwnRow();
            break;
        case MSGDATA_LEAGUE:
            // Only the presence of data counts here, not its value: with data the whole ranking
            // and the group time are rebuilt, without it just the own row.
            if (payload->getData()) {
                m_rankLayout->buildRankInfo();
                m_rankLayout->resetGroupTime();
            } else {
                redrawOwnRow();
            }
            break;
        case MSGDATA_TOOL_COUNT:
            if (!id) break;
            // A prop that is not on sale has no row, and its count change is ignored here.
            if (CStartGoldNode* row = findPropRow(*id)) row->updateToolNum(0.f);
            break;
        case MSGDATA_DAILY_TASK: m_rankLayout->buildDailyTask(); break;
        case MSGDATA_DAILY_BADGE: m_rankLayout->refrushDailyTaskTip(); break;
        case MSGDATA_ROLES_ALL:
            for (const auto& [role, record] : profile()->getRoles()) m_rolePager->updateRole(role);
            redrawOwnRow();
            break;
        case MSGDATA_MAIL_BADGE: m_rankLayout->refrushMailTip(); break;
        case MSGDATA_GUIDE_ROLE: guidToRoleUp(); break;
        default: break;
    }
    return 0;
}

// Returns the first item with that tag, or null when the list is not built yet, no tag matches, or
// the item is not a prop row. Callers must check the result.
CStartGoldNode* CStartWidget::findPropRow(int code) const {
    if (!m_propList) return nullptr;
    for (ui::Widget* item : m_propList->getItems())
        if (item && item->getTag() == code) return dynamic_cast<CStartGoldNode*>(item);
    return nullptr;
}

// Two spotlights follow each other at the same spot, first with radius 150 and a sweeping hint,
// then with radius 100. Closing the second opens the role popup for role 1001. The callbacks run
// after this method has returned, so the first captures the second by value.
void CStartWidget::guidToRoleUp() {
    if (profile()->getGuideStep() > kGuideRoleScreen) return;
    // Each spotlight opens from an action of this screen, after the previous one has closed.
    const auto spotlightB = [] {
        GuideScene::showGuide(
            Vec2(290.f, 300.f), 100.f, "ui_guide_17.png",
            [] {
                const int role = kStartRole;
                // The popup gets a pointer to a local variable, which is valid only until this
                // callback ends.
                CUiManage::getInstance()->show(UI_POPUP_ROLE, UI_OPERATOR_SHOW, &role);
            },
            true, nullptr);
    };
    const auto spotlightA = [this, spotlightB] {
        GuideScene::showGuide(
            Vec2(290.f, 300.f), 150.f, "ui_guide_18.png",
            [this, spotlightB] { runAction(CallFunc::create(spotlightB)); }, true,
            [](Layer* layer) {
                ShowEffectSpine* hint = ShowEffectSpine::create("spine/effect/SweepLeft.json",
                                                                "spine/effect/SweepLeft.atlas", "animation", true);
                if (!hint || !layer) return;
                hint->setPosition(290.f, 300.f);
                layer->addChild(hint);
            });
    };
    runAction(CallFunc::create(spotlightA));
}

// The spotlight's y of 570 fits the first row of an unscrolled list: the list's top is at 140 + 30
// + 445 = 615, and half a row of 95 below that is 567.5. A change to the panel, the list or the
// row order has to move it too.
void CStartWidget::showLuckyDrawGuide() {
    GuideScene::showGuide(
        Vec2(1157.f, 570.f), 70.f, "ui_guide_14.png",
        [this] {
            // The step is stored before the draw, so touchStart no longer asks for this guide,
            // even if the row is not found.
            profile()->setGuideStep(kGuideLuckyDraw, true);
            if (CStartGoldNode* draw = findPropRow(CStartGoldNode::kLuckyDraw))
                draw->touchBuy(nullptr, TouchEventType::ENDED);
        },
        true, nullptr);
}
