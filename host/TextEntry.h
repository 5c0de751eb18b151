// Typing into the text field that has the keyboard, the one way for both the
// script (`type`, `key backspace`) and the window's keyboard.
#pragma once
#include <string>

namespace TextEntry {

// Inserts UTF-8 text into the focused field; false when no field has the keyboard.
bool type(const std::string& utf8);
// Erases the character before the cursor of the focused field; false when no field has the keyboard.
bool backspace();

}  // namespace TextEntry
