// Skeletal animation runtime: animation durations from the JSON, creation
// failures, and the track-0 lifecycle (set, restart, queue, end, clear).
#include <gtest/gtest.h>

#include <string>

#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/MediaSupport.h"

using namespace engine;

namespace {

// Steps a skeletal animation in frames of fixed length and checks what track 0 holds afterwards,
// so timing is a count of frames and does not depend on the wall clock. The playback tests build
// an animation through the fixture, set or queue others by name, then advance until the track
// empties or a frame limit passes. Expected counts are duration times 60: 0.5 s gives 30 frames,
// 0.3 s gives 18. Failure tests read the log captured by the base fixture.
constexpr float kFrame = 1.f / 60.f;

class SkeletonTest : public media_test::MediaAssetsTest {
protected:
    // Loaded skeleton data is cached across calls, so the cache is purged here, ahead of the base
    // fixture's own teardown, to keep one test's data out of the next.
    void TearDown() override {
        SkeletonData::purgeCache();
        MediaAssetsTest::TearDown();
    }

    // Uses EXPECT because the ASSERT macros return void and cannot stand in a function that
    // returns a value. A failed load therefore still returns, and callers check the result with
    // ASSERT_TRUE before they use it.
    RefPtr<SkeletonAnimation> make() {
        RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile("spine/effect.json", "spine/effect.atlas"));
        EXPECT_TRUE(s) << logs.joined();
        return s;
    }

    // Advances frame by frame; returns the number of frames until track 0
    // is empty (or -1 after `limit` frames).
    static int framesUntilEmpty(SkeletonAnimation& s, int limit = 600) {
        // The check follows the advance, so the count includes the frame that empties the track. A
        // track that is already empty on entry gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            s.advance(kFrame);
            if (!s.getCurrent(0)) return i;
        }
        return -1;
    }
};

TEST_F(SkeletonTest, DurationIsTheLargestKeyTimeOfAllTimelines) {
    RefPtr<SkeletonData> data(SkeletonData::load("spine/effect.json", "spine/effect.atlas"));
    ASSERT_TRUE(data);
    struct Case {
        const char* name;
        float duration;
    };
    // The last row has zero length and must still be found: a duration of 0 is valid, unlike an
    // unknown name, which gives null.
    for (const Case& c : {Case{"animation", 0.5f}, Case{"active", 0.3f}, Case{"show", 1.0f}, Case{"siwang", 0.4f},
                          Case{"still", 0.f}}) {
        SCOPED_TRACE(c.name);
        const SkeletonData::Animation* a = data->findAnimation(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->duration, c.duration);
    }
    EXPECT_EQ(data->findAnimation("step"), nullptr);
    // The table above has five names, so an animation added or lost in parsing shows here.
    EXPECT_EQ(data->getAnimations().size(), 5u);
    EXPECT_EQ(data->getSize(), Size(120, 80));
    // Cached: the same files give the same data.
    EXPECT_EQ(SkeletonData::load("spine/effect.json", "spine/effect.atlas"), data.get());
}

TEST_F(SkeletonTest, CreationFailsCleanlyOnMissingOrBadFiles) {
    struct Case {
        const char* json;
        const char* atlas;
        const char* logged;
    };
    // The third column is text the log line must contain: the path of the file at fault in the
    // first two rows, the reason in the two where the content is unusable.
    for (const Case& c : {Case{"spine/none.json", "spine/none.atlas", "spine/none.json"},
                          Case{"spine/noatlas.json", "spine/noatlas.atlas", "spine/noatlas.atlas"},
                          Case{"spine/broken.json", "spine/broken.atlas", "malformed"},
                          Case{"spine/array.json", "spine/array.atlas", "not a JSON object"}}) {
        SCOPED_TRACE(c.json);
        logs.lines.clear();
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1.f), nullptr);
        // Must stop the test on failure, since the next line indexes lines[0].
        ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines[0].find(c.logged), std::string::npos) << logs.lines[0];
    }
}

// The end of a one-shot clears the current entry but not the name of the pose, so a null
// getCurrent does not mean that no animation has posed the skeleton.
TEST_F(SkeletonTest, OneShotEmptiesTheTrackWhenItsDurationIsReachedAndKeepsThePose) {
    auto s = make();
    ASSERT_TRUE(s);
    ASSERT_NE(s->setAnimation(0, "animation", false), nullptr);
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->animation, "animation");
    // 0.5 s at 60 frames a second: playing through frame 29, empty at 30.
    EXPECT_EQ(framesUntilEmpty(*s), 30);
    EXPECT_EQ(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getPoseAnimationName(0), "animation");
}

TEST_F(SkeletonTest, ZeroLengthOneShotEndsAtTheFirstAdvance) {
    auto s = make();
    ASSERT_TRUE(s);
    ASSERT_NE(s->setAnimation(0, "still", false), nullptr);
    // Setting the animation does not end it, even at zero length; the first step does, because the
    // time has then reached the duration.
    EXPECT_EQ(framesUntilEmpty(*s), 1);
}

TEST_F(SkeletonTest, LoopingAnimationNeverEmptiesTheTrack) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "animation", true);
    // 200 frames are 3.33 s, more than six cycles of 0.5 s. A loop that stopped at its duration
    // would return 30 here.
    EXPECT_EQ(framesUntilEmpty(*s, 200), -1);
    EXPECT_EQ(s->getCurrent(0)->animation, "animation");
    EXPECT_TRUE(s->getCurrent(0)->loop);
}

