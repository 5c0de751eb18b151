// The rasteriser on its own: clip boxes and masks (nested ones intersect) and
// the picture fast paths, checked against the per-pixel rule they implement.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/video/Canvas.h"

using namespace engine;

namespace {

constexpr int kW = 40, kH = 30;

// The red channel at pixel (column, row from the top).
int red(const Canvas& c, int col, int row) { return c.image().pixel(col, row)[0]; }

// A rectangle of design space as a polygon.
struct Box {
    Vec2 p[4];
    Box(float x0, float y0, float x1, float y1) : p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}} {}
};

// Which pixels a full-canvas red fill reached, as rows of '#' and '.'.
std::string coverage(const Canvas& c) {
    std::string out;
    for (int r = 0; r < c.height(); ++r) {
        for (int col = 0; col < c.width(); ++col) out += red(c, col, r) == 255 ? '#' : '.';
        out += '\n';
    }
    return out;
}

std::string expectedBox(int c0, int r0, int c1, int r1) {
    std::string out;
    for (int r = 0; r < kH; ++r) {
        for (int col = 0; col < kW; ++col) out += col >= c0 && col < c1 && r >= r0 && r < r1 ? '#' : '.';
        out += '\n';
    }
    return out;
}

void fillAll(Canvas& c) { c.fillConvex(Box(0, 0, kW, kH).p, 4, Rgba{255, 0, 0, 255}); }

}  // namespace

TEST(CanvasClip, ABoxLetsOnlyItsPixelsBeDrawnAndPopsBack) {
    Canvas c(kW, kH);
    c.pushClipBox(10, 5, 20, 25);  // design y 5..25 = rows 5..24 from the top
    fillAll(c);
    EXPECT_EQ(coverage(c), expectedBox(10, 5, 20, 25));
    c.popClip();
    EXPECT_EQ(c.clipDepth(), 0u);
    fillAll(c);
    EXPECT_EQ(coverage(c), expectedBox(0, 0, kW, kH));
}

TEST(CanvasClip, NestedBoxesAndMasksIntersect) {
    struct Case {
        const char* name;
        bool innerIsMask;
    };
    for (const Case& k : {Case{"box in box", false}, Case{"mask in box", true}}) {
        SCOPED_TRACE(k.name);
        Canvas c(kW, kH);
        c.pushClipBox(5, 0, 25, 30);
        if (k.innerIsMask) {
            c.beginMask();
            c.markMask(Box(15, 10, 35, 20).p, 4);
            c.pushMask(false);
        } else {
            c.pushClipBox(15, 10, 35, 20);
        }
        fillAll(c);
        // Columns 15..24 (the outer box ends at 25), design y 10..20 = rows 10..19.
        EXPECT_EQ(coverage(c), expectedBox(15, 10, 25, 20));
        c.popClip();
        fillAll(c);
        EXPECT_EQ(coverage(c), expectedBox(5, 0, 25, kH)) << "the outer clip holds after the inner one ends";
    }
}

TEST(CanvasClip, DisjointBoxesLeaveNothingAndClearDropsClips) {
    Canvas c(kW, kH);
    c.pushClipBox(0, 0, 10, 10);
    c.pushClipBox(20, 20, 30, 30);
    fillAll(c);
    EXPECT_EQ(coverage(c), expectedBox(0, 0, 0, 0));
    c.clear(Color4B(0, 0, 0, 255));
    EXPECT_EQ(c.clipDepth(), 0u);
    fillAll(c);
    EXPECT_EQ(coverage(c), expectedBox(0, 0, kW, kH));
}

// The fast paths of blit (unscaled rows copied, clear texels skipped, blocks
// blended, scaled rows gathered, tints, masks) give what the per-pixel rule
// gives: each covered pixel shows texel (ax x + bx, ay y + by), tinted, over
// what was there.
TEST(CanvasBlit, FastPathsMatchThePerPixelRule) {
    std::mt19937 rng(7);
    Image tex(37, 23);
    for (size_t i = 0; i < tex.rgba.size(); i += 4) {
        for (int ch = 0; ch < 3; ++ch) tex.rgba[i + ch] = static_cast<uint8_t>(rng());
        const unsigned kind = rng() % 4;  // runs of every kind of texel
        tex.rgba[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
    }
    struct Case {
        const char* name;
        float ax, ay;  // texels per pixel (negative: flipped)
        Rgba tint;
        bool masked;
    };
    const Rgba white{255, 255, 255, 255};
    const Case cases[] = {
        {"unscaled", 1.f, -1.f, white, false},
        {"enlarged", 0.37f, -0.5f, white, false},
        {"shrunk", 2.5f, -1.7f, white, false},
        {"flipped", -1.f, 1.f, white, false},
        {"tinted", 1.f, -1.f, {200, 90, 255, 128}, false},
        {"masked", 1.f, -1.f, white, true},
        {"scaled, tinted and masked", 0.8f, -0.6f, {10, 250, 100, 200}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas fast(kW, kH), slow(kW, kH);
        for (Canvas* c : {&fast, &slow}) {
            c->fillConvex(Box(0, 0, kW, kH).p, 4, [](float x, float y) {
                return Rgba{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 77, 255};
            });
            if (k.masked) {
                c->beginMask();
                c->markMask(Box(3, 3, 17, 26).p, 4);
                c->markMask(Box(22, 0, 31, 12).p, 4);
                c->pushMask(false);
            }
        }
        const float bx = k.ax > 0 ? 0.3f : 36.9f, by = k.ay < 0 ? 22.9f : 0.2f;
        const Box area(1.5f, 0.5f, 39.f, 29.2f);
        fast.blit(area.p, 4, tex, k.ax, bx, k.ay, by, 0, tex.width, 0, tex.height, k.tint);
        slow.fillConvex(area.p, 4, [&](float x, float y) -> Rgba {
            const float tx = k.ax * x + bx, ty = k.ay * y + by;
            if (!(tx >= 0 && tx < tex.width && ty >= 0 && ty < tex.height)) return {};
            const uint8_t* t = tex.pixel(static_cast<int>(tx), static_cast<int>(ty));
            auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); };
            return {mul(t[0], k.tint.r), mul(t[1], k.tint.g), mul(t[2], k.tint.b), mul(t[3], k.tint.a)};
        });
        int differing = 0;
        for (size_t i = 0; i < fast.image().rgba.size(); ++i) differing += fast.image().rgba[i] != slow.image().rgba[i];
        EXPECT_EQ(differing, 0);
    }
}

TEST(CanvasBlend, AddingSaturatesAndBlendingRoundsToNearest) {
    EXPECT_EQ(Canvas::addChannel(200, 255, 255), 255);
    EXPECT_EQ(Canvas::addChannel(10, 100, 128), 10 + 50);
    EXPECT_EQ(Canvas::blendChannel(0, 255, 128), 128);
    EXPECT_EQ(Canvas::blendChannel(255, 0, 128), 127);
    EXPECT_EQ(Canvas::blendChannel(37, 200, 0), 37);
    EXPECT_EQ(Canvas::blendChannel(37, 200, 255), 200);
}
