// The popup table of CUiManage::show: which widget each popup id creates, with
// its parameter's default, and whether it grows in. Each screen's create
// operation is registered here by its id.
#pragma once
#include <functional>

namespace engine {
class Node;
}

class UiPopupTable {
public:
    // The new popup of id (autoreleased), or null for an id without a popup.
    // param points to an int, or is null for the id's default.
    static engine::Node* make(int id, const void* param);
    // Full-screen popups (100, 101, 105, 107, 108) do not grow in.
    static bool growsIn(int id);

    // Tests of the manager: while set, make asks this first and uses what it
    // returns (null: the table decides). Empty in every fresh game context;
    // outside one nothing is kept.
    using StandIn = std::function<engine::Node*(int id, const void* param)>;
    static void setStandIn(StandIn standIn);

    // What the game context keeps for the table.
    struct Hooks {
        StandIn standIn;
    };
};
