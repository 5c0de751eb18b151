// Skeletal poses: the fixture figure (spine/figure.*: hip at (40, 30), an arm
// 20 along it, a hand 40 along the arm that inherits neither rotation nor
// scale; slots back, front, tip) posed at chosen times and checked against
// hand-computed world transforms, colours, attachments, draw order, events,
// mixing and quads; and the reader's bounds on hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/media/MediaSupport.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"

using namespace engine;

namespace {

// One step of a 60 Hz clock. As a float it lies slightly above 1/60, so sums of it drift a little
// past round times, which playTo allows for.
constexpr float kFrame = 1.f / 60.f;
// Rotations come out in degrees and positions in skeleton units; both are compared with this slack
// because each pose is computed in floats.
constexpr float kTol = 1e-3f;
// Both the sine and the cosine of 45 degrees, so a length L along a bone turned by 45 adds L *
// kR45 to x and to y alike.
const float kR45 = std::sqrt(0.5f);

class SkeletonPoseTest : public media_test::MediaAssetsTest {
protected:
    // The purge comes before the base tear-down, while whatever that fixture set up is still in
    // place, and keeps one test's cached data from reaching the next.
    void TearDown() override {
        SkeletonData::purgeCache();
        MediaAssetsTest::TearDown();
    }

    // Uses EXPECT because gtest's ASSERT macros cannot return from a function that yields a value.
    // A failed load therefore comes back as null, and callers assert the pointer before they use
    // it.
    RefPtr<SkeletonAnimation> make(float scale = 1.f) {
        RefPtr<SkeletonAnimation> s(
            SkeletonAnimation::createWithJsonFile("spine/figure.json", "spine/figure.atlas", scale));
        EXPECT_TRUE(s) << logs.joined();
        return s;
    }

    // Plays `name` from its start and advances to `time` seconds in frame steps (one last partial step).
    static void playTo(SkeletonAnimation& s, const std::string& name, double time, bool loop = false) {
        // A failure here leaves only this helper, not the calling test, which then goes on to
        // check a node that never advanced.
        ASSERT_NE(s.setAnimation(0, name, loop), nullptr);
        double t = 0;
        // For 0.25 this takes 14 whole steps, since a fifteenth would end about 1.3e-8 past the
        // target, more than the slack. The partial step below covers the rest. A time of 0 makes
        // no advance at all, so the pose left by setAnimation is what gets checked.
        while (t + kFrame <= time + 1e-9) {
            s.advance(kFrame);
            t += kFrame;
        }
        if (time - t > 1e-9) s.advance(static_cast<float>(time - t));
    }

