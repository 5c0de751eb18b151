// An image view: one picture (a sheet frame or a file).
//
// Its size is the picture's, and follows a picture loaded later, until the
// game sets a size or enables nine-slice; the picture then fills that size
// (stretched when nine-slice is off). A picture that cannot be found leaves
// the view empty (size (0,0) while it follows the picture) with a log line.
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return name_; }
    TextureResType getTextureResType() const { return type_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    Size getVirtualRendererSize() const override { return textureSize_; }
    Node* getRenderer() const { return renderer_.get(); }

    void dumpState(nlohmann::json& out) const override;

public:
    // Public for two-phase creation; use create().
    ImageView() = default;

protected:
    void onSizeChanged() override;

private:
    void rebuild();

    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
    bool hasInsets_ = false;
    Rect capInsets_;
    Size textureSize_;
    RefPtr<Node> renderer_;
};

}  // namespace engine::ui
