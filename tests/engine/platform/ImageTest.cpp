// Picture sizes from PNG and JPEG headers, and refusal of damaged ones.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageInfo.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/PlatformSupport.h"

using engine::ImageInfo;

namespace {

// Checks that a picture's format and size can be read from its leading bytes, first through files
// on the search path, then through byte vectors cut short or built by hand, and last through the
// texture cache. The inherited set-up points the search path at the assets folder, so bare file
// names resolve there, and it collects the log lines that the cache test counts. Success is the
// reader's bool result; the Header is an output that matters only after a true result, apart from
// the refusal test, which looks at it after failures.
class PlatformImageTest : public platform_test::PlatformEnv {};

TEST_F(PlatformImageTest, ReadsFixtureSizes) {
    struct Case {
        const char* file;
        ImageInfo::Format format;
        int w, h;
    } cases[] = {
        {"png_5x3.png", ImageInfo::Format::Png, 5, 3},
        {"jpeg_37x21.jpg", ImageInfo::Format::Jpeg, 37, 21},
        {"jpeg_prog_640x2.jpg", ImageInfo::Format::Jpeg, 640, 2},
        {"sheets/sheet_c.png", ImageInfo::Format::Png, 128, 128},
    };
    for (const Case& c : cases) {
        ImageInfo::Header h;
        // Fatal on purpose: after a failed read there is no size to compare, so the table stops
        // here.
        ASSERT_TRUE(ImageInfo::readFile(c.file, h)) << c.file;
        EXPECT_EQ(h.format, c.format) << c.file;
        EXPECT_EQ(h.width, c.w) << c.file;
        EXPECT_EQ(h.height, c.h) << c.file;
    }
}

TEST_F(PlatformImageTest, RefusesMissingAndBrokenFiles) {
    ImageInfo::Header h;
    EXPECT_FALSE(ImageInfo::readFile("broken.png", h));
    EXPECT_FALSE(ImageInfo::readFile("no_such.png", h));
    EXPECT_FALSE(ImageInfo::readFile("types.plist", h));
    // The same Header went through all three refusals and must still hold no width.
    EXPECT_EQ(h.width, 0);
}

TEST_F(PlatformImageTest, EveryTruncationIsSafe) {
    for (const char* file : {"png_5x3.png", "jpeg_37x21.jpg"}) {
        const std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile(file);
        ASSERT_FALSE(bytes.empty());
        size_t firstGood = 0;
        // Both ends count: n = 0 passes an empty vector, and n = bytes.size() passes the whole
        // file.
        for (size_t n = 0; n <= bytes.size(); ++n) {
            ImageInfo::Header h;
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);  // exact size, so ASan sees overreads
            // Zero stands for "none yet", so only the shortest accepted length is kept.
            if (ImageInfo::readHeader(cut.data(), cut.size(), h) && !firstGood) firstGood = n;
        }
        // The size is known once the header is complete, not before.
        EXPECT_GT(firstGood, 8u) << file;
        // Strictly less, so the size must be known before the last byte of the file has arrived.
        EXPECT_LT(firstGood, bytes.size()) << file;
    }
}

TEST_F(PlatformImageTest, RefusesBadJpegStructures) {
    const std::vector<std::vector<uint8_t>> bad = {
        {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08},                                // scan before any frame
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01},                                // length below 2
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x00, 0x00, 0x10},  // height 0 (DNL)
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0x12},              // junk where a marker belongs
        {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x02, 0xFF, 0xD9},                    // DHT is not a frame; then the end
    };
    for (const auto& bytes : bad) {
        ImageInfo::Header h;
        EXPECT_FALSE(ImageInfo::readHeader(bytes.data(), bytes.size(), h));
    }
    // A frame header after fill bytes and a restart marker still counts.
    const std::vector<uint8_t> good = {0xFF, 0xD8, 0xFF, 0xFF, 0xD0, 0xFF, 0xC1, 0x00, 0x0B,
                                       0x08, 0x01, 0x02, 0x03, 0x04, 0x01, 0x01, 0x11, 0x00};
    ImageInfo::Header h;
    ASSERT_TRUE(ImageInfo::readHeader(good.data(), good.size(), h));
    // A frame header gives height before width, high byte first: 01 02 is height 258, 03 04 is
    // width 772.
    EXPECT_EQ(h.width, 0x0304);
    EXPECT_EQ(h.height, 0x0102);
}

TEST_F(PlatformImageTest, TextureCacheSharesAndLogsMissingOnce) {
    auto* cache = engine::TextureCache::getInstance();
    // The cache is shared by the whole process, so textures left by an earlier test must go before
    // sharing is checked.
    cache->removeAllTextures();
    engine::Texture2D* a = cache->addImage("png_5x3.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 5);
    EXPECT_EQ(a->getPixelsHigh(), 3);
    EXPECT_EQ(a->getName(), "png_5x3.png");
    EXPECT_EQ(cache->addImage(platform_test::assetsDir() + "png_5x3.png"), a);  // same file, same texture

    EXPECT_EQ(cache->addImage("gone.png"), nullptr);
    // The repeat is deliberate: it must fail again without adding a second log line.
    EXPECT_EQ(cache->addImage("gone.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(logsContaining("gone.png"), 1);
    EXPECT_EQ(logsContaining("broken.png"), 1);
    cache->removeAllTextures();
}

}  // namespace
