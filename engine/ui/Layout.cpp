#include "engine/ui/Layout.h"

#include "engine/draw/Scale9Sprite.h"

namespace engine::ui {

Layout::Layout() { setAnchorPoint(Vec2(0.f, 0.f)); }

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // A layout's size is always the game's: it has no picture of its own size.
    ignoreSize_ = false;
    return true;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    bgName_ = name;
    bgType_ = type;
    rebuildBackground();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (enabled == bgScale9_) return;
    bgScale9_ = enabled;
    rebuildBackground();
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    bgCapInsets_ = insets;
    hasInsets_ = true;
    if (auto* nine = dynamic_cast<Scale9Sprite*>(bgRenderer_.get())) nine->setCapInsets(insets);
}

void Layout::removeBackGroundImage() {
    bgName_.clear();
    rebuildBackground();
}

void Layout::rebuildBackground() {
    if (bgRenderer_) removeRenderer(bgRenderer_.get());
    bgRenderer_.reset();
    bgTextureSize_ = Size();
    if (bgName_.empty()) return;
    Node* picture = createPicture(bgName_, bgType_, bgScale9_);
    if (!picture) return;
    bgRenderer_ = picture;
    bgTextureSize_ = picture->getContentSize();
    if (auto* nine = dynamic_cast<Scale9Sprite*>(picture); nine && hasInsets_) nine->setCapInsets(bgCapInsets_);
    addRenderer(picture);
    onSizeChanged();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (!bgRenderer_) return;
    centreRenderer(bgRenderer_.get());
    // A nine-slice background fills the layout; a plain one keeps its own size.
    if (bgScale9_) bgRenderer_->setContentSize(getContentSize());
}

void Layout::visit(RenderList& list, const AffineTransform& parentTransform) {
    if (!clipping_ || !isVisible()) return Widget::visit(list, parentTransform);
    // The box clipped is the one hit-testing clips to: (0, 0, content size).
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    list.add(DrawKind::CLIP_BOX, this, transform, getOpacity());
    Widget::visit(list, parentTransform);
    list.add(DrawKind::CLIP_END, this, transform, getOpacity());
}

}  // namespace engine::ui
