// The (headless) view: a window stand-in that records its frame size, zoom
// and the design resolution with its policy.
//
// Show-all policy: the whole design area is shown, scaled by
// min(frame w / design w, frame h / design h), centred, with bars on the
// other axis (letterboxing). Positions the game handles are always in
// design units.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class View : public Ref {
public:
    // A view over `rect` (its size is the frame size) with a zoom factor.
    static View* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f);

    const std::string& getViewName() const { return name_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size);
    float getFrameZoomFactor() const { return zoom_; }
    void setFrameZoomFactor(float zoom) { zoom_ = zoom; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Design units -> frame pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lands in the frame (pixels, origin lower-left).
    const Rect& getViewPortRect() const { return viewPort_; }
    // A frame point (pixels, origin top-left, y down) to design units.
    Vec2 frameToDesign(const Vec2& framePoint) const;

protected:
    View() = default;
    void updateScale();

private:
    std::string name_;
    Size frameSize_;
    float zoom_ = 1.f;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    Rect viewPort_;
};

}  // namespace engine
