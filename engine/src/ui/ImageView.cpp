/*
 * Shows one picture, plain or nine-slice, fitted to the widget. Loading a texture and toggling
 * nine-slice both go through rebuild, which replaces the renderer and then either takes on the
 * picture's size or lays it out in the present one.
 */
#include "engine/ui/ImageView.h"

#include <nlohmann/json.hpp>

#include "engine/Scale9Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createAutoreleased<ImageView>(name, type);
}

bool ImageView::init() { return Widget::init(); }

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    rebuild();
}

void ImageView::setScale9Enabled(bool enabled) {
    // Switching nine-slice off does not restore ignoreSize_, so the plain picture is then
    // stretched to the size already set.
    if (enabled == scale9_) return;
    scale9_ = enabled;
    // A nine-slice picture is drawn at the game's size.
    if (enabled) ignoreSize_ = false;
    rebuild();
}

void ImageView::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    hasInsets_ = true;
    // On a plain or absent renderer the cast gives null; the stored insets are then applied by the
    // next rebuild that makes a nine-slice.
    if (auto* nine = dynamic_cast<Scale9Sprite*>(renderer_.get())) nine->setCapInsets(insets);
}

void ImageView::rebuild() {
    if (renderer_) removeRenderer(renderer_.get());
    renderer_.reset();
    textureSize_ = Size();
    if (Node* picture = createPicture(name_, type_, scale9_)) {
        renderer_ = picture;
        // Read before any layout, because onSizeChanged overwrites a nine-slice renderer's content
        // size.
        textureSize_ = picture->getContentSize();
        if (auto* nine = dynamic_cast<Scale9Sprite*>(picture); nine && hasInsets_) nine->setCapInsets(capInsets_);
        addRenderer(picture);
    }
    if (ignoreSize_) applyContentSize(textureSize_);
    else onSizeChanged();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (!renderer_) return;
    centreRenderer(renderer_.get());
    const Size size = getContentSize();
    // A nine-slice is resized, not scaled, so its borders are not stretched. A plain 40x20 picture
    // in an 80x60 view gets scale (2, 3).
    if (scale9_) {
        renderer_->setContentSize(size);
    } else if (!ignoreSize_ && textureSize_.width > 0 && textureSize_.height > 0) {
        renderer_->setScale(size.width / textureSize_.width, size.height / textureSize_.height);
    } else {
        renderer_->setScale(1.f);
    }
}

void ImageView::dumpState(nlohmann::json& out) const {
    Widget::dumpState(out);
    out["texture"] = name_;
    out["textureType"] = resTypeName(type_);
    if (scale9_) out["scale9"] = true;
}

}  // namespace engine::ui
