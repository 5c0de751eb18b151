/*
 * Adds a selected state and its drawing rules to the picture slots of PictureWidget. Loads are
 * passed to loadPicture with a slot number, while press changes, setSelected and taps lead to
 * updateLook, which works out visibility afresh from bright_, highlighted_ and selected_. A tap
 * runs through releaseUpEvent, where the order of toggle, base event and listener call matters.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    return createAutoreleased<CheckBox>(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
}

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
    // The plain init enables touch before any picture is loaded; if it fails, no slot is filled.
    if (!init()) return false;
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadPicture(kBackground, background, type);
    loadPicture(kBackgroundSelected, backgroundSelected, type);
    loadPicture(kCross, cross, type);
    loadPicture(kBackgroundDisabled, backgroundDisabled, type);
    loadPicture(kCrossDisabled, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& n, TextureResType t) { loadPicture(kBackground, n, t); }
void CheckBox::loadTextureBackGroundSelected(const std::string& n, TextureResType t) {
    loadPicture(kBackgroundSelected, n, t);
}
void CheckBox::loadTextureFrontCross(const std::string& n, TextureResType t) { loadPicture(kCross, n, t); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& n, TextureResType t) {
    loadPicture(kBackgroundDisabled, n, t);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& n, TextureResType t) {
    loadPicture(kCrossDisabled, n, t);
}

// Does not call checkCallback_, so a listener can call it without setting off another event.
// Setting the same value again just redraws.
void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    updateLook();
}

void CheckBox::releaseUpEvent() {
    // Holds a reference for the whole method, because handlers run by the base call or the
    // callback may release the box.
    RefPtr<CheckBox> self(this);
    // The state the listener reads is already the new one.
    setSelected(!selected_);
    Widget::releaseUpEvent();
    if (checkCallback_) {
        // Copied first, so that calling addEventListener from inside the listener cannot destroy
        // the running function.
        CheckBoxCallback callback = checkCallback_;
        // selected_ is read after the base call, so if a touch handler calls setSelected there,
        // the event reports that later state.
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::onPressStateChanged() { updateLook(); }

void CheckBox::updateLook() {
    // Everything is hidden first, so no picture from the previous state stays on screen.
    for (int part = 0; part < kPartCount; ++part)
        if (Node* r = picture(part).renderer.get()) r->setVisible(false);
    auto show = [this](int part, int fallback) {
        Node* r = picture(part).renderer ? picture(part).renderer.get() : picture(fallback).renderer.get();
        if (r) r->setVisible(true);
    };
    // While not bright, the press state is ignored. A selected box with only a background and a
    // cross still shows both, since each disabled slot falls back to its normal one.
    if (!bright_) {
        show(kBackgroundDisabled, kBackground);
        if (selected_) show(kCrossDisabled, kCross);
    } else {
        // A pressed box without a pressed picture keeps its background. The mark has no pressed
        // variant, so it names itself as its own fallback.
        show(highlighted_ ? kBackgroundSelected : kBackground, kBackground);
        if (selected_) show(kCross, kCross);
    }
}

}  // namespace engine::ui
