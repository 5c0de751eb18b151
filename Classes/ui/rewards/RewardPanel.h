// The reward tips' common parts: a dimmed layer whose taps (on the panel or
// beside it) run one step, the 465 x 280 panel with its inner frame, brown
// texts, and the two ways of laying out reward pictures with their counts.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Label;
class LayerColor;
namespace ui {
class Layout;
}
}  // namespace engine

class RewardPanel {
public:
    // Swallows every touch on `tip`, runs onTap on touch ended anywhere, and
    // returns the panel (di_01) centred on the screen with the inner frame (di_02).
    static engine::ui::Layout* build(engine::LayerColor* tip, std::function<void()> onTap);
    // A text in the game font, colour (95, 52, 2), anchored middle-bottom at `at` of the panel.
    static engine::Label* caption(engine::ui::Layout* panel, const std::string& text, float size,
                                  const engine::Vec2& at);
    // A prize panel's picture "happyTip.png", "获得以下奖品" and the tap hint.
    static void prizeTexts(engine::ui::Layout* panel);
    // Pictures with "x%d" counts on the line y = 75, centred as one group.
    static void itemLine(engine::ui::Layout* panel, const std::vector<std::pair<std::string, int>>& items);
    // One picture at (x, 95) and its "x%d" count 35 further at y 115, centred in whole pixels.
    static void singleItem(engine::ui::Layout* panel, const std::string& picture, int count);
};
