// The sample skeletal figures: every skeleton shipped under spine/ and effect/
// loads with its atlas without a log line, is made of several parts that all
// find their region, and draws finite quads from an existing picture in every
// animation.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "play/RunnerSupport.h"

using namespace engine;
using namespace runnertest;

namespace {

class SampleFiguresTest : public RunnerEnv {
protected:
    void TearDown() override {
        SkeletonData::purgeCache();
        RunnerEnv::TearDown();
    }

    // Every skeleton beside its atlas, as paths under ui/.
    static std::vector<std::string> skeletons() {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(TEST_RESOURCES) / "ui";
        std::vector<std::string> out;
        for (const char* folder : {"spine", "effect"})
            for (const auto& e : fs::recursive_directory_iterator(root / folder))
                if (e.path().extension() == ".json" && fs::exists(fs::path(e.path()).replace_extension(".atlas")))
                    out.push_back(fs::relative(e.path(), root).generic_string());
        return out;
    }
};

TEST_F(SampleFiguresTest, EverySkeletonLoadsCleanlyAndDrawsSeveralPartsInEveryAnimation) {
    const std::vector<std::string> files = skeletons();
    ASSERT_GE(files.size(), 30u);
    for (const std::string& json : files) {
        SCOPED_TRACE(json);
        logs_.clear();
        const std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile(json, atlas));
        ASSERT_TRUE(s);
        EXPECT_TRUE(logs_.empty()) << logs_.front();
        const SkeletonData& data = *s->getSkeletonData();
        for (const auto& skin : data.getSkins())
            for (const auto& entry : skin.entries) EXPECT_GE(entry.attachment.region, 0) << entry.attachment.name;
        for (const auto& page : data.getPages()) EXPECT_FALSE(page.file.empty());
        EXPECT_GE(s->getQuads().size(), 2u);
        ASSERT_FALSE(data.getAnimations().empty());
        for (const auto& anim : data.getAnimations()) {
            s->setAnimation(0, anim.name, true);
            for (int step = 0; step < 4; ++step) {
                s->advance(anim.duration / 4.f + 1e-3f);
                EXPECT_GE(s->getQuads().size(), 1u) << anim.name;
                for (const SkeletonQuad& q : s->getQuads())
                    for (const Vec2& c : q.corners) ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << anim.name;
            }
        }
    }
    EXPECT_TRUE(logs_.empty());
}

// The frame's walk leaves out a skeleton whose extent is off the screen, so
// every pose of every sample figure, mixed from any animation into any
// other, must stay inside it (and the square must not be absurdly loose).
TEST_F(SampleFiguresTest, EveryPoseStaysInsideTheFiguresDrawExtent) {
    for (const std::string& json : skeletons()) {
        SCOPED_TRACE(json);
        const std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        for (const float scale : {1.f, 0.5f}) {
            RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile(json, atlas, scale));
            ASSERT_TRUE(s);
            const DrawExtent e = s->getDrawExtent();
            ASSERT_EQ(e.kind, DrawExtent::Box);
            float farthest = 0.f;
            auto check = [&](const std::string& what) {
                for (const SkeletonQuad& q : s->getQuads())
                    for (const Vec2& c : q.corners) {
                        ASSERT_TRUE(e.box.containsPoint(c)) << what << " at " << c.x << "," << c.y;
                        farthest = std::max({farthest, std::fabs(c.x), std::fabs(c.y)});
                    }
            };
            s->setDefaultMix(0.2f);
            const auto& anims = s->getSkeletonData()->getAnimations();
            for (size_t i = 0; i < anims.size(); ++i) {
                s->setAnimation(0, anims[i].name, false);
                s->addAnimation(0, anims[(i + 1) % anims.size()].name, true);
                for (int step = 0; step < 200 && s->getCurrent(0); ++step) {
                    s->advance(1.f / 60.f);
                    check(anims[i].name);
                    if (HasFatalFailure()) return;
                }
            }
            EXPECT_GT(farthest, e.box.size.width / 2.f / 16.f) << "the square is not far too loose";
        }
    }
}

}  // namespace
