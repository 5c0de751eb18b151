// The parallax background: whole-pixel steps with the carried fraction, the
// wrap of a stratum's two copies, tiled-map strata, emptied and unloadable
// strata, the carry shared across runs, and the play scene's strata moving
// with the camera.
#include <set>
#include <string>
#include <vector>

#include "engine/draw/Sprite.h"
#include "engine/media/TMXTiledMap.h"
#include "play/CBGLayer.h"
#include "play/PlayScene.h"
#include "play/WorldSupport.h"

using namespace engine;
using namespace worldtest;

namespace {

// Drives a background layer by hand and checks where the two copies of a stratum stand. A test
// fills a stratum with addBgLayer, then calls updateFrame with a camera advance; the advance times
// the factor, plus the fraction left from before, moves both copies by whole pixels. That fraction
// belongs to the mark and not to a layer object, so the fixture zeroes it before each test and
// scrolled before each recording. The tests on reuse compare a recording of a plain layer with one
// whose copies were used or prepared earlier.
constexpr CBGLayer::DISTANCE_MARK kAll[] = {CBGLayer::DISTANCE_MARK_FAR, CBGLayer::DISTANCE_MARK_CENTER,
                                            CBGLayer::DISTANCE_MARK_NEAR};

class BackgroundTest : public WorldEnv {
protected:
    void SetUp() override {
        WorldEnv::SetUp();
        // The carry is static, so a remainder from an earlier test would shift the first step:
        // with 0.5 left over, an advance of 3 at factor 0.5 would move 2 pixels instead of 1.
        for (auto mark : kAll) CBGLayer::setCarry(mark, 0.f);
    }

    // Each frame of the near stratum: where the copies stand, what they show, and any hidden tile.
    static std::vector<std::string> scrolled(CBGLayer* back) {
        // Two recordings can only match if both start from the same fraction.
        CBGLayer::setCarry(CBGLayer::DISTANCE_MARK_NEAR, 0.f);
        std::vector<std::string> shown;
        for (int frame = 0; frame < 120; ++frame) {
            std::string line;
            for (const Node* copy :
                 {back->getFirst(CBGLayer::DISTANCE_MARK_NEAR), back->getSecond(CBGLayer::DISTANCE_MARK_NEAR)}) {
                // The copies are read in role order, left one first, so a missed or extra wrap
                // changes the text as much as a wrong position does.
                line += std::to_string(copy->getPositionX()) + "," + std::to_string(copy->getPositionY()) + " " +
                        std::to_string(copy->getLocalZOrder()) + " " + std::to_string(copy->isVisible()) + " " +
                        std::to_string(copy->getContentSize().width) + " | ";
                // Sprites skip this part. The unchecked cast relies on a tiled map having only
                // layers as children.
                if (auto* map = dynamic_cast<const TMXTiledMap*>(copy))
                    for (const Node* layer : map->getChildren())
                        line += std::to_string(static_cast<const TMXLayer*>(layer)->getHiddenTileCount()) + " " +
                                std::to_string(layer->getPositionX()) + " ";
            }
            shown.push_back(line);
            // The state is recorded before the step, so entry 0 is the starting layout. At factor
            // 0.6 a step is 22.2 pixels, about 2642 by the last entry, which takes both the 1400
            // pixel picture and the 2048 pixel map past a wrap.
            back->updateFrame(37.f);
        }
        return shown;
    }
};

TEST_F(BackgroundTest, HalfFactorStepsWholePixelsAndCarriesTheHalf) {
    CBGLayer* back = CBGLayer::create();
    back->addBgLayer("bg/far_forest.png", 0.f, 0.5f, CBGLayer::DISTANCE_MARK_FAR);
    Node* first = back->getFirst(CBGLayer::DISTANCE_MARK_FAR);
    Node* second = back->getSecond(CBGLayer::DISTANCE_MARK_FAR);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(first), nullptr) << "a picture makes sprites";
    EXPECT_EQ(first->getContentSize(), Size(1400.f, 720.f));
    // With the anchor in the corner a copy's x is its left edge, so an offset of one width, 1400,
    // leaves neither gap nor overlap.
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(second->getPositionX(), 1400.f) << "side by side";
    EXPECT_EQ(first->getLocalZOrder(), 32);
    // Pixels moved and carry left after each advance of 3: 3 x 0.5 = 1.5 moves 1 and keeps 0.5,
    // then 1.5 + 0.5 = 2 moves 2 and keeps nothing.
    struct Step {
        float moved;
        float carry;
    } steps[] = {{1.f, 0.5f}, {2.f, 0.f}, {1.f, 0.5f}, {2.f, 0.f}};
    float x = 0.f;
    for (const Step& step : steps) {
        back->updateFrame(3.f);
        x -= step.moved;
        EXPECT_EQ(first->getPositionX(), x);
        EXPECT_EQ(second->getPositionX(), x + 1400.f);
        EXPECT_EQ(CBGLayer::getCarry(CBGLayer::DISTANCE_MARK_FAR), step.carry);
    }
    // Leftward movement only: a backward advance carries negative fractions toward zero.
    back->updateFrame(-3.f);
    // The carry was 0, so -1.5 splits into 1 pixel to the right and -0.5 kept. Rounding down would
    // give 2 pixels and a carry of 0.5.
    EXPECT_EQ(first->getPositionX(), x + 1.f);
    EXPECT_EQ(CBGLayer::getCarry(CBGLayer::DISTANCE_MARK_FAR), -0.5f);
}

