/*
 * Builds a form from a text field and a scrolling list of button rows, all owned by the scene as
 * children. A press on a row goes through onRowPressed, which remembers the row and raises a
 * stored counter; the back key goes through close. nameField_ and list_ are plain pointers, valid
 * as long as the children stay attached.
 */
#include "DemoFormScene.h"

#include <string>

#include "engine/media/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::TextField;
using engine::ui::Widget;

DemoFormScene* DemoFormScene::create() { return createAutoreleased<DemoFormScene>(); }

bool DemoFormScene::init() {
    if (!Scene::init()) return false;

    nameField_ = TextField::create("名字", "", 30);
    if (!nameField_) return false;
    nameField_->setContentSize(Size(400, 50));
    nameField_->setMaxLengthEnabled(true);
    nameField_->setMaxLength(kNameMaxLength);
    nameField_->setPosition(640, 620);
    addChild(nameField_, 1, kNameFieldTag);

    list_ = ListView::create();
    if (!list_) return false;
    list_->setDirection(ListView::Direction::VERTICAL);
    list_->setContentSize(Size(400, 300));
    // The window spans x 440..840 and y 100..400. Ten rows of 60 units make 600, so five fit at a
    // time and the rest need scrolling.
    list_->setPosition(440, 100);
    addChild(list_, 1, kListTag);
    for (int i = 0; i < kRowCount; ++i) {
        Layout* row = Layout::create();
        row->setContentSize(Size(400, 60));
        // A transparent hit area over the whole row.
        Button* button = Button::create();
        button->setScale9Enabled(true);
        button->setContentSize(Size(400, 60));
        // This is the middle of the 400 x 60 row, so the button covers it exactly.
        button->setPosition(200, 30);
        button->setTitleText("第" + std::to_string(i + 1) + "行");
        // The index is captured by value, so the row's callback keeps its own number after the
        // loop ends. Indexes and tags count from 0 while titles count from 1: row 0 reads "第1行".
        button->addTouchEventListener([this, i](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) onRowPressed(i);
        });
        row->addChild(button, 0, i);
        list_->pushBackCustomItem(row);
    }

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::BACK) close();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DemoFormScene::onRowPressed(int row) {
    lastPressed_ = row;
    Audio::getInstance()->playEffect("sound/click.wav");
    UserDefault* store = UserDefault::getInstance();
    // A missing key reads as 0, so the first press stores 1. The rows share one counter, and
    // lastPressed_ tells which was pressed last.
    store->setIntegerForKey(kPressesKey, store->getIntegerForKey(kPressesKey, 0) + 1);
}

void DemoFormScene::close() {
    // Two back-key releases before the scene is gone would otherwise pop the scene beneath as
    // well.
    if (closing_) return;
    closing_ = true;
    Audio::getInstance()->playEffect("sound/back.wav");
    Director::getInstance()->popScene();
}
