// Touch handling of the widget kit through the director's real input path:
// taps, drags handed from a button to its list, hidden and disabled widgets,
// self-removal inside a callback, hit tests under scale, clipping.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiSupport.h"

namespace uitest {
namespace {

using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;

// A transparent hit area: a nine-slice button of an explicit size, no pictures.
Button* hitArea(float w, float h) {
    Button* b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize(Size(w, h));
    return b;
}

// Popup > list (300 x 200 at (100, 100)) > rows of 300 x 50, each covered by a button.
class ListInPopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        popup = SwallowingPopup::create();
        scene->addChild(popup);
        list = ListView::create();
        list->setContentSize(Size(300, 200));
        list->setPosition(100, 100);
        list->setBounceEnabled(true);
        popup->addChild(list);
        for (int i = 0; i < 10; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(300, 50));
            Button* b = hitArea(300, 50);
            b->setPosition(150, 25);
            b->setTag(100 + i);
            b->addTouchEventListener(rec[i].callback());
            row->addChild(b);
            row->setTag(i);
            list->pushBackCustomItem(row);
            buttons.push_back(b);
        }
        frame();
    }
    // Row 0 fills the list's top 50 units: y 250..300 on screen.
    Vec2 row0() const { return Vec2(250, 275); }

    SwallowingPopup* popup = nullptr;
    ListView* list = nullptr;
    std::vector<Button*> buttons;
    TouchRecorder rec[10];
};

TEST_F(ListInPopupTest, ButtonInsideListInsideSwallowingPopupGetsTheTap) {
    tap(row0());
    EXPECT_EQ(rec[0].events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(rec[1].events.empty());
    // The button swallowed it: the popup's own listener heard nothing.
    EXPECT_EQ(popup->began, 0);
    // The second row lies just below.
    tap(Vec2(250, 225));
    EXPECT_EQ(rec[1].events, (std::vector<std::string>{"began", "ended"}));
    // Outside the list the popup's listener takes the tap.
    tap(Vec2(700, 600));
    EXPECT_EQ(popup->began, 1);
}

TEST_F(ListInPopupTest, DragStartingOnAButtonScrollsTheListAndCancelsTheButton) {
    const float startY = list->getInnerContainerPosition().y;
    drag(row0(), row0() + Vec2(0, 120));
    EXPECT_FALSE(rec[0].has("ended"));
    EXPECT_EQ(rec[0].events.front(), "began");
    EXPECT_EQ(rec[0].events.back(), "canceled");
    EXPECT_NEAR(list->getInnerContainerPosition().y - startY, 120.f, 0.01f);
    // No other row was pressed on the way, and the popup saw nothing.
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(rec[i].events.empty()) << i;
    EXPECT_EQ(popup->began, 0);
}

TEST_F(ListInPopupTest, SmallWiggleStillPressesTheButton) {
    drag(row0(), row0() + Vec2(3, Widget::kDragHandOffDistance - 2), 3);
    EXPECT_TRUE(rec[0].has("ended"));
    EXPECT_FALSE(rec[0].has("canceled"));
    EXPECT_NEAR(list->getInnerContainerPosition().y,
                list->getContentSize().height - list->getInnerContainerSize().height, 0.01f);
}

TEST_F(ListInPopupTest, SidewaysDragOnAVerticalListDoesNotStealTheTouch) {
    // Sideways on a vertical list: the finger stays on the button and presses it.
    drag(row0(), row0() + Vec2(40, 0), 4);
    EXPECT_TRUE(rec[0].has("ended"));
    EXPECT_NEAR(list->getInnerContainerPosition().y,
                list->getContentSize().height - list->getInnerContainerSize().height, 0.01f);
}

TEST_F(ListInPopupTest, RowsScrolledOutOfTheListTakeNoTaps) {
    // Row 4 (y 50..100 on screen below the list) is clipped away.
    tap(Vec2(250, 75));
    EXPECT_TRUE(rec[4].events.empty());
    EXPECT_EQ(popup->began, 1);
}

TEST_F(ListInPopupTest, ButtonCallbackThatClearsTheWholeListIsSafe) {
    // The pressed button's handler removes every row (and so the button itself).
    buttons[0]->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) list->removeAllItems();
    });
    tap(row0());
    frame(2);
    EXPECT_TRUE(list->getItems().empty());
    // The list itself still takes drags.
    drag(Vec2(250, 200), Vec2(250, 250), 5);
    EXPECT_EQ(popup->began, 0);
}

struct BlockedCase {
    const char* name;
    std::function<void(Button* button, Layout* parent)> block;
};

