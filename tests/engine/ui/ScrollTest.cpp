// Scroll, list and page views: layout, scroll events at the ends (vertical
// and horizontal), bounce, the raw move / press / release steps a subclass
// uses, and the page view's threshold and immediate index.
#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UiSupport.h"

namespace uitest {
namespace {

using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::PageView;
using engine::ui::ScrollView;
using ScrollEvent = ScrollView::EventType;

// Drives list, scroll and page views with simulated drags and whole frames, then compares
// positions, item lists and recorded events. Content moves inside an inner container whose
// position is the scroll offset: for a vertical list 200 high with 500 of content, y = -300 shows
// the top and y = 0 the bottom. The fixtures build a view, attach a listener and run one frame so
// that layout is done before a test measures. Bounces and page turns take time, so their end
// positions are checked only after enough frames.
Layout* row(float w, float h, int tag) {
    Layout* r = Layout::create();
    r->setContentSize(Size(w, h));
    r->setTag(tag);
    return r;
}

// The list view subclass the game writes to reach the drag steps.
class ScriptedList : public ListView {
public:
    static ScriptedList* create() { return createAutoreleased<ScriptedList>(); }
    // The wrappers add nothing of their own, so tests reach the inherited steps without a touch
    // passing through the scene.
    void t_moveChildren(float dx, float dy) { moveChildren(dx, dy); }
    void t_handlePressLogic(Touch* touch) { handlePressLogic(touch); }
    void t_handleReleaseLogic(Touch* touch) { handleReleaseLogic(touch); }
};

struct EventLog {
    std::vector<ScrollEvent> events;
    ScrollView::ScrollCallback callback() {
        // The callback holds a pointer to this log, so the log must neither move nor die while a
        // view can still call it.
        return [this](Ref*, ScrollEvent type) { events.push_back(type); };
    }
    int count(ScrollEvent type) const {
        int n = 0;
        // The comparison is a bool and adds 0 or 1.
        for (auto e : events) n += e == type;
        return n;
    }
    int ends() const {
        return count(ScrollEvent::SCROLL_TO_TOP) + count(ScrollEvent::SCROLL_TO_BOTTOM) +
               count(ScrollEvent::SCROLL_TO_LEFT) + count(ScrollEvent::SCROLL_TO_RIGHT);
    }
};

class ListTest : public UiTest {
protected:
    template <class T = ListView>
    T* makeList(ScrollView::Direction direction, int items, float itemExtent, float margin) {
        // T may be a subclass such as ScriptedList, so a test gets the same set-up with the drag
        // steps within reach.
        T* l = T::create();
        l->setDirection(direction);
        l->setContentSize(Size(300, 200));
        l->setItemsMargin(margin);
        l->setPosition(100, 100);
        for (int i = 0; i < items; ++i) {
            const bool vertical = direction == ScrollView::Direction::VERTICAL;
            // Rows fill the view across the scroll direction, 300 wide or 200 high, and use
            // itemExtent along it. The loop index becomes the tag.
            l->pushBackCustomItem(row(vertical ? 300 : itemExtent, vertical ? itemExtent : 200, i));
        }
        scene->addChild(l);
        l->addEventListener(log.callback());
        // Runs the first layout; sizes and positions are read only after it.
        frame();
        return l;
    }
    EventLog log;
};

// A row whose destruction is observable.
class WatchedRow : public Layout {
public:
    static WatchedRow* create(bool* destroyed) {
        auto* r = createAutoreleased<WatchedRow>();
        // Set before the row is handed out, because the destructor writes through this pointer
        // without a test for null.
        r->destroyed_ = destroyed;
        r->setContentSize(Size(300, 50));
        return r;
    }
    ~WatchedRow() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(ListTest, ItemsRemovedOrHeldElsewhereOutliveTheListAndTheListReleasesEachOnce) {
    // Declared before held, so the flags are still there when the last references destroy their
    // rows.
    bool gone[4] = {};
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 0, 50, 0);
    std::vector<RefPtr<WatchedRow>> held;
    for (bool& flag : gone) {
        held.push_back(WatchedRow::create(&flag));
        l->pushBackCustomItem(held.back());
    }
    // Ends the reference that create() left with the autorelease pool, so exactly three remain.
    frame();
    for (const auto& r : held) EXPECT_EQ(r->getReferenceCount(), 3u) << "ours, the container's, the list's";

