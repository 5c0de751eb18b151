// The start screen: building it as popup 100, the run start, the panel swap,
// the refresh messages, the earth and the new-player guide.
#include "ui/UiScreenSupport.h"
#include "ui/ScreenBox.h"
#include "data/RoleConfigManager.h"
#include "data/Util.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "play/PlayScene.h"
#include "data/TaskConfigManager.h"
#include "kit/CNewListview.h"
#include "ui/league/CRankLayout.h"
#include "ui/menu/CRoleSelcetLayout.h"
#include "ui/menu/CStartGoldNode.h"
#include "ui/menu/CStartWidget.h"
#include "kit/CHeadTabLayout.h"
#include "play/ShowEffectSpine.h"
#include "ui/rewards/CBuyFan.h"

using namespace uitest;
using engine::ui::Widget;

namespace {

// Fixture that opens the start screen on the scene from ScreenEnv, drives it through its touch
// handlers or its refresh message, and reads back what is drawn. The profile outlives a single
// test, so tests that change the selected role or a counter put it back.
class StartWidgetTest : public ScreenEnv {
protected:
    // Opens the screen through the popup manager, as the program would, and finds it by its tag,
    // which equals the popup id. Returns null when no such child exists or it has another type.
    CStartWidget* openStart() {
        CUiManage::getInstance()->show(UI_POPUP_START);
        return dynamic_cast<CStartWidget*>(scene_->getChildByTag(UI_POPUP_START));
    }
    // Calls the touch handler directly, past hit testing and past the button's visible and enabled
    // state. That is why a test can press the quick-start button while it is still hidden; the
    // test with queued touches covers the real path.
    static void press(CStartWidget* start, engine::ui::Button* button) {
        start->touchStart(button, Widget::TouchEventType::ENDED);
    }
    static int send(int id, void* data) {
        // Lives on the stack and holds the caller's pointer, so both are valid only while
        // sendMessage() runs.
        MSGDATA payload(id, data);
        return CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &payload);
    }
    static void own(int role) {
        // Unlocks only what is missing, so tests that share the profile can call this in any
        // order.
        if (!profile()->getRoleUser(role)) profile()->unlockRole(role, true, false);
    }
    // The score bonus text on a role's page.
    static std::string scoreShown(CStartWidget* start, int role) {
        // The pager tags each page with its role id. The score is the second element of the rich
        // text; "?" stands for a missing line or element, so a failed lookup shows up as an odd
        // text and not as a crash.
        engine::Node* page = start->getRolePager()->getPageView()->getPageByTag(role);
        auto* line = dynamic_cast<engine::ui::RichText*>(
            page->getChildByTag(CRoleSelcetLayout::kBonusPanelTag)->getChildByTag(CRoleSelcetLayout::kScoreTextTag));
        return line && line->getElement(1) ? line->getElement(1)->getText() : "?";
    }
    // Takes away the lucky-draw spotlight that classic brings before the guide's end.
    static void dismissSpotlight() {
        // Without this check the pop would take away the main scene whenever no spotlight is up.
        if (!dynamic_cast<GuideScene*>(running())) return;
        engine::Director::getInstance()->popScene();
        // The director changes scenes on its next frame; until then the popped spotlight is still
        // the running one.
        frames(1);
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // Renames the player behind the panel's back; the panel's own row shows
    // the name only once it is redrawn.
    static std::string renameBehind() {
        // The counter runs on across tests, giving 玩家1, 玩家2 and so on. A repeated name could
        // already stand in the row and make a missing redraw look like a done one.
        static int n = 0;
        const std::string name = "玩家" + std::to_string(++n);
        EXPECT_EQ(profile()->setNickName(name, false), 0);
        return name;
    }
    static bool ownRowShows(CStartWidget* start, const std::string& name) {
        // Looks for the name as a complete text, so 玩家1 is not found in a row that shows 玩家12.
        const std::vector<std::string> texts = textsUnder(start->getRankLayout()->getOwnRow());
        return std::find(texts.begin(), texts.end(), name) != texts.end();
    }
};

TEST_F(StartWidgetTest, BuildsAtFullSizeWithItsParts) {
    CStartWidget* start = openStart();
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->getScale(), 1.f);
    // The screen registers for the refresh message when it is built; the last check of this test
    // sees it leave again when removed, so that no message reaches a screen that is gone.
    EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_START_REFRESH), 1u);
    EXPECT_EQ(start->getFantuan()->getPosition(), engine::Vec2(450.f, 654.f));
    EXPECT_EQ(start->getRolePager()->getPosition(), engine::Vec2(0.f, 140.f));
    // The two panels share two places: the league panel starts at the shown one and the prop panel
    // at the hidden one. Classic and back swap them.
    EXPECT_EQ(start->getRankLayout()->getPosition(), CStartWidget::kPanelShown);
    EXPECT_EQ(start->getPropPanel()->getPosition(), CStartWidget::kPanelHidden);
    // Quick start already stands at its final place but is invisible until classic is pressed.
    EXPECT_EQ(start->getQuickButton()->getPosition(), engine::Vec2(960.f, 70.f));
    EXPECT_FALSE(start->getQuickButton()->isVisible());
    EXPECT_FALSE(start->getBackButton()->isEnabled());
    EXPECT_TRUE(start->getClassicButton()->isVisible());

    // Buyable props by display order, each row tagged with its code.
    std::vector<int> codes;
    for (engine::ui::Widget* item : start->getPropList()->getItems()) codes.push_back(item->getTag());
    EXPECT_EQ(codes, (std::vector<int>{1, 1001, 1003, 1004, 1007, 1008}));

    frames(1);
    start->removeFromParent();
    EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_START_REFRESH), 0u);
}

