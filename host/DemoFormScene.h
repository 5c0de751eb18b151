// The built-in demo's form scene, for the host's `type` and `drag` commands:
// a name field at the top (at most 6 characters; a tap gives it the
// keyboard) and a vertical list of 10 rows, 60 units each, in a 400 x 300
// window at (440, 100); row 0 starts at the top (y 340..400). Each row is a
// button: a press counts in the store ("demo.list.presses") and is kept as
// "lastPressed" in the scene's dump. A drag that starts on a row scrolls the
// list and presses nothing. The back key pops the scene.
#pragma once
#include "engine/core/Scene.h"

namespace engine::ui {
class ListView;
class TextField;
}  // namespace engine::ui

class DemoFormScene : public engine::Scene {
public:
    static constexpr int kNameFieldTag = 11;
    static constexpr int kListTag = 12;
    static constexpr int kRowCount = 10;
    static constexpr int kNameMaxLength = 6;
    static constexpr const char* kPressesKey = "demo.list.presses";

    static DemoFormScene* create();
    bool init() override;

    engine::ui::TextField* getNameField() const { return nameField_; }
    engine::ui::ListView* getList() const { return list_; }
    // The last row pressed, -1 before any.
    int getLastPressed() const { return lastPressed_; }

private:
    friend struct engine::CreateAccess;
    DemoFormScene() = default;

    void onRowPressed(int row);
    void close();

    engine::ui::TextField* nameField_ = nullptr;  // a child
    engine::ui::ListView* list_ = nullptr;        // a child
    int lastPressed_ = -1;
    bool closing_ = false;
};
