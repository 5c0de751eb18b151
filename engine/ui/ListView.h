// A list view: a scroll view that lays its items out in a column (vertical,
// the default: item 0 at the top) or a row (horizontal: item 0 at the left),
// with a margin between neighbours.
//
// Items are the widgets appended with pushBackCustomItem / insertCustomItem
// (and children added with addChild, which are appended too). Changes made
// through the list (append, insert, remove by index, by tag or by pointer)
// lay the items out at once; an item that leaves the list by itself (e.g. a
// row removing itself from its parent) is dropped and the rest laid out at
// the next frame, or at once by refreshView. Relayout keeps the content's
// top edge (vertical) or left edge (horizontal) where it was, within range.
//
// Scroll events are those of ScrollView.h: a horizontal list reports its ends
// as SCROLL_TO_LEFT / SCROLL_TO_RIGHT, never as kinds 0 and 1.
#pragma once
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    // Cross-axis placement: LEFT/RIGHT/CENTER_HORIZONTAL for a vertical list,
    // TOP/BOTTOM/CENTER_VERTICAL for a horizontal one.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;
    ~ListView() override;

    void setDirection(Direction direction) override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    // Out of range: nothing.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const;
    // -1 when the widget is not an item.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    // Drops items that left by themselves and lays the items out now.
    void refreshView();
    void doLayout() { refreshView(); }
    void requestDoLayout() { dirty_ = true; }

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

public:
    // Public for two-phase creation; use create().
    ListView();

protected:
    void onSizeChanged() override;
    void refreshIfNeeded() override;

private:
    // Items still on the inner container, in list order.
    void pruneItems() const;
    void layoutItems();

    mutable RefVector<Widget> items_;
    mutable bool dirty_ = false;
    float margin_ = 0.f;
    Gravity gravity_ = Gravity::LEFT;
    bool gravitySet_ = false;
};

}  // namespace engine::ui
