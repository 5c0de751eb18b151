// Menus: presses, selection while pressed, release inside, hidden and disabled items.
#include <nlohmann/json.hpp>

#include "engine/draw/DrawSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Layer.h"
#include "engine/draw/Menu.h"
#include "engine/draw/Sprite.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

class DrawMenuTest : public draw_test::DrawEnv {
protected:
    // An item of the 24 x 26 coin frame centred at `at`, counting its presses.
    MenuItemSprite* addItem(Menu* menu, Vec2 at, int& presses, Ref** sender = nullptr) {
        auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("a_coin.png"), nullptr,
                                            [&presses, sender](Ref* s) {
                                                ++presses;
                                                if (sender) *sender = s;
                                            });
        item->setPosition(at);
        menu->addChild(item);
        return item;
    }
    // A swallowing listener behind everything that records what reaches it.
    void addBackstop(Scene* scene, int& began) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&began](Touch*, Event*) {
            ++began;
            return true;
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    }
};

TEST_F(DrawMenuTest, TapOnAnItemActivatesItOnceWithItselfAsSender) {
    Scene* scene = runScene();
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    scene->addChild(menu);
    int presses = 0, behind = 0;
    Ref* sender = nullptr;
    MenuItemSprite* item = addItem(menu, Vec2(100, 100), presses, &sender);
    EXPECT_EQ(item->getContentSize(), Size(24, 26));
    addBackstop(scene, behind);

    tap(Vec2(100, 100));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sender, item);
    EXPECT_EQ(behind, 0);       // the menu swallowed it
    tap(Vec2(111.9f, 112.9f));  // near the corner, still on the item
    EXPECT_EQ(presses, 2);
    tap(Vec2(150, 100));  // on nothing: the touch goes on
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(behind, 1);
}

