/*
 * Fills picture slots with renderers and keeps those fitted to the widget. loadPicture replaces
 * one slot's renderer, and a switch of nine-slice mode sends each slot through it again, because
 * the kind of renderer is chosen when it is created. Changes of size reach fitPictures through
 * onSizeChanged.
 */
#include "engine/ui/PictureWidget.h"

#include "engine/draw/Scale9Sprite.h"

namespace engine::ui {

void PictureWidget::loadPicture(int slot, const std::string& name, TextureResType type) {
    Picture& p = pictures_[slot];
    if (p.renderer) removeRenderer(p.renderer.get());
    p.renderer.reset();
    p.name = name;
    p.type = type;
    p.textureSize = Size();
    if (Node* shown = createPicture(p.name, p.type, scale9_)) {
        p.renderer = shown;
        p.textureSize = shown->getContentSize();
        if (auto* nine = dynamic_cast<Scale9Sprite*>(shown); nine && hasInsets_) nine->setCapInsets(capInsets_);
        // The pictures draw first, in slot order, whichever was loaded last:
        // a background loaded again stays under the check mark and the title.
        size_t below = 0;
        // Counts filled slots, since an empty one has no renderer: with slots 0 and 1 filled and 2
        // empty, slot 3 goes in at 2.
        for (int lower = 0; lower < slot; ++lower)
            if (pictures_[lower].renderer) ++below;
        insertRenderer(below, shown);
    }
    if (slot == 0 && ignoreSize_) applyContentSize(p.textureSize);
    else onSizeChanged();
    onPressStateChanged();
}

void PictureWidget::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    // Comes before the reload, so that loading slot 0 does not resize the widget to its picture.
    if (enabled) ignoreSize_ = false;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const Picture& p = pictures_[i];
        // Copied: loading replaces the slot's name.
        const std::string name = p.name;
        loadPicture(static_cast<int>(i), name, p.type);
    }
}

void PictureWidget::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    hasInsets_ = true;
    for (Picture& p : pictures_)
        if (auto* nine = dynamic_cast<Scale9Sprite*>(p.renderer.get())) nine->setCapInsets(insets);
}

void PictureWidget::fitPictures() {
    const Size size = getContentSize();
    for (Picture& p : pictures_) {
        if (!p.renderer) continue;
        centreRenderer(p.renderer.get());
        if (scale9_) {
            p.renderer->setContentSize(size);
        } else if (!ignoreSize_ && p.textureSize.width > 0 && p.textureSize.height > 0) {
            // Stretches each axis on its own: a 50 x 20 texture in a 100 x 60 widget gets scales 2
            // and 3. The size checks above keep zero out of the divisions.
            p.renderer->setScale(size.width / p.textureSize.width, size.height / p.textureSize.height);
        } else {
            p.renderer->setScale(1.f);
        }
    }
}

void PictureWidget::onSizeChanged() {
    Widget::onSizeChanged();
    fitPictures();
}

}  // namespace engine::ui