// A copy is out once its right edge reaches x 0, here at -1400. The check follows the move within
// the same updateFrame, and the roles are then exchanged so that first remains the left copy.
TEST_F(BackgroundTest, TheLeftCopyJumpsBehindTheOtherOnceOutAndAtMostOnceAFrame) {
    CBGLayer* back = CBGLayer::create();
    back->addBgLayer("bg/far_snow.png", 0.f, 1.f, CBGLayer::DISTANCE_MARK_FAR);
    Node* a = back->getFirst(CBGLayer::DISTANCE_MARK_FAR);
    Node* b = back->getSecond(CBGLayer::DISTANCE_MARK_FAR);
    back->updateFrame(1399.f);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR), a) << "one pixel still on screen";
    back->updateFrame(1.f);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR), b) << "the two swapped roles";
    EXPECT_EQ(b->getPositionX(), 0.f);
    EXPECT_EQ(a->getPositionX(), 1400.f);
    // 3000 px in one frame: one wrap now, the other left for the next frame.
    back->updateFrame(3000.f);
    // The move takes b to -3000 and a to -1600; b is then put one width after a, at -1600 + 1400 =
    // -200. By now a is out as well, but has to wait.
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR), a);
    EXPECT_EQ(a->getPositionX(), -1600.f);
    EXPECT_EQ(b->getPositionX(), -200.f);
    // An advance of 0 still runs the wrap check, which sends a to -200 + 1400 = 1200.
    back->updateFrame(0.f);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR), b);
    EXPECT_EQ(a->getPositionX(), 1200.f);
}

