// The picture writers: what they write decodes with the reference libraries
// to the size and the pixels asked for.
#include <gtest/gtest.h>

#include <string>

#include "common/DecodedImage.h"
#include "engine/platform/ImageInfo.h"
#include "engine/draw/ImageWriter.h"

namespace {

using engine::Color4B;
using engine::ImageWriter;

struct PngCase {
    int width, height;
    Color4B fill;
};

class PlatformPngWriter : public ::testing::TestWithParam<PngCase> {};

TEST_P(PlatformPngWriter, DecodesToTheSizeAndEveryPixel) {
    const PngCase& c = GetParam();
    const std::string png = ImageWriter::encodePng(c.width, c.height, c.fill);
    const decodedimage::Image image = decodedimage::decodePng(png);
    ASSERT_TRUE(image.ok) << image.error;
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint8_t* p = image.at(x, y);
            ASSERT_EQ(Color4B(p[0], p[1], p[2], p[3]), c.fill) << x << "," << y;
        }
    engine::ImageInfo::Header header;
    ASSERT_TRUE(engine::ImageInfo::readHeader(reinterpret_cast<const uint8_t*>(png.data()), png.size(), header));
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformPngWriter,
                         ::testing::Values(PngCase{1, 1, Color4B(1, 2, 3, 4)}, PngCase{1280, 720, Color4B(0, 0, 0, 0)},
                                           PngCase{3, 17, Color4B(255, 255, 255, 255)},
                                           PngCase{30, 20, Color4B(255, 0, 0, 128)}));

class PlatformJpegWriter : public ::testing::TestWithParam<int> {};

TEST_P(PlatformJpegWriter, DecodesToTheSizeAndTheGreyEverywhere) {
    const int grey = GetParam();
    // Odd sizes: partial blocks at the right and bottom edges.
    for (auto [w, h] : {std::pair{17, 9}, std::pair{1, 1}, std::pair{714, 298}}) {
        const std::string jpg = ImageWriter::encodeJpeg(w, h, static_cast<uint8_t>(grey));
        const decodedimage::Image image = decodedimage::decodeJpeg(jpg);
        ASSERT_TRUE(image.ok) << image.error;
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        ASSERT_EQ(image.channels, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(*image.at(x, y), grey) << w << "x" << h << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformJpegWriter, ::testing::Values(0, 1, 127, 128, 200, 255));

TEST(PlatformImageWriter, RefusesSizesOutsideOneTo16384) {
    EXPECT_EQ(ImageWriter::encodePng(0, 5, Color4B()), "");
    EXPECT_EQ(ImageWriter::encodePng(16385, 1, Color4B()), "");
    EXPECT_EQ(ImageWriter::encodeJpeg(5, 70000, 0), "");
    EXPECT_EQ(ImageWriter::encodeJpeg(-1, 5, 0), "");
    EXPECT_NE(ImageWriter::encodeJpeg(16384, 1, 0), "");
}

}  // namespace
