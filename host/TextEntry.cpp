/*
 * Both functions look up the focused field afresh on each call, so no field pointer is held
 * between calls and typing without focus changes nothing.
 */
#include "TextEntry.h"

#include "engine/ui/TextField.h"

namespace TextEntry {

bool type(const std::string& utf8) {
    engine::ui::TextField* field = engine::ui::TextField::getFocusedTextField();
    if (!field) return false;
    field->insertText(utf8);
    return true;
}

bool backspace() {
    engine::ui::TextField* field = engine::ui::TextField::getFocusedTextField();
    if (!field) return false;
    field->deleteBackward();
    return true;
}

}  // namespace TextEntry
