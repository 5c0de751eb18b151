/*
 * Plays the logo scene one frame at a time and checks which logos a channel gets, how a logo
 * fades, and when the loading scene takes over. The channel is the static SDKDelegate::CurChannel,
 * which has to be set before LogoScene::create(). After that, time passes through frames(), so the
 * expectations sit on exact frame numbers. The helpers look at the scene from outside, through its
 * child list and the director.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/InitScene.h"
#include "app/LogoScene.h"
#include "kit/SDKDelegate.h"
#include "engine/draw/LayerGradient.h"
#include "engine/draw/Sprite.h"

namespace {

using namespace engine;

// 3.5 s at 60 frames a second; each logo's fade sequence takes its first
// step in the frame after it was started, so logo k's last frame is k * 211.
constexpr int kLogoFrames = 210;

LayerGradient* background(LogoScene* scene) {
    return scene->getChildrenCount() ? dynamic_cast<LayerGradient*>(scene->getChildren()[0]) : nullptr;
}

// Null unless the layer has exactly one child, so a leftover logo beside the new one fails a test
// just as a missing one does.
Sprite* shownLogo(LogoScene* scene) {
    LayerGradient* layer = background(scene);
    if (!layer || layer->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<Sprite*>(layer->getChildren()[0]);
}

bool loadingSceneRuns() { return dynamic_cast<InitScene*>(Director::getInstance()->getRunningScene()) != nullptr; }

class LogoSceneTest : public apptest::AppEnv {};

TEST_F(LogoSceneTest, ChannelsPickTheirLogosAndColours) {
    struct Case {
        int channel;
        std::vector<std::string> logos;
    };
    // An unknown channel (3 or -1) gets an empty list, not the default logo.
    const std::vector<Case> cases = {
        {SDKDelegate::kChannelNone, {"logo/0.jpg"}},
        {SDKDelegate::kChannelXiaomi, {"logo/0.jpg"}},
        {SDKDelegate::kChannelEgame, {"logo/egame1.png", "logo/0.jpg"}},
        {3, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SDKDelegate::CurChannel = c.channel;
        // Both vectors start filled, so initLogo has to replace their contents; appending would
        // leave "stale" or a black entry behind.
        std::vector<std::string> logos = {"stale"};
        std::vector<Color3B> colours = {Color3B::BLACK, Color3B::BLACK};
        SDKDelegate::initLogo(logos, colours);
        EXPECT_EQ(logos, c.logos) << "channel " << c.channel;
        EXPECT_EQ(colours, std::vector<Color3B>(c.logos.size(), Color3B::WHITE)) << "channel " << c.channel;
    }
}

TEST_F(LogoSceneTest, ChannelNames) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "none"}, {1, "xiaomi"}, {2, "egame"}, {3, "none"}, {-1, "none"}};
    for (const auto& [channel, name] : cases) {
        SDKDelegate::CurChannel = channel;
        EXPECT_EQ(SDKDelegate::getChannelID(), name) << channel;
    }
}

TEST_F(LogoSceneTest, OneLogoFadesInHoldsFadesOutThenTheLoadingSceneFollows) {
    SDKDelegate::CurChannel = SDKDelegate::kChannelNone;
    // The reference keeps the scene alive after the director has dropped it, which the last check
    // needs.
    RefPtr<LogoScene> scene(LogoScene::create());
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene.get());
    LayerGradient* layer = background(scene.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(1280.f, 720.f));
    EXPECT_EQ(layer->getStartColor(), Color3B::WHITE);
    EXPECT_EQ(layer->getEndColor(), Color3B::WHITE);

    Sprite* logo = shownLogo(scene.get());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFileName(), "logo/0.jpg");
    EXPECT_EQ(logo->getPosition(), Vec2(640.f, 360.f));
    EXPECT_EQ(logo->getOpacity(), 0);

    frames(61);  // clock 1.0: faded in
    EXPECT_EQ(logo->getOpacity(), 255);
    frames(90);  // held 1.5 s
    EXPECT_EQ(logo->getOpacity(), 255);
    // 181 frames put the clock at 3.0 s, the middle of the fade from 2.5 to 3.5 s, so the opacity
    // is near 127.
    frames(30);  // half way out
    EXPECT_GT(logo->getOpacity(), 100);
    EXPECT_LT(logo->getOpacity(), 155);
    // 61 + 90 + 30 = 181 frames have run, so this stops at frame 210, one before the change of
    // scene.
    frames(kLogoFrames - 181);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene.get()) << "still the logo after 210 frames";
    frames(1);
    EXPECT_TRUE(loadingSceneRuns());
    EXPECT_EQ(shownLogo(scene.get()), nullptr) << "the logo removed itself";
}

TEST_F(LogoSceneTest, EgameShowsItsLogoFirstThenOurs) {
    SDKDelegate::CurChannel = SDKDelegate::kChannelEgame;
    RefPtr<LogoScene> scene(LogoScene::create());
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene.get());
    ASSERT_NE(shownLogo(scene.get()), nullptr);
    EXPECT_EQ(shownLogo(scene.get())->getFileName(), "logo/egame1.png");
    EXPECT_EQ(scene->getIndex(), 0);

    // Frame 211 ends the first logo and puts up the second, still transparent.
    frames(kLogoFrames + 1);
    ASSERT_NE(shownLogo(scene.get()), nullptr);
    EXPECT_EQ(shownLogo(scene.get())->getFileName(), "logo/0.jpg");
    EXPECT_EQ(shownLogo(scene.get())->getOpacity(), 0);
    EXPECT_EQ(scene->getIndex(), 1);

    // 211 + 210 = 421; the next frame is 2 * 211 = 422, where the second logo ends.
    frames(kLogoFrames);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene.get());
    frames(1);
    EXPECT_TRUE(loadingSceneRuns());
}

TEST_F(LogoSceneTest, WithoutLogosFrameOneShowsTheLogoSceneAndTheLoadingSceneFollowsAtItsEnd) {
    SDKDelegate::CurChannel = 5;
    RefPtr<LogoScene> scene(LogoScene::create());
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->getLogos().empty());
    Director::getInstance()->runWithScene(scene.get());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene.get());
    const Node* layer = background(scene.get());
    ASSERT_NE(layer, nullptr);

    frames(1);
    bool drawnInFrameOne = false;
    // The render list still holds what the frame drew, although the running scene has already
    // changed by then.
    for (const RenderCommand& c : Director::getInstance()->getRenderList().commands())
        if (c.node == layer) drawnInFrameOne = true;
    EXPECT_TRUE(drawnInFrameOne) << "frame 1 draws the logo scene";
    EXPECT_TRUE(loadingSceneRuns()) << "the loading scene runs from the end of frame 1";
}

}  // namespace