    l->removeItem(0);  // through the list
    EXPECT_EQ(held[0]->getReferenceCount(), 1u);
    EXPECT_EQ(held[0]->getParent(), nullptr);
    held[1]->removeFromParent();  // behind the list's back: it lets go when it next looks
    // getItems() is the look that makes the list drop the row, so the reference count is checked
    // after it.
    EXPECT_EQ(l->getItems().size(), 2u);
    EXPECT_EQ(held[1]->getReferenceCount(), 1u);
    // Gives up our reference only; the container and the list still hold the row.
    held[2].reset();  // the list alone keeps row 2
    EXPECT_FALSE(gone[2]);

    l->removeFromParent();  // the list dies here: nobody else holds it
    // Row 2 goes with the list, while row 3 lives on through held.
    EXPECT_TRUE(gone[2]);
    EXPECT_FALSE(gone[3]);
    EXPECT_EQ(held[3]->getReferenceCount(), 1u);
    EXPECT_EQ(held[3]->getParent(), nullptr);
    frame();
    EXPECT_FALSE(gone[0] || gone[1] || gone[3]);
    // The last references to rows 0, 1 and 3. Row 2's entry is already empty.
    held.clear();
    EXPECT_TRUE(gone[0] && gone[1] && gone[3]);
}

TEST_F(ListTest, VerticalItemsStackFromTheTopWithTheMargin) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 4, 90, 5);
    // 4 x 90 + 3 x 5 = 375 high; the top row shows first.
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 375.f);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 200.f - 375.f);
    // A position is a row's lower edge, counted up from the bottom: 285, 190, 95 and 0, one step
    // being 90 + 5.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(l->getItem(i)->getPositionY(), 375.f - 90.f - i * 95.f) << i;
    // The row's grandparent is the list.
    EXPECT_EQ(l->getItem(2)->getParent()->getParent(), l);
    // Rows are children of the inner container, yet the list still finds them by tag.
    EXPECT_EQ(l->getChildByTag(3), l->getItem(3));
}

TEST_F(ListTest, RemoveByTagThenRefreshClosesTheGap) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 4, 90, 5);
    l->removeChildByTag(1, true);
    l->refreshView();
    ASSERT_EQ(l->getItems().size(), 3u);
    EXPECT_EQ(l->getItem(1)->getTag(), 2);
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 280.f);
    // Three rows need 3 x 90 + 2 x 5 = 280, so the second one sits at 95.
    EXPECT_FLOAT_EQ(l->getItem(1)->getPositionY(), 280.f - 90.f - 95.f);
    EXPECT_EQ(l->getChildByTag(1), nullptr);
}

TEST_F(ListTest, ItemThatRemovesItselfLeavesTheListByTheNextFrame) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 3, 90, 5);
    l->getItem(0)->removeFromParent();
    frame();
    ASSERT_EQ(l->getItems().size(), 2u);
    EXPECT_EQ(l->getItem(0)->getTag(), 1);
    // Two rows fit: the inner area keeps the view's size and the first row is at the top.
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 200.f);
    // 2 x 90 + 5 = 185 is less than 200, so the first row hangs from the view's top: 200 - 90 =
    // 110.
    EXPECT_FLOAT_EQ(l->getItem(0)->getPositionY(), 110.f);
}

TEST_F(ListTest, VerticalListReportsTopAndBottomWhenItArrives) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 10, 50, 0);  // 500 high, 300 to scroll
    // Moving the finger up lifts the content from y = -300 towards 0. The 400 of travel is more
    // than the 300 available, so the drag goes on pushing after the end is reached.
    drag(Vec2(250, 150), Vec2(250, 150 + 400), 10);
    // Reported on arrival only, not again for each further move against the end.
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_BOTTOM), 1);
    // The list began at the top, and starting there is not an arrival.
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_TOP), 0);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), 0);
    EXPECT_TRUE(l->isAtBottom());
    log.events.clear();
    drag(Vec2(250, 250), Vec2(250, 250 - 400), 10);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_TOP), 1);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_BOTTOM), 0);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_LEFT) + log.count(ScrollEvent::SCROLL_TO_RIGHT), 0);
}

TEST_F(ListTest, HorizontalListReportsLeftAndRightNeverKindsZeroOrOne) {
    // 6 x 100 + 5 x 10 = 650 in a view 300 wide leaves 350 to scroll, so the 500 of each drag
    // reaches the end.
    ListView* l = makeList(ScrollView::Direction::HORIZONTAL, 6, 100, 10);  // 650 wide
    EXPECT_FLOAT_EQ(l->getItem(1)->getPositionX(), 110.f);
    drag(Vec2(350, 200), Vec2(350 - 500, 200), 10);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_RIGHT), 1);
    EXPECT_TRUE(l->isAtRight());
    drag(Vec2(100, 200), Vec2(100 + 500, 200), 10);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_LEFT), 1);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_TOP), 0);
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_BOTTOM), 0);
}