TEST_F(SkeletonTest, SettingThePlayingAnimationAgainRestartsIt) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "animation", false);
    // 20 of the 30 frames are used up. If the second set were ignored, only 10 would remain and
    // the last count would be 10.
    for (int i = 0; i < 20; ++i) s->advance(kFrame);
    s->setAnimation(0, "animation", false);
    EXPECT_DOUBLE_EQ(s->getCurrent(0)->time, 0.0);
    EXPECT_EQ(framesUntilEmpty(*s), 30);
}

TEST_F(SkeletonTest, SetReplacesAtOnceAndDropsTheQueue) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "active", false);
    s->addAnimation(0, "show", true);
    EXPECT_EQ(s->getQueuedCount(0), 1u);
    // The queued loop has to go with the entry it was waiting for. Left in the queue, it would
    // start after this one-shot and the count below would be -1.
    s->setAnimation(0, "siwang", false);
    EXPECT_EQ(s->getCurrent(0)->animation, "siwang");
    EXPECT_EQ(s->getQueuedCount(0), 0u);
    EXPECT_EQ(framesUntilEmpty(*s), 24);  // 0.4 s
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheOneShot) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "active", false);
    const SkeletonAnimation::TrackEntry* queued = s->addAnimation(0, "show", true);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->animation, "show");
    // 17 frames are 0.283 s, one step short of 0.3 s, which pins the switch to an exact frame.
    for (int i = 0; i < 17; ++i) s->advance(kFrame);
    EXPECT_EQ(s->getCurrent(0)->animation, "active");
    s->advance(kFrame);  // 18 frames = 0.3 s
    // The queued entry takes over in the same advance that ends the one-shot, so there is no empty
    // frame between them.
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->animation, "show");
    EXPECT_TRUE(s->getCurrent(0)->loop);
    EXPECT_EQ(framesUntilEmpty(*s, 200), -1);
}

TEST_F(SkeletonTest, QueuedAfterALoopStartsWhenTheCycleEnds) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "show", true);  // 1 s cycle
    for (int i = 0; i < 24; ++i) s->advance(kFrame);
    // Queued at 0.4 s into a 1 s cycle. The loop is not cut short: its remaining 36 frames play
    // first and the switch falls on frame 60.
    s->addAnimation(0, "animation", false);
    for (int i = 0; i < 35; ++i) s->advance(kFrame);  // 59 frames in all
    EXPECT_EQ(s->getCurrent(0)->animation, "show");
    s->advance(kFrame);
    EXPECT_EQ(s->getCurrent(0)->animation, "animation");
    EXPECT_EQ(framesUntilEmpty(*s), 30);
}

TEST_F(SkeletonTest, AddOnAnEmptyTrackStartsAtOnce) {
    auto s = make();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getCurrent(0), nullptr);
    // With nothing to wait for, adding acts like setting: the entry is current before any advance
    // and plays its full 18 frames.
    s->addAnimation(0, "active", false);
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->animation, "active");
    EXPECT_EQ(framesUntilEmpty(*s), 18);
}

TEST_F(SkeletonTest, ClearTrackEmptiesTrackAndQueueButKeepsThePose) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "show", true);
    s->addAnimation(0, "animation", false);
    s->advance(kFrame);
    s->clearTrack(0);
    EXPECT_EQ(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getQueuedCount(0), 0u);
    EXPECT_EQ(s->getPoseAnimationName(0), "show");
    // Two more seconds show that neither the loop nor the queued entry comes back.
    for (int i = 0; i < 120; ++i) s->advance(kFrame);
    EXPECT_EQ(s->getCurrent(0), nullptr);
}

TEST_F(SkeletonTest, UnknownAnimationLeavesTheTrackAsItWas) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setAnimation(0, "show", true);
    logs.lines.clear();
    EXPECT_EQ(s->setAnimation(0, "step", false), nullptr);
    EXPECT_EQ(s->addAnimation(0, "step", false), nullptr);
    // The name is known here, so only the track index can cause the refusal; kMaxTracks is the
    // first index out of range.
    EXPECT_EQ(s->setAnimation(SkeletonAnimation::kMaxTracks, "show", false), nullptr);
    EXPECT_EQ(s->getCurrent(0)->animation, "show");
    EXPECT_EQ(s->getQueuedCount(0), 0u);
    // One line for each of the two calls that named it. The findAnimation call comes after this
    // count and is not part of it.
    EXPECT_EQ(logs.count("step"), 2u) << logs.joined();
    EXPECT_EQ(s->findAnimation("step"), nullptr);
    EXPECT_NE(s->findAnimation("siwang"), nullptr);
}

TEST_F(SkeletonTest, NodePropertiesAndSize) {
    RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile("spine/effect.json", "spine/effect.atlas", 0.5f));
    ASSERT_TRUE(s);
    // The third creation argument scales the size: 120 x 80 at 0.5 gives 60 x 40.
    EXPECT_EQ(s->getContentSize(), Size(60, 40));
    s->setColor(Color3B(150, 150, 255));
    s->setOpacity(150);
    s->setRotation(30.f);
    s->setVisible(false);
    EXPECT_EQ(s->getColor(), Color3B(150, 150, 255));
    EXPECT_EQ(s->getOpacity(), 150);
    EXPECT_FLOAT_EQ(s->getRotation(), 30.f);
    EXPECT_FALSE(s->isVisible());
}

}  // namespace
