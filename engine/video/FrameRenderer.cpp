/*
 * Paints a list of render commands onto a Canvas in software. render clears the canvas and hands
 * the commands, in list order, to Impl::draw, which picks a routine by the command's kind; clip
 * commands push and pop canvas clips around the drawing between them. The picture routines work
 * out which texel belongs to a point of node space and leave the filling to the canvas, by whole
 * rows where the transform is axis-aligned and pixel by pixel otherwise. Decoded pictures and
 * rendered texts stay cached in Impl from frame to frame.
 */
#include "engine/video/FrameRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/FontMetrics.h"
#include "engine/platform/Utf8.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/LayerGradient.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/TMXLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// On reaching this count text() empties its whole cache instead of choosing entries to drop, which
// bounds the memory taken by texts that keep changing.
constexpr size_t kMaxCachedTexts = 512;
const char* const kPlaceholderFont = "fonts/gamefont.ttf";

// Multiplies two values that stand for 0 to 1 as 0 to 255, rounded: 255 leaves the other
// unchanged, and 200 by 128 gives 25727 / 255 = 100.
uint8_t mul8(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Channels outside 0 to 1 are clamped before the conversion, and just the alpha is scaled by the
// opacity: alpha 0.5 becomes 128, and 64 at opacity 128.
Rgba toRgba(const Color4F& c, uint8_t opacity) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), mul8(ch(c.a), opacity)};
}

// The texel of an image at (x, y) pixels from its top-left, clamped to its edges.
inline const uint8_t* texel(const Image& img, float x, float y) {
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    ix = ix < 0 ? 0 : (ix >= img.width ? img.width - 1 : ix);
    iy = iy < 0 ? 0 : (iy >= img.height ? img.height - 1 : iy);
    return img.pixel(ix, iy);
}

inline Rgba tinted(const uint8_t* t, const Rgba& tint) {
    // The bitwise AND is 255 only when the four channels are, so an untinted texel skips the
    // multiplications.
    if ((tint.r & tint.g & tint.b & tint.a) == 255) return {t[0], t[1], t[2], t[3]};
    return {mul8(t[0], tint.r), mul8(t[1], tint.g), mul8(t[2], tint.b), mul8(t[3], tint.a)};
}

// Where a point of a frame's original (untrimmed) picture, in pixels from its
// top-left corner, lies in the sheet; false where the trimmed picture has nothing.
bool frameTexel(const SpriteFrame& frame, float fx, float fy, float& tx, float& ty) {
    // For an original of 100 x 80 trimmed to 60 x 40 with offset (10, 5), left is 20 + 10 = 30 and
    // top is 20 - 5 = 15, so the point (30, 15) is the trimmed picture's first texel. The offset
    // is subtracted for top because fy counts downwards.
    const Rect& r = frame.getRect();
    const Size& o = frame.getOriginalSize();
    const Vec2& off = frame.getOffset();
    // The trimmed rectangle sits centred in the original, moved by the offset (y up).
    const float left = (o.width - r.size.width) / 2.f + off.x;
    const float top = (o.height - r.size.height) / 2.f - off.y;
    const float s = fx - left, t = fy - top;
    if (s < 0.f || t < 0.f || s >= r.size.width || t >= r.size.height) return false;
    // Going down the upright picture moves left in the sheet, and going right moves down: with a
    // height of 40, t = 0.5 is read 39.5 from the region's left edge.
    if (frame.isRotated()) {
        // Stored turned a quarter clockwise: the sheet region is h wide and w high.
        tx = r.origin.x + (r.size.height - t);
        ty = r.origin.y + s;
    } else {
        tx = r.origin.x + s;
        ty = r.origin.y + t;
    }
    return true;
}

struct Quad {
    Vec2 p[4];
};