TEST_F(BackgroundTest, TmxNamesMakeTiledMapsAndEmptyOrBadNamesEmptyTheStratum) {
    CBGLayer* back = CBGLayer::create();
    back->addBgLayer("bg/far_snow.png", 0.f, 0.1f, CBGLayer::DISTANCE_MARK_FAR);
    back->addBgLayer("bg/center_snow.png", 0.f, 0.3f, CBGLayer::DISTANCE_MARK_CENTER);
    back->addBgLayer("bg/near_snow.tmx", 0.f, 0.6f, CBGLayer::DISTANCE_MARK_NEAR);
    auto* tiled = dynamic_cast<TMXTiledMap*>(back->getFirst(CBGLayer::DISTANCE_MARK_NEAR));
    ASSERT_NE(tiled, nullptr) << "a name holding .tmx makes tiled maps";
    EXPECT_NE(dynamic_cast<TMXTiledMap*>(back->getSecond(CBGLayer::DISTANCE_MARK_NEAR)), nullptr);
    EXPECT_EQ(tiled->getContentSize(), Size(2048.f, 192.f));
    EXPECT_EQ(back->getSecond(CBGLayer::DISTANCE_MARK_NEAR)->getPositionX(), 2048.f);
    // Three strata of two copies each. The later counts of 4 and 2 show that emptying a stratum
    // takes both its copies out of the layer.
    EXPECT_EQ(back->getChildrenCount(), 6u);

    // A stage switch to a level without a near stratum: far and centre replaced, near gone.
    back->updateFrame(100.f);
    // The advance of 100 has moved the old far copies 10 pixels left, so the position of 0 checked
    // below can only come from the replacement.
    back->addBgLayer("bg/far_bonus.png", 0.f, 0.2f, CBGLayer::DISTANCE_MARK_FAR);
    back->addBgLayer("bg/center_bonus.png", 0.f, 0.4f, CBGLayer::DISTANCE_MARK_CENTER);
    // The 0.9 passed with the empty name is ignored, which is why 0.6 is read back.
    back->addBgLayer("", 0.f, 0.9f, CBGLayer::DISTANCE_MARK_NEAR);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_NEAR), nullptr);
    EXPECT_EQ(back->getSecond(CBGLayer::DISTANCE_MARK_NEAR), nullptr);
    EXPECT_EQ(back->getFactor(CBGLayer::DISTANCE_MARK_NEAR), 0.6f) << "an emptied stratum keeps its factor";
    EXPECT_EQ(back->getChildrenCount(), 4u);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR)->getPositionX(), 0.f) << "new strata start at x 0";
    EXPECT_EQ(back->getFactor(CBGLayer::DISTANCE_MARK_CENTER), 0.4f);
    back->updateFrame(10.f);  // the empty stratum is skipped
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_FAR)->getPositionX(), -2.f);

    // A failed load does not keep the old picture: the centre stratum loses the copies it had.
    back->addBgLayer("bg/no_such_picture.png", 0.f, 0.5f, CBGLayer::DISTANCE_MARK_CENTER);
    EXPECT_EQ(back->getFirst(CBGLayer::DISTANCE_MARK_CENTER), nullptr);
    EXPECT_EQ(logsContaining("CBGLayer: background bg/no_such_picture.png cannot be loaded"), 1);
    back->addBgLayer("bg/far_bonus.png", 0.f, 0.5f, static_cast<CBGLayer::DISTANCE_MARK>(16));
    EXPECT_EQ(back->getChildrenCount(), 2u) << "another mark changes nothing";
}

TEST_F(BackgroundTest, AStratumOfAPictureShownBeforeTakesItsCopiesBackAsNewOnes) {
    constexpr auto kNear = CBGLayer::DISTANCE_MARK_NEAR;
    for (const char* picture : {"bg/near_snow.tmx", "bg/far_snow.png"}) {
        SCOPED_TRACE(picture);
        CBGLayer* fresh = CBGLayer::create();
        fresh->addBgLayer(picture, 10.f, 0.6f, kNear);
        const std::vector<std::string> expected = scrolled(fresh);

        CBGLayer* back = CBGLayer::create();
        back->addBgLayer(picture, 10.f, 0.6f, kNear);
        // Holding both copies keeps their addresses from being given to new nodes, so equal
        // pointers below mean the same objects.
        const RefPtr<Node> first(back->getFirst(kNear)), second(back->getSecond(kNear));
        scrolled(back);
        if (auto* map = dynamic_cast<TMXTiledMap*>(first.get())) {
            auto* layer = static_cast<TMXLayer*>(map->getChildren().at(0));
            // The recording includes the hidden tile count, so a tile still hidden when the copies
            // return would break the final comparison.
            layer->setTileVisible(Vec2(0.f, 2.f), false);
            ASSERT_EQ(layer->getHiddenTileCount(), 1u);
        }
        back->addBgLayer("bg/center_snow.png", 0.f, 0.6f, kNear);
        back->addBgLayer(picture, 10.f, 0.6f, kNear);
        // Compared as a set, since the wrap during the scroll has swapped which copy is first.
        const std::set<Node*> before = {first.get(), second.get()};
        EXPECT_EQ((std::set<Node*>{back->getFirst(kNear), back->getSecond(kNear)}), before) << "the same copies";
        EXPECT_EQ(scrolled(back), expected);
    }
}

