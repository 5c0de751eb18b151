// Frames that allocate nothing once their bookkeeping is warm: nodes that come
// and go with their updates, timers and actions, a tap from the host's queue
// through the dispatcher, and sounds started by name. Counts, not times.
#include "common/AllocationCount.h"
#include "engine/core/CoreSupport.h"
#include "engine/media/Audio.h"
#include "engine/platform/Log.h"

namespace coretest {
namespace {

using QuietFrameTest = CoreTest;

TEST_F(QuietFrameTest, NodesComingAndGoingWithUpdatesTimersAndActionsAllocateNothingOnceWarm) {
    auto* scene = runProbeScene();
    // The nodes and their actions are made beforehand: what is counted is the
    // scheduler's and the action manager's bookkeeping of them.
    constexpr int kNodes = 8;
    std::vector<RefPtr<Probe>> nodes;
    std::vector<RefPtr<Action>> actions;
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(Probe::create());
        actions.emplace_back(DelayTime::create(0.05f));
    }
    int fired = 0;
    auto step = [&](int i) {
        Probe* node = nodes[static_cast<size_t>(i % kNodes)].get();
        if (node->getParent()) {
            node->removeFromParentAndCleanup(true);
        } else {
            scene->addChild(node);
            node->scheduleUpdate();
            node->schedule([&fired](float) { ++fired; }, 0.f, "tick");
            node->runAction(actions[static_cast<size_t>(i % kNodes)].get());
        }
        frame();
    };
    for (int i = 0; i < 64; ++i) step(i);
    const int updatesBefore = nodes[0]->updates;
    const int firedBefore = fired;
    const long long before = allocationcount::now();
    for (int i = 64; i < 64 + 240; ++i) step(i);
    EXPECT_EQ(allocationcount::now() - before, 0);
    EXPECT_GT(nodes[0]->updates, updatesBefore) << "the nodes were updated";
    EXPECT_GT(fired, firedBefore) << "their timers fired";
}

TEST_F(QuietFrameTest, ATapFromTheQueueThroughTheDispatcherAllocatesNothingOnceWarm) {
    auto* scene = runProbeScene();
    Probe* button = Probe::create();
    button->setContentSize(Size(200, 200));
    scene->addChild(button);
    int began = 0, ended = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](Touch*, Event*) { return ++began > 0; };
    listener->onTouchEnded = [&ended](Touch*, Event*) { ++ended; };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    auto tapFrame = [&] {
        tap(Vec2(100, 100), 1);
        frame();
    };
    for (int i = 0; i < 4; ++i) tapFrame();
    const long long before = allocationcount::now();
    for (int i = 0; i < 30; ++i) tapFrame();
    EXPECT_EQ(allocationcount::now() - before, 0);
    EXPECT_EQ(began, 34);
    EXPECT_EQ(ended, 34);
}

TEST_F(QuietFrameTest, StartingASoundByNameAllocatesNothingOnceTheNameIsKnown) {
    Audio* audio = Audio::getInstance();
    audio->reset();
    // Longer than any short-string buffer, and missing: looked up and logged once.
    const std::string name = "sound/no_such_sound_file_at_all.wav";
    const std::string music = "music/no_such_music_track.mp3";
    audio->playEffect(name);
    audio->playMusic(music);
    const long long before = allocationcount::now();
    for (int i = 0; i < 100; ++i) audio->playEffect(name);
    audio->playMusic(music);
    EXPECT_EQ(allocationcount::now() - before, 0);
    const auto started = audio->drainStarted();
    ASSERT_EQ(started.size(), 103u);
    EXPECT_EQ(started[1].kind, Audio::Started::Kind::Music);
    EXPECT_EQ(started[102].file, music);
    EXPECT_EQ(started[101].file, name);
    audio->reset();
}

TEST_F(QuietFrameTest, ALogLineDroppedOrWrittenAllocatesNothingOnceTheBuffersHaveGrown) {
    // Longer than any short-string buffer; the second one longer than the first buffer.
    auto line = [](int n) { engine::log("a frame's log line, longer than a short string ------------------> %d", n); };
    const std::string wide(400, 'w');
    std::string last;
    int lines = 0;
    setLogSink([&](const std::string& tag, const std::string& text) {
        ++lines;
        if (text.size() > 300) last = tag + " " + text;
    });
    engine::log("%s|%d", wide.c_str(), 7);
    EXPECT_EQ(last, "engine " + wide + "|7") << "a line longer than the buffer is formatted whole";
    line(0);
    long long before = allocationcount::now();
    for (int i = 0; i < 50; ++i) line(i);
    EXPECT_EQ(allocationcount::now() - before, 0) << "dropped by the sink";
    EXPECT_EQ(lines, 52);

    setLogSink(nullptr);
    line(1);
    before = allocationcount::now();
    line(2);
    EXPECT_EQ(allocationcount::now() - before, 0) << "written to stderr";
}

}  // namespace
}  // namespace coretest
