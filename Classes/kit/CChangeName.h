// The change-name dialog: the player types a new nickname of at most 6
// characters, different from the current one and free of the listed bad
// words and of the profile record's separators. The first change is free,
// later ones cost the rename price list's entry for the changes made. A
// change is stored in the profile and the player's league row and told to
// the start screen (refresh 15); while the guide is at step 3 or below,
// closing also sends refresh 23. Callers add it to the running scene.
#pragma once
#include <string>
#include <vector>

#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class TextField;
}  // namespace engine::ui

// False when the name contains a word of "data/badname.txt".
bool checkBadName(std::string name);
// The bad-word list checkBadName fills on first use: the game context's, so
// a fresh context (with its own file utilities) reads the file again.
struct BadWords {
    std::vector<std::string> words;
};

class CChangeName : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    static constexpr int kCloseTag = 100;
    static constexpr int kConfirmTag = 101;

    static CChangeName* create();
    ~CChangeName() override;
    bool init() override;

    void updatePrice(engine::ui::Button* button);
    void touchMod(engine::Ref* sender, TouchType type);

    // The price code of the next paid change (amount x 10 + currency digit, 2 coins).
    static int nextPriceCode();

    engine::ui::TextField* getTextField() const { return m_textField; }
    engine::ui::Button* getConfirmButton() const { return m_confirm; }
    engine::ui::Button* getCloseButton() const { return m_close; }
    engine::ui::Button* getInputBox() const { return m_inputBox; }

private:
    void confirm();
    void close();
    static void toast(const std::string& text);

    engine::ui::TextField* m_textField = nullptr;
    engine::ui::Button* m_confirm = nullptr;
    engine::ui::Button* m_close = nullptr;
    engine::ui::Button* m_inputBox = nullptr;
    bool m_closing = false;
};
