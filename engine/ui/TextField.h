// A text field: one line of text typed on the on-screen keyboard, with a
// placeholder shown while it is empty.
//
// Keyboard: attachWithIME opens the keyboard for this field and makes it THE
// focused field (getFocusedTextField; one at a time: attaching another one
// detaches this one). The focus is the director's, so a fresh engine context
// starts with none. Text typed on the keyboard arrives through insertText
// (the host's `type TEXT` command calls it on the focused field). A line
// break in the typed text stands for the keyboard's done key: the text
// before it is inserted and the field detaches. The field stays attached
// until then, detachWithIME, another field attaching, or the field leaving
// the scene. Tapping the field attaches it too; its touch listener does not
// swallow, so the button it sits in also gets the tap.
//
// Maximum length (off by default): counted in UTF-8 characters (code
// points), not bytes. insertText keeps the characters that still fit and
// refuses the rest; setString cuts a longer text to the cap. Bytes that are
// not valid UTF-8 are dropped (with a log line).
//
// Events to the listener: ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT (when
// at least one character went in), DELETE_BACKWARD (when one came out).
//
// Size: the shown text's size until the game sets a size (the touch area).
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using TextFieldCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Sets the text (cut to the maximum length when that is on); no event.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (UTF-8 code points) in the text.
    size_t getStringLength() const;

    // Opens the keyboard for this field (headless: records the focus); true.
    bool attachWithIME();
    // Closes it; false when this field was not attached.
    bool detachWithIME();
    bool isAttached() const;
    // Keyboard input: returns how many characters went in.
    size_t insertText(const std::string& utf8);
    // Removes the last character (if any).
    void deleteBackward();

    // The field the keyboard types into now, or nullptr.
    static TextField* getFocusedTextField();

    void addEventListener(TextFieldCallback callback) { fieldCallback_ = std::move(callback); }

    Size getVirtualRendererSize() const override;
    Label* getRenderer() const { return label_.get(); }

    void onExit() override;

public:
    // Public for two-phase creation; use create().
    TextField() = default;

protected:
    void onSizeChanged() override;
    void releaseUpEvent() override;

private:
    void updateRenderer();
    void sendFieldEvent(EventType type);
    size_t capacityLeft() const;

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20.f;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    TextFieldCallback fieldCallback_;
    RefPtr<Label> label_;
};

}  // namespace engine::ui