    // The draw order holds slot indices, first drawn first. Turning them into names lets a test
    // compare against a readable list.
    static std::vector<std::string> order(const SkeletonAnimation& s) {
        std::vector<std::string> names;
        for (int i : s.getDrawOrder()) names.push_back(s.getSkeletonData()->getSlots()[static_cast<size_t>(i)].name);
        return names;
    }
};

TEST_F(SkeletonPoseTest, ReadsBonesSlotsSkinsAndTheAtlas) {
    auto s = make();
    ASSERT_TRUE(s);
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
    const SkeletonData& d = *s->getSkeletonData();
    ASSERT_EQ(d.getBones().size(), 4u);
    EXPECT_EQ(d.getBones()[2].name, "arm");
    // The parent is an index into the same list and lies before the child, so one pass from front
    // to back can pose each parent before its children.
    EXPECT_EQ(d.getBones()[2].parent, 1);
    EXPECT_FLOAT_EQ(d.getBones()[2].length, 20.f);
    EXPECT_FALSE(d.getBones()[3].inheritRotation);
    EXPECT_FALSE(d.getBones()[3].inheritScale);
    ASSERT_EQ(d.getSlots().size(), 3u);
    EXPECT_NEAR(d.getSlots()[2].color.a, 128.f / 255.f, 1e-6);
    ASSERT_EQ(d.getPages().size(), 1u);
    EXPECT_NE(d.getPages()[0].file.find("figure.png"), std::string::npos);
    ASSERT_EQ(d.getRegions().size(), 3u);
    const SkeletonData::AtlasRegion& wide = d.getRegions()[2];
    EXPECT_EQ(wide.name, "wide");
    // The region is stored turned in the page, yet width and height give its upright size, 30 by
    // 10.
    EXPECT_TRUE(wide.rotate);
    EXPECT_EQ(wide.width, 30);
    EXPECT_EQ(wide.height, 10);
    // With a null skin the lookup still finds the attachment. The one at the end of this test
    // names the skin and gets null for an attachment that is not there.
    const SkeletonData::RegionAttachment* front = d.findAttachment(nullptr, 1, "wide");
    ASSERT_NE(front, nullptr);
    EXPECT_FLOAT_EQ(front->x, 15.f);
    EXPECT_EQ(front->region, 2);
    EXPECT_EQ(d.findAttachment(d.findSkin("default"), 0, "none"), nullptr);
}

TEST_F(SkeletonPoseTest, WorldTransformsParentFirstAtChosenTimes) {
    // swing (1 s): hip turns 0 -> 90, the arm moves 0 -> 10 along it and scales x 1 -> 2.
    struct Case {
        double time;
        float hipRot, armX, armY, armRot, armScaleX, handX, handY;
    };
    // Half way through, the arm has moved 5 of its 10 and sits 20 + 5 = 25 from the hip along 45
    // degrees: 25 * 0.7071 = 17.68, giving (57.68, 47.68).
    const float a45 = 40.f + 25.f * kR45, b45 = 30.f + 25.f * kR45;
    // The hand's offset of 40 is stretched by the arm's x scale: 40 * 1.5 = 60 along 45 degrees in
    // the middle case. At the end the arm is 30 straight above the hip at (40, 60), and the hand
    // 40 * 2 = 80 above that, at y 140.
    for (const Case& c : {Case{0.0, 0.f, 60.f, 30.f, 0.f, 1.f, 100.f, 30.f},
                          Case{0.5, 45.f, a45, b45, 45.f, 1.5f, a45 + 60.f * kR45, b45 + 60.f * kR45},
                          // past the end of the one-shot: its last pose stays
                          Case{1.5, 90.f, 40.f, 60.f, 90.f, 2.f, 40.f, 140.f}}) {
        SCOPED_TRACE(c.time);
        // A fresh node for each case, so no pose or track state carries over from the time before.
        auto s = make();
        ASSERT_TRUE(s);
        playTo(*s, "swing", c.time);
        const SkeletonAnimation::Bone* hip = s->findBone("hip");
        const SkeletonAnimation::Bone* arm = s->findBone("arm");
        const SkeletonAnimation::Bone* hand = s->findBone("hand");
        ASSERT_TRUE(hip && arm && hand);
        EXPECT_NEAR(hip->worldX, 40.f, kTol);
        EXPECT_NEAR(hip->worldY, 30.f, kTol);
        EXPECT_NEAR(hip->worldRotation, c.hipRot, kTol);
        EXPECT_NEAR(arm->worldX, c.armX, kTol);
        EXPECT_NEAR(arm->worldY, c.armY, kTol);
        EXPECT_NEAR(arm->worldRotation, c.armRot, kTol);
        EXPECT_NEAR(arm->worldScaleX, c.armScaleX, kTol);
        // The hand rides on the arm's transform but keeps its own rotation and scale.
        EXPECT_NEAR(hand->worldX, c.handX, kTol);
        EXPECT_NEAR(hand->worldY, c.handY, kTol);
        EXPECT_NEAR(hand->worldRotation, 0.f, kTol);
        EXPECT_NEAR(hand->worldScaleX, 1.f, kTol);
    }
    EXPECT_EQ(make()->findBone("nobody"), nullptr);
}

TEST_F(SkeletonPoseTest, CurvesHoldOrEaseBetweenKeys) {
    // eased: hip x +0 held (stepped) until 0.5, then +10 -> +20 on a symmetric ease.
    for (auto [time, x] : {std::pair{0.25, 40.f}, {0.5, 50.f}, {0.75, 55.f}, {1.0, 60.f}}) {
        SCOPED_TRACE(time);
        auto s = make();
        ASSERT_TRUE(s);
        playTo(*s, "eased", time);
        EXPECT_NEAR(s->findBone("hip")->worldX, x, 1e-2f);
    }
    // Handles at (0.42, 0) and (1, 1) make the curve leave its first key flat, so after a quarter
    // of the time it has covered less than a quarter of the way.
    SkeletonData::Curve ease{SkeletonData::Curve::Kind::BEZIER, 0.42f, 0.f, 1.f, 1.f};
    EXPECT_LT(ease.apply(0.25f), 0.25f);  // slow start
    // The curve has to end at 1, or the value would jump on reaching the next key.
    EXPECT_NEAR(ease.apply(1.f), 1.f, 1e-4f);
}

TEST_F(SkeletonPoseTest, SlotColourAndAttachmentFollowTheirKeys) {
    struct Case {
        double time;
        float tip;         // the tip's colour channels (white -> clear)
        const char* back;  // the back slot's attachment ("" none)
        size_t quads;
    };
    // The tip fades linearly over one second, so its channels equal 1 - time: 0.6 gives 0.4. At
    // 0.8 the back slot has no attachment and adds no quad, which leaves 2 of the 3.
    for (const Case& c : {Case{0.25, 0.75f, "red", 3}, Case{0.6, 0.4f, "green", 3}, Case{0.8, 0.2f, "", 2}}) {
        SCOPED_TRACE(c.time);
        auto s = make();
        ASSERT_TRUE(s);
        playTo(*s, "colours", c.time);
        const SkeletonAnimation::Slot* tip = s->findSlot("tip");
        ASSERT_NE(tip, nullptr);
        EXPECT_NEAR(tip->color.r, c.tip, kTol);
        EXPECT_NEAR(tip->color.a, c.tip, kTol);
        const SkeletonAnimation::Slot* back = s->findSlot("back");
        // An empty slot holds a null attachment, which is mapped to an empty string here so that
        // it compares with the table.
        EXPECT_EQ(back->attachment ? back->attachment->name : std::string(), c.back);
        EXPECT_EQ(s->getQuads().size(), c.quads);
        // The tip's quad carries its colour (drawn last).
        EXPECT_NEAR(s->getQuads().back().color.a, c.tip, kTol);
    }
}

TEST_F(SkeletonPoseTest, DrawOrderKeysMoveASlotAndTheLastRestoresTheSetup) {
    using V = std::vector<std::string>;
    // At 0.6 the back slot has moved to the end and the other two keep their relative order.
    for (auto [time, expected] : {std::pair{0.25, V{"back", "front", "tip"}},
                                  {0.6, V{"front", "tip", "back"}},
                                  {0.9, V{"back", "front", "tip"}}}) {
        SCOPED_TRACE(time);
        auto s = make();
        ASSERT_TRUE(s);
        playTo(*s, "order", time);
        EXPECT_EQ(order(*s), expected);
        // Quads follow the order: the back's red square is drawn first or last.
        const bool backFirst = expected.front() == "back";
        // The source widths tell the quads apart: 10 is the back's square, 30 the front's region.
        // When the back moves to the end, the front shifts from index 1 to 0.
        EXPECT_EQ(s->getQuads()[backFirst ? 0 : 2].source.size.width, 10.f);
        EXPECT_EQ(s->getQuads()[backFirst ? 1 : 0].source.size.width, 30.f);
    }
}

TEST_F(SkeletonPoseTest, AnEventFiresOncePerLoopWithItsDefaults) {
    auto s = make();
    ASSERT_TRUE(s);
    std::vector<SkeletonData::Event> fired;
    // Each event is copied into the list, so the checks below do not depend on how long the
    // reference passed to the listener stays valid.
    s->setEventListener([&](int track, const SkeletonData::Event& e) {
        EXPECT_EQ(track, 0);
        fired.push_back(e);
    });
    s->setAnimation(0, "beat", true);  // 1 s, "step" at 0.25
    // Fourteen frames stop one short of the key. The fifteenth lands on 0.25, which pins down the
    // exact frame in which the event must fire.
    for (int i = 0; i < 14; ++i) s->advance(kFrame);
    EXPECT_TRUE(fired.empty());  // 0.233 s
    s->advance(kFrame);
    ASSERT_EQ(fired.size(), 1u);  // 0.25 s
    EXPECT_EQ(fired[0].name, "step");
    EXPECT_EQ(fired[0].intValue, 7);
    EXPECT_EQ(fired[0].stringValue, "left");
    // Starts at 15 because that many frames have already run, which brings the total to 180. The
    // event falls at 0.25, 1.25 and 2.25.
    for (int i = 15; i < 180; ++i) s->advance(kFrame);
    EXPECT_EQ(fired.size(), 3u);  // 3 s: once in each cycle
    // Long steps still fire once per cycle passed.
    fired.clear();
    // The clock goes from 3.0 to 3.4, 3.8, 4.2, 4.6 and 5.0. The key at 3.25 lies inside the first
    // step and the one at 4.25 inside the fourth, so no step ends on a key and two events are due.
    for (int i = 0; i < 5; ++i) s->advance(0.4f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SkeletonPoseTest, MixBlendsTheReplacedAnimationOutWithoutChangingTiming) {
    auto s = make();
    ASSERT_TRUE(s);
    s->setMix("left", "up", 0.5f);  // left holds the hip at 0 degrees, up at 90
    s->setAnimation(0, "left", true);
    for (int i = 0; i < 12; ++i) s->advance(kFrame);
    s->setAnimation(0, "up", true);
    // The new animation is the track's current one at once, even while the old one still shows in
    // the pose.
    EXPECT_EQ(s->getCurrent(0)->animation, "up");
    // 0.25 of the 0.5 s mix gives both animations equal weight: half way from 0 to 90 degrees is
    // 45.
    s->advance(0.25f);
    EXPECT_NEAR(s->findBone("hip")->worldRotation, 45.f, kTol);  // half way
    // The arm follows from the blended hip: 20 along 45 degrees puts it at 40 + 14.14.
    EXPECT_NEAR(s->findBone("arm")->worldX, 40.f + 20.f * kR45, kTol);
    s->advance(0.25f);
    EXPECT_NEAR(s->findBone("hip")->worldRotation, 90.f, kTol);

    // No mix set for the pair: the new animation shows at once.
    auto t = make();
    t->setAnimation(0, "left", true);
    t->advance(kFrame);
    t->setAnimation(0, "up", true);
    t->advance(kFrame);
    EXPECT_NEAR(t->findBone("hip")->worldRotation, 90.f, kTol);
    // A default mix applies to every pair; it never delays the end of a one-shot.
    t->setDefaultMix(0.5f);
    t->setAnimation(0, "swing", false);
    // The track empties when the one-shot ends, which stops the loop; the cap of 200 keeps a track
    // that never ends from hanging the test. Swing lasts 1 s, so 60 frames are due, and a mix that
    // held up its clock would give more.
    int frames = 0;
    while (t->getCurrent(0) && frames < 200) t->advance(kFrame), ++frames;
    EXPECT_EQ(frames, 60);
}

TEST_F(SkeletonPoseTest, QuadsMapEachRegionOntoItsBone) {
    auto s = make(2.f);  // the node's scale doubles every corner
    ASSERT_TRUE(s);
    const std::vector<SkeletonQuad>& q = s->getQuads();
    ASSERT_EQ(q.size(), 3u);
    // back: the 10 x 10 red square about the hip (40, 30).
    EXPECT_FALSE(q[0].rotated);
    EXPECT_EQ(q[0].source, Rect(2, 2, 10, 10));
    // Corner 0 is the lower left and corner 2 the upper right: (40 - 5) * 2 = 70 and (30 - 5) * 2
    // = 50, then 90 and 70.
    EXPECT_EQ(q[0].corners[0], Vec2(70, 50));
    EXPECT_EQ(q[0].corners[2], Vec2(90, 70));
    // front: the turned 30 x 10 region from the arm (60, 30) along it.
    EXPECT_TRUE(q[1].rotated);
    // The source rectangle keeps the upright 30 by 10 even though the region is turned in the
    // page; the rotated flag tells the drawing side to swap the axes.
    EXPECT_EQ(q[1].source, Rect(26, 2, 30, 10));
    // The region's centre is 15 along the arm, so it spans x 60 to 90 and y 25 to 35 before
    // doubling. The corners run from the lower left along the bottom edge, then back along the
    // top.
    const Vec2 expected[4] = {{120, 50}, {180, 50}, {180, 70}, {120, 70}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[1].corners[i].x, expected[i].x, kTol) << i;
        EXPECT_NEAR(q[1].corners[i].y, expected[i].y, kTol) << i;
    }
    ASSERT_NE(q[1].texture, nullptr);
    // Compares addresses: the quad points at the page held by the skeleton data, so that pointer
    // is good only as long as the data is.
    EXPECT_EQ(q[1].texture, &s->getSkeletonData()->getPages()[0]);
}

TEST_F(SkeletonPoseTest, StrippedRegionsSitAtTheirOffsetInTheOriginalBox) {
    const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],
        "skins":{"default":{"s":{"a":{"width":20,"height":20}}}}})";
    // The page stores just 10 by 8 pixels of a 20 by 20 picture; orig and offset say where they
    // belong in it.
    const std::string atlas =
        "\npage.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "a\n  rotate: false\n  xy: 4, 6\n  size: 10, 8\n  orig: 20, 20\n  offset: 5, 2\n  index: -1\n";
    RefPtr<SkeletonData> d(SkeletonData::createFromJSON(json, "stripped.json", atlas));
    ASSERT_TRUE(d) << logs.joined();
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
    ASSERT_EQ(d->getRegions().size(), 1u);
    EXPECT_EQ(d->getRegions()[0].origWidth, 20);
    EXPECT_EQ(d->getRegions()[0].offsetY, 2);
    EXPECT_EQ(d->getPages()[0].width, 64);
    // The 10 x 8 picture's lower-left lies 5, 2 into the 20 x 20 box centred on the bone.
    RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithData(d.get()));
    ASSERT_TRUE(node);
    ASSERT_EQ(node->getQuads().size(), 1u);
    const SkeletonQuad& q = node->getQuads()[0];
    EXPECT_EQ(q.source, Rect(4, 6, 10, 8));
    // The box spans -10 to 10 on both axes. The left edge is -10 + 5 = -5 and the bottom -10 + 2 =
    // -8, as the y offset counts up from the bottom. Adding 10 by 8 gives the opposite corner (5,
    // 0).
    EXPECT_EQ(q.corners[0], Vec2(-5, -8));
    EXPECT_EQ(q.corners[2], Vec2(5, 0));
    EXPECT_EQ(q.texture->file, "page.png");
}