TEST_F(StartWidgetTest, TheHeadBarsButtonsLeaveTheStaminaCounterClear) {
    CStartWidget* start = openStart();
    ASSERT_NE(start, nullptr);
    const std::vector<engine::Node*>& row = start->getHeadTab()->getChildren();
    // Makes sure the loop below has buttons to compare.
    ASSERT_GE(row.size(), 3u) << "gift pack, free diamonds, video";
    const engine::Rect stamina = screenBox(start->getFantuan());
    // Compares boxes from screenBox() and not positions, since the buttons and the counter have
    // different parents.
    for (engine::Node* button : row)
        EXPECT_FALSE(overlap(screenBox(button), stamina))
            << "a head-bar button over the stamina counter at x " << button->getPositionX();
    start->removeFromParent();
}

// Each row presses quick start with a given stamina and page, then checks whether a run began,
// what it cost, which role was selected and whether the recovery cycle restarted. The cycle
// restarts only when the run starts from exactly 10: from 9 it goes on, and from 11 there are
// still 10 left after paying.
TEST_F(StartWidgetTest, RunStartTable) {
    own(1004);
    struct Case {
        int stamina;
        int pageRole;
        bool runs;
        bool cycleRestarts;
        int selected;
    };
    const Case cases[] = {
        {0, 1001, false, false, 0},    {9, 1001, true, false, 1001}, {10, 1004, true, true, 1004},
        {11, 1004, true, false, 1004}, {10, 1002, true, true, 1001},  // a locked page starts the run with the first
                                                                      // role
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamina " << c.stamina << " page " << c.pageRole);
        profile()->selectRole(1001, false);
        // A fresh main scene for each row, because a started run has replaced the former one. It
        // must be running and known to the manager before openStart(), hence the frame in between.
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene_);
        CUiManage::getInstance()->setActiveScene(scene_);
        frames(1);
        setStamina(c.stamina);
        // Puts the cycle's start 100 seconds back, so that a restart at the current time can be
        // told from a cycle left alone.
        CFantuanLayout::sCilcle_STime = Util::getCurTime(false) - 100;
        CStartWidget* start = openStart();
        // jumpToPage() takes an index, not a role id, so the id's position in the pager's list is
        // worked out first.
        start->getRolePager()->getPageView()->jumpToPage(
            int(std::find(start->getRolePager()->getRoleIds().begin(), start->getRolePager()->getRoleIds().end(),
                          c.pageRole) -
                start->getRolePager()->getRoleIds().begin()));
        // With this, the cycle began 130 seconds ago at the press. The old value is read after the
        // advance, so only the press can account for a difference.
        engine::Clock::advance(30.0);
        const int cycleBefore = CFantuanLayout::sCilcle_STime;
        // Reading the sounds also empties the record, so front() below is the press's own sound
        // and not one from opening the screen.
        sounds();
        press(start, start->getQuickButton());
        EXPECT_EQ(sounds().front(), "sound/key.wav");
        frames(1);
        if (!c.runs) {
            // With no stamina the main scene stays, nothing is charged and one purchase dialog
            // opens. The checks of a started run below do not apply.
            EXPECT_EQ(running(), scene_);
            EXPECT_EQ(profile()->getFantuan(), 0);
            EXPECT_EQ(countOf<CBuyFan>(scene_), 1);
            continue;
        }
        EXPECT_NE(dynamic_cast<PlayScene*>(running()), nullptr);
        // A run costs one stamina.
        EXPECT_EQ(profile()->getFantuan(), c.stamina - 1);
        EXPECT_EQ(CFantuanLayout::sCilcle_STime, c.cycleRestarts ? Util::getCurTime(false) : cycleBefore);
        EXPECT_EQ(profile()->getCurSelRole(), c.selected);
        // The screen went with the main scene.
        EXPECT_EQ(CUiManage::getInstance()->handlerCount(WIDGET_MSG_START_REFRESH), 0u);
    }
    // Puts back the selection the rows have changed, for the tests that share this profile.
    profile()->selectRole(1001, false);
}