TEST_F(ListTest, WithoutBounceTheContentStopsAtTheEnd) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 10, 50, 0);
    drag(Vec2(250, 150), Vec2(250, 150 + 600), 10);
    // 600 of travel from -300 would end at 300; the content is held at 0 instead.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0.f);
    EXPECT_EQ(log.count(ScrollEvent::BOUNCE_BOTTOM), 0);
}

TEST_F(ListTest, BouncePastTheTopSpringsBack) {
    ListView* l = makeList(ScrollView::Direction::VERTICAL, 10, 50, 0);
    l->setBounceEnabled(true);
    // The resting place at the top, 200 - 500 = -300.
    const float top = l->getInnerContainerPosition().y;
    drag(Vec2(250, 250), Vec2(250, 250 - 60), 6);
    EXPECT_EQ(log.count(ScrollEvent::BOUNCE_TOP), 1);
    // The finger has let go but the way back has hardly begun, so the content is still below its
    // resting place.
    EXPECT_LT(l->getInnerContainerPosition().y, top);
    // The spring back is spread over this time; checked earlier, the position would lie in
    // between.
    frames(ScrollView::kBounceDuration);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, top);
    EXPECT_FALSE(l->isBouncing());
}

TEST_F(ListTest, RawMoveHasNoBoundsAndNoEventsAndPressReleaseBringsItBack) {
    auto* l = makeList<ScriptedList>(ScrollView::Direction::VERTICAL, 10, 50, 0);
    l->setBounceEnabled(true);
    const float y0 = l->getInnerContainerPosition().y;  // -300
    l->t_moveChildren(0, 302.5f);                       // 2.5 past the bottom end
    // -300 + 302.5 = 2.5, a place that a drag without bounce could not reach.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, y0 + 302.5f);
    EXPECT_TRUE(log.events.empty());
    // Both steps take a null touch, so a caller can end a raw move without a real finger. Letting
    // go past the end is what starts the spring back.
    l->t_handlePressLogic(nullptr);
    l->t_handleReleaseLogic(nullptr);
    frames(ScrollView::kBounceDuration);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0.f);
    EXPECT_EQ(log.count(ScrollEvent::BOUNCE_BOTTOM), 1);
}

TEST_F(ListTest, RawMoveWithinRangeStaysWhereItWasPut) {
    auto* l = makeList<ScriptedList>(ScrollView::Direction::VERTICAL, 10, 50, 0);
    l->t_moveChildren(0, 95.f);
    // Many frames pass to show that nothing pulls content back while it is within range.
    frame(30);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -300.f + 95.f);
    // A later drag reaching the bottom reports it.
    drag(Vec2(250, 150), Vec2(250, 400), 5);
    // The raw move left y at -205, so the drag's 250 of travel is enough to reach 0.
    EXPECT_EQ(log.count(ScrollEvent::SCROLL_TO_BOTTOM), 1);
}

TEST_F(UiTest, ScrollViewChildrenGoToTheInnerArea) {
    auto* sv = ScrollView::create();
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setContentSize(Size(470, 230));
    scene->addChild(sv);
    // The inner area keeps the view's own size.
    EXPECT_EQ(sv->getInnerContainerSize(), Size(470, 230));
    Button* b = Button::create("btn_normal.png", "", "", Widget::TextureResType::PLIST);
    sv->addChild(b, 0, 7);
    // addChild() on the view passes the child on to the inner container, so its parent is not the
    // view itself.
    EXPECT_EQ(b->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getChildByTag(7), b);
    // Counts what the user added; the inner container is not included.
    EXPECT_EQ(sv->getChildrenCount(), 1u);
    sv->removeAllChildren();
    EXPECT_EQ(sv->getChildrenCount(), 0u);
    // Removing all children empties the inner container but leaves it attached, so the view can be
    // filled again.
    EXPECT_NE(sv->getInnerContainer()->getParent(), nullptr);
}

// --- page view --------------------------------------------------------------------

class PagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pager = PageView::create();
        pager->setContentSize(Size(640, 480));
        // Has an effect only together with the flag on the next line; without the flag the
        // threshold is half a page.
        pager->setCustomScrollThreshold(64);
        pager->setUsingCustomScrollThreshold(true);
        pager->setPosition(0, 140);
        // The rows are made 0 x 0 because the pager gives each page its own size. The tags run
        // from 1001 to 1003.
        for (int i = 0; i < 3; ++i) pager->addPage(row(0, 0, 1001 + i));
        pager->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
        scene->addChild(pager);
        // Lays the pages out before a test measures or drags them.
        frame();
    }
    PageView* pager = nullptr;
    int turns = 0;
};

