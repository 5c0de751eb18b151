/*
 * Maps between design units and frame pixels. Creating the view or changing its frame size or
 * design resolution stores the new input and then calls updateScale, which derives both scales and
 * the viewport together. frameToDesign reads those results, so a new setter for any input must
 * call updateScale too.
 */
#include "engine/core/View.h"

#include <algorithm>

namespace engine {

View* View::createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor) {
    auto* view = new View();
    view->name_ = name;
    view->frameSize_ = rect.size;
    view->zoom_ = frameZoomFactor;
    view->designSize_ = rect.size;
    view->updateScale();
    return autoreleased(view);
}

void View::setFrameSize(const Size& size) {
    frameSize_ = size;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // With no usable size, scale 1 keeps the divisions here and in frameToDesign away from zero.
    if (designSize_.width <= 0.f || designSize_.height <= 0.f || frameSize_.width <= 0.f || frameSize_.height <= 0.f) {
        scaleX_ = scaleY_ = 1.f;
        viewPort_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT: break;
        case ResolutionPolicy::SHOW_ALL: scaleX_ = scaleY_ = std::min(scaleX_, scaleY_); break;
        case ResolutionPolicy::NO_BORDER: scaleX_ = scaleY_ = std::max(scaleX_, scaleY_); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // The fixed policies keep one design side and rewrite the other to fill the frame:
            // 1280 x 720 with FIXED_HEIGHT in a 1600 x 720 frame becomes 1600 x 720.
            scaleX_ = scaleY_;
            designSize_.width = frameSize_.width / scaleX_;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = frameSize_.height / scaleY_;
            break;
    }
    const float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    // Show-all 1280 x 720 in 1024 x 768: scale 0.8, viewport 1024 x 576 at (0, 96). NO_BORDER can
    // make the origin negative.
    viewPort_ = Rect((frameSize_.width - w) / 2.f, (frameSize_.height - h) / 2.f, w, h);
}

Vec2 View::frameToDesign(const Vec2& framePoint) const {
    const float x = (framePoint.x - viewPort_.origin.x) / scaleX_;
    // Flips y before removing the bar: in that example frame y 96 gives (768 - 96 - 96) / 0.8 =
    // 720, the design's top.
    const float y = (frameSize_.height - framePoint.y - viewPort_.origin.y) / scaleY_;
    return {x, y};
}

}  // namespace engine