// The draw extent must hold every pose: a Bezier curve that overshoots its
// keys, scale passed down a chain, a bone that keeps its own scale, turned and
// offset attachments, and a mix from one animation into the other.
TEST_F(SkeletonPoseTest, EveryPoseStaysInsideTheDrawExtent) {
    const std::string json = R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 30, "rotation": 40},
                  {"name": "hand", "parent": "arm", "x": 20, "scaleX": 0.5, "inheritScale": false}],
        "slots": [{"name": "a", "bone": "arm", "attachment": "a"}, {"name": "h", "bone": "hand", "attachment": "h"}],
        "skins": {"default": {"a": {"a": {"width": 20, "height": 10, "x": 5, "rotation": 30}},
                              "h": {"h": {"width": 16, "height": 16, "y": -6}}}},
        "animations": {
            "swing": {"bones": {
                "root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2.5, "y": 1.5}]},
                "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 300}],
                        "translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.2, 3, 0.8, -2]},
                                      {"time": 1, "x": 40, "y": -25}]},
                "hand": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": [0.3, -1.5, 0.7, 2.5]},
                                   {"time": 1, "x": 2, "y": 3}]}}},
            "rest": {"bones": {"hand": {"translate": [{"time": 0, "x": -60, "y": 10}, {"time": 0.5, "x": 0, "y": 0}]}}}}
    })";
    const std::string atlas =
        "\npage.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "a\n  rotate: false\n  xy: 0, 0\n  size: 20, 10\n  orig: 20, 10\n  offset: 0, 0\n  index: -1\n"
        "h\n  rotate: true\n  xy: 20, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";
    RefPtr<SkeletonData> d(SkeletonData::createFromJSON(json, "reach.json", atlas));
    ASSERT_TRUE(d) << logs.joined();
    for (const float scale : {1.f, 2.f}) {
        RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithData(d.get(), scale));
        ASSERT_TRUE(node);
        // Read once, before any animation is set, so this one box has to hold for whatever the
        // node plays afterwards.
        const DrawExtent e = node->getDrawExtent();
        ASSERT_EQ(e.kind, DrawExtent::Box);
        node->setDefaultMix(0.3f);
        float farthest = 0.f;
        for (const char* name : {"swing", "rest", "swing"}) {
            ASSERT_NE(node->setAnimation(0, name, false), nullptr);
            // Quads are read before each advance, so step 0 checks the pose straight after
            // setAnimation. Seventy steps run past the 60 frames of swing and the 30 of rest,
            // which covers the poses left standing after the end too.
            for (int step = 0; step <= 70; ++step) {
                for (const SkeletonQuad& q : node->getQuads())
                    for (const Vec2& c : q.corners) {
                        ASSERT_TRUE(e.box.containsPoint(c)) << name << " step " << step << ": " << c.x << "," << c.y;
                        farthest = std::max(farthest, std::hypot(c.x, c.y));
                    }
                node->advance(kFrame);
            }
        }
        // Handles overshoot further than the curve itself goes: a few times the reach at most.
        EXPECT_GT(farthest, e.box.size.width / 2.f / 4.f) << "the square is not far too loose";
    }
}

