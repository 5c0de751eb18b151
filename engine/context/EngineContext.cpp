#include "engine/context/EngineContext.h"

namespace engine {

EngineContext::EngineContext()
    : log_(std::make_unique<LogSinkSlot>()),
      random_(std::make_unique<Random::State>()),
      clock_(std::make_unique<Clock::State>()),
      files_(std::unique_ptr<FileUtils>(new FileUtils())),
      store_([] { return std::unique_ptr<UserDefault>(new UserDefault()); }),
      pool_(std::unique_ptr<AutoreleasePool>(new AutoreleasePool())),
      director_(std::unique_ptr<Director>(new Director())),
      textures_(std::unique_ptr<TextureCache>(new TextureCache())),
      frames_(std::unique_ptr<SpriteFrameCache>(new SpriteFrameCache())),
      fonts_(std::unique_ptr<FontMetrics>(new FontMetrics())),
      painter_(std::make_unique<RenderTexture::PainterSlot>()),
      audio_(std::unique_ptr<Audio>(new Audio())),
      particles_(std::unique_ptr<ParticleDefinitionCache>(new ParticleDefinitionCache())),
      skeletons_(std::unique_ptr<SkeletonDataCache>(new SkeletonDataCache())),
      http_([] { return std::unique_ptr<HttpClient>(new HttpClient()); }) {}

EngineContext::~EngineContext() {
    // Before any member goes: the HTTP client first (its deliveries wait in
    // the director's task queue), then the scenes and the pool, while every
    // service their nodes reach is still there.
    http_.reset();
    drain();
}

// The director's reset ends with the pool drained (until nothing more is queued).
void EngineContext::drain() { director_->reset(); }

}  // namespace engine