TEST_F(StartWidgetTest, ZeroStaminaOpensThePurchaseEveryTime) {
    setStamina(0);
    CStartWidget* start = openStart();
    // Both presses come before a frame has passed; the first dialog must not swallow the second
    // press.
    press(start, start->getQuickButton());
    press(start, start->getQuickButton());
    frames(1);
    EXPECT_EQ(countOf<CBuyFan>(scene_), 2);
    EXPECT_EQ(running(), scene_);
}

// Sends queued touches through the director, so unlike press() it also proves that both buttons
// can be hit at their places on the screen.
TEST_F(StartWidgetTest, TappingClassicThenQuickStartAtTheirPlacesStartsARun) {
    setStamina(10);
    CStartWidget* start = openStart();
    ASSERT_NE(start, nullptr);
    const engine::Vec2 classic = start->getClassicButton()->getPosition();
    auto* director = engine::Director::getInstance();
    director->queueTouchBegan(1, classic);
    director->queueTouchEnded(1, classic);
    frames(31);  // the panel slides in 0.5 s
    EXPECT_EQ(start->getPropPanel()->getPosition(), CStartWidget::kPanelShown);
    // One more frame after the slide gives the spotlight time to appear. It has to go before the
    // next touch, because as the running scene it would receive that touch.
    frames(1);
    dismissSpotlight();
    director->queueTouchBegan(2, engine::Vec2(960.f, 70.f));
    director->queueTouchEnded(2, engine::Vec2(960.f, 70.f));
    frames(2);
    EXPECT_NE(dynamic_cast<PlayScene*>(running()), nullptr);
    EXPECT_EQ(profile()->getFantuan(), 9);
}

