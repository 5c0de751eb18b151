/*
 * Shows a percentage by drawing the picture of slot 0 across part of the widget's width. Changes
 * of percentage, direction and size each end in layoutBar, which works out anchor, position and
 * width afresh from the stored values, so the setters may be called in either order.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>
namespace engine::ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& name, float percent) {
    return createAutoreleased<LoadingBar>(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    return createAutoreleased<LoadingBar>(name, type, percent);
}

bool LoadingBar::init() { return Widget::init(); }

bool LoadingBar::init(const std::string& name, TextureResType type, float percent) {
    if (!init()) return false;
    loadTexture(name, type);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) { loadPicture(0, name, type); }

void LoadingBar::setPercent(float percent) {
    // Out-of-range values are drawn as an empty or a full bar; NaN as empty.
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    layoutBar();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    layoutBar();
}

void LoadingBar::onSizeChanged() {
    // The bar places its picture itself instead of centring it.
    Widget::onSizeChanged();
    layoutBar();
}

void LoadingBar::layoutBar() {
    Node* bar = getBarRenderer();
    if (!bar) return;
    const Size& textureSize = picture(0).textureSize;
    const Size size = getContentSize();
    const float filled = getFilledWidth();
    const bool fromLeft = direction_ == Direction::LEFT;
    // The anchor lies on the edge the bar fills from, so that edge stays fixed. Filling from the
    // right, a bar 200 wide at 25 percent covers 150 to 200.
    bar->setAnchorPoint(Vec2(fromLeft ? 0.f : 1.f, 0.5f));
    bar->setPosition(fromLeft ? 0.f : size.width, size.height / 2);
    if (isScale9Enabled()) {
        bar->setContentSize(Size(filled, size.height));
    } else {
        // The scale of a full bar, then cut by the percentage: a texture 100 wide in a widget 200
        // wide gives 2, and 25 percent makes it 0.5, drawn 50 wide. An empty texture size falls
        // back to 1 to avoid dividing by zero.
        const float fullX = textureSize.width > 0 ? size.width / textureSize.width : 1.f;
        const float fullY = textureSize.height > 0 ? size.height / textureSize.height : 1.f;
        bar->setScale(fullX * percent_ / 100.f, fullY);
    }
}

}  // namespace engine::ui
