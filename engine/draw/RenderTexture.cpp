/*
 * Records node trees into a draw list, has an installed painter turn that list into texture
 * pixels, and can write a picture file of the same size. A recording runs begin(), one or more
 * record() calls, then end(), which paints, drops the list and rewrites the texture's source text.
 * The root names and the drawn count outlive the list, so the summary stays readable until the
 * next begin(). The clear colour is shared: end() hands it to the painter and saveToFile() fills
 * the file with it.
 */
#include "engine/draw/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/draw/ImageWriter.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// NaN is replaced before the clamp because comparisons with it fail and lround has no usable
// result for it. Example: 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.f : v, 0.f, 1.f) * 255.f));
}

std::string lowerExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder: "shots.v2/last" has no extension, while
    // "a/Shot.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencilFormat depthStencil) {
    return initAutoreleasedWith(new RenderTexture(), &RenderTexture::initWithWidthAndHeight, width, height, format,
                                depthStencil);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format, DepthStencilFormat depthStencil) {
    // Checked before anything is allocated, so a refused size leaves texture_ and sprite_ null.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        log("render texture %dx%d: the size must be 1..16384 on each side", width, height);
        return false;
    }
    if (!Node::init()) return false;
    format_ = format;
    depthStencil_ = depthStencil;
    texture_ = RefPtr<Texture2D>(
        Texture2D::create("render:" + std::to_string(width) + "x" + std::to_string(height), "", width, height));
    sprite_ = RefPtr<Sprite>(Sprite::createWithTexture(texture_.get()));
    sprite_->setFlippedY(true);
    // Sprites anchor at their centre by default; the corner anchor makes the picture cover this
    // node's content box from (0, 0).
    sprite_->setAnchorPoint(Vec2(0, 0));
    setContentSize(texture_->getContentSize());
    updateSource();
    return true;
}

void RenderTexture::begin() {
    if (recording_) log("render texture: begin while already recording; the recording starts again");
    recording_ = true;
    list_.clear();
    roots_.clear();
    drawn_ = 0;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

// Only stores the colour, and begin() does not reset it, so it carries over to later recordings
// and saves.
void RenderTexture::clear(float r, float g, float b, float a) { clearColor_ = Color4F(r, g, b, a); }

void RenderTexture::record(Node* node) {
    if (!recording_) {
        log("render texture: record outside begin/end is ignored");
        return;
    }
    if (!node) return;
    const size_t before = list_.size();
    node->visit(list_, AffineTransform::identity());
    roots_.push_back(node->getDumpClassName());
    // Counts the commands this visit added, so several roots add up: a list growing from 10 to 52
    // adds 42.
    drawn_ += list_.size() - before;
}

void RenderTexture::setPainter(Painter p) {
    if (PainterSlot* slot = ServiceSlot<PainterSlot>::current()) slot->painter = std::move(p);
}

void RenderTexture::end() {
    if (!recording_) return;
    recording_ = false;
    const PainterSlot* slot = ServiceSlot<PainterSlot>::current();
    // The painter has to run before the list is cleared below. Without a slot or a painter the
    // texture's pixels are left as they were.
    if (slot && slot->painter)
        texture_->setPixels(slot->painter(list_, texture_->getPixelsWide(), texture_->getPixelsHigh(), clearColor_));
    list_.clear();  // the nodes may go away; keep only the summary
    updateSource();
}

// Roots are joined with "+", as in "PlayScene+Hud, 42 nodes"; an empty recording reads "nothing, 0
// nodes".
void RenderTexture::updateSource() {
    std::string source;
    for (const std::string& root : roots_) source += (source.empty() ? "" : "+") + root;
    if (source.empty()) source = "nothing";
    texture_->setSource(source + ", " + std::to_string(drawn_) + " nodes");
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    const std::string path = (!fileName.empty() && fileName.front() == '/')
                                 ? fileName
                                 : FileUtils::getInstance()->getWritablePath() + fileName;
    const std::string ext = lowerExtension(fileName);
    const int w = texture_->getPixelsWide(), h = texture_->getPixelsHigh();
    bool ok = false;
    if (ext == ".png") {
        const Color4B fill(toByte(clearColor_.r), toByte(clearColor_.g), toByte(clearColor_.b),
                           isRGBA ? toByte(clearColor_.a) : 255);
        ok = ImageWriter::writePng(path, w, h, fill);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        // Luma of the clear colour (alpha is dropped).
        const float y = 0.299f * clearColor_.r + 0.587f * clearColor_.g + 0.114f * clearColor_.b;
        // Pure red (1, 0, 0) gives 0.299, which is written as grey 76.
        ok = ImageWriter::writeJpeg(path, w, h, toByte(y));
    } else {
        log("render texture: cannot save %s (only .png, .jpg and .jpeg)", fileName.c_str());
        return false;
    }
    if (!ok) {
        log("render texture: writing %s failed", path.c_str());
        return false;
    }
    if (callback) {
        // The task holds the render texture until it has run (or is dropped).
        RefPtr<RenderTexture> keep(this);
        Director::getInstance()->performFunctionInGameThread([keep, callback, path]() { callback(keep.get(), path); });
    }
    return true;
}

Sprite* RenderTexture::createScreenSprite() {
    RenderTexture* rt = create(1280, 720, PixelFormat::RGBA8888, DepthStencilFormat::D24S8);
    rt->begin();
    if (Scene* scene = Director::getInstance()->getRunningScene()) rt->record(scene);
    rt->end();
    Sprite* sprite = Sprite::createWithTexture(rt->getTexture());
    sprite->setScaleY(-1.f);
    return sprite;
}

void RenderTexture::visit(RenderList& list, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The sprite is not a child, so Node::visit would not reach it. It takes this node's combined
    // transform and enters the list first; Node::visit gets the parent's transform, not the
    // combined one.
    sprite_->visit(list, transform);
    Node::visit(list, parentTransform);
}

}  // namespace engine
