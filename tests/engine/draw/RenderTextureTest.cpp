// Render textures: what a recording holds, the screenshot sprite, and saved picture files.

#include <nlohmann/json.hpp>

#include "common/DecodedImage.h"
#include "engine/draw/DrawSupport.h"
#include "engine/platform/ImageInfo.h"
#include "engine/draw/ImageWriter.h"
#include "engine/draw/RenderTexture.h"
#include "engine/draw/Sprite.h"
#include "NodeInspector.h"

using namespace engine;

namespace {

// Decodes the PNG with libpng and checks its size and that every pixel is `expected`.
void checkPng(const std::string& png, int w, int h, Color4B expected) {
    const decodedimage::Image image = decodedimage::decodePng(png);
    ASSERT_TRUE(image.ok) << image.error;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.at(x, y);
            ASSERT_EQ(Color4B(p[0], p[1], p[2], p[3]), expected) << x << "," << y;
        }
}

class DrawRenderTextureTest : public draw_test::DrawEnv {};

TEST_F(DrawRenderTextureTest, RecordsWhatWasVisited) {
    Scene* scene = runScene();
    scene->addChild(Sprite::create("png_5x3.png"));
    scene->addChild(Sprite::createWithSpriteFrameName("a_coin.png"));
    Sprite* hidden = Sprite::create("png_5x3.png");
    hidden->setVisible(false);
    scene->addChild(hidden);

    RenderTexture* rt = RenderTexture::create(1280, 720, RenderTexture::PixelFormat::RGBA8888,
                                              RenderTexture::DepthStencilFormat::D24S8);
    ASSERT_NE(rt, nullptr);
    Texture2D* texture = rt->getTexture();
    EXPECT_EQ(texture->getName(), "render:1280x720");
    EXPECT_EQ(texture->getContentSize(), Size(1280, 720));
    rt->begin();
    EXPECT_TRUE(rt->isRecording());
    rt->record(scene);
    rt->end();
    EXPECT_FALSE(rt->isRecording());
    EXPECT_EQ(rt->getRecordedRoots(), std::vector<std::string>{"Scene"});
    EXPECT_EQ(rt->getRecordedNodeCount(), 2u);  // two visible sprites
    EXPECT_EQ(texture->getSource(), "Scene, 2 nodes");
    EXPECT_EQ(rt->getTexture(), texture);  // one texture for the texture's life
    EXPECT_TRUE(rt->getSprite()->isFlippedY());

    // Recording outside begin/end is refused with a line; a new begin forgets the old.
    rt->record(scene);
    EXPECT_EQ(logsContaining("outside begin/end"), 1);
    rt->begin();
    rt->end();
    EXPECT_EQ(texture->getSource(), "nothing, 0 nodes");
    EXPECT_EQ(RenderTexture::create(0, 720), nullptr);
    EXPECT_EQ(RenderTexture::create(20000, 720), nullptr);
}

TEST_F(DrawRenderTextureTest, ScreenSpriteIsTheRunningSceneUpsideDown) {
    Scene* scene = runScene();
    scene->addChild(Sprite::create("jpeg_37x21.jpg"));
    frame();
    Sprite* shot = RenderTexture::createScreenSprite();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getContentSize(), Size(1280, 720));
    EXPECT_EQ(shot->getScaleY(), -1.f);
    EXPECT_EQ(shot->getScaleX(), 1.f);
    EXPECT_EQ(shot->getTexture()->getSource(), "Scene, 1 nodes");
    // It survives its render texture (gone with this frame's pool drain).
    RefPtr<Sprite> keep(shot);
    frame();
    EXPECT_EQ(keep->getTexture()->getPixelsWide(), 1280);
    nlohmann::json dump = NodeInspector().state(*keep);
    EXPECT_EQ(dump["file"], "render:1280x720");
}

TEST_F(DrawRenderTextureTest, SavedPngIsValidAndTheCallbackComesNextFrame) {
    runScene();
    RenderTexture* rt = RenderTexture::create(30, 20);
    rt->beginWithClear(1, 0, 0, 0.5f);
    rt->end();
    std::string calledWith;
    int calls = 0;
    ASSERT_TRUE(rt->saveToFile("_tempshoot_.png", true, [&](RenderTexture* from, const std::string& path) {
        EXPECT_EQ(from, rt);
        calledWith = path;
        ++calls;
    }));
    const std::string path = FileUtils::getInstance()->getWritablePath() + "_tempshoot_.png";
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(path));  // written at once
    EXPECT_EQ(calls, 0);                                       // called back later
    frame();  // the render texture's own autorelease is drained here too; the task keeps it
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, path);
    frame();
    EXPECT_EQ(calls, 1);
    checkPng(FileUtils::getInstance()->getStringFromFile(path), 30, 20, Color4B(255, 0, 0, 128));
}

TEST_F(DrawRenderTextureTest, SavedJpegIsReadableAndBadNamesAreRefused) {
    runScene();
    RenderTexture* rt = RenderTexture::create(714, 298);
    rt->begin();
    rt->end();
    ASSERT_TRUE(rt->saveToFile("_tempshoot_.jpg", false));
    ImageInfo::Header h;
    ASSERT_TRUE(ImageInfo::readFile(FileUtils::getInstance()->getWritablePath() + "_tempshoot_.jpg", h));
    EXPECT_EQ(h.format, ImageInfo::Format::Jpeg);
    EXPECT_EQ(h.width, 714);
    EXPECT_EQ(h.height, 298);
    const std::string jpg =
        FileUtils::getInstance()->getStringFromFile(FileUtils::getInstance()->getWritablePath() + "_tempshoot_.jpg");
    const decodedimage::Image image = decodedimage::decodeJpeg(jpg);
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.width, 714);
    EXPECT_EQ(image.height, 298);

    bool called = false;
    EXPECT_FALSE(rt->saveToFile("shot.bmp", true, [&](RenderTexture*, const std::string&) { called = true; }));
    EXPECT_FALSE(
        rt->saveToFile("no_such_folder/shot.png", true, [&](RenderTexture*, const std::string&) { called = true; }));
    frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(logsContaining("shot.bmp"), 1);
}

}  // namespace
