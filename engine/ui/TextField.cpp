/*
 * Keeps one line of UTF-8 text and shows it, or the placeholder while it is empty, through a
 * single label that updateRenderer brings up to date. Typing arrives in insertText and
 * deleteBackward, which edit text_ in place and send events; setString replaces the text without
 * an event and is also how a changed maximum takes effect. The focus is stored in the director,
 * not here, so attaching, detaching, leaving the scene and destruction all go through setFocus.
 */
#include "engine/ui/TextField.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/draw/Label.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"

namespace engine::ui {

namespace {

// The characters of a text, each as its bytes; invalid bytes are dropped and counted.
std::vector<std::string> splitCharacters(const std::string& text, size_t& dropped) {
    std::vector<std::string> chars;
    dropped = 0;
    for (size_t i = 0; i < text.size();) {
        // A length of 0 marks an invalid byte. Skipping just that byte lets decoding resume at the
        // next one: 'a', 0xFF, 'b' gives two characters and dropped = 1.
        const size_t len = utf8CharLength(text, i);
        if (len == 0) {
            ++dropped;
            ++i;
            continue;
        }
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so it needs valid UTF-8; text_
// qualifies because setString and insertText filter their input. The bytes C3 A9 count as 1.
size_t countCharacters(const std::string& validText) {
    size_t count = 0;
    for (unsigned char c : validText)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Outside every engine context there is no keyboard: nothing is focused.
void setFocus(TextField* field) {
    if (Director* director = Director::getInstance()) director->setKeyboardFocus(field);
}

}  // namespace

TextField* TextField::getFocusedTextField() {
    Director* director = Director::getInstance();
    return director ? dynamic_cast<TextField*>(director->getKeyboardFocus()) : nullptr;
}

bool TextField::isAttached() const {
    const Director* director = Director::getInstance();
    return director && director->getKeyboardFocus() == this;
}

TextField::~TextField() {
    // Without this the director would go on naming a destroyed field as its focus. No event is
    // sent.
    if (isAttached()) setFocus(nullptr);
}

TextField* TextField::create() { return createAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createAutoreleased<TextField>(placeholder, fontName, fontSize);
}

bool TextField::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF("", fontName_, fontSize_);
    if (!label_) return false;
    addRenderer(label_.get());
    setTouchEnabled(true);
    // The field sits in a button of its own in most dialogs: let the tap reach it too.
    setSwallowTouches(false);
    updateRenderer();
    return true;
}

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    // Stored before init() runs, because it builds the label from these fields.
    placeholder_ = placeholder;
    fontName_ = fontName;
    fontSize_ = fontSize;
    return init();
}

// --- look -------------------------------------------------------------------------

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    updateRenderer();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    updateRenderer();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    updateRenderer();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    updateRenderer();
}

void TextField::setFontName(const std::string& name) {
    fontName_ = name;
    updateRenderer();
}

Size TextField::getVirtualRendererSize() const { return label_ ? label_->getContentSize() : Size(); }

void TextField::updateRenderer() {
    // Before init there is no label: the setters then only store their values, and init shows
    // them.
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setFontFile(fontName_);
    label_->setFontSize(fontSize_);
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    // applyContentSize leaves ignoreSize_ on, so the field keeps following its text;
    // setContentSize would switch that off. It also centres the label, through onSizeChanged.
    if (ignoreSize_) applyContentSize(label_->getContentSize());
    else centreRenderer(label_.get());
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    if (label_) centreRenderer(label_.get());
}

// --- text -------------------------------------------------------------------------

void TextField::setMaxLengthEnabled(bool enabled) {
    // Switching the limit on cuts the present text at once. With maxLength_ still at its initial 0
    // that empties the field, so set the length first. Switching it off does not bring cut
    // characters back.
    maxLengthEnabled_ = enabled;
    setString(text_);
}

void TextField::setMaxLength(int length) {
    // Never negative, so the casts to size_t elsewhere cannot wrap to a huge limit.
    maxLength_ = length < 0 ? 0 : length;
    setString(text_);
}

size_t TextField::getStringLength() const { return countCharacters(text_); }

size_t TextField::capacityLeft() const {
    // SIZE_MAX stands for no limit. Otherwise the comparison comes before the unsigned
    // subtraction: a maximum of 5 with 3 used leaves 2, and a full field leaves 0.
    if (!maxLengthEnabled_) return SIZE_MAX;
    const size_t used = getStringLength();
    return used >= size_t(maxLength_) ? 0 : size_t(maxLength_) - used;
}

void TextField::setString(const std::string& text) {
    size_t dropped = 0;
    // The characters are copies, so text may be text_ itself, as it is when the maximum changes.
    const std::vector<std::string> chars = splitCharacters(text, dropped);
    if (dropped) log("ui: text field: %zu byte(s) that are not UTF-8 dropped", dropped);
    size_t keep = chars.size();
    if (maxLengthEnabled_ && keep > size_t(maxLength_)) keep = size_t(maxLength_);
    std::string result;
    for (size_t i = 0; i < keep; ++i) result += chars[i];
    text_ = result;
    updateRenderer();
}

size_t TextField::insertText(const std::string& utf8) {
    // The INSERT_TEXT listener may drop the last reference, and detachWithIME may still run after
    // it.
    RefPtr<TextField> self(this);
    // A line break is the keyboard's done key.
    const size_t lineBreak = utf8.find('\n');
    // Without a line break this takes the whole input; text after a break is discarded. With room
    // for one character, "ab\ncd" inserts 'a', refuses 'b', detaches and returns 1.
    const std::string typed = utf8.substr(0, lineBreak);
    size_t dropped = 0;
    const std::vector<std::string> chars = splitCharacters(typed, dropped);
    if (dropped) log("ui: text field: %zu typed byte(s) that are not UTF-8 dropped", dropped);
    size_t room = capacityLeft();
    size_t accepted = 0;
    for (const std::string& c : chars) {
        if (room == 0) break;
        text_ += c;
        ++accepted;
        if (room != SIZE_MAX) --room;
    }
    if (accepted < chars.size())
        log("ui: text field full (%d characters): %zu typed character(s) refused", maxLength_, chars.size() - accepted);
    if (accepted) {
        updateRenderer();
        sendFieldEvent(EventType::INSERT_TEXT);
    }
    if (lineBreak != std::string::npos) detachWithIME();
    return accepted;
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back from the last byte over continuation bytes to the lead byte, then erases to the
    // end. For 61 E2 82 AC, cut goes from 3 to 1 and only 61 remains.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    updateRenderer();
    sendFieldEvent(EventType::DELETE_BACKWARD);
}

// --- keyboard ---------------------------------------------------------------------

bool TextField::attachWithIME() {
    TextField* focused = getFocusedTextField();
    if (focused == this) return true;
    RefPtr<TextField> self(this);
    // The old field's DETACH_WITH_IME thus comes before this field's ATTACH_WITH_IME.
    if (focused) focused->detachWithIME();
    setFocus(this);
    sendFieldEvent(EventType::ATTACH_WITH_IME);
    return true;
}

bool TextField::detachWithIME() {
    if (!isAttached()) return false;
    RefPtr<TextField> self(this);
    // Cleared before the event, so the listener already sees the field as detached.
    setFocus(nullptr);
    sendFieldEvent(EventType::DETACH_WITH_IME);
    return true;
}

void TextField::releaseUpEvent() {
    RefPtr<TextField> self(this);
    Widget::releaseUpEvent();
    attachWithIME();
}

// Clears the focus directly instead of calling detachWithIME, so the listener gets no
// DETACH_WITH_IME here.
void TextField::onExit() {
    // A field that leaves the screen takes the keyboard with it.
    if (isAttached()) setFocus(nullptr);
    Widget::onExit();
}

void TextField::sendFieldEvent(EventType type) {
    if (!fieldCallback_) return;
    // A copy, because the listener may call addEventListener and replace the function while it
    // runs.
    TextFieldCallback callback = fieldCallback_;
    callback(this, type);
}

}  // namespace engine::ui
