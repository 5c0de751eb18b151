/*
 * Shows one of three state pictures with an optional title label. PictureWidget holds the
 * pictures; shownState picks the slot, and onPressStateChanged turns that choice into renderer
 * visibility. The title setters store their value and call updateTitle, which creates, refreshes
 * or removes the label, so they can be called in any order.
 */
#include "engine/ui/Button.h"

#include "engine/draw/Label.h"

namespace engine::ui {

Button::Button() : PictureWidget(kStateCount) {}
// Defined here because the header only forward-declares Label, and destroying title_ can need the
// complete type.
Button::~Button() = default;

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// --- pictures ---------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadPicture(kNormal, normal, type);
    loadPicture(kPressed, pressed, type);
    loadPicture(kDisabled, disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) { loadPicture(kNormal, name, type); }
void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadPicture(kPressed, name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadPicture(kDisabled, name, type); }

void Button::onSizeChanged() {
    PictureWidget::onSizeChanged();
    // The title is not one of the picture slots, so it is centred separately.
    if (title_) centreRenderer(title_.get());
}

// Not being bright outranks a press: a highlighted button that is not bright gives kDisabled, or
// kNormal without a disabled picture. The kNormal result is not checked, so that slot may be empty
// too.
int Button::shownState() const {
    if (!bright_) return picture(kDisabled).renderer ? kDisabled : kNormal;
    if (highlighted_) return picture(kPressed).renderer ? kPressed : kNormal;
    return kNormal;
}

void Button::onPressStateChanged() {
    const int shown = shownState();
    // At most one picture stays visible. If the chosen slot is empty, the others are still hidden.
    for (int i = 0; i < kStateCount; ++i)
        if (Node* renderer = picture(i).renderer.get()) renderer->setVisible(i == shown);
}

Node* Button::getShownRenderer() const { return picture(shownState()).renderer.get(); }

const char* Button::getShownStateName() const {
    // Indexed by slot number, so the order must match kNormal, kPressed, kDisabled. A press
    // without a pressed picture reports "normal", because shownState has already fallen back.
    static const char* kNames[] = {"normal", "pressed", "disabled"};
    return kNames[shownState()];
}

// --- title ------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontName) {
    titleFont_ = fontName;
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    updateTitle();
}

void Button::enableTitleShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    updateTitle();
}

void Button::disableTitleShadow() {
    shadow_ = false;
    updateTitle();
}

void Button::updateTitle() {
    if (titleText_.empty()) {
        // A cleared title leaves no label behind.
        if (title_) removeRenderer(title_.get());
        title_.reset();
        return;
    }
    // The label is made on the first non-empty text. If creation fails, title_ stays null and the
    // stored settings remain, so the next title setter tries again.
    if (!title_) {
        title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);
        if (!title_) return;
        addRenderer(title_.get());
    }
    // Every property is applied each time, since all the setters share this method and it does not
    // know which one changed.
    title_->setString(titleText_);
    title_->setFontFile(titleFont_);
    title_->setFontSize(titleSize_);
    // Color3B carries no alpha, so the title colour is given full opacity.
    title_->setTextColor(Color4B(titleColor_.r, titleColor_.g, titleColor_.b, 255));
    if (shadow_) title_->enableShadow(shadowColor_, shadowOffset_, shadowBlur_);
    else title_->disableShadow();
    centreRenderer(title_.get());
}

}  // namespace engine::ui
