// A layout: a plain container widget placed by its lower-left corner, with an
// optional background picture (nine-slice or plain) that fills its size.
//
// The background is an internal renderer, so removeAllChildren keeps it.
// Children are placed by the game's own arithmetic (absolute positions).
// With clipping on, the layout (background and children, nested clips
// intersecting) is drawn only inside its box, and touches on children outside
// it are not claimed (Widget.h). Layouts take no touches by default.
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    // The background picture; nine-slice off by default (the picture then
    // sits at the layout's centre at its own size).
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets);
    const Rect& getBackGroundImageCapInsets() const { return bgCapInsets_; }
    void removeBackGroundImage();
    const std::string& getBackGroundImageName() const { return bgName_; }
    // The background renderer (nullptr without a picture).
    Node* getBackGroundImageRenderer() const { return bgRenderer_.get(); }
    Size getBackGroundImageTextureSize() const { return bgTextureSize_; }

    // A flat background colour (recorded; drawn under the picture).
    void setBackGroundColor(const Color3B& color) {
        bgColor_ = color;
        hasBgColor_ = true;
    }
    const Color3B& getBackGroundColor() const { return bgColor_; }

    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(RenderList& list, const AffineTransform& parentTransform) override;

public:
    // Public for two-phase creation; use create().
    Layout();

protected:
    void onSizeChanged() override;

private:
    void rebuildBackground();

    std::string bgName_;
    TextureResType bgType_ = TextureResType::LOCAL;
    bool bgScale9_ = false;
    bool hasInsets_ = false;
    Rect bgCapInsets_;
    Size bgTextureSize_;
    RefPtr<Node> bgRenderer_;
    Color3B bgColor_;
    bool hasBgColor_ = false;
    bool clipping_ = false;
};

}  // namespace engine::ui