TEST_F(DrawMenuTest, SelectedWhilePressedAndReleasedOutsideDoesNothing) {
    Scene* scene = runScene();
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int presses = 0;
    MenuItemSprite* item = addItem(menu, Vec2(100, 100), presses);
    Sprite* pressedLook = Sprite::createWithSpriteFrameName("a_plain.png");
    item->setSelectedImage(pressedLook);

    director()->queueTouchBegan(1, Vec2(100, 100));
    frame();
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item);
    EXPECT_TRUE(pressedLook->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    nlohmann::json dump = NodeInspector().state(*item);
    EXPECT_EQ(dump["selected"], true);

    director()->queueTouchMoved(1, Vec2(300, 300));  // off the item: unselected
    frame();
    EXPECT_FALSE(item->isSelected());
    director()->queueTouchMoved(1, Vec2(101, 101));  // back on
    frame();
    EXPECT_TRUE(item->isSelected());
    director()->queueTouchEnded(1, Vec2(300, 300));  // released outside
    frame();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    director()->queueTouchBegan(2, Vec2(100, 100));
    director()->queueTouchCancelled(2, Vec2(100, 100));
    frame();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(DrawMenuTest, HiddenItemsAndHiddenAncestorsTakeNoPresses) {
    Scene* scene = runScene();
    Node* button = Node::create();  // like a prop button: frame, menu, count label
    scene->addChild(button);
    Menu* menu = Menu::create();
    button->addChild(menu);
    int presses = 0, behind = 0;
    MenuItemSprite* item = addItem(menu, Vec2(100, 100), presses);
    addBackstop(scene, behind);

    struct Case {
        const char* name;
        bool itemVisible, buttonVisible, itemEnabled, menuEnabled;
        int pressed;
    } cases[] = {
        {"all shown", true, true, true, true, 1},        {"item hidden", false, true, true, true, 0},
        {"ancestor hidden", true, false, true, true, 0}, {"item disabled", true, true, false, true, 0},
        {"menu disabled", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item->setVisible(c.itemVisible);
        button->setVisible(c.buttonVisible);
        item->setEnabled(c.itemEnabled);
        menu->setEnabled(c.menuEnabled);
        presses = behind = 0;
        tap(Vec2(100, 100));
        EXPECT_EQ(presses, c.pressed);
        EXPECT_EQ(behind, 1 - c.pressed);  // an untaken touch reaches the listener behind
    }
}

TEST_F(DrawMenuTest, FrontMostItemWinsAndHitsFollowScale) {
    Scene* scene = runScene();
    Menu* menu = Menu::create();
    scene->addChild(menu);
    int back = 0, front = 0;
    addItem(menu, Vec2(100, 100), back);
    MenuItemSprite* top = addItem(menu, Vec2(110, 100), front);
    tap(Vec2(105, 100));  // on both: the later (front) one
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);

    top->setScale(0.5f);  // now 12 x 13 about its centre (110, 100)
    tap(Vec2(119, 100));  // outside the shrunk item, so nothing there... and not the back one either
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    tap(Vec2(115, 105));
    EXPECT_EQ(front, 2);
    // A menu inside a layer scaled about its centre shrinks its items too.
    Layer* popup = Layer::create();
    scene->addChild(popup);
    Menu* inner = Menu::create();
    popup->addChild(inner);
    int innerPresses = 0;
    addItem(inner, Vec2(1000, 360), innerPresses);
    popup->setScale(0.5f);  // the item now sits at (820, 360), 12 x 13
    tap(Vec2(1000, 360));
    EXPECT_EQ(innerPresses, 0);
    tap(Vec2(820, 360));
    EXPECT_EQ(innerPresses, 1);
}

TEST_F(DrawMenuTest, CallbackMayRemoveTheMenuAndAReaddedMenuListensAgain) {
    Scene* scene = runScene();
    RefPtr<Menu> menu(Menu::create());
    scene->addChild(menu.get());
    int presses = 0;
    MenuItemSprite* item = addItem(menu.get(), Vec2(100, 100), presses);
    item->setCallback([&](Ref*) {
        ++presses;
        menu->removeFromParent();  // with clean-up, inside its own press
    });
    tap(Vec2(100, 100));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(menu->getParent(), nullptr);
    tap(Vec2(100, 100));
    EXPECT_EQ(presses, 1);

    item->setCallback([&](Ref*) { ++presses; });
    scene->addChild(menu.get());
    tap(Vec2(100, 100));
    EXPECT_EQ(presses, 2);
}

TEST_F(DrawMenuTest, ImageItemsFromFilesAndFrames) {
    Scene* scene = runScene();
    int presses = 0;
    MenuItemImage* fromFiles = MenuItemImage::create("png_5x3.png", "jpeg_37x21.jpg", [&](Ref*) { ++presses; });
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_EQ(fromFiles->getContentSize(), Size(5, 3));
    MenuItemImage* fromFrames =
        MenuItemImage::createWithSpriteFrameNames("a_plain.png", "a_coin.png", [&](Ref*) { presses += 10; });
    EXPECT_EQ(fromFrames->getContentSize(), Size(10, 12));
    MenuItemImage* missing = MenuItemImage::create("image/none.png", "", [&](Ref*) { presses += 100; });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(logsContaining("image/none.png"), 1);

    Menu* menu = Menu::create({fromFiles, fromFrames, missing});
    scene->addChild(menu);
    fromFiles->setPosition(50, 50);
    fromFrames->setPosition(200, 50);
    missing->setPosition(400, 50);
    tap(Vec2(50, 50));
    tap(Vec2(200, 50));
    tap(Vec2(400, 50));
    EXPECT_EQ(presses, 11);

    // Opacity set on an item reaches the pictures it shows.
    fromFrames->setOpacity(100);
    EXPECT_EQ(fromFrames->getNormalImage()->getOpacity(), 100);
    EXPECT_EQ(fromFrames->getSelectedImage()->getOpacity(), 100);
}

}  // namespace