class BlockedButtonTest : public UiTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedButtonTest, TakesNoTapAndTheTapFallsThrough) {
    auto* popup = SwallowingPopup::create();
    scene->addChild(popup);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(400, 300));
    panel->setPosition(100, 100);
    popup->addChild(panel);
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "", Widget::TextureResType::PLIST);
    b->setPosition(200, 150);  // screen (300, 250), 80 x 40
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    panel->addChild(b);
    frame();

    tap(Vec2(300, 250));
    ASSERT_EQ(rec.events, (std::vector<std::string>{"began", "ended"})) << "control tap";
    rec.events.clear();

    GetParam().block(b, panel);
    tap(Vec2(300, 250));
    EXPECT_TRUE(rec.events.empty()) << GetParam().name;
    EXPECT_EQ(popup->began, 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ui, BlockedButtonTest,
    ::testing::Values(BlockedCase{"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
                      BlockedCase{"hidden", [](Button* b, Layout*) { b->setVisible(false); }},
                      BlockedCase{"hidden parent", [](Button*, Layout* p) { p->setVisible(false); }},
                      BlockedCase{"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
                      BlockedCase{"removed", [](Button* b, Layout*) { b->removeFromParent(); }}),
    [](const auto& test) {
        std::string n = test.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(UiTest, HiddenAncestorPopupStopsSwallowingToo) {
    auto* below = SwallowingPopup::create();
    scene->addChild(below);
    auto* popup = SwallowingPopup::create();
    scene->addChild(popup);
    Button* b = hitArea(100, 100);
    b->setPosition(640, 360);
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    popup->addChild(b);
    frame();
    popup->setVisible(false);
    tap(Vec2(640, 360));
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(popup->began, 0);
    EXPECT_EQ(below->began, 1);
}

TEST_F(UiTest, FingerSlidingOffAButtonCancelsIt) {
    Button* b = hitArea(100, 100);
    b->setPosition(640, 360);
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    scene->addChild(b);
    frame();
    drag(Vec2(640, 360), Vec2(900, 360), 4);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "moved", "canceled"}));
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(UiTest, ButtonDisabledOrHiddenWhileHeldIsCanceledOnRelease) {
    for (bool hide : {false, true}) {
        Button* b = hitArea(100, 100);
        b->setPosition(640, 360);
        TouchRecorder rec;
        b->addTouchEventListener(rec.callback());
        scene->addChild(b);
        frame();
        auto* d = Director::getInstance();
        d->queueTouchBegan(1, Vec2(640, 360));
        frame();
        if (hide) b->setVisible(false);
        else b->setEnabled(false);
        d->queueTouchEnded(1, Vec2(640, 360));
        frame();
        EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "canceled"})) << (hide ? "hidden" : "disabled");
        b->removeFromParent();
    }
}

TEST_F(UiTest, ButtonRemovedAndReleasedInItsOwnEndedCallback) {
    bool destroyed = false;
    struct Watched : Button {
        bool* flag = nullptr;
        ~Watched() override {
            if (flag) *flag = true;
        }
    };
    auto* b = createAutoreleased<Watched>();
    b->flag = &destroyed;
    b->setScale9Enabled(true);
    b->setContentSize(Size(100, 60));
    b->setPosition(640, 360);
    int ended = 0;
    b->addTouchEventListener([&](Ref* sender, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        ++ended;
        static_cast<Node*>(sender)->removeFromParent();
    });
    scene->addChild(b);
    frame();  // the autorelease pool lets go: the scene is the only owner

    tap(Vec2(640, 360));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(destroyed);
    // Later touches on the same spot reach nobody and break nothing.
    tap(Vec2(640, 360));
    EXPECT_EQ(ended, 1);
}

TEST_F(UiTest, HitTestFollowsAScaledPopupMidGrow) {
    auto* popup = SwallowingPopup::create();
    popup->setScale(0.5f);  // grows about the screen centre
    scene->addChild(popup);
    Button* b = hitArea(100, 100);
    b->setPosition(1040, 560);  // 400, 200 from the centre -> 200, 100 on screen
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    popup->addChild(b);
    frame();

    tap(Vec2(1040, 560));  // where it will be at full size: not yet
    EXPECT_TRUE(rec.events.empty());
    tap(Vec2(840, 460));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
    // Its edge shrank with it: 50 design units right of the centre is outside.
    rec.events.clear();
    tap(Vec2(840 + 30, 460));
    EXPECT_TRUE(rec.events.empty());
}

}  // namespace
}  // namespace uitest
