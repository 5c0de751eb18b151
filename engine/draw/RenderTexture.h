// An off-screen picture the game draws node trees into (screenshots).
//
// Pixels come from a painter (a drawing backend, RenderTexture::setPainter):
// with one, end() has the recording drawn and the texture holds the picture;
// without one there are no pixels. Between begin() and end(), record(node)
// visits `node` (its visible subtree, with its own transform, as if the
// texture were the screen) and the texture remembers what was drawn: the
// class names of the recorded roots and the number of nodes drawn. Its
// texture (getTexture, the same object for the texture's whole life) is
// named "render:<w>x<h>", and its source reads e.g. "PlayScene, 42 nodes".
// Use: rt->begin(); rt->record(scene); rt->end();
//
// saveToFile writes a real picture file of the texture's size, filled with
// the clear colour (transparent black unless cleared otherwise): PNG for a
// ".png" name (RGBA, or opaque when isRGBA is false), baseline greyscale JPEG
// for ".jpg"/".jpeg". The file goes to the writable folder (a relative name)
// or to the path given (an absolute one), at once; the callback runs at
// step (1) of the next frame (Director.h) with the full path, the render
// texture kept alive until then. A file that cannot be written logs one line,
// returns false and no callback comes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888, RGB888, RGB565, A8 };
    enum class DepthStencilFormat { NONE, D24S8 };

    RenderTexture() = default;
    // nullptr unless 1 <= w, h <= 16384.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencilFormat depthStencil = DepthStencilFormat::NONE);
    bool initWithWidthAndHeight(int width, int height, PixelFormat format, DepthStencilFormat depthStencil);

    // Starts a recording: forgets what was drawn before.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    // Draws `node` into the texture; only between begin and end (else one log line).
    void record(Node* node);
    void end();
    bool isRecording() const { return recording_; }

    // The sprite showing the texture (flipped vertically, as render
    // textures come out); held by this node, not a child.
    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    PixelFormat getPixelFormat() const { return format_; }
    DepthStencilFormat getDepthStencilFormat() const { return depthStencil_; }
    const Color4F& getClearColor() const { return clearColor_; }
    // What the last recording drew.
    const std::vector<std::string>& getRecordedRoots() const { return roots_; }
    size_t getRecordedNodeCount() const { return drawn_; }

    // Draws a recording into a picture of width x height (bottom row first);
    // nullptr to keep none. Installed by the host that has a drawing backend,
    // into the engine context (PainterSlot): a fresh context has none, and
    // outside every context nothing is kept.
    using Painter = std::function<std::shared_ptr<const Image>(const RenderList& list, int width, int height,
                                                               const Color4F& clear)>;
    static void setPainter(Painter painter);
    struct PainterSlot {
        Painter painter;
    };

    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

    // The screenshot under pushed scenes: a 1280 x 720 RGBA8888 texture with
    // a 24/8 depth-stencil buffer, the running scene recorded into it, made
    // into a new sprite with vertical scale -1. Never nullptr (without a
    // running scene the picture records nothing).
    static Sprite* createScreenSprite();

    void visit(RenderList& list, const AffineTransform& parentTransform) override;

private:
    void updateSource();

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    DepthStencilFormat depthStencil_ = DepthStencilFormat::NONE;
    Color4F clearColor_{0, 0, 0, 0};
    bool recording_ = false;
    RenderList list_;
    std::vector<std::string> roots_;
    size_t drawn_ = 0;
};

}  // namespace engine
