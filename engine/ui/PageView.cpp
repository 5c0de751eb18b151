/*
 * Lays pages of the view's size side by side and keeps one of them current; page i is shown when
 * the inner container is at x = -i times the view's width. scrollToPage and jumpToPage both change
 * the index through setCurrent and differ in gliding or moving at once. A release picks a page in
 * settleAfterRelease and hands it to scrollToPage. pages_ holds the page order, and prunePages
 * drops pages that left the container by themselves.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>
namespace engine::ui {

PageView::PageView() = default;

PageView::~PageView() = default;

PageView* PageView::create() { return createAutoreleased<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::HORIZONTAL;
    // The pages follow the finger past the first and last page and then spring back.
    bounce_ = true;
    return true;
}

float PageView::getScrollThreshold() const {
    return usingCustomThreshold_ ? customThreshold_ : getContentSize().width / 2;
}

// --- pages ------------------------------------------------------------------------

void PageView::addPage(Widget* page) { insertPage(page, int(getPages().size())); }

void PageView::insertPage(Widget* page, int index) {
    if (!page || !inner_ || page->getParent()) return;
    prunePages();
    inner_->addChild(page);
    if (page->getParent() != inner_) return;
    // The index is clamped, not refused: with three pages, -1 inserts at the front and 99 appends.
    pages_.insert(size_t(std::clamp<long>(index, 0, long(pages_.size()))), page);
    layoutPages();
}

void PageView::removePage(Widget* page) { removeChild(page, true); }

void PageView::removePageAtIndex(int index) {
    prunePages();
    if (index < 0 || size_t(index) >= pages_.size()) return;
    removeChild(pages_[size_t(index)], true);
}

void PageView::removeAllPages() { removeAllChildrenWithCleanup(true); }

// Hands out the list's own storage, so adding or removing pages while looping over it disturbs the
// loop.
const std::vector<Widget*>& PageView::getPages() const {
    prunePages();
    return pages_.raw();
}

Widget* PageView::getPage(int index) const {
    prunePages();
    return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)] : nullptr;
}

Widget* PageView::getPageByTag(int tag) const {
    prunePages();
    for (Widget* page : pages_)
        if (page->getTag() == tag) return page;
    return nullptr;
}

void PageView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const size_t index = pages_.indexOf(child);
    if (index == pages_.npos) {
        ScrollView::removeChild(child, cleanup);
        return;
    }
    // Keeps the page alive until the base class has removed it, although pages_ lets go of it
    // first.
    RefPtr<Widget> page(pages_[index]);
    pages_.erase(index);
    ScrollView::removeChild(page.get(), cleanup);
    page.reset();
    layoutPages();
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    RefVector<Widget> old;
    old.swap(pages_);
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    old.clear();
    layoutPages();
}

void PageView::prunePages() const {
    if (!inner_) return;
    pages_.eraseIf([this](const Widget* w) { return w->getParent() != inner_; });
}

void PageView::refreshIfNeeded() {
    const size_t before = pages_.size();
    prunePages();
    if (pages_.size() != before) layoutPages();
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::layoutPages() {
    if (!inner_) return;
    const Size view = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        page->setContentSize(view);
        const Vec2 a = page->getAnchorPoint();
        // With a view 320 wide, page 2 with anchor 0.5 goes to x = 640 + 160 = 800.
        page->setPosition(float(i) * view.width + a.x * view.width, a.y * view.height);
    }
    setInnerContainerSize(Size(view.width * float(pages_.size()), view.height));
    // The current page stays the one shown.
    const int last = pages_.empty() ? 0 : int(pages_.size()) - 1;
    // Removing the last of three pages while it is current moves the index from 2 to 1. This sends
    // no TURNING event, since setCurrent is not involved.
    currentIndex_ = std::clamp(currentIndex_, 0, last);
    // Left alone during a drag or a glide, so that a layout does not pull the content to the
    // page's resting place in the middle of the movement.
    if (!dragging_ && !autoScrolling_) setInnerContainerPosition(Vec2(-float(currentIndex_) * view.width, 0.f));
}

// --- turning ----------------------------------------------------------------------

void PageView::setCurrent(int index) {
    const int count = int(getPages().size());
    const int clamped = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    const bool turned = clamped != currentIndex_;
    // Stored before the listener runs, so that getCurrentPageIndex gives it the new page.
    currentIndex_ = clamped;
    if (turned && pageCallback_) {
        // The listener may release this view or set another listener; the local reference and the
        // copied callback outlast the call.
        RefPtr<PageView> self(this);
        PageCallback callback = pageCallback_;
        callback(this, EventType::TURNING);
    }
}

void PageView::scrollToPage(int index) {
    setCurrent(index);
    startAutoScroll(Vec2(-float(currentIndex_) * getContentSize().width, 0.f), kPageTurnDuration);
}

void PageView::jumpToPage(int index) {
    setCurrent(index);
    // A glide still running would move the container off this page at the next update.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(-float(currentIndex_) * getContentSize().width, 0.f));
}

void PageView::settleAfterRelease() {
    if (getPages().empty()) {
        ScrollView::settleAfterRelease();
        return;
    }
    // How far the current page was dragged from its place (> 0: to the right).
    const float offset = inner_->getPositionX() + float(currentIndex_) * getContentSize().width;
    int target = currentIndex_;
    // With a view 320 wide and the default threshold of 160, page 1 rests at -320. Released at
    // -500 the offset is -180, so page 2 is the target.
    if (offset < -getScrollThreshold()) target = currentIndex_ + 1;
    else if (offset > getScrollThreshold()) target = currentIndex_ - 1;
    // setCurrent clamps the target, so a long drag past the first or last page glides back to that
    // same page.
    scrollToPage(target);
}

}  // namespace engine::ui
