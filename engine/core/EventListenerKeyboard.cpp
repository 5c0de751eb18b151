/*
 * Maps key names to codes and back, and creates keyboard listeners. Letters and digits are
 * computed from their offset in the enum; the other keys come from one table that both directions
 * search from the top.
 */
#include "engine/core/EventListenerKeyboard.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
struct NamedKey {
    const char* name;
    KeyCode code;
};
// Order matters: keyCodeName returns the first match, so BACK gives "back", while "escape" works
// only as input.
constexpr std::array<NamedKey, 10> kSpecialKeys{{
    {"back", KeyCode::BACK},
    {"menu", KeyCode::MENU},
    {"enter", KeyCode::ENTER},
    {"space", KeyCode::SPACE},
    {"up", KeyCode::UP},
    {"down", KeyCode::DOWN},
    {"left", KeyCode::LEFT},
    {"right", KeyCode::RIGHT},
    {"escape", KeyCode::BACK},
    {"backspace", KeyCode::BACKSPACE},
}};
}  // namespace

KeyCode keyCodeFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (lower.size() == 1) {
        const char c = lower[0];
        // Relies on A to Z being consecutive in the enum: "C" is lowered to 'c', 2 past 'a',
        // giving A + 2.
        if (c >= 'a' && c <= 'z') return KeyCode(int(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return KeyCode(int(KeyCode::DIGIT_0) + (c - '0'));
    }
    // An empty name or a lone symbol also gets here, matches no entry and yields NONE.
    for (const NamedKey& key : kSpecialKeys)
        if (lower == key.name) return key.code;
    return KeyCode::NONE;
}

std::string keyCodeName(KeyCode code) {
    const int value = int(code);
    if (value >= int(KeyCode::A) && value <= int(KeyCode::Z))
        return std::string(1, char('a' + value - int(KeyCode::A)));
    if (value >= int(KeyCode::DIGIT_0) && value <= int(KeyCode::DIGIT_9))
        return std::string(1, char('0' + value - int(KeyCode::DIGIT_0)));
    for (const NamedKey& key : kSpecialKeys)
        if (key.code == code) return key.name;
    return "";
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    return autoreleased(listener);
}

}  // namespace engine