TEST_F(PagerTest, PagesFillTheViewSideBySide) {
    ASSERT_EQ(pager->getPageCount(), 3u);
    EXPECT_EQ(pager->getPage(1)->getContentSize(), Size(640, 480));
    // Page i starts at i x 640.
    EXPECT_FLOAT_EQ(pager->getPage(2)->getPositionX(), 1280.f);
    EXPECT_EQ(pager->getChildByTag(1002), pager->getPage(1));
    EXPECT_EQ(pager->getCurrentPageIndex(), 0);
}

struct SwipeCase {
    int startPage;
    float dx;  // finger travel, > 0 to the right
    int expectedPage;
};

// Combines the prepared pager with a table of swipes.
class PagerSwipeTest : public PagerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PagerSwipeTest, OnlyADragLongerThanTheThresholdTurns) {
    const SwipeCase c = GetParam();
    pager->jumpToPage(c.startPage);
    // Clears whatever the jump may have reported, so only turns caused by the drag are counted.
    turns = 0;
    drag(Vec2(320, 380), Vec2(320 + c.dx, 380), 8);
    EXPECT_EQ(pager->getCurrentPageIndex(), c.expectedPage);
    EXPECT_EQ(turns, c.expectedPage == c.startPage ? 0 : 1);
    frames(PageView::kPageTurnDuration);
    // At rest the offset is -640 times the page. This holds after a refused swipe too, when the
    // page has slid back.
    EXPECT_FLOAT_EQ(pager->getInnerContainerPosition().x, -640.f * c.expectedPage);
}

// The threshold is 64 and has to be exceeded: 65 turns, 64 and 63 do not. A long swipe of 300
// still turns one page only, and swipes beyond the first or last page change nothing.
INSTANTIATE_TEST_SUITE_P(Ui, PagerSwipeTest,
                         ::testing::Values(SwipeCase{0, -65, 1}, SwipeCase{0, -63, 0}, SwipeCase{0, -64, 0},
                                           SwipeCase{1, 65, 0}, SwipeCase{1, -300, 2}, SwipeCase{2, -300, 2},
                                           SwipeCase{0, 200, 0}));

TEST_F(PagerTest, DefaultThresholdIsHalfThePage) {
    pager->setUsingCustomScrollThreshold(false);
    EXPECT_FLOAT_EQ(pager->getScrollThreshold(), 320.f);
    // 200 would pass the custom threshold of 64 but falls short of half the page, 640 / 2 = 320.
    drag(Vec2(600, 380), Vec2(600 - 200, 380), 8);
    EXPECT_EQ(pager->getCurrentPageIndex(), 0);
}

TEST_F(PagerTest, ScrollToPageChangesTheIndexAtOnce) {
    pager->scrollToPage(2);
    EXPECT_EQ(pager->getCurrentPageIndex(), 2);  // before any frame
    EXPECT_EQ(turns, 1);
    frames(PageView::kPageTurnDuration);
    // The index changed at once, but the content needs the turn's duration to get to 2 x 640.
    EXPECT_FLOAT_EQ(pager->getInnerContainerPosition().x, -1280.f);
    pager->scrollToPage(7);  // clamped
    EXPECT_EQ(pager->getCurrentPageIndex(), 2);
    // Below the range the index is held at 0, just as 7 was held at the last page.
    pager->scrollToPage(-1);
    EXPECT_EQ(pager->getCurrentPageIndex(), 0);
}

TEST_F(PagerTest, TapOnAButtonOfAPageStillPresses) {
    Button* b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize(Size(100, 100));
    b->setPosition(320, 140);  // screen (320, 280)
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    pager->getPage(0)->addChild(b);
    // Lets the new button take its place before the first touch.
    frame();
    tap(Vec2(320, 280));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
    // 100 of travel is past the threshold of 64: the pager takes the touch over, so the button
    // hears "canceled" instead of "ended", and the page turns.
    drag(Vec2(320, 280), Vec2(320 - 100, 280), 8);
    EXPECT_EQ(rec.events.back(), "canceled");
    EXPECT_EQ(pager->getCurrentPageIndex(), 1);
}

TEST_F(UiTest, EmptyPagerIsOnPageZero) {
    auto* pager = PageView::create();
    pager->setContentSize(Size(640, 480));
    EXPECT_EQ(pager->getCurrentPageIndex(), 0);
    // With no pages there is nothing to clamp to, and the index has to stay 0.
    pager->scrollToPage(3);
    EXPECT_EQ(pager->getCurrentPageIndex(), 0);
    // An index without a page gives null, so callers have to check before use.
    EXPECT_EQ(pager->getPage(0), nullptr);
}

}  // namespace
}  // namespace uitest
