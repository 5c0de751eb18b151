// Render textures: what a recording holds, the screenshot sprite, and saved picture files.
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "engine/draw/DrawSupport.h"
#include "engine/platform/ImageInfo.h"
#include "engine/platform/ImageWriter.h"
#include "engine/draw/RenderTexture.h"
#include "engine/draw/Sprite.h"

using namespace engine;

namespace {

uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint8_t(s[at + 3]);
}

// Checks a PNG the way a decoder would: signature, chunk CRCs, IHDR, the
// inflated rows; returns the first pixel (RGBA) or fails.
void checkPng(const std::string& png, int w, int h, Color4B expectedPixel) {
    ASSERT_GE(png.size(), 8u);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    size_t at = 8;
    std::string idat;
    bool sawEnd = false;
    while (at + 12 <= png.size()) {
        const uint32_t len = be32(png, at);
        ASSERT_LE(at + 12 + len, png.size());
        const std::string kind = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 4, 4 + len);
        const uint32_t crc = be32(png, at + 8 + len);
        ASSERT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())) << kind;
        if (kind == "IHDR") {
            EXPECT_EQ(be32(png, at + 8), uint32_t(w));
            EXPECT_EQ(be32(png, at + 12), uint32_t(h));
            EXPECT_EQ(png[at + 16], 8);  // bit depth
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        } else if (kind == "IDAT") {
            idat += png.substr(at + 8, len);
        } else if (kind == "IEND") {
            sawEnd = true;
        }
        at += 12 + len;
    }
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(at, png.size());
    std::string raw(size_t(h) * (1 + size_t(w) * 4), '\x7f');
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLen,
                         reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(rawLen, raw.size());
    for (int y = 0; y < h; y += std::max(1, h / 7)) {
        const size_t row = size_t(y) * (1 + size_t(w) * 4);
        EXPECT_EQ(raw[row], 0);  // filter none
        const size_t px = row + 1 + size_t(w - 1) * 4;
        EXPECT_EQ(Color4B(uint8_t(raw[px]), uint8_t(raw[px + 1]), uint8_t(raw[px + 2]), uint8_t(raw[px + 3])),
                  expectedPixel);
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
    nlohmann::json dump;
    keep->dumpState(dump);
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
    EXPECT_EQ(calls, 0);                                        // called back later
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
    const std::string jpg = FileUtils::getInstance()->getStringFromFile(FileUtils::getInstance()->getWritablePath() +
                                                                       "_tempshoot_.jpg");
    EXPECT_EQ(jpg.substr(jpg.size() - 2), "\xFF\xD9");

    bool called = false;
    EXPECT_FALSE(rt->saveToFile("shot.bmp", true, [&](RenderTexture*, const std::string&) { called = true; }));
    EXPECT_FALSE(rt->saveToFile("no_such_folder/shot.png", true, [&](RenderTexture*, const std::string&) { called = true; }));
    frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(logsContaining("shot.bmp"), 1);
}

TEST(DrawImageWriter, EncodesSolidPictures) {
    checkPng(ImageWriter::encodePng(1, 1, Color4B(1, 2, 3, 4)), 1, 1, Color4B(1, 2, 3, 4));
    checkPng(ImageWriter::encodePng(1280, 720, Color4B(0, 0, 0, 0)), 1280, 720, Color4B(0, 0, 0, 0));
    for (int grey : {0, 1, 127, 128, 200, 255}) {
        const std::string jpg = ImageWriter::encodeJpeg(17, 9, static_cast<uint8_t>(grey));
        ImageInfo::Header h;
        ASSERT_TRUE(ImageInfo::readHeader(reinterpret_cast<const uint8_t*>(jpg.data()), jpg.size(), h)) << grey;
        EXPECT_EQ(h.width, 17);
        EXPECT_EQ(h.height, 9);
    }
    EXPECT_EQ(ImageWriter::encodePng(0, 5, Color4B()), "");
    EXPECT_EQ(ImageWriter::encodeJpeg(5, 70000, 0), "");
}

}  // namespace