TEST_F(StartWidgetTest, ClassicAndBackSwapThePanels) {
    CStartWidget* start = openStart();
    press(start, start->getClassicButton());
    // Read before a frame has run: the buttons switch at once, while the panels need the slide to
    // reach their places.
    EXPECT_TRUE(start->getQuickButton()->isVisible());
    EXPECT_TRUE(start->getQuickButton()->isEnabled());
    EXPECT_TRUE(start->getBackButton()->isVisible());
    EXPECT_FALSE(start->getClassicButton()->isVisible());
    EXPECT_FALSE(start->getStageButton()->isEnabled());
    frames(32);
    EXPECT_EQ(start->getPropPanel()->getPosition(), CStartWidget::kPanelShown);
    EXPECT_EQ(start->getRankLayout()->getPosition(), CStartWidget::kPanelHidden);
    // The spotlight is a scene of its own on top of the main one; with it gone, the frames below
    // move the panels again.
    dismissSpotlight();

    press(start, start->getBackButton());
    EXPECT_FALSE(start->getQuickButton()->isVisible());
    EXPECT_FALSE(start->getBackButton()->isEnabled());
    EXPECT_TRUE(start->getClassicButton()->isEnabled());
    EXPECT_TRUE(start->getStageButton()->isVisible());
    frames(31);
    EXPECT_EQ(start->getPropPanel()->getPosition(), CStartWidget::kPanelHidden);
    EXPECT_EQ(start->getRankLayout()->getPosition(), CStartWidget::kPanelShown);

    // The stage button does nothing, not even a sound.
    sounds();
    // Given straight to the button's own handler, so the silence is the handler's doing and not
    // that of a disabled button. The sounds of the swap were emptied just before.
    start->touchLevel(start->getStageButton(), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(sounds().empty());
}

// For each id the test makes the parts of the panel stale, sends the refresh and records which
// ones were redrawn. Comparing all six at once catches a refresh that does too much as well as one
// that does too little.
TEST_F(StartWidgetTest, EveryRefreshIdDoesItsOneThing) {
    // What the league panel shows after a refresh, each part changed behind
    // its back first: a new name (own row redrawn), the list replaced, the
    // countdown restarted, the daily tasks all done (page rebuilt), the
    // daily-task badge, a stale mail badge over an empty mailbox.
    struct Shown {
        // The first four become true when their part is redrawn. The two badges work the other way
        // round: both are left showing, so false means that the refresh has updated them.
        bool renamed, rebuilt, reset, allDone, taskTip, mailTip;
        // The defaulted comparison goes over all members, so one added later is compared without a
        // change here.
        bool operator==(const Shown&) const = default;
    };
    struct Case {
        int id;
        bool withData;
        Shown shown;
    };
    // Nothing redrawn: both badges keep the stale state the test has given them.
    constexpr Shown kNone{false, false, false, false, true, true};
    const Case cases[] = {
        {15, true, {true, true, true, false, true, true}},
        {15, false, {true, false, false, false, true, true}},
        {17, false, {false, false, false, true, false, true}},
        {18, false, {false, false, false, false, false, true}},
        {20, false, {false, false, false, false, true, false}},
        {19, false, {true, false, false, false, true, true}},
        {12, true, {true, false, false, false, true, true}},
        {14, true, {true, false, false, false, true, true}},
        // No data where an id is needed, ids without an action: nothing.
        {11, false, kNone},
        {12, false, kNone},
        {13, false, kNone},
        {14, false, kNone},
        {16, false, kNone},
        {21, false, kNone},
        {22, true, kNone},
        {99, true, kNone},
        {0, false, kNone},
        // A null payload and another message kind.
        {-1, false, kNone},
        {-2, false, kNone},
    };
    int daily = 0;
    // Keeps the last daily task met; which one does not matter, as long as the profile has a daily
    // task to list.
    for (const auto& [id, row] : DataManager::getInstance()->getTaskConfigManager()->getTaskInfos())
        if (isDailyTask(id)) daily = id;
    ASSERT_NE(daily, 0);
    for (const Case& c : cases) {
        resetProfile();
        while (!profile()->getMails().empty()) profile()->removeOneMail(profile()->getMails().begin()->first, false);
        _taskUserInfo& tasks = profile()->getTaskUserInfos();
        tasks.tasks = {{daily, -2}};
        // Set before the screen opens, so that the daily-task badge is showing from the start.
        tasks.dailyDoneCount = 1;
        CStartWidget* start = openStart();
        ASSERT_NE(start, nullptr);
        CRankLayout* rank = start->getRankLayout();
        // Held, so that a new list cannot take the old one's address.
        const engine::RefPtr<CNewListview> list(rank->getRankList());
        // Read before the group time changes, as the value that a restarted countdown must differ
        // from.
        const int seconds = rank->getSecondsLeft();

        const std::string name = renameBehind();
        // An hour's shift is far more than the countdown could lose during the test, so a
        // difference means that it was restarted.
        profile()->setGroupTime(Util::getCurTime(true) - 3600, false);
        // Changed without a message: the page and the badge still show the former count. Id 17
        // must then rebuild the page and clear the badge, while id 18 clears only the badge.
        tasks.dailyDoneCount = -1;
        // Forced on over an empty mailbox, so only a refresh that counts the mails turns it off.
        rank->getMailTip()->setVisible(true);

        int anything = 1;
        int role = 1003;
        int skill = 1001;
        // The pointer's meaning depends on the id: 12 reads a role id and 14 a skill id. The other
        // rows with data only need it to be non-null.
        void* data = c.withData ? (c.id == 12 ? static_cast<void*>(&role) : c.id == 14 ? &skill : &anything) : nullptr;
        // The negative ids are never sent: -1 stands for a message without payload and -2 for
        // another message kind.
        if (c.id == -1) {
            CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, nullptr);
        } else if (c.id == -2) {
            // Carries id 15, which would redraw the name if the handler did not look at the
            // message kind. It goes straight to handleMsg(), past the manager's choice of
            // handlers.
            MSGDATA payload(15, nullptr);
            EXPECT_EQ(start->handleMsg(WIDGET_MSG_RELAY_RESUME, &payload), 0);
        } else {
            // The answer is 0 for known and unknown ids alike, so it does not tell whether
            // something was redrawn.
            EXPECT_EQ(send(c.id, data), 0);
        }
        // Each part is compared with its state from before the send. The task page's first text is
        // read only after a check that there is one, since front() on an empty list is undefined.
        const Shown shown{
            ownRowShows(start, name),
            rank->getRankList() != list.get(),
            rank->getSecondsLeft() != seconds,
            !textsUnder(rank->getTaskPage()).empty() && textsUnder(rank->getTaskPage()).front() == "今日任务已完成！",
            rank->getTaskTip()->isVisible(),
            rank->getMailTip()->isVisible()};
        EXPECT_EQ(shown, c.shown) << "id " << c.id;
        start->removeFromParent();
        frames(1);
    }
}

