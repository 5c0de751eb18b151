// An image view: one picture (a sheet frame or a file).
//
// Its size is the picture's, and follows a picture loaded later, until the
// game sets a size or enables nine-slice; the picture then fills that size
// (stretched when nine-slice is off). A picture that cannot be found leaves
// the view empty (size (0,0) while it follows the picture) with a log line.
#pragma once
#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class ImageView : public PictureWidget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return picture(0).name; }
    TextureResType getTextureResType() const { return picture(0).type; }

    using PictureWidget::getCapInsets;
    using PictureWidget::isScale9Enabled;
    using PictureWidget::setCapInsets;
    using PictureWidget::setScale9Enabled;

    Node* getRenderer() const { return picture(0).renderer.get(); }

public:
    // Public for two-phase creation; use create().
    ImageView() : PictureWidget(1) {}
};

}  // namespace engine::ui
