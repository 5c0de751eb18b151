/*
 * Keeps an ordered list of the widgets on the scroll view's inner container and turns that order
 * into positions along one axis. Changes made through the list edit items_ and the container
 * together, then run layoutItems, which sizes the container and places the items. A widget can
 * also leave the container by itself, so many methods first call pruneItems, which drops such
 * entries and sets dirty_; refreshIfNeeded, called from the base class's update, then lays out
 * again.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
namespace engine::ui {

ListView::ListView() = default;

ListView::~ListView() = default;

ListView* ListView::create() { return createAutoreleased<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::VERTICAL;
    return true;
}

void ListView::setDirection(Direction direction) {
    // The layout has a single axis, so NONE and BOTH are turned into VERTICAL here.
    if (direction != Direction::HORIZONTAL) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    // A gravity chosen through setGravity survives a change of direction; otherwise the default
    // follows the new axis.
    if (!gravitySet_) gravity_ = direction == Direction::HORIZONTAL ? Gravity::CENTER_VERTICAL : Gravity::LEFT;
    // The content starts again at its first item.
    if (inner_) inner_->setPosition(Vec2());
    // Layout comes before the jump, because jumpToTop works out its position from the container's
    // new height.
    layoutItems();
    if (direction_ == Direction::VERTICAL) jumpToTop();
    else jumpToLeft();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    layoutItems();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    gravitySet_ = true;
    layoutItems();
}

// --- items ------------------------------------------------------------------------

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item || !inner_) return;
    // Pruning first makes index count only the items still on the container.
    pruneItems();
    if (item->getParent()) return;  // Node::addChild would refuse it too
    inner_->addChild(item);
    // An item is recorded only once the container is its parent; pruneItems would drop it
    // otherwise.
    if (item->getParent() != inner_) return;
    items_.insert(std::min(index, items_.size()), item);
    layoutItems();
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (!widget || !inner_ || child == inner_) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    pruneItems();
    if (widget->getParent()) return;
    inner_->addChild(widget, localZOrder, tag);
    if (widget->getParent() != inner_) return;
    items_.pushBack(widget);
    layoutItems();
}

void ListView::removeItem(size_t index) {
    pruneItems();
    if (index >= items_.size()) return;
    removeChild(items_[index], true);
}

void ListView::removeLastItem() {
    pruneItems();
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

void ListView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const size_t index = items_.indexOf(child);
    if (index == items_.npos) {
        ScrollView::removeChild(child, cleanup);
        return;
    }
    // Holds the item through the erase and the base call. It leaves items_ first, so code that
    // runs during the removal already sees the shorter list.
    RefPtr<Widget> item(items_[index]);
    items_.erase(index);
    ScrollView::removeChild(item.get(), cleanup);
    item.reset();
    layoutItems();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is emptied before the base class removes the children, while old keeps the items
    // alive until that is done.
    RefVector<Widget> old;
    old.swap(items_);
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    old.clear();
    layoutItems();
}

Widget* ListView::getItem(size_t index) const {
    pruneItems();
    return index < items_.size() ? items_[index] : nullptr;
}

const std::vector<Widget*>& ListView::getItems() const {
    pruneItems();
    return items_.raw();
}

int ListView::getIndex(const Widget* item) const {
    pruneItems();
    const size_t index = items_.indexOf(item);
    return index == items_.npos ? -1 : int(index);
}

// Const, with items_ and dirty_ mutable, so that the getters can prune too; they only set the flag
// and leave the layout to the next refresh.
void ListView::pruneItems() const {
    if (!inner_) return;
    if (items_.eraseIf([this](const Widget* w) { return w->getParent() != inner_; }) > 0) dirty_ = true;
}

// --- layout -----------------------------------------------------------------------

void ListView::refreshView() {
    pruneItems();
    layoutItems();
}

void ListView::refreshIfNeeded() {
    pruneItems();
    if (dirty_) layoutItems();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutItems();
}

void ListView::layoutItems() {
    dirty_ = false;
    if (!inner_) return;
    const Size view = getContentSize();
    const bool vertical = direction_ != Direction::HORIZONTAL;
    // The room an item takes is its scaled size. The absolute value lets a mirrored item count as
    // well: width 100 at scale -0.5 takes 50.
    auto extent = [](const Widget* w) {
        const Size s = w->getContentSize();
        return Size(s.width * std::fabs(w->getScaleX()), s.height * std::fabs(w->getScaleY()));
    };

    float total = 0.f;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size s = extent(items_[i]);
        total += vertical ? s.height : s.width;
        // The margin goes between neighbours only: three items 40 high with margin 10 add up to
        // 140.
        if (i + 1 < items_.size()) total += margin_;
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the base class enlarges the container to at least the view: 140 of content
    // in a view 200 high gives 200, and the column then starts at 200.
    const Size inner = inner_->getContentSize();

    float cursor = vertical ? inner.height : 0.f;
    for (Widget* item : items_) {
        const Size s = extent(item);
        const Vec2 a = item->getAnchorPoint();
        Vec2 pos;
        if (vertical) {
            // y grows upwards and cursor is the item's top edge. With cursor 200, height 40 and
            // anchor 0.5, y is 180 and the item covers 160 to 200.
            pos.y = cursor - (1.f - a.y) * s.height;
            switch (gravity_) {
                case Gravity::RIGHT: pos.x = inner.width - (1.f - a.x) * s.width; break;
                case Gravity::CENTER_HORIZONTAL: pos.x = inner.width / 2 + (a.x - 0.5f) * s.width; break;
                default: pos.x = a.x * s.width; break;
            }
            cursor -= s.height + margin_;
        } else {
            pos.x = cursor + a.x * s.width;
            switch (gravity_) {
                case Gravity::TOP: pos.y = inner.height - (1.f - a.y) * s.height; break;
                case Gravity::BOTTOM: pos.y = a.y * s.height; break;
                default: pos.y = inner.height / 2 + (a.y - 0.5f) * s.height; break;
            }
            cursor += s.width + margin_;
        }
        item->setPosition(pos);
    }
}

}  // namespace engine::ui
