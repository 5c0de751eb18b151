/*
 * Runs a button made of up to three state pictures and an optional title label, all attached as
 * renderers. loadState replaces one state's picture, then refreshes the layout and the visibility.
 * The state to show is not stored: shownState works it out from bright_, highlighted_ and the
 * pictures present, and onPressStateChanged makes only that picture visible. The title setters
 * store their value and leave it to updateTitle to create, refresh or remove the label.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"

namespace engine::ui {

Button::Button() = default;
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
    // This picks the overload without arguments, so the base init and touch setup are done before
    // any picture is attached.
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// --- pictures ---------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadState(kNormal, normal, type);
    loadState(kPressed, pressed, type);
    loadState(kDisabled, disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) { loadState(kNormal, name, type); }
void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadState(kPressed, name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadState(kDisabled, name, type); }

void Button::loadState(int state, const std::string& name, TextureResType type) {
    State& s = states_[state];
    // The old picture is detached while s.renderer still refers to it; resetting first would leave
    // no pointer to pass.
    if (s.renderer) removeRenderer(s.renderer.get());
    s.renderer.reset();
    s.name = name;
    s.type = type;
    // If no picture can be made, the size stays empty and the renderer null. layoutRenderers and
    // shownState both test for this, while the requested name is kept for the dump.
    s.textureSize = Size();
    if (Node* picture = createPicture(name, type, scale9_)) {
        s.renderer = picture;
        s.textureSize = picture->getContentSize();
        // A newly made nine-slice picture knows nothing of insets set earlier, so the stored ones
        // are applied again.
        if (auto* nine = dynamic_cast<Scale9Sprite*>(picture); nine && hasInsets_) nine->setCapInsets(capInsets_);
        addRenderer(picture);
    }
    // Only the normal picture can set the button's size, and only while ignoreSize_ is on. Loading
    // a pressed or disabled picture just repeats the layout.
    if (state == kNormal && ignoreSize_) applyContentSize(s.textureSize);
    else layoutRenderers();
    // The new picture may not belong to the state being shown, so visibility is worked out again
    // for all three.
    onPressStateChanged();
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    // A nine-slice button is drawn at the game's size, starting from the current one.
    if (enabled) ignoreSize_ = false;
    // createPicture takes scale9_ as an argument, so each picture has to be made again under the
    // new setting.
    for (int i = 0; i < 3; ++i) {
        // The copy keeps the reference given to loadState apart from the name field that loadState
        // assigns.
        const std::string name = states_[i].name;
        loadState(i, name, states_[i].type);
    }
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    // The flag lets loadState tell insets that were set from the initial capInsets_, and so apply
    // them to pictures loaded later.
    hasInsets_ = true;
    for (State& s : states_)
        if (auto* nine = dynamic_cast<Scale9Sprite*>(s.renderer.get())) nine->setCapInsets(insets);
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Button::layoutRenderers() {
    const Size size = getContentSize();
    for (State& s : states_) {
        if (!s.renderer) continue;
        centreRenderer(s.renderer.get());
        if (scale9_) {
            // A nine-slice picture is given the button's size directly instead of being scaled.
            s.renderer->setContentSize(size);
        } else if (!ignoreSize_ && s.textureSize.width > 0 && s.textureSize.height > 0) {
            // Each picture is stretched from its own size: a 100 by 100 picture in a 200 by 50
            // button gets scales 2 and 0.5. The tests above prevent a division by zero.
            s.renderer->setScale(size.width / s.textureSize.width, size.height / s.textureSize.height);
        } else {
            // Going back to scale 1 undoes a stretch left from an earlier layout.
            s.renderer->setScale(1.f);
        }
    }
    if (title_) centreRenderer(title_.get());
}

int Button::shownState() const {
    // A button that is not bright ignores highlighted_, so disabled wins over pressed. Either
    // state falls back to normal when it has no picture. Normal itself is not checked, so
    // getShownRenderer can return nullptr.
    if (!bright_) return states_[kDisabled].renderer ? kDisabled : kNormal;
    if (highlighted_) return states_[kPressed].renderer ? kPressed : kNormal;
    return kNormal;
}

void Button::onPressStateChanged() {
    const int shown = shownState();
    for (int i = 0; i < 3; ++i)
        if (states_[i].renderer) states_[i].renderer->setVisible(i == shown);
}

Node* Button::getShownRenderer() const { return states_[shownState()].renderer.get(); }

const char* Button::getShownStateName() const {
    // The array is indexed by state number, so its order must match kNormal, kPressed and
    // kDisabled.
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
    if (!title_) {
        title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);
        // The settings are already stored, so the next title setter tries to create the label
        // again.
        if (!title_) return;
        addRenderer(title_.get());
    }
    // Every stored setting is applied on each call, whichever setter ran. That way a colour or
    // shadow chosen while the title was empty takes effect once a label exists.
    title_->setString(titleText_);
    title_->setFontFile(titleFont_);
    title_->setFontSize(titleSize_);
    title_->setTextColor(Color4B(titleColor_.r, titleColor_.g, titleColor_.b, 255));
    if (shadow_) title_->enableShadow(shadowColor_, shadowOffset_, shadowBlur_);
    else title_->disableShadow();
    centreRenderer(title_.get());
}

void Button::dumpState(nlohmann::json& out) const {
    Widget::dumpState(out);
    out["normal"] = states_[kNormal].name;
    // The normal name is written even when empty; the other two appear only if set. These are the
    // requested names, whether or not their pictures could be made.
    if (!states_[kPressed].name.empty()) out["pressed"] = states_[kPressed].name;
    if (!states_[kDisabled].name.empty()) out["disabled"] = states_[kDisabled].name;
    out["shown"] = getShownStateName();
    if (scale9_) out["scale9"] = true;
    if (!titleText_.empty()) {
        out["title"] = titleText_;
        out["titleFontSize"] = dumpNumber(titleSize_);
        out["titleColor"] = {titleColor_.r, titleColor_.g, titleColor_.b};
        if (shadow_) out["titleShadow"] = true;
    }
}

}  // namespace engine::ui