TEST_F(SkeletonPoseTest, HostileNumbersAreBoundedWithOneLogLine) {
    const std::string json = R"({
        "bones": [{"name": "root"}, {"name": "b", "parent": "ghost", "x": 1e30, "scaleX": -1e9, "rotation": "x"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "m", "color": "zz"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "vertices": [0, 0]}}}},
        "animations": {
            "boom": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1e39, "angle": 5},
                                                {"time": 0.5, "angle": 1e300}, {"time": -1, "angle": 0}]}}},
            "far": {"bones": {"b": {"translate": [{"time": 1e39, "x": 1}]}}}
        }})";
    RefPtr<SkeletonData> d(SkeletonData::createFromJSON(json, "hostile.json"));
    ASSERT_TRUE(d);
    // Every bad value in this input shares a single log line, so a broken file cannot flood the
    // log.
    ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("hostile.json"), std::string::npos);
    EXPECT_NE(logs.lines[0].find("more"), std::string::npos) << logs.lines[0];
    ASSERT_EQ(d->getBones().size(), 2u);
    // An unknown parent name does not drop the bone; it stays in the list with no parent.
    EXPECT_EQ(d->getBones()[1].parent, -1);
    EXPECT_FLOAT_EQ(d->getBones()[1].x, SkeletonData::kMaxCoordinate);
    // The limit applies to the magnitude, so the sign, and with it the mirroring, survives.
    EXPECT_FLOAT_EQ(d->getBones()[1].scaleX, -SkeletonData::kMaxScale);
    // A string where a number belongs falls back to 0, and the unreadable slot colour below falls
    // back to the default colour.
    EXPECT_FLOAT_EQ(d->getBones()[1].rotation, 0.f);
    EXPECT_EQ(d->getSlots()[0].color, Color4F());
    EXPECT_TRUE(d->getSkins()[0].entries.empty());  // the mesh is refused
    // The 1e39 key is dropped: durations stay finite and a one-shot ends.
    ASSERT_NE(d->findAnimation("boom"), nullptr);
    EXPECT_FLOAT_EQ(d->findAnimation("boom")->duration, 0.5f);
    // Four keys went in and two remain, with 0.5 as the latest time. 1e39 is beyond the largest
    // float, about 3.4e38, and would turn into infinity.
    EXPECT_EQ(d->findAnimation("boom")->bones[0].keys.size(), 2u);
    // Losing its sole key leaves the animation in the list with a length of 0.
    EXPECT_FLOAT_EQ(d->findAnimation("far")->duration, 0.f);
    // The angle of 1e300 fits a double but not a float, so the kept keys are swept for infinities
    // as well.
    for (const auto& a : d->getAnimations())
        for (const auto& tl : a.bones)
            for (const auto& k : tl.keys)
                for (float v : k.v) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(SkeletonPoseTest, AHostileOneShotEndsAndPosesStayFinite) {
    const std::string json = R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
        "animations": {"boom": {"bones": {"b": {"scale": [{"time": 0, "x": 1e38, "y": 1}, {"time": 1e39, "x": 1}]}}}}})";
    logs.lines.clear();
    RefPtr<SkeletonData> d(SkeletonData::createFromJSON(json, "boom.json"));
    ASSERT_TRUE(d);
    // Two faults, the oversized scale and the oversized time, still make one line.
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_FLOAT_EQ(d->findAnimation("boom")->duration, 0.f);
    RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithData(d.get()));
    ASSERT_TRUE(node);
    node->setAnimation(0, "boom", false);
    node->advance(kFrame);
    // With the late key gone the animation is 0 s long, so the first advance already ends it and
    // empties the track.
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_TRUE(std::isfinite(node->findBone("b")->worldScaleX));
    // 1e38 is still a finite float, so a finiteness check alone would let it through; the scale
    // must also come down to the limit. The pose stays in place after the track has ended.
    EXPECT_FLOAT_EQ(node->findBone("b")->worldScaleX, SkeletonData::kMaxScale);
}

TEST_F(SkeletonPoseTest, AnAtlasWithoutPagesOrWithGarbageLoadsWithOneLogLine) {
    const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],
        "skins":{"default":{"s":{"a":{"width":20,"height":20}}}}})";
    // The first atlas is nothing but blank lines and names no page. The second has a page whose
    // size is not a number and a region placed far outside any page.
    for (const char* atlas : {"\n\n", "page.png\nsize: x,y\nr\n  xy: 99999999, 1\n"}) {
        SCOPED_TRACE(atlas);
        // Cleared on each pass so that the count below covers this atlas alone.
        logs.lines.clear();
        RefPtr<SkeletonData> d(SkeletonData::createFromJSON(json, "atlas.json", atlas, "spine/"));
        ASSERT_TRUE(d);
        EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
        // Bounds the region's x at 65536. An atlas that yields no regions passes this loop without
        // a check.
        for (const auto& r : d->getRegions()) EXPECT_LE(r.x, 1 << 16);
    }
}

}  // namespace
