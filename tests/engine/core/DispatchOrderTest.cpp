// The dispatcher keeps each kind's listener order between events: after every
// change to the listeners or to a tree that holds them, the order it uses must
// be the one a fresh walk of the tree gives.
#include <map>

#include "engine/core/CoreSupport.h"

namespace coretest {
namespace {

using Log = std::vector<std::string>;

// The dispatch order made from scratch: front to back, children of z >= 0
// (last first), then the node's own listeners, then its children of negative
// z; hidden subtrees left out when `checkVisible`.
void referenceOrder(Node* node, EventListener::Type type, bool checkVisible, std::vector<EventListener*>& out) {
    if (checkVisible && !node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t firstFront = 0;
    while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
    for (size_t i = children.size(); i-- > firstFront;) referenceOrder(children[i], type, checkVisible, out);
    for (EventListener* listener : node->getEventDispatcher()->getListenersForTarget(node))
        if (listener->getType() == type) out.push_back(listener);
    for (size_t i = firstFront; i-- > 0;) referenceOrder(children[i], type, checkVisible, out);
}

std::vector<EventListener*> referenceOrder(Node* root, EventListener::Type type, bool checkVisible) {
    std::vector<EventListener*> out;
    referenceOrder(root, type, checkVisible, out);
    return out;
}

class DispatchOrderTest : public CoreTest {
protected:
    // A one-by-one listener on `node` that logs `name` and claims every touch
    // (swallowing when asked), plus a key listener and an all-at-once one.
    void listenOn(Node* node, const std::string& name, bool swallow = false) {
        auto* dispatcher = node->getEventDispatcher();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(swallow);
        touch->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return true;
        };
        touch->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher->addEventListenerWithSceneGraphPriority(touch, node);
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ":all"); };
        dispatcher->addEventListenerWithSceneGraphPriority(all, node);
        auto* key = EventListenerKeyboard::create();
        key->onKeyPressed = [this, name](KeyCode, Event*) { log.push_back(name + ":key"); };
        dispatcher->addEventListenerWithSceneGraphPriority(key, node);
        names[touch] = names[all] = names[key] = name;
    }

    // What a tap and a key press would call, from a fresh walk of the tree:
    // the swallowing claimer ends the began's trip and takes the all-at-once
    // listeners' share; ended reaches the claimers.
    Log expectedTapAndKey(Node* root) {
        Log out;
        Log claimers;
        bool swallowed = false;
        for (EventListener* l : referenceOrder(root, EventListener::Type::TOUCH_ONE_BY_ONE, true)) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            if (!listener->isEnabled()) continue;
            out.push_back(names[l]);
            claimers.push_back(names[l] + ":ended");
            if (listener->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed)
            for (EventListener* l : referenceOrder(root, EventListener::Type::TOUCH_ALL_AT_ONCE, true))
                if (l->isEnabled()) out.push_back(names[l] + ":all");
        out.insert(out.end(), claimers.begin(), claimers.end());
        for (EventListener* l : referenceOrder(root, EventListener::Type::KEYBOARD, false))
            if (l->isEnabled()) out.push_back(names[l] + ":key");
        return out;
    }

    // The order the dispatcher reports and the calls a tap and a key make
    // both match a fresh walk of the tree.
    void expectFreshOrder(Node* root, const char* step) {
        SCOPED_TRACE(step);
        auto* dispatcher = root->getEventDispatcher();
        for (auto type : {EventListener::Type::TOUCH_ONE_BY_ONE, EventListener::Type::TOUCH_ALL_AT_ONCE,
                          EventListener::Type::KEYBOARD})
            EXPECT_EQ(dispatcher->listenersInDispatchOrder(root, type),
                      referenceOrder(root, type, type != EventListener::Type::KEYBOARD));
        const Log expected = expectedTapAndKey(root);
        log.clear();
        director()->queueTouchBegan(0, {1, 1});
        director()->queueTouchEnded(0, {1, 1});
        director()->queueKeyPressed(KeyCode::BACK);
        frame();
        EXPECT_EQ(log, expected);
    }

    Log log;
    std::map<const EventListener*, std::string> names;
};

