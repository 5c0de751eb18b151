/*
 * Shows a percentage by narrowing one picture along x while one end stays pinned. Percent and
 * direction changes only need layoutBar; a new texture or a nine-slice toggle goes through
 * rebuild, which makes a fresh renderer first. Whatever the caller passes, percent_ stays within 0
 * to 100, so the layout does no range checks of its own.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Scale9Sprite.h"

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

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    rebuild();
}

// NaN is tested separately because its comparisons are all false and std::clamp cannot be relied
// on to bound it. As examples, 135 is stored as 100 and -20 as 0.
void LoadingBar::setPercent(float percent) {
    // Out-of-range values are drawn as an empty or a full bar; NaN as empty.
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    layoutBar();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    layoutBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    if (enabled) ignoreSize_ = false;
    rebuild();
}

void LoadingBar::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    hasInsets_ = true;
    if (auto* nine = dynamic_cast<Scale9Sprite*>(renderer_.get())) nine->setCapInsets(insets);
}

void LoadingBar::rebuild() {
    if (renderer_) removeRenderer(renderer_.get());
    renderer_.reset();
    textureSize_ = Size();
    if (Node* picture = createPicture(name_, type_, scale9_)) {
        renderer_ = picture;
        textureSize_ = picture->getContentSize();
        // The renderer is new, so insets set earlier have to be handed over again.
        if (auto* nine = dynamic_cast<Scale9Sprite*>(picture); nine && hasInsets_) nine->setCapInsets(capInsets_);
        addRenderer(picture);
    }
    if (ignoreSize_) applyContentSize(textureSize_);
    else onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    layoutBar();
}

void LoadingBar::layoutBar() {
    if (!renderer_) return;
    const Size size = getContentSize();
    const float filled = getFilledWidth();
    const bool fromLeft = direction_ == Direction::LEFT;
    // The anchor sits on the end the bar grows from, so a change of width moves only the other
    // end. LEFT pins the left edge at x = 0; otherwise the right edge is pinned at the widget's
    // width.
    renderer_->setAnchorPoint(Vec2(fromLeft ? 0.f : 1.f, 0.5f));
    renderer_->setPosition(fromLeft ? 0.f : size.width, size.height / 2);
    if (scale9_) {
        renderer_->setContentSize(Size(filled, size.height));
    } else {
        // These scales would fill the whole widget; x is then cut to the percentage. A 100-wide
        // texture in a 200-wide bar at 25 percent has fullX 2 and a final x scale of 0.5, so it
        // covers 50. An empty texture size falls back to 1 to avoid dividing by zero.
        const float fullX = textureSize_.width > 0 ? size.width / textureSize_.width : 1.f;
        const float fullY = textureSize_.height > 0 ? size.height / textureSize_.height : 1.f;
        renderer_->setScale(fullX * percent_ / 100.f, fullY);
    }
}

void LoadingBar::dumpState(nlohmann::json& out) const {
    Widget::dumpState(out);
    out["texture"] = name_;
    out["percent"] = dumpNumber(percent_);
    out["direction"] = direction_ == Direction::LEFT ? "left" : "right";
    out["filledWidth"] = dumpNumber(getFilledWidth());
    if (scale9_) out["scale9"] = true;
}

}  // namespace engine::ui
