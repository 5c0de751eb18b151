// Shared fixture and probe nodes for the engine-core tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

namespace coretest {

using namespace engine;

// The fixed step of each test frame, so frame counts turn into exact times: 60 frames are one
// second.
constexpr float kDt = 1.f / 60.f;

// A node whose hooks are test-supplied and whose destruction is observable.
class Probe : public Node {
public:
    static Probe* create() { return createAutoreleased<Probe>(); }
    ~Probe() override {
        // Runs while the node is being destroyed, so a test can see the moment of release; the
        // flag is set after it and must outlive the node.
        if (onDestroy) onDestroy();
        if (destroyedFlag) *destroyedFlag = true;
    }
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(dt);
    }
    void onEnter() override {
        // The base class goes first, so the hook and the counter see a node that has already
        // entered.
        Node::onEnter();
        ++enters;
        if (onEnterHook) onEnterHook();
    }
    void onExit() override {
        Node::onExit();
        ++exits;
    }
    void draw(RenderList& list, const AffineTransform& transform) override {
        // Gives the otherwise empty node something to draw, with the node's opacity as its alpha.
        list.addFill(this, transform, Color4B(255, 255, 255, getOpacity()));
    }

    std::function<void(float)> onUpdate;
    std::function<void()> onEnterHook;
    std::function<void()> onDestroy;
    bool* destroyedFlag = nullptr;
    int updates = 0;
    int enters = 0;
    int exits = 0;
};

// A scene with the same probes.
class ProbeScene : public Scene {
public:
    static ProbeScene* create() { return createAutoreleased<ProbeScene>(); }
    bool init() override {
        // If the base fails, the hook is skipped and the failure is passed on.
        if (!Scene::init()) return false;
        if (onInit) onInit(this);
        return true;
    }
    ~ProbeScene() override {
        if (onDestroy) onDestroy();
        if (destroyedFlag) *destroyedFlag = true;
    }
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(dt);
    }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }

    // Runs inside init (set before create through `pendingInit`).
    static inline std::function<void(ProbeScene*)> pendingInit;
    // Takes the pending hook during construction, because init runs inside create, before the
    // caller has a pointer to set it on. The exchange also clears the static, so the next scene
    // doesn't run the same hook.
    std::function<void(ProbeScene*)> onInit = std::exchange(pendingInit, nullptr);
    std::function<void(float)> onUpdate;
    std::function<void()> onDestroy;
    bool* destroyedFlag = nullptr;
    int updates = 0;
    int enters = 0;
    int exits = 0;
};

class CoreTest : public ::testing::Test {
protected:
    // The director is one shared instance, so it is reset both before and after each test to keep
    // scenes and frame counts from carrying over.
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }

    static Director* director() { return Director::getInstance(); }
    static void frames(int n) {
        // Steps the whole main loop by hand with a constant time, so results don't depend on the
        // real clock.
        for (int i = 0; i < n; ++i) director()->mainLoop(kDt);
    }
    static void frame() { director()->mainLoop(kDt); }
    static ProbeScene* runProbeScene() {
        auto* scene = ProbeScene::create();
        director()->runWithScene(scene);
        return scene;
    }
    // A one-by-one listener on `node` that records into `log` under `name`.
    static EventListenerTouchOneByOne* addTouchRecorder(Node* node, std::vector<std::string>& log,
                                                        const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The log is held by reference and must outlive the listener; the name is copied. The
        // returned claim decides whether this listener takes the touch.
        listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [&log, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    static void tap(const Vec2& point, int id = 0) {
        // Queues both events without running a frame, so the test has to run one itself before it
        // looks at the result.
        director()->queueTouchBegan(id, point);
        director()->queueTouchEnded(id, point);
    }
};

// A node sized w x h at `position` (anchor lower-left) under `parent`.
inline Probe* addBox(Node* parent, Vec2 position, Size size, int z = 0) {
    auto* box = Probe::create();
    // Position and size are set before the box is added, so they are in place if it enters a
    // running scene at once.
    box->setPosition(position);
    box->setContentSize(size);
    parent->addChild(box, z);
    return box;
}

}  // namespace coretest