// prepareCopies makes the pair ahead of time, for a picture that preload has read, and addBgLayer
// then takes that pair instead of building one.
TEST_F(BackgroundTest, PreparedCopiesServeTheFirstStratumOfTheirPictureAsNewOnes) {
    constexpr auto kNear = CBGLayer::DISTANCE_MARK_NEAR;
    logs_.clear();
    CBGLayer::create()->prepareCopies("bg/no_such_picture.png");
    EXPECT_EQ(logsContaining("no_such_picture"), 0) << "a picture the run's start did not read is not tried";
    for (const char* picture : {"bg/near_snow.tmx", "bg/far_snow.png"}) {
        SCOPED_TRACE(picture);
        CBGLayer::preload(picture);
        CBGLayer* fresh = CBGLayer::create();
        fresh->addBgLayer(picture, 10.f, 0.6f, kNear);
        const std::vector<std::string> expected = scrolled(fresh);

        CBGLayer* back = CBGLayer::create();
        back->prepareCopies(picture);
        back->prepareCopies(picture);
        EXPECT_EQ(back->getSpareCount(), 2u) << "two copies, once";
        back->addBgLayer(picture, 10.f, 0.6f, kNear);
        EXPECT_EQ(back->getSpareCount(), 0u) << "the stratum took them";
        EXPECT_EQ(scrolled(back), expected);
        // Prepared once: a second stratum of the picture at once makes new copies.
        CBGLayer* other = CBGLayer::create();
        other->prepareCopies(picture);
        other->addBgLayer(picture, 10.f, 0.6f, kNear);
        // The near stratum is still showing the prepared pair, so handing it out again would put
        // one node into two strata.
        other->addBgLayer(picture, 10.f, 0.6f, CBGLayer::DISTANCE_MARK_FAR);
        EXPECT_NE(other->getFirst(CBGLayer::DISTANCE_MARK_FAR), nullptr);
        EXPECT_NE(other->getFirst(CBGLayer::DISTANCE_MARK_FAR), other->getFirst(kNear));
    }
}

TEST_F(BackgroundTest, TheCarryOutlivesTheLayerAndCarriesIntoTheNextRun) {
    CBGLayer* first = CBGLayer::create();
    first->retain();
    first->addBgLayer("bg/far_forest.png", 0.f, 0.5f, CBGLayer::DISTANCE_MARK_FAR);
    // 1 x 0.5 is less than a pixel: nothing moves, and 0.5 waits under the far mark for whichever
    // layer advances next.
    first->updateFrame(1.f);
    EXPECT_EQ(first->getFirst(CBGLayer::DISTANCE_MARK_FAR)->getPositionX(), 0.f);
    first->release();
    CBGLayer* next = CBGLayer::create();
    next->addBgLayer("bg/far_forest.png", 0.f, 0.5f, CBGLayer::DISTANCE_MARK_FAR);
    next->updateFrame(1.f);
    EXPECT_EQ(next->getFirst(CBGLayer::DISTANCE_MARK_FAR)->getPositionX(), -1.f) << "0.5 carried + 0.5";
}

TEST_F(BackgroundTest, PlaySceneStrataFollowTheCameraByTheirFactors) {
    PlayScene* scene = PlayScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    CBGLayer* back = scene->getBackgroundLayer();
    MapLayer* world = scene->getMapLayer();
    ASSERT_NE(back->getFirst(CBGLayer::DISTANCE_MARK_NEAR), nullptr) << "the level's sample strata load";
    hostFrames(300);
    // With the view still at 0, the comparisons below would also pass for strata that never move.
    ASSERT_GT(world->getViewX(), 0.f);
    for (auto mark : kAll) {
        SCOPED_TRACE(static_cast<int>(mark));
        Node* node = back->getFirst(mark);
        ASSERT_NE(node, nullptr);
        // No wrap yet at these factors: the strata moved viewX x factor, in whole pixels.
        const float moved = -node->getPositionX();
        EXPECT_EQ(moved, static_cast<float>(static_cast<int>(moved)));
        // The position alone trails the camera by up to a pixel; adding the carry restores the
        // product. At viewX 1001 and factor 0.3 that is 300 moved plus 0.3 carried.
        EXPECT_NEAR(moved + CBGLayer::getCarry(mark), world->getViewX() * back->getFactor(mark), 0.01f);
    }
}

}  // namespace
