/*
 * Keeps its single picture in slot 0 of PictureWidget; creation by name and later loadTexture
 * calls share the same loadPicture path, so a new name reuses that slot.
 */
#include "engine/ui/ImageView.h"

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

void ImageView::loadTexture(const std::string& name, TextureResType type) { loadPicture(0, name, type); }

}  // namespace engine::ui