TEST_F(DispatchOrderTest, OrderFollowsEveryChangeOfTheListenersAndTheTree) {
    auto* scene = runProbeScene();
    auto* back = addBox(scene, {0, 0}, {10, 10});
    auto* backChild = addBox(back, {0, 0}, {10, 10});
    auto* front = addBox(scene, {0, 0}, {10, 10});
    auto* under = addBox(scene, {0, 0}, {10, 10}, -2);
    auto* plain = addBox(scene, {0, 0}, {10, 10});  // no listener of its own
    auto* plainChild = addBox(plain, {0, 0}, {10, 10});
    listenOn(scene, "scene");
    listenOn(back, "back");
    listenOn(backChild, "backChild");
    listenOn(front, "front");
    listenOn(under, "under");
    expectFreshOrder(scene, "first");

    listenOn(plainChild, "plainChild");
    expectFreshOrder(scene, "a listener added mid-run");

    front->setLocalZOrder(-1);
    expectFreshOrder(scene, "a node with listeners reordered behind the scene");
    plain->setLocalZOrder(-5);
    expectFreshOrder(scene, "a node whose child listens reordered");
    scene->reorderChild(under, 3);
    expectFreshOrder(scene, "reordered through its parent");

    back->setVisible(false);
    expectFreshOrder(scene, "an ancestor hidden");
    back->setVisible(true);
    expectFreshOrder(scene, "shown again");
    scene->setVisible(false);
    expectFreshOrder(scene, "the root hidden");
    scene->setVisible(true);

    RefPtr<Node> kept(back);
    back->removeFromParentAndCleanup(false);  // its listeners stay registered
    expectFreshOrder(scene, "a subtree with listeners removed without clean-up");
    front->addChild(back);
    expectFreshOrder(scene, "the same subtree added elsewhere");
    backChild->removeFromParent();
    expectFreshOrder(scene, "a node with listeners removed with clean-up");

    auto* fresh = Probe::create();
    auto* freshChild = addBox(fresh, {0, 0}, {10, 10}, -1);
    listenOn(freshChild, "freshChild");
    listenOn(fresh, "fresh");
    scene->addChild(fresh, 1);
    expectFreshOrder(scene, "a subtree that listens added");

    for (EventListener* listener : scene->getEventDispatcher()->getListenersForTarget(front))
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) listener->setEnabled(false);
    expectFreshOrder(scene, "a listener disabled");
    scene->getEventDispatcher()->removeEventListenersForTarget(front);
    expectFreshOrder(scene, "a node's listeners removed");

    front->removeAllChildrenWithCleanup(false);
    expectFreshOrder(scene, "every child of a node removed");
    scene->addChild(back, -3);
    expectFreshOrder(scene, "added back behind");
}

TEST_F(DispatchOrderTest, SwallowingListenerHiddenShownAndMoved) {
    auto* scene = runProbeScene();
    auto* back = addBox(scene, {0, 0}, {10, 10});
    auto* popup = addBox(scene, {0, 0}, {10, 10}, 5);
    auto* button = addBox(popup, {0, 0}, {10, 10});
    listenOn(back, "back");
    listenOn(popup, "popup", true);
    listenOn(button, "button");
    expectFreshOrder(scene, "the popup swallows");
    popup->setVisible(false);
    expectFreshOrder(scene, "the popup hidden");
    popup->setVisible(true);
    expectFreshOrder(scene, "the popup shown");
    popup->setLocalZOrder(-5);
    expectFreshOrder(scene, "the popup behind");
    back->setLocalZOrder(10);
    expectFreshOrder(scene, "the other node in front");
}

TEST_F(DispatchOrderTest, ChangesDuringAnEventShowInTheNextOne) {
    auto* scene = runProbeScene();
    auto* a = addBox(scene, {0, 0}, {10, 10});
    auto* b = addBox(scene, {0, 0}, {10, 10});
    auto* late = addBox(scene, {0, 0}, {10, 10}, 7);
    listenOn(a, "a");
    auto* dispatcher = scene->getEventDispatcher();
    auto* changer = EventListenerTouchOneByOne::create();
    int calls = 0;
    changer->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("changer");
        if (++calls == 1) {
            listenOn(late, "late");  // in front, but hears only the next event
            a->setLocalZOrder(20);
        } else {
            a->removeFromParent();
            b->setVisible(false);
        }
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(changer, b);
    names[changer] = "changer";

    director()->queueTouchBegan(0, {1, 1});
    frame();
    // The all-at-once order is taken when their turn comes, after the changes.
    EXPECT_EQ(log, (Log{"changer", "a", "a:all", "late:all"}));
    log.clear();
    director()->queueTouchBegan(1, {1, 1});
    frame();
    EXPECT_EQ(log, (Log{"a", "late", "changer", "late:all"}));
    // a left with clean-up during that event; b (hidden) no longer hears.
    expectFreshOrder(scene, "after the changes");
}

TEST_F(DispatchOrderTest, EachSceneHasItsOwnOrder) {
    auto* first = runProbeScene();
    listenOn(addBox(first, {0, 0}, {10, 10}), "first");
    expectFreshOrder(first, "the first scene");
    auto* second = ProbeScene::create();
    listenOn(addBox(second, {0, 0}, {10, 10}), "second");
    director()->pushScene(second);
    frame();
    expectFreshOrder(second, "the pushed scene");
    director()->popScene();
    frame();
    expectFreshOrder(first, "back to the first");
}

}  // namespace
}  // namespace coretest
