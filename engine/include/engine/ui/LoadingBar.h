// A loading bar: a picture that shows `percent` of its width, filled from
// the left (Direction::LEFT, the default) or from the right.
//
// The percentage is clamped to 0..100; a value that is not a number counts
// as 0. With nine-slice on (cap insets, explicit size) the filled part is a
// nine-slice picture of (width x percent / 100, height); with it off the
// picture is cut to that share of its width (headless: scaled along x).
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0.f);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0.f);
    bool init() override;
    bool init(const std::string& name, TextureResType type, float percent);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return name_; }

    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    // The width the filled part covers now.
    float getFilledWidth() const { return getContentSize().width * percent_ / 100.f; }
    Size getVirtualRendererSize() const override { return textureSize_; }
    Node* getBarRenderer() const { return renderer_.get(); }

    void dumpState(nlohmann::json& out) const override;

public:
    // Public for two-phase creation; use create().
    LoadingBar() = default;

protected:
    void onSizeChanged() override;

private:
    void rebuild();
    void layoutBar();

    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    float percent_ = 0.f;
    Direction direction_ = Direction::LEFT;
    bool scale9_ = false;
    bool hasInsets_ = false;
    Rect capInsets_;
    Size textureSize_;
    RefPtr<Node> renderer_;
};

}  // namespace engine::ui
