// Shared by the widget-kit tests: a running scene, the fixture pictures, and
// touch helpers that go through the director's real input queue.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/draw/Layer.h"
#include "engine/platform/Log.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/ui/Widget.h"

namespace uitest {

using namespace engine;
using engine::ui::Widget;

// Puts a widget test on a running scene with known pictures, then feeds it touches and time by
// hand. SetUp resets the shared director, points file lookup at the fixture assets and starts a
// scene; TearDown resets the director again and puts the lookup settings back. The touch helpers
// only queue events, and the main-loop steps they run deliver them to listeners. Results are then
// read from TouchRecorder's event names, the popup's counters or the captured log lines.
inline std::string assetsDir() { return std::string(TEST_SOURCE_DIR) + "/engine/ui/assets"; }

inline const char* eventName(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN: return "began";
        case Widget::TouchEventType::MOVED: return "moved";
        case Widget::TouchEventType::ENDED: return "ended";
        case Widget::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

// Records a widget's touch events; MOVED collapses into one entry per run.
struct TouchRecorder {
    std::vector<std::string> events;
    Widget::TouchCallback callback() {
        // The lambda holds a pointer to this recorder, so the recorder must neither move nor die
        // while a widget can still call it.
        return [this](Ref*, Widget::TouchEventType type) {
            std::string name = eventName(type);
            // So began, moved, moved, ended is stored as began, moved, ended, and a test need not
            // know how many moves were sent.
            if (name == "moved" && !events.empty() && events.back() == "moved") return;
            events.push_back(name);
        };
    }
    bool has(const std::string& name) const {
        for (const auto& e : events)
            if (e == name) return true;
        return false;
    }
};

// A full-screen layer with a swallowing one-by-one listener, like every popup.
class SwallowingPopup : public Layer {
public:
    static SwallowingPopup* create() { return createAutoreleased<SwallowingPopup>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // There is no hit test: returning true claims the touch wherever it lands, and as the
        // listener swallows, nothing behind the popup hears it.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { ++ended; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int began = 0;
    int ended = 0;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        auto* fu = FileUtils::getInstance();
        // Read before they are overwritten below, since TearDown hands these values back to the
        // shared FileUtils.
        savedRoot_ = fu->getResourceRoot();
        savedPaths_ = fu->getSearchPaths();
        fu->setResourceRoot(assetsDir());
        fu->setSearchPaths({""});
        // The sheet is found through the root and search paths set just above. If it fails to
        // load, SetUp stops here and gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_sheet.plist"));
        setLogSink([this](const std::string&, const std::string& text) { logs.push_back(text); });
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The sink captured this fixture, which gtest destroys after TearDown, so it must be
        // dropped here.
        setLogSink(nullptr);
        auto* fu = FileUtils::getInstance();
        fu->setResourceRoot(savedRoot_);
        fu->setSearchPaths(savedPaths_);
        AutoreleasePool::getInstance()->clear();
    }

    // A fixed step, so simulated time depends on the number of frames and not on the speed of the
    // machine.
    static constexpr float kDt = 1.f / 60.f;
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(kDt);
    }
    // The cast truncates, so a quotient just under a whole number would lose a frame. The two
    // extra frames make sure the full time passes: half a second is about 30 steps, plus 2.
    void frames(float seconds) { frame(int(seconds / kDt) + 2); }

    // Down and up are queued together and handled within a single main-loop step, so no frame
    // passes while the finger is held.
    void tap(const Vec2& p, int id = 1) {
        Director::getInstance()->queueTouchBegan(id, p);
        Director::getInstance()->queueTouchEnded(id, p);
        frame();
    }
    // Finger down at `from`, `steps` moves (one a frame) to `to`, then up at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps = 10, int id = 1) {
        auto* d = Director::getInstance();
        d->queueTouchBegan(id, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            // Runs from 1/steps to 1, so the last move lands on `to`. From x 640 to 900 in 4 steps
            // the moves go to 705, 770, 835 and 900. With no steps the finger just lifts at `to`.
            const float t = float(i) / float(steps);
            d->queueTouchMoved(id, from + (to - from) * t);
            frame();
        }
        d->queueTouchEnded(id, to);
        frame();
    }

    Scene* scene = nullptr;
    std::vector<std::string> logs;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace uitest
