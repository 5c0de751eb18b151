// Drawing shared by the role and the skill screens: labels in the game font,
// bars against the highest level, prices on action buttons, the one-key
// button's caption and price, the level digits and the buttons' glow.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Layer;
class Node;
namespace ui {
class Button;
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class RoleSkillDraw {
public:
    static constexpr const char* kFont = "fonts/gamefont.ttf";

    // The screen's frame: a swallowing touch listener, the counter bar with
    // the background, the 1130 x 630 panel (returned) and its close button.
    static engine::ui::Layout* buildFrame(engine::Layer* screen, engine::ui::Widget::TouchCallback onClose,
                                          engine::ui::Button** closeButton);
    // A panel box with the nine-slice "ditu_05.png".
    static engine::ui::Layout* box(float width, float height, const engine::Vec2& at);
    // The horizontal strip of avatars or skill buttons, over the pages.
    static engine::ui::ScrollView* strip(engine::ui::Layout* panel, const engine::Size& size, const engine::Vec2& at);
    // One role's or skill's page: 1060 x 560 at (35, 35) of the panel.
    static engine::ui::Layout* page(engine::ui::Layout* panel);
    // The first page built is the one shown unless another was asked for (shownId not -1); the rest hide.
    static void showFirst(int& shownId, int id, engine::ui::Layout* page);
    // Hides the shown page and shows the next one, lowering and raising their strip buttons by `lift`.
    static void turnPage(engine::Node* shownButton, engine::ui::Layout* shownPage, engine::Node* nextButton,
                         engine::ui::Layout* nextPage, float lift);
    // The page's action button (tagged with the id) at x, its foot 15 above the page's.
    static engine::ui::Button* actionButton(engine::ui::Layout* page, int tag, float x,
                                            engine::ui::Widget::TouchCallback onTouch);
    // The full-level box at the page's right, titled "满级信息".
    static engine::ui::Layout* maxBox(engine::ui::Layout* page);
    // The one-key button (tagged with the id) at the foot of the full-level box.
    static engine::ui::Button* maxButton(engine::ui::Layout* box, int tag, engine::ui::Widget::TouchCallback onTouch);
    // The next-level box at `at` of an attribute panel, titled "下一等级", or "巅峰等级" at the highest level.
    static engine::ui::Layout* nextLevelBox(engine::ui::Layout* panel, const engine::Vec2& at, bool hasNext);
    // Places a node and returns it.
    template <class T>
    static T* at(T* node, const engine::Vec2& position) {
        node->setPosition(position);
        return node;
    }
    // Opens popup 102 for a shortage result (2 coins, 4 diamonds); other results do nothing.
    static void openShortage(int result);
    // A start-screen refresh whose data points to value.
    static void sendRefresh(int msgId, int value);

    // A label placed by its lower-left corner (brown unless a colour is given).
    static engine::Label* label(const std::string& text, float size,
                                const engine::Color3B& colour = engine::Color3B(123, 61, 11));
    // value / highest x 100, clamped to 0..100; a quotient that is not a number counts as 100.
    static float barPercent(float value, float highest);
    // A bar back with a bar over it filling from the left, both placed by their lower-left corner.
    static void addBar(engine::Node* parent, const engine::Vec2& at, float percent);
    // A caption with its value 45 to the right, in the next-level box's colours.
    static engine::ui::Layout* nextLine(const std::string& caption, const std::string& value);
    // A sheet-frame picture placed by its lower-left corner.
    static engine::Node* picture(const std::string& frame, const engine::Vec2& at);
    // The level picture with the level digits (tagged `tag`) beside it.
    static engine::ui::Layout* levelNode(int level, int tag);

    // What an action button shows, from the profile and the level rows.
    struct ActionState {
        bool owned = false;
        bool selected = false;        // the selected role, or the selected role's skill
        const int* unlock = nullptr;  // level-1 row: {free mark, coins, diamonds}; null without a row
        const int* next = nullptr;    // next row: {coins, diamonds}; null at the highest level
    };
    // Redraws an action button: unlock price, level-up price, "满级" or "使用", then the glow.
    static void drawActionButton(engine::ui::Button* button, const ActionState& state);
    // A touch-enabled sheet-frame button with a tag.
    static engine::ui::Button* tagButton(const std::string& normal, const std::string& pressed, int tag,
                                         engine::ui::Widget::TouchCallback onTouch);

    // Clears an action button's children and title.
    static void clearButton(engine::ui::Button* button);
    static void setPictures(engine::ui::Button* button, const std::string& normal, const std::string& pressed);
    static void setTitle(engine::ui::Button* button, const std::string& title);
    // The coin or diamond icon with the amount in the price digits.
    static void showPrice(engine::ui::Button* button, bool coins, int amount);
    // The one-key button: offering the raise for price code `code`, or at the highest level (disabled).
    static void drawMaxButton(engine::ui::Button* button, bool offering, int code);
    // A new looping glow at the button's centre.
    static void addGlow(engine::ui::Button* button);
    // "%d%%" and "%.1fs".
    static std::string percent(int value);
    static std::string seconds(float value);
};
