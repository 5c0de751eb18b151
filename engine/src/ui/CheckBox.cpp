/*
 * Keeps a selected flag and draws it with up to five pictures, one per slot of parts_. Loading
 * goes through loadPart, which swaps one slot's renderer, settles the widget's size and refreshes
 * the look. Press changes, setSelected and the tap handler all end in updateLook, which hides
 * every renderer and then shows one background and, while selected, one mark. Geometry is kept
 * apart from that: onSizeChanged centres and scales the renderers, visible or not.
 */
#include "engine/ui/CheckBox.h"

#include <nlohmann/json.hpp>

namespace engine::ui {

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    return createAutoreleased<CheckBox>(background, backgroundSelected, cross, backgroundDisabled, crossDisabled,
                                        type);
}

// The two names fill all five slots, so ("a", "b") loads as ("a", "a", "b", "a", "b") and the box
// looks the same when pressed or disabled.
CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, background, cross, background, cross, type);
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                    const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type) {
    if (!init()) return false;
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadPart(kBackground, background, type);
    loadPart(kBackgroundSelected, backgroundSelected, type);
    loadPart(kCross, cross, type);
    loadPart(kBackgroundDisabled, backgroundDisabled, type);
    loadPart(kCrossDisabled, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& n, TextureResType t) { loadPart(kBackground, n, t); }
void CheckBox::loadTextureBackGroundSelected(const std::string& n, TextureResType t) {
    loadPart(kBackgroundSelected, n, t);
}
void CheckBox::loadTextureFrontCross(const std::string& n, TextureResType t) { loadPart(kCross, n, t); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& n, TextureResType t) {
    loadPart(kBackgroundDisabled, n, t);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& n, TextureResType t) {
    loadPart(kCrossDisabled, n, t);
}

void CheckBox::loadPart(int part, const std::string& name, TextureResType type) {
    Part& p = parts_[part];
    // The old renderer is detached while the slot still holds it; after the reset its pointer
    // would be gone and it could not be removed.
    if (p.renderer) removeRenderer(p.renderer.get());
    p.renderer.reset();
    p.name = name;
    p.type = type;
    // Cleared first, so a picture that fails to load leaves a zero size instead of the previous
    // picture's.
    p.textureSize = Size();
    if (Node* picture = createPicture(name, type, false)) {
        p.renderer = picture;
        p.textureSize = picture->getContentSize();
        addRenderer(picture);
    }
    // Only the background sets the widget's size, and only while the size follows the picture. In
    // the other cases the size stays as it is, but onSizeChanged still has to run so that the new
    // renderer gets centred and scaled.
    if (part == kBackground && ignoreSize_) applyContentSize(p.textureSize);
    else onSizeChanged();
    updateLook();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    updateLook();
}

void CheckBox::releaseUpEvent() {
    // A listener may drop the last outside reference to the box, and members are still read after
    // the base call, so this reference keeps it alive until the method returns.
    RefPtr<CheckBox> self(this);
    // The state the listener reads is already the new one.
    setSelected(!selected_);
    Widget::releaseUpEvent();
    if (checkCallback_) {
        // The call goes through a copy, so a listener that replaces checkCallback_ does not
        // destroy the function while it runs.
        CheckBoxCallback callback = checkCallback_;
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    const Size size = getContentSize();
    for (Part& p : parts_) {
        if (!p.renderer) continue;
        centreRenderer(p.renderer.get());
        // Each picture is stretched by its own size: in a 100x50 box a 50x50 picture gets scale
        // (2, 1). The zero tests prevent a division by zero.
        if (!ignoreSize_ && p.textureSize.width > 0 && p.textureSize.height > 0)
            p.renderer->setScale(size.width / p.textureSize.width, size.height / p.textureSize.height);
        else
            p.renderer->setScale(1.f);
    }
}

void CheckBox::onPressStateChanged() { updateLook(); }

void CheckBox::updateLook() {
    for (Part& p : parts_)
        if (p.renderer) p.renderer->setVisible(false);
    // Shows the wanted slot, or the fallback when that slot is empty; if both are empty, nothing
    // is shown.
    auto show = [this](int part, int fallback) {
        Node* r = parts_[part].renderer ? parts_[part].renderer.get() : parts_[fallback].renderer.get();
        if (r) r->setVisible(true);
    };
    if (!bright_) {
        show(kBackgroundDisabled, kBackground);
        if (selected_) show(kCrossDisabled, kCross);
    } else {
        show(highlighted_ ? kBackgroundSelected : kBackground, kBackground);
        if (selected_) show(kCross, kCross);
    }
}

void CheckBox::dumpState(nlohmann::json& out) const {
    Widget::dumpState(out);
    out["selected"] = selected_;
    out["background"] = parts_[kBackground].name;
    out["cross"] = parts_[kCross].name;
}

}  // namespace engine::ui
