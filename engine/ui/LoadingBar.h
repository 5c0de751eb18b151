// A loading bar: a picture that shows `percent` of its width, filled from
// the left (Direction::LEFT, the default) or from the right.
//
// The percentage is clamped to 0..100; a value that is not a number counts
// as 0. With nine-slice on (cap insets, explicit size) the filled part is a
// nine-slice picture of (width x percent / 100, height); with it off the
// picture is cut to that share of its width (headless: scaled along x).
#pragma once
#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class LoadingBar : public PictureWidget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0.f);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0.f);
    bool init() override;
    bool init(const std::string& name, TextureResType type, float percent);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return picture(0).name; }

    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    using PictureWidget::getCapInsets;
    using PictureWidget::isScale9Enabled;
    using PictureWidget::setCapInsets;
    using PictureWidget::setScale9Enabled;

    // The width the filled part covers now.
    float getFilledWidth() const { return getContentSize().width * percent_ / 100.f; }
    Node* getBarRenderer() const { return picture(0).renderer.get(); }

public:
    // Public for two-phase creation; use create().
    LoadingBar() : PictureWidget(1) {}

protected:
    void onSizeChanged() override;

private:
    void layoutBar();

    float percent_ = 0.f;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