// No refresh is sent here: adding and removing a mail must update the badge by themselves. It
// stays on while a mail is left, so going from two to one changes nothing.
TEST_F(StartWidgetTest, MailBadgeFollowsTheFirstAndTheLastMail) {
    while (!profile()->getMails().empty()) profile()->removeOneMail(profile()->getMails().begin()->first, false);
    CStartWidget* start = openStart();
    engine::Node* badge = start->getRankLayout()->getMailTip();
    EXPECT_FALSE(badge->isVisible());
    _mailMsg mail;
    mail.title = "t";
    for (int i = 0; i < 2; ++i) {
        profile()->pushOneMail(mail, false);
        EXPECT_TRUE(badge->isVisible()) << i;
    }
    profile()->removeOneMail(profile()->getMails().begin()->first, false);
    EXPECT_TRUE(badge->isVisible()) << "one mail left";
    profile()->removeOneMail(profile()->getMails().begin()->first, false);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(StartWidgetTest, RoleRefreshesRedrawThePager) {
    own(1003);
    own(1004);
    // Enough coins for the raises below, each of which must return 0.
    profile()->setCoin(100000, false);
    CStartWidget* start = openStart();
    // A level raised behind the pager's back shows only once its refresh arrives.
    const auto raised = [&](int role) {
        // Returns the score drawn before the raise and checks that it is still drawn after it.
        // Only then can a later difference be put down to the refresh that was sent.
        const std::string before = scoreShown(start, role);
        EXPECT_EQ(profile()->doRoleUp(role, false, false), 0) << role;
        EXPECT_EQ(scoreShown(start, role), before);
        return before;
    };

    // 11: that role; the league row only for the selected role.
    std::string before = raised(1004);
    std::string name = renameBehind();
    int role = 1004;
    // Role 1004 is not the selected one, so its page is redrawn while the league row keeps the old
    // name. The same id sent for the selected role then redraws the row.
    send(11, &role);
    EXPECT_NE(scoreShown(start, 1004), before);
    EXPECT_FALSE(ownRowShows(start, name));
    role = profile()->getCurSelRole();
    send(11, &role);
    EXPECT_TRUE(ownRowShows(start, name));

    // 12 turns the pager.
    role = 1003;
    send(12, &role);
    EXPECT_EQ(start->getRolePager()->getSelectRoleID(), 1003);

    // 13: every owned role carrying the skill (all carry the first skill here).
    before = raised(1003);
    name = renameBehind();
    int skill = 1004;  // carried by nobody
    send(13, &skill);
    EXPECT_EQ(scoreShown(start, 1003), before);
    EXPECT_FALSE(ownRowShows(start, name));
    skill = 1001;
    send(13, &skill);
    EXPECT_NE(scoreShown(start, 1003), before);
    EXPECT_TRUE(ownRowShows(start, name));

    // 19: every owned role.
    before = raised(1001);
    // Needs no data, as it is not about a single role or skill.
    send(19, nullptr);
    EXPECT_NE(scoreShown(start, 1001), before);

    // 14 shows the skill on the selected role's page.
    skill = 1003;
    send(14, &skill);
    const auto& ids = start->getRolePager()->getRoleIds();
    // Slots are numbered by the role's position in the pager's list, not by its id.
    const size_t at = std::find(ids.begin(), ids.end(), profile()->getCurSelRole()) - ids.begin();
    EXPECT_EQ(start->getRolePager()->getSlotSkill(at), 1003);
}

TEST_F(StartWidgetTest, PropCountRefreshRedrawsItsRow) {
    CStartWidget* start = openStart();
    CStartGoldNode* attack = start->findPropRow(1001);
    ASSERT_NE(attack, nullptr);
    // The profile's own grant posts 16.
    profile()->addGameTool(1001, 1, false);
    EXPECT_TRUE(attack->getCountPlate()->isVisible());
    // 16 for a prop without a row is ignored.
    int notSold = 1005;
    // Prop 1005 is not among the buyable ones, so the refresh finds no row; it must neither fail
    // nor create one.
    send(16, &notSold);
    EXPECT_EQ(start->findPropRow(1005), nullptr);
}

TEST_F(StartWidgetTest, TaskButtonSlidesItsPictureAndTheCloseSlidesItBack) {
    CStartWidget* start = openStart();
    engine::Node* picture = start->getTaskButton()->getChildByTag(CStartWidget::kTaskPictureTag);
    // Taken before the tap as the reference for both slides, since the picture itself moves.
    const engine::Vec2 home = picture->getPosition();
    start->touchOther(start->getTaskButton(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(opened(103), 1);
    // Seven frames are enough for the slide out; the way back below is given 31.
    frames(7);
    EXPECT_NEAR(picture->getPositionX(), home.x + 50.f, 1e-3);
    // Stands in for closing the tasks: the message alone brings the picture back.
    send(10, nullptr);
    frames(31);
    EXPECT_NEAR(picture->getPositionX(), home.x, 1e-3);
}

TEST_F(StartWidgetTest, TaskBadgeFollowsGoalTasksDone) {
    CStartWidget* start = openStart();
    engine::Node* badge = start->getTaskButton()
                              ->getChildByTag(CStartWidget::kTaskPictureTag)
                              ->getChildByTag(CStartWidget::kTaskBadgeTag);
    // A reference into the profile: writing through it sends no message, so the badge can only
    // follow by being checked as frames pass.
    int& done = profile()->getTaskUserInfos().doneTaskCount;
    const int saved = done;
    done = 2;
    frames(1);
    EXPECT_TRUE(badge->isVisible());
    done = 0;
    frames(1);
    EXPECT_FALSE(badge->isVisible());
    // Restores the counter for the other tests on this profile.
    done = saved;
}

TEST_F(StartWidgetTest, EarthTurnsAndSwapsItsArcs) {
    CStartWidget* start = openStart();
    ASSERT_NE(start, nullptr);
    engine::Node* front = start->getFrontArc();
    engine::Node* back = start->getBackArc();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    // The back arc waits one arc ahead of the front one, so it is in line when the front one has
    // turned away.
    EXPECT_FLOAT_EQ(back->getRotation(), CStartWidget::kArcDegrees);
    // The pivot lies at y = 375 - 6886 = -6511, far below the screen, so only the top of a very
    // large circle shows.
    EXPECT_EQ(back->getPosition(), engine::Vec2(1280.f, 375.f - 6886.f));
    frames(1);
    EXPECT_FLOAT_EQ(front->getRotation(), -CStartWidget::kTurnStep);
    EXPECT_FLOAT_EQ(start->getTurnedAngle(), CStartWidget::kTurnStep);
    // The frame whose turn reaches a whole arc swaps them: about one arc's frames later.
    int turned = 1;
    // Waits for the pointer to change instead of a fixed frame count. The bound of two extra
    // frames ends the loop if the swap never comes.
    while (start->getFrontArc() == front && turned < CStartWidget::kFramesPerArc + 2) {
        frames(1);
        ++turned;
    }
    // One frame of tolerance, because adding up small float steps can reach the full arc a frame
    // early or late.
    EXPECT_NEAR(turned, CStartWidget::kFramesPerArc, 1);
    // The same two nodes trade places; no new arc is made. The former front goes back to one arc
    // ahead and the angle starts again from zero.
    EXPECT_EQ(start->getFrontArc(), back);
    EXPECT_EQ(start->getBackArc(), front);
    EXPECT_FLOAT_EQ(front->getRotation(), CStartWidget::kArcDegrees);
    EXPECT_FLOAT_EQ(start->getTurnedAngle(), 0.f);
}

// The spotlight the director shows now, or null.
GuideScene* spotlight() { return dynamic_cast<GuideScene*>(engine::Director::getInstance()->getRunningScene()); }

// A touch in the spotlight's hole: its action runs and the spotlight goes.
void hitSpotlight(GuideScene* guide) {
    // Began and ended carry the same touch id and the same point, so they count as one tap. A
    // single pass of the main loop delivers both; callers add frames when they wait for what
    // follows.
    auto* director = engine::Director::getInstance();
    director->queueTouchBegan(9, guide->getCentre());
    director->queueTouchEnded(9, guide->getCentre());
    director->mainLoop(kFrame);
}

int countEffects(const engine::Node* node) {
    // The node itself counts as 1 or 0, and the loop adds its whole subtree.
    int n = dynamic_cast<const ShowEffectSpine*>(node) != nullptr;
    for (const engine::Node* child : node->getChildren()) n += countEffects(child);
    return n;
}

// The guide runs once per profile (its step never goes down), so one test walks it.
TEST_F(StartWidgetTest, GuideFromTheNameDialogToTheFirstDraw) {
    // Setting the step to 3 works only from 3 or below, because it cannot be lowered. Past that
    // point the rest of the test would have nothing to walk through.
    ASSERT_LE(profile()->getGuideStep(), 3) << "the shared profile is past the guide";
    profile()->setGuideStep(3, false);
    CStartWidget* start = openStart();

    send(23, nullptr);
    // Message 23 only queues the spotlight; it appears in the frames that follow.
    EXPECT_EQ(spotlight(), nullptr) << "opened by an action of the screen";
    frames(2);
    GuideScene* a = spotlight();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getCentre(), engine::Vec2(290.f, 300.f));
    EXPECT_FLOAT_EQ(a->getRadius(), 150.f);
    // Kept for comparison with the second spotlight, which must have exactly one effect less.
    const int effectsA = countEffects(a->getGuideLayer());

    hitSpotlight(a);
    frames(2);
    GuideScene* b = spotlight();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->getRadius(), 100.f);
    EXPECT_EQ(countEffects(b->getGuideLayer()), effectsA - 1) << "the swipe hint is the first spotlight's own";
    hitSpotlight(b);
    EXPECT_EQ(opened(108), 1);
    // The role screen (for role 1001) leads its own part of the guide; here it is left at once.
    scene_->removeChildByTag(UI_POPUP_ROLE);
    // For 30 frames, pops each spotlight that still comes up, until the main scene is the running
    // one again.
    for (int i = 0; i < 30; ++i) {
        if (dynamic_cast<GuideScene*>(running())) engine::Director::getInstance()->popScene();
        frames(1);
    }
    EXPECT_EQ(running(), scene_);

    // The role screen's guide ends at step 4; classic then spotlights the draw each time.
    profile()->setGuideStep(4, false);
    press(start, start->getClassicButton());
    frames(32);
    GuideScene* first = spotlight();
    ASSERT_NE(first, nullptr);
    // Taken away without a hit (as if the screen had been left), the next classic shows it again.
    engine::Director::getInstance()->popScene();
    frames(1);
    press(start, start->getBackButton());
    frames(32);
    EXPECT_EQ(spotlight(), nullptr) << "only after the prop panel";
    press(start, start->getClassicButton());
    frames(32);
    GuideScene* draw = spotlight();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getCentre(), engine::Vec2(1157.f, 570.f));
    EXPECT_FLOAT_EQ(draw->getRadius(), 70.f);

    // Read just before the hit, so that the difference below is this one draw. The hit also moves
    // the step from 4 to 5, which ends the spotlights.
    const int draws = profile()->getRandNum();
    hitSpotlight(draw);
    EXPECT_EQ(profile()->getGuideStep(), 5);
    EXPECT_EQ(profile()->getRandNum(), draws + 1);
    EXPECT_EQ(opened(110), 1);

    // Past the guide: no more spotlights, and 23 does nothing.
    frames(1);
    // Tries both triggers once more, classic and message 23, and then waits as long as the
    // spotlight needed before.
    press(start, start->getBackButton());
    press(start, start->getClassicButton());
    send(23, nullptr);
    frames(32);
    EXPECT_EQ(spotlight(), nullptr);
}

}  // namespace
