// A page view: pages side by side, one shown at a time; the finger drags
// them horizontally.
//
// Each page takes the view's size and lies at x = index x width on the inner
// container. On release, a drag longer than the scroll threshold turns one
// page that way (when there is one); a shorter drag falls back to the
// current page. The threshold is half the view's width unless a custom one
// is switched on ("a drag longer than that turns the page").
//
// The current page index changes AT ONCE: when a drag's release turns the
// page, and when scrollToPage is called; the pages then glide into place
// over kPageTurnDuration, but getCurrentPageIndex already gives the new page.
// With no pages the index is 0. A turn by a drag (or by scrollToPage to
// another page) sends TURNING to the page listener.
//
// Children (getChildByTag, removeChildByTag ...) are the pages, as in
// ScrollView.h, so "the page tagged with the role id" is getChildByTag(id).
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kPageTurnDuration = 0.3f;

    static PageView* create();
    bool init() override;
    ~PageView() override;

    // Pages are usually layouts; any widget works.
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const;
    size_t getPageCount() const { return getPages().size(); }
    Widget* getPage(int index) const;
    // The first page with that tag, or nullptr.
    Widget* getPageByTag(int tag) const;

    // Sets the current index at once (clamped to the pages), then glides there.
    void scrollToPage(int index);
    // Sets the current index and moves there at once.
    void jumpToPage(int index);
    int getCurrentPageIndex() const { return currentIndex_; }

    void setCustomScrollThreshold(float threshold) { customThreshold_ = threshold; }
    float getCustomScrollThreshold() const { return customThreshold_; }
    void setUsingCustomScrollThreshold(bool enabled) { usingCustomThreshold_ = enabled; }
    bool isUsingCustomScrollThreshold() const { return usingCustomThreshold_; }
    // The threshold in force.
    float getScrollThreshold() const;

    void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }
    // The scroll events of the base class still go to its listener.
    using ScrollView::addEventListener;

    using ScrollView::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

public:
    // Public for two-phase creation; use create().
    PageView();

protected:
    void onSizeChanged() override;
    void settleAfterRelease() override;
    void refreshIfNeeded() override;

private:
    void prunePages() const;
    void layoutPages();
    void setCurrent(int index);

    mutable RefVector<Widget> pages_;
    int currentIndex_ = 0;
    float customThreshold_ = 0.f;
    bool usingCustomThreshold_ = false;
    PageCallback pageCallback_;
};

}  // namespace engine::ui