// The corners come as lower-left, lower-right, upper-right, upper-left of node space, so p[0] and
// p[2] are opposite ones whatever the transform; beginClip relies on this.
Quad worldQuad(const AffineTransform& t, const Rect& r) {
    return {{t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
             t.apply({r.getMaxX(), r.getMaxY()}), t.apply({r.getMinX(), r.getMaxY()})}};
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct FrameRenderer::Impl {
    // A std::map keeps its elements in place while others are added, so pointers from pictureAt
    // outlive later loads. Entries are not removed while the renderer lives, so a picture changed
    // on disk is not read again.
    std::map<std::string, Image> pictures;  // by full path; empty = cannot be read
    // A pointer from text() holds only until the next call of text(), which may empty this map;
    // the callers finish with theirs before asking for another.
    std::map<std::string, Image> texts;
    std::vector<ParticleSystem::Quad> particleQuads;  // reused from frame to frame

    // --- resources --------------------------------------------------------------

    const Image* picture(const Texture2D* texture) {
        // Pixels held by the texture itself win over its file, so a texture painted in memory
        // needs no path. nullptr leaves it to the caller to draw a placeholder or nothing.
        if (texture && texture->getPixels()) return texture->getPixels();
        if (!texture || texture->isPlaceholder() || texture->getPath().empty()) return nullptr;
        return pictureAt(texture->getPath());
    }

    // By full path ("" gives nullptr).
    const Image* pictureAt(const std::string& path) {
        if (path.empty()) return nullptr;
        auto it = pictures.find(path);
        if (it == pictures.end()) {
            Image img;
            if (!Image::load(path, img))
                log("video: cannot decode picture %s; drawn as a placeholder box", path.c_str());
            // The entry is stored even when the load failed, so a bad path is tried and logged
            // once rather than in every frame.
            it = pictures.emplace(path, std::move(img)).first;
        }
        return it->second.empty() ? nullptr : &it->second;
    }

    // White glyphs on transparent, for tinting, at the text's measured size
    // (FontMetrics.h), lines aligned as asked; nullptr when nothing can be drawn.
    const Image* text(const std::string& fontFile, float size, const std::string& str,
                      TextHAlignment align = TextHAlignment::LEFT) {
        if (str.empty()) return nullptr;
        // What shapes the bitmap is part of the key; the colour is not, since the glyphs are white
        // and tinted when drawn. The text comes last, so line breaks inside it are not followed by
        // another field.
        const std::string key =
            fontFile + '\n' + std::to_string(size) + '\n' + std::to_string(static_cast<int>(align)) + '\n' + str;
        auto it = texts.find(key);
        if (it != texts.end()) return it->second.empty() ? nullptr : &it->second;
        if (texts.size() >= kMaxCachedTexts) texts.clear();
        const TextBitmap bits = FontMetrics::getInstance()->render(fontFile, size, str, align);
        Image img;
        // An empty rendering is cached too, as an empty Image, so it is not tried again until the
        // cache is emptied.
        if (!bits.empty()) {
            img = Image(bits.width, bits.height);
            for (size_t i = 0; i < bits.coverage.size(); ++i) {
                uint8_t* px = img.rgba.data() + i * 4;
                px[0] = px[1] = px[2] = 255;
                px[3] = bits.coverage[i];
            }
        }
        it = texts.emplace(key, std::move(img)).first;
        return it->second.empty() ? nullptr : &it->second;
    }

    // --- primitives ---------------------------------------------------------------

    // Fills a rectangle of node space; shade(u, v) gets the node-space point.
    template <class Shade>
    void fillRect(Canvas& canvas, const AffineTransform& t, const Rect& r, Shade&& shade) {
        if (r.size.width <= 0.f || r.size.height <= 0.f) return;
        const Quad q = worldQuad(t, r);
        fillPolygon(canvas, t, q.p, 4, shade);
    }

    // world holds the corners in design units while shade expects node space, so each pixel centre
    // goes back through the inverse: under a scale of 2 moved by 100, design x = 103 becomes 1.5.
    // A transform without an inverse, such as a zero scale, draws nothing.
    template <class Shade>
    void fillPolygon(Canvas& canvas, const AffineTransform& t, const Vec2* world, int n, Shade&& shade) {
        AffineTransform inv;
        if (!t.invert(inv)) return;
        canvas.fillConvex(world, n, [&](float x, float y) {
            return shade(inv.a * x + inv.c * y + inv.tx, inv.b * x + inv.d * y + inv.ty);
        });
    }

    // A single colour needs no point in node space, so this does without the inverse that
    // fillPolygon takes. The corners must form a convex polygon, as the canvas fills each row from
    // its leftmost to its rightmost crossing.
    void fillLocalPolygon(Canvas& canvas, const AffineTransform& t, const std::vector<Vec2>& local, Rgba c) {
        if (local.size() < 3 || c.a == 0) return;
        std::vector<Vec2> world(local.size());
        for (size_t i = 0; i < local.size(); ++i) world[i] = t.apply(local[i]);
        canvas.fillConvex(world.data(), static_cast<int>(world.size()), c);
    }

    // A thick line from a to b (node space), `half` its half width.
    static std::vector<Vec2> band(const Vec2& a, const Vec2& b, float half) {
        // n is the direction turned a quarter to the left and scaled to half: from (0, 0) to (10,
        // 0) with half = 1 the corners are (0, 1), (10, 1), (10, -1), (0, -1). A segment of no
        // length has no direction and gives an empty list, which the callers skip as having too
        // few corners.
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.f || half <= 0.f) return {};
        const Vec2 n(-dy / len * half, dx / len * half);
        return {a + n, b + n, b - n, a - n};
    }

    // Approximates the circle by a regular polygon whose corners lie on it, so the shape is
    // slightly smaller than the true disc between them.
    static std::vector<Vec2> disc(const Vec2& c, float r, int segments = 24) {
        std::vector<Vec2> out;
        if (r <= 0.f) return out;
        for (int i = 0; i < segments; ++i) {
            const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
            out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        return out;
    }

    // A picture over `area` of node space, the node-space point (u, v) showing
    // texel (p0x + kx (u - ox), p0y + ky (oy - v)), within the texel bounds.
    void blitRect(Canvas& canvas, const AffineTransform& t, const Rect& area, const Image& img, float p0x, float kx,
                  float ox, float p0y, float ky, float oy, const Rect& bounds, Rgba tint) {
        if (area.size.width <= 0.f || area.size.height <= 0.f) return;
        const int tx0 = static_cast<int>(bounds.getMinX()), tx1 = static_cast<int>(bounds.getMaxX());
        const int ty0 = static_cast<int>(bounds.getMinY()), ty1 = static_cast<int>(bounds.getMaxY());
        const Quad q = worldQuad(t, area);
        // Without rotation or skew a canvas row stays within one row of texels, so blit can take
        // whole spans. Negative scales come this way too; a scale of zero falls through and draws
        // nothing, as the transform has no inverse.
        if (t.b == 0.f && t.c == 0.f && t.a != 0.f && t.d != 0.f) {
            // Axis-aligned: u = (x - tx) / a and v = (y - ty) / d, so the texel is linear in x and in y.
            const float ax = kx / t.a, bx = p0x - kx * (t.tx / t.a + ox);
            // ay is negative for an upright picture because texel rows count downwards: with ky =
            // 1, d = 1, ty = 0, oy = 40 and p0y = 0, design y = 39.5 gives row 0.5, the top one.
            const float ay = -ky / t.d, by = p0y + ky * oy + ky * t.ty / t.d;
            canvas.blit(q.p, 4, img, ax, bx, ay, by, tx0, tx1, ty0, ty1, tint);
            return;
        }
        fillPolygon(canvas, t, q.p, 4, [&](float u, float v) -> Rgba {
            const float x = p0x + kx * (u - ox), y = p0y + ky * (oy - v);
            // texel() clamps to the whole image, so this test is what keeps neighbouring frames of
            // a sheet from showing at the edges. Written as a negated condition, it also rejects
            // NaN.
            if (!(x >= tx0 && x < tx1 && y >= ty0 && y < ty1)) return {};
            return tinted(texel(img, x, y), tint);
        });
    }

    // A frame's picture over `dst` of node space (the whole original picture,
    // or the part `src` of it, in picture pixels from the top-left).
    void drawFrame(Canvas& canvas, const AffineTransform& t, const SpriteFrame& frame, const Image& img,
                   const Rect& dst, const Rect& src, bool flipX, bool flipY, Rgba tint, const Rect& clip) {
        // clip crops and does not squeeze: the scales below still come from dst. An empty
        // intersection returns first, so dst has a positive width and height by the time they
        // divide.
        const Rect area = intersect(dst, clip);
        if (area.size.width <= 0.f) return;
        const float sx = src.size.width / dst.size.width, sy = src.size.height / dst.size.height;
        if (!frame.isRotated()) {
            const Rect& r = frame.getRect();
            const Size& o = frame.getOriginalSize();
            const float left = (o.width - r.size.width) / 2.f + frame.getOffset().x;
            const float top = (o.height - r.size.height) / 2.f - frame.getOffset().y;
            // baseX and baseY are where the left and top edges of src would lie in the sheet if
            // the frame were untrimmed. With the frame at x = 200 and 30 pixels trimmed on its
            // left, baseX is 170; texels 170 to 199 fall outside r, so the trimmed margin stays
            // blank.
            const float baseX = r.origin.x - left + src.origin.x, baseY = r.origin.y - top + src.origin.y;
            // A flip starts at the far edge and steps backwards: at scale 1, with baseX = 170 and
            // src 100 wide, the leftmost pixel reads 269.5 and the next ones read lower.
            blitRect(canvas, t, area, img, flipX ? baseX + src.size.width : baseX, flipX ? -sx : sx, dst.origin.x,
                     flipY ? baseY + src.size.height : baseY, flipY ? -sy : sy, dst.getMaxY(), r, tint);
            return;
        }
        // In a rotated frame the texel's x depends on v and its y on u, which blitRect cannot
        // express, so each pixel goes through frameTexel.
        fillRect(canvas, t, area, [&](float u, float v) -> Rgba {
            float fx = (u - dst.origin.x) * sx, fy = (dst.getMaxY() - v) * sy;
            if (flipX) fx = src.size.width - fx;
            if (flipY) fy = src.size.height - fy;
            float tx, ty;
            if (!frameTexel(frame, src.origin.x + fx, src.origin.y + fy, tx, ty)) return {};
            return tinted(texel(img, tx, ty), tint);
        });
    }

    void drawImage(Canvas& canvas, const AffineTransform& t, const Image& img, const Rect& dst, Rgba tint) {
        const float sx = img.width / dst.size.width, sy = img.height / dst.size.height;
        blitRect(canvas, t, dst, img, 0.f, sx, dst.origin.x, 0.f, sy, dst.getMaxY(),
                 Rect(0, 0, static_cast<float>(img.width), static_cast<float>(img.height)), tint);
    }

    // A grey box with a light frame and the picture's name, so a screen
    // stays legible without its pictures.
    void drawPlaceholder(Canvas& canvas, const AffineTransform& t, const Rect& box, const std::string& name,
                         uint8_t opacity) {
        if (box.size.width <= 0.f || box.size.height <= 0.f) return;
        fillRect(canvas, t, box, [c = Rgba{70, 74, 92, mul8(200, opacity)}](float, float) { return c; });
        const Rgba edge{200, 200, 215, mul8(230, opacity)};
        const Vec2 c0(box.getMinX(), box.getMinY()), c1(box.getMaxX(), box.getMinY()), c2(box.getMaxX(), box.getMaxY()),
            c3(box.getMinX(), box.getMaxY());
        // The bands are centred on the box's sides with a half width of 1, so the frame is 2 units
        // thick and reaches 1 unit outside the box.
        for (auto [a, b] : {std::pair{c0, c1}, {c1, c2}, {c2, c3}, {c3, c0}})
            fillLocalPolygon(canvas, t, band(a, b, 1.f), edge);
        const Image* label = text(kPlaceholderFont, 14.f, baseName(name));
        if (!label) return;
        const Rect at((box.getMinX() + box.getMaxX()) / 2.f - label->width / 2.f,
                      (box.getMinY() + box.getMaxY()) / 2.f - label->height / 2.f, static_cast<float>(label->width),
                      static_cast<float>(label->height));
        // A name wider than the box is cropped on both sides, since the label is centred. The
        // shade still measures from at, so cropping does not shift the visible part.
        const Rect shown = intersect(at, box);
        const Rgba tint{255, 255, 255, opacity};
        fillRect(canvas, t, shown, [&](float u, float v) -> Rgba {
            return tinted(texel(*label, u - at.origin.x, at.getMaxY() - v), tint);
        });
    }

    // --- nodes ----------------------------------------------------------------------

    static Rgba nodeTint(const Node& n, uint8_t opacity) {
        // The alpha is the opacity handed in with the command, not one read from the node here.
        const Color3B& c = n.getColor();
        return {c.r, c.g, c.b, opacity};
    }

    static std::string pictureName(const PictureNode& p) {
        if (!p.getFrameName().empty()) return p.getFrameName();
        if (!p.getFileName().empty()) return p.getFileName();
        const Texture2D* tex = p.getSpriteFrame() ? p.getSpriteFrame()->getTexture() : nullptr;
        return tex ? tex->getName() : std::string("?");
    }

    // A rendered texture nobody painted: nothing to show.
    static bool isUnpaintedRender(const Texture2D* tex) {
        // rfind with position 0 is a test for the prefix. drawSprite leaves such a texture out,
        // where other textures without pixels get a placeholder box.
        return tex && !tex->getPixels() && tex->getPath().empty() && tex->getName().rfind("render:", 0) == 0;
    }

    void drawSprite(Canvas& canvas, const RenderCommand& cmd, const Sprite& sprite, const Rect& clip, Rgba tint) {
        const SpriteFrame* frame = sprite.getSpriteFrame();
        if (!frame || isUnpaintedRender(frame->getTexture())) return;
        const Size o = frame->getOriginalSize();
        // The untrimmed size is the sprite's area, so borders trimmed from the frame keep their
        // room and the rest stays in its place.
        const Rect whole(0, 0, o.width, o.height);
        const Image* img = picture(frame->getTexture());
        if (!img) {
            drawPlaceholder(canvas, cmd.transform, intersect(whole, clip), pictureName(sprite), tint.a);
            return;
        }
        drawFrame(canvas, cmd.transform, *frame, *img, whole, whole, sprite.isFlippedX(), sprite.isFlippedY(), tint,
                  clip);
    }

    void drawScale9(Canvas& canvas, const RenderCommand& cmd, const Scale9Sprite& s9) {
        const SpriteFrame* frame = s9.getSpriteFrame();
        if (!frame) return;
        const Image* img = picture(frame->getTexture());
        const Size size = s9.getContentSize();
        if (!img) {
            drawPlaceholder(canvas, cmd.transform, Rect(0, 0, size.width, size.height), pictureName(s9), cmd.opacity);
            return;
        }
        const Size o = s9.getOriginalSize();
        const Rect c = s9.getEffectiveCapInsets();
        // Source columns left to right, rows bottom to top (picture pixels, y up).
        const float xs[4] = {0.f, c.getMinX(), c.getMaxX(), o.width};
        const float ys[4] = {0.f, c.getMinY(), c.getMaxY(), o.height};
        const std::array<Rect, 9> dst = s9.getSliceRects();
        const Rgba tint = nodeTint(s9, cmd.opacity);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const Rect& d = dst[row * 3 + col];
                // src wants y from the top while ys counts from the bottom: with a height of 30
                // and cuts at 10 and 20, row 0 becomes y = 30 - 10 = 20 with height 10, the bottom
                // strip.
                const Rect src(xs[col], o.height - ys[row + 1], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                // Insets that reach the picture's edge give source slices without an area, which
                // have no texels to stretch.
                if (d.size.width <= 0.f || d.size.height <= 0.f || src.size.width <= 0.f || src.size.height <= 0.f)
                    continue;
                drawFrame(canvas, cmd.transform, *frame, *img, d, src, false, false, tint, d);
            }
    }

    void drawProgress(Canvas& canvas, const RenderCommand& cmd, const ProgressTimer& pt) {
        const Sprite* sprite = pt.getSprite();
        const SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
        if (!frame) return;
        const Size size = pt.getContentSize();
        const Rect whole(0, 0, size.width, size.height);
        const Color3B sc = sprite->getColor(), nc = pt.getColor();
        // The sprite and the timer each have a colour, and the two multiply, as do the sprite's
        // own opacity and the command's.
        const Rgba tint{mul8(sc.r, nc.r), mul8(sc.g, nc.g), mul8(sc.b, nc.b), mul8(sprite->getOpacity(), cmd.opacity)};
        const Image* img = picture(frame->getTexture());
        const Size o = frame->getOriginalSize();
        const Rect src(0, 0, o.width, o.height);
        if (pt.getType() == ProgressTimer::Type::BAR) {
            // The picture is laid over the whole node and then clipped to the bar, so growing
            // progress uncovers it instead of stretching it.
            const Rect bar = pt.getBarRect();
            if (!img) drawPlaceholder(canvas, cmd.transform, bar, pictureName(*sprite), tint.a);
            else
                drawFrame(canvas, cmd.transform, *frame, *img, whole, src, sprite->isFlippedX(), sprite->isFlippedY(),
                          tint, bar);
            return;
        }
        // Radial: a fan of thin triangles from the midpoint, clockwise from 12 o'clock.
        const float sweep = pt.getSweepDegrees();
        const Vec2 mid(pt.getMidpoint().x * size.width, pt.getMidpoint().y * size.height);
        // The rays must end outside the node, or the fan would cut off its corners: for 100 x 50
        // the reach is 300 against a diagonal of about 112. The shade below cuts the fan back to
        // the content rectangle.
        const float reach = 2.f * (size.width + size.height);
        // A slice spans at most 6 degrees, so a sweep of 90 gives 15 of them. With no sweep there
        // is still one slice, but it has no width.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 6.f)));
        AffineTransform inv;
        if (!cmd.transform.invert(inv)) return;
        for (int i = 0; i < steps; ++i) {
            const float a0 = sweep * static_cast<float>(i) / steps, a1 = sweep * static_cast<float>(i + 1) / steps;
            auto ray = [&](float deg) {
                const float r = deg * std::numbers::pi_v<float> / 180.f;
                return Vec2(mid.x + reach * std::sin(r), mid.y + reach * std::cos(r));
            };
            const Vec2 world[3] = {cmd.transform.apply(mid), cmd.transform.apply(ray(a0)),
                                   cmd.transform.apply(ray(a1))};
            // Neighbouring slices share a ray, and the canvas gives a pixel on a shared edge to
            // one side, so a translucent picture is not blended twice along it.
            canvas.fillConvex(world, 3, [&](float x, float y) -> Rgba {
                const float u = inv.a * x + inv.c * y + inv.tx, v = inv.b * x + inv.d * y + inv.ty;
                if (u < 0.f || v < 0.f || u >= size.width || v >= size.height) return {};
                if (!img) return Rgba{70, 74, 92, mul8(200, tint.a)};
                float fx = u * o.width / size.width, fy = (size.height - v) * o.height / size.height;
                if (sprite->isFlippedX()) fx = o.width - fx;
                if (sprite->isFlippedY()) fy = o.height - fy;
                float tx, ty;
                if (!frameTexel(*frame, fx, fy, tx, ty)) return {};
                return tinted(texel(*img, tx, ty), tint);
            });
        }
    }

    void drawLabel(Canvas& canvas, const RenderCommand& cmd, const Label& label) {
        const Image* img =
            text(label.getFontFile(), label.getFontSize(), label.getString(), label.getHorizontalAlignment());
        if (!img) return;
        const Size box = label.getContentSize();
        const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
        // The bitmap starts at the upper left and the alignments move it: in a box 100 high, a
        // bitmap 20 high has y = 80 at the top, 40 in the centre and 0 at the bottom. A bitmap
        // larger than the box hangs over it, as nothing here crops it.
        float x = 0.f, y = box.height - h;
        if (label.getHorizontalAlignment() == TextHAlignment::CENTER) x = (box.width - w) / 2.f;
        if (label.getHorizontalAlignment() == TextHAlignment::RIGHT) x = box.width - w;
        if (label.getVerticalAlignment() == TextVAlignment::CENTER) y = (box.height - h) / 2.f;
        if (label.getVerticalAlignment() == TextVAlignment::BOTTOM) y = 0.f;
        const Color3B& nc = label.getColor();
        auto colour = [&](const Color4B& c) {
            return Rgba{mul8(c.r, nc.r), mul8(c.g, nc.g), mul8(c.b, nc.b), mul8(c.a, cmd.opacity)};
        };
        // The order is shadow, outline, text, so that later layers cover earlier ones.
        if (label.isShadowEnabled()) {
            const Size off = label.getShadowOffset();
            drawImage(canvas, cmd.transform, *img, Rect(x + off.width, y + off.height, w, h),
                      colour(label.getShadowColor()));
        }
        if (const int o = label.getOutlineSize(); o > 0) {
            const Rgba oc = colour(label.getOutlineColor());
            // The outline is the same bitmap drawn eight times, shifted by o along the axes and
            // diagonals; the unshifted place is left to the text itself.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) drawImage(canvas, cmd.transform, *img, Rect(x + dx * o, y + dy * o, w, h), oc);
        }
        drawImage(canvas, cmd.transform, *img, Rect(x, y, w, h), colour(label.getTextColor()));
    }

    void drawAtlas(Canvas& canvas, const RenderCommand& cmd, const LabelAtlas& atlas) {
        const Image* img = picture(atlas.getTexture());
        const float iw = static_cast<float>(atlas.getItemWidth()), ih = static_cast<float>(atlas.getItemHeight());
        const Rgba tint = nodeTint(atlas, cmd.opacity);
        if (!img) {
            drawPlaceholder(canvas, cmd.transform, Rect(0, 0, atlas.getContentSize().width, ih), atlas.getCharMapFile(),
                            cmd.opacity);
            return;
        }
        float x = 0.f;
        for (char32_t c : decodeUtf8(atlas.getString())) {
            const Rect cell = atlas.getCellRect(c);
            // A character with an empty cell draws nothing, but x still moves on by one item
            // width, so the characters after it keep their columns.
            if (cell.size.width > 0.f) {
                const Rect dst(x, 0, iw, ih);
                blitRect(canvas, cmd.transform, dst, *img, cell.origin.x, 1.f, dst.origin.x, cell.origin.y, 1.f, ih,
                         cell, tint);
            }
            x += iw;
        }
    }

    void drawGradient(Canvas& canvas, const RenderCommand& cmd, const LayerGradient& g) {
        const Size s = g.getContentSize();
        AffineTransform inv;
        if (s.width <= 0.f || s.height <= 0.f || !cmd.transform.invert(inv)) return;
        Vec2 d = g.getVector();
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // The direction is reduced to unit length; a zero vector has none and falls back to
        // straight down.
        d = len > 0.f ? Vec2(d.x / len, d.y / len) : Vec2(0.f, -1.f);
        // Dividing by the extent makes t reach 0 and 1 at the rectangle's borders. Straight down
        // the extent is 1, with t = 0 at the top edge and 1 at the bottom; for an even diagonal it
        // is about 1.41, and t meets 0 and 1 at opposite corners.
        const float extent = std::fabs(d.x) + std::fabs(d.y);
        // t = 0.5 + ((u / w - 0.5) dx + (v / h - 0.5) dy) / extent, with (u, v) the node-space
        // point: linear in the design point, so t = kx x + ky y + k0.
        const float pu = d.x / (s.width * extent), pv = d.y / (s.height * extent);
        // Putting u = inv.a x + inv.c y + inv.tx, and the like for v, into the formula gathers the
        // factors of x and y and the constant, which spares each pixel the way back to node space.
        const float kx = pu * inv.a + pv * inv.b, ky = pu * inv.c + pv * inv.d;
        const float k0 = 0.5f - 0.5f * (d.x + d.y) / extent + pu * inv.tx + pv * inv.ty;
        // The colours along t, in 256 steps.
        const Color3B a = g.getStartColor(), b = g.getEndColor();
        const float a0 = cmd.opacity, a1 = g.getEndOpacity();
        std::array<Rgba, 256> ramp;
        for (int i = 0; i < 256; ++i) {
            const float t = i / 255.f;
            auto mix = [t](float p, float q) { return static_cast<uint8_t>(p + (q - p) * t + 0.5f); };
            ramp[static_cast<size_t>(i)] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a0, a1)};
        }
        const Quad q = worldQuad(cmd.transform, Rect(0, 0, s.width, s.height));
        canvas.fillConvex(q.p, 4, [&](float x, float y) {
            const float t = kx * x + ky * y + k0;
            // Rounds to the nearest step, so t = 0.5 gives 128. Values outside 0 to 1 take the end
            // colours, which keeps the index within the ramp.
            const int i = t <= 0.f ? 0 : (t >= 1.f ? 255 : static_cast<int>(t * 255.f + 0.5f));
            return ramp[static_cast<size_t>(i)];
        });
    }

    void drawShapes(Canvas& canvas, const RenderCommand& cmd, const DrawNode& dn) {
        using Kind = DrawNode::Primitive::Kind;
        for (const DrawNode::Primitive& p : dn.getPrimitives()) {
            switch (p.kind) {
                case Kind::POLYGON:
                    fillLocalPolygon(canvas, cmd.transform, p.points, toRgba(p.fill, cmd.opacity));
                    // One band is drawn for each side, the modulo closing the outline from the
                    // last corner to the first. borderWidth serves as the half width, so half of
                    // the border lies outside the polygon.
                    if (p.borderWidth > 0.f)
                        for (size_t i = 0; i < p.points.size(); ++i)
                            fillLocalPolygon(canvas, cmd.transform,
                                             band(p.points[i], p.points[(i + 1) % p.points.size()], p.borderWidth),
                                             toRgba(p.border, cmd.opacity));
                    break;
                case Kind::SOLID_CIRCLE:
                    fillLocalPolygon(canvas, cmd.transform, p.points, toRgba(p.fill, cmd.opacity));
                    break;
                case Kind::SEGMENT: {
                    const Rgba c = toRgba(p.border, cmd.opacity);
                    // A segment takes the border colour, and the discs round off its ends; they
                    // also keep a segment of no length visible as a dot.
                    fillLocalPolygon(canvas, cmd.transform, band(p.points[0], p.points[1], p.borderWidth), c);
                    fillLocalPolygon(canvas, cmd.transform, disc(p.points[0], p.borderWidth), c);
                    fillLocalPolygon(canvas, cmd.transform, disc(p.points[1], p.borderWidth), c);
                    break;
                }
                case Kind::DOT:
                    fillLocalPolygon(canvas, cmd.transform, disc(p.centre, p.radius), toRgba(p.fill, cmd.opacity));
                    break;
            }
        }
    }

    // Marks the stencil's shapes: a draw node's filled shapes, any other node's content rectangle.
    void markStencil(Canvas& canvas, const RenderCommand& cmd, const ClippingNode& clip) {
        // The mask begins before the early return, so a missing or hidden stencil leaves it blank:
        // beginClip then pushes one that shows nothing or, inverted, hides nothing.
        canvas.beginMask();
        const Node* stencil = clip.getStencil();
        if (!stencil || !stencil->isVisible()) return;
        // The stencil's own transform is applied inside the clipping node's, so the stencil moves
        // with the node.
        const AffineTransform t = cmd.transform.concat(stencil->getNodeToParentTransform());
        auto mark = [&](const std::vector<Vec2>& local) {
            if (local.size() < 3) return;
            std::vector<Vec2> world(local.size());
            for (size_t i = 0; i < local.size(); ++i) world[i] = t.apply(local[i]);
            canvas.markMask(world.data(), static_cast<int>(world.size()));
        };
        if (const auto* dn = dynamic_cast<const DrawNode*>(stencil)) {
            using Kind = DrawNode::Primitive::Kind;
            for (const DrawNode::Primitive& p : dn->getPrimitives()) {
                // Colours and opacity play no part in the mask; a polygon's border and a segment's
                // round ends are not marked.
                if (p.kind == Kind::POLYGON || p.kind == Kind::SOLID_CIRCLE) mark(p.points);
                else if (p.kind == Kind::DOT) mark(disc(p.centre, p.radius));
                else if (p.kind == Kind::SEGMENT) mark(band(p.points[0], p.points[1], p.borderWidth));
            }
            return;
        }
        const Quad q = worldQuad(t, Rect(0, 0, stencil->getContentSize().width, stencil->getContentSize().height));
        canvas.markMask(q.p, 4);
    }

    // The tiles of a layer that reach the canvas; a tile set without its picture draws boxes.
    void drawTiles(Canvas& canvas, const RenderCommand& cmd, const TMXLayer& layer) {
        const TMXMapInfo* info = layer.getMapInfo();
        const Size tile = layer.getMapTileSize();
        const int cols = static_cast<int>(layer.getLayerSize().width),
                  rows = static_cast<int>(layer.getLayerSize().height);
        AffineTransform inv;
        if (!info || tile.width <= 0.f || tile.height <= 0.f || !cmd.transform.invert(inv)) return;
        // The canvas in the layer's space, as columns and rows (row 0 at the top).
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        // In a turned layer the canvas is a tilted rectangle, so the bounding box of its corners
        // is taken. The range may then include tiles out of sight, whose pixels the canvas drops.
        for (Vec2 corner :
             {Vec2(0, 0), Vec2(canvas.width(), 0), Vec2(canvas.width(), canvas.height()), Vec2(0, canvas.height())}) {
            const Vec2 p = inv.apply(corner);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // With 32-unit tiles and x from 40 to 200, columns 1 to 6 are visited. The limits 0 and
        // cols leave an empty loop when the layer lies beside the canvas.
        const int c0 = std::max(0, static_cast<int>(std::floor(x0 / tile.width)));
        const int c1 = std::min(cols, static_cast<int>(std::ceil(x1 / tile.width)));
        // Rows count from the top while y counts up, so the upper edge gives the first row: with
        // 10 rows of 32 units and y from 0 to 200, rows 3 to 9 are visited.
        const int r0 = std::max(0, rows - static_cast<int>(std::ceil(y1 / tile.height)));
        const int r1 = std::min(rows, rows - static_cast<int>(std::floor(y0 / tile.height)));
        const Rgba tint = nodeTint(layer, cmd.opacity);
        const std::string dir = dirOf(info->getFileName());
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) {
                const Vec2 cell(static_cast<float>(c), static_cast<float>(r));
                if (!layer.isTileVisible(cell)) continue;
                uint32_t flags = 0;
                const uint32_t gid = layer.getTileGIDAt(cell, &flags);
                const TMXMapInfo::Tileset* set = info->getTilesetForGID(gid);
                if (!set) continue;
                const Vec2 at = layer.getPositionAt(cell);
                const Rect dst(at.x, at.y, tile.width, tile.height);
                const Image* img = tilesetPicture(dir, *set);
                const int id = static_cast<int>(gid - set->firstGid);
                // Keeps the remainder and division below from dividing by zero when the set gives
                // no column count.
                const int columns = set->columns > 0 ? set->columns : 1;
                // Tiles are numbered row by row: with 8 columns, size 32, margin 1 and spacing 2,
                // id 10 is column 2 of row 1, at (1 + 2 * 34, 1 + 34) = (69, 35).
                const float sx = set->margin + (id % columns) * (set->tileSize.width + set->spacing);
                const float sy = set->margin + (id / columns) * (set->tileSize.height + set->spacing);
                if (!img) {
                    drawPlaceholder(canvas, cmd.transform, dst, set->imageSource, cmd.opacity);
                    continue;
                }
                const bool flipX = (flags & 0x80000000u) != 0, flipY = (flags & 0x40000000u) != 0;
                // A set's tiles may differ in size from the map's cells and are scaled to fit: a
                // 64-pixel tile in a 32-unit cell steps 2 texels a unit.
                const float kx = set->tileSize.width / tile.width, ky = set->tileSize.height / tile.height;
                const Rect cellRect(sx, sy, set->tileSize.width, set->tileSize.height);
                blitRect(canvas, cmd.transform, dst, *img, flipX ? sx + set->tileSize.width : sx, flipX ? -kx : kx,
                         dst.origin.x, flipY ? sy + set->tileSize.height : sy, flipY ? -ky : ky, dst.getMaxY(),
                         cellRect, tint);
            }
    }

    // Keeps the trailing slash so that a file name can be appended directly; a name without a
    // folder gives an empty string.
    static std::string dirOf(const std::string& file) {
        const size_t slash = file.find_last_of('/');
        return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    }

    const Image* tilesetPicture(const std::string& dir, const TMXMapInfo::Tileset& set) {
        FileUtils* files = FileUtils::getInstance();
        // The image is looked for beside the map first and then under its name alone. If both
        // fail, the empty path makes pictureAt return nullptr, and drawTiles draws a box.
        std::string path = files->fullPathForFilename(dir + set.imageSource);
        if (path.empty()) path = files->fullPathForFilename(set.imageSource);
        return pictureAt(path);
    }

    // A quad (corners lower-left, lower-right, upper-right, upper-left)
    // showing the part `src` of `img` (in pixels from its top-left, its upright
    // size; `rotated`: stored turned a quarter clockwise), tinted; without a
    // picture, a plain quad of the tint.
    void fillQuad(Canvas& canvas, const Vec2* corners, const Image* img, const Rect& src, bool rotated, Rgba tint,
                  bool additive) {
        if (tint.a == 0) return;
        if (!img)
            return canvas.fillConvex(
                corners, 4, [tint](float, float) { return tint; }, additive);
        // Three corners define the mapping, so the quad is taken to be a parallelogram; the
        // remaining one counts for the outline alone.
        const Vec2 o = corners[0], du = corners[1] - corners[0], dv = corners[3] - corners[0];
        // The quad's own space: u across, v up, each over [0, 1].
        const AffineTransform t{du.x, du.y, dv.x, dv.y, o.x, o.y};
        AffineTransform inv;
        if (!t.invert(inv)) return;
        canvas.fillConvex(
            corners, 4,
            [&](float x, float y) -> Rgba {
                const float u = inv.a * x + inv.c * y + inv.tx, v = inv.b * x + inv.d * y + inv.ty;
                // (s, t): the upright picture's pixel, t down.
                const float s = u * src.size.width, tt = (1.f - v) * src.size.height;
                // The turn is the one frameTexel uses: downwards in the upright picture is
                // leftwards in the sheet.
                const float tx = rotated ? src.origin.x + (src.size.height - tt) : src.origin.x + s;
                const float ty = rotated ? src.origin.y + s : src.origin.y + tt;
                return tinted(texel(*img, tx, ty), tint);
            },
            additive);
    }

    // One textured or coloured quad; a texture without pixels shows its
    // place as a plain box of the placeholder's colour.
    void drawQuad(Canvas& canvas, const DrawQuad& q) {
        const Rgba tint{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
        // There are three cases: without a texture the quad is a plain fill of its colour, with
        // pixels it is textured, and with a texture but no pixels it becomes a box that is blended
        // even if the quad is additive.
        const Image* img = q.texture ? picture(q.texture) : nullptr;
        if (q.texture && !img)
            return fillQuad(canvas, q.corners, nullptr, q.source, false, Rgba{70, 74, 92, mul8(200, tint.a)}, false);
        fillQuad(canvas, q.corners, img, q.source, q.rotated, tint, q.additive);
    }

    // A skeleton region by region: each quad maps its picture's upright
    // pixels (u right, v up from its bottom-left) onto its four corners.
    void drawSkeleton(Canvas& canvas, const RenderCommand& cmd) {
        const auto& sk = static_cast<const SkeletonAnimation&>(*cmd.node);
        const Rgba node = nodeTint(sk, cmd.opacity);
        for (const SkeletonQuad& q : sk.getQuads()) {
            const Image* img = q.texture ? pictureAt(q.texture->file) : nullptr;
            // Unlike a sprite, a region whose picture cannot be had is skipped without a
            // placeholder box.
            if (!img) continue;
            const float w = q.source.size.width, h = q.source.size.height;
            if (w <= 0.f || h <= 0.f) continue;
            const Vec2 o = q.corners[0], ux = q.corners[1] - q.corners[0], vy = q.corners[3] - q.corners[0];
            AffineTransform local;
            // Maps the upright picture's pixels onto the corners: a region 50 pixels wide whose
            // lower side is 100 units long gets a factor of 2. The size divides here, hence the
            // test for empty regions above.
            local.a = ux.x / w, local.b = ux.y / w, local.c = vy.x / h, local.d = vy.y / h, local.tx = o.x,
            local.ty = o.y;
            // local is applied first and the node's transform after it, so the drawing below can
            // work in picture pixels.
            const AffineTransform t = cmd.transform.concat(local);
            const auto ch = [](float v, uint8_t n) {
                return mul8(static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)), n);
            };
            const Rgba tint{ch(q.color.r, node.r), ch(q.color.g, node.g), ch(q.color.b, node.b), ch(q.color.a, node.a)};
            if (tint.a == 0) continue;
            const float sx = q.source.origin.x, sy = q.source.origin.y;
            if (!q.rotated) {
                blitRect(canvas, t, Rect(0, 0, w, h), *img, sx, 1.f, 0.f, sy, 1.f, h, Rect(sx, sy, w, h), tint);
                continue;
            }
            // Packed a quarter turn counter-clockwise: the picture's top runs down the region's left edge.
            const Rect packed(sx, sy, h, w);
            // This turn is opposite to frameTexel's: the upright top (v = h) lies at x = sx, and
            // the left side (u = 0) at the lower end of the region. The two formulas are not
            // interchangeable.
            fillRect(canvas, t, Rect(0, 0, w, h), [&](float u, float v) -> Rgba {
                const float x = sx + (h - v), y = sy + (w - u);
                if (!(x >= packed.getMinX() && x < packed.getMaxX() && y >= packed.getMinY() && y < packed.getMaxY()))
                    return {};
                return tinted(texel(*img, x, y), tint);
            });
        }
    }

    // Each live particle as a square of its colour, textured by the
    // definition's picture when it has one, blended or added as it says.
    void drawParticles(Canvas& canvas, const RenderCommand& cmd) {
        const auto& ps = static_cast<const ParticleSystem&>(*cmd.node);
        // The node's transform and opacity go in here, and the quads come back in design units; so
        // fillQuad below gets no transform, and toRgba gets 255 to keep the opacity from counting
        // twice.
        ps.collectQuads(cmd.transform, cmd.opacity, particleQuads);
        const Image* img = pictureAt(ps.getDefinition().texturePath);
        const Rect whole = img ? Rect(0, 0, static_cast<float>(img->width), static_cast<float>(img->height)) : Rect();
        for (const ParticleSystem::Quad& q : particleQuads)
            fillQuad(canvas, q.corners, img, whole, false, toRgba(q.colour, 255), ps.getDefinition().additive);
    }

    // Whichever branch runs, exactly one clip is pushed, and the matching CLIP_END pops it. A
    // branch that pushed none would make that pop remove an outer clip.
    void beginClip(Canvas& canvas, const RenderCommand& cmd) {
        if (cmd.kind == DrawKind::CLIP_STENCIL) {
            const auto& clip = static_cast<const ClippingNode&>(*cmd.node);
            markStencil(canvas, cmd, clip);
            canvas.pushMask(clip.isInverted());
            return;
        }
        const Size s = cmd.node->getContentSize();
        const Quad q = worldQuad(cmd.transform, Rect(0, 0, s.width, s.height));
        const AffineTransform& t = cmd.transform;
        if (t.b == 0.f && t.c == 0.f) {
            // A negative scale swaps the corners, so the smaller and larger coordinates are sorted
            // out here; pushClipBox would take reversed ones for an empty box.
            canvas.pushClipBox(std::min(q.p[0].x, q.p[2].x), std::min(q.p[0].y, q.p[2].y), std::max(q.p[0].x, q.p[2].x),
                               std::max(q.p[0].y, q.p[2].y));
            return;
        }
        canvas.beginMask();  // turned: the box as a mask
        canvas.markMask(q.p, 4);
        canvas.pushMask(false);
    }

    // The kind alone decides the cast, and static_cast does not check it, so a command's kind must
    // match the real type of its node. QUAD takes its data from the command and leaves the node
    // alone.
    void draw(Canvas& canvas, const RenderCommand& cmd) {
        switch (cmd.kind) {
            case DrawKind::SPRITE: {
                const auto& sp = static_cast<const Sprite&>(*cmd.node);
                const Size o = sp.getSpriteFrame() ? sp.getSpriteFrame()->getOriginalSize() : Size();
                return drawSprite(canvas, cmd, sp, Rect(0, 0, o.width, o.height), nodeTint(sp, cmd.opacity));
            }
            case DrawKind::NINE_SLICE: return drawScale9(canvas, cmd, static_cast<const Scale9Sprite&>(*cmd.node));
            case DrawKind::PROGRESS: return drawProgress(canvas, cmd, static_cast<const ProgressTimer&>(*cmd.node));
            case DrawKind::TEXT: return drawLabel(canvas, cmd, static_cast<const Label&>(*cmd.node));
            case DrawKind::CHAR_MAP: return drawAtlas(canvas, cmd, static_cast<const LabelAtlas&>(*cmd.node));
            case DrawKind::FILL: {
                const Size s = cmd.node->getContentSize();
                const Rgba c{cmd.colour.r, cmd.colour.g, cmd.colour.b, cmd.colour.a};
                return fillRect(canvas, cmd.transform, Rect(0, 0, s.width, s.height), [c](float, float) { return c; });
            }
            case DrawKind::GRADIENT: return drawGradient(canvas, cmd, static_cast<const LayerGradient&>(*cmd.node));
            case DrawKind::SHAPES: return drawShapes(canvas, cmd, static_cast<const DrawNode&>(*cmd.node));
            case DrawKind::TILES: return drawTiles(canvas, cmd, static_cast<const TMXLayer&>(*cmd.node));
            case DrawKind::CLIP_STENCIL:
            case DrawKind::CLIP_BOX: return beginClip(canvas, cmd);
            case DrawKind::CLIP_END: return canvas.popClip();
            case DrawKind::SKELETON: return drawSkeleton(canvas, cmd);
            case DrawKind::PARTICLES: return drawParticles(canvas, cmd);
            case DrawKind::QUAD: return drawQuad(canvas, cmd.quad);
        }
    }
};

FrameRenderer::FrameRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, after Impl is defined, because unique_ptr needs the complete type to destroy it.
FrameRenderer::~FrameRenderer() = default;

// Later commands paint over earlier ones, and a clip applies to what stands between its start and
// its end, so the list order must be kept. Clearing first also drops clips left from an earlier
// use of the canvas.
void FrameRenderer::render(const RenderList& list, Canvas& canvas, const Color4B& clear) {
    canvas.clear(clear);
    for (const RenderCommand& cmd : list.commands()) impl_->draw(canvas, cmd);
    while (canvas.clipDepth() > 0) canvas.popClip();  // a list cut short leaves nothing pushed
}

}  // namespace engine
