// The engine's services, owned in one place. The host (or a test) makes one
// context before anything touches the engine and destroys it explicitly at
// the end; each service's getInstance() returns this context's member.
//
// Shutdown order: first
//   1. the HTTP client stops its worker (requests in flight are dropped,
//      their callbacks never run);
//   2. drain: the director drops its scenes (every node they hold goes, with
//      the schedules, actions and listeners) and drains the autorelease pool;
// then the members, in the reverse of their order below:
//   3. the decoded skeletons and particle definitions;
//   4. the audio player and its output;
//   5. the render textures' painter (normally already removed by its owner),
//      the fonts, the sprite frames, the textures;
//   6. the director itself, with its scheduler, actions and listeners;
//   7. the autorelease pool (drained once more);
//   8. the key-value store closes its file, then the file utilities go;
//   9. the clock and the random source, then the log sink (lines logged
//      after it go to stderr).
// A game context made over this one is destroyed before it (its nodes and
// caches still reach the director when they go).
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/RenderTexture.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/media/Audio.h"
#include "engine/media/HttpClient.h"
#include "engine/media/MediaCaches.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/UserDefault.h"

namespace engine {

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Drops every scene and drains the autorelease pool: what a context above
    // this one does before its own services go.
    void drain();

private:
    ServiceSlot<LogSinkSlot> log_;
    ServiceSlot<Random::State> random_;
    ServiceSlot<Clock::State> clock_;
    ServiceSlot<FileUtils> files_;
    LazyServiceSlot<UserDefault> store_;  // opened on first use under the writable folder of the time
    ServiceSlot<AutoreleasePool> pool_;
    ServiceSlot<Director> director_;
    ServiceSlot<TextureCache> textures_;
    ServiceSlot<SpriteFrameCache> frames_;
    ServiceSlot<FontMetrics> fonts_;
    ServiceSlot<RenderTexture::PainterSlot> painter_;
    ServiceSlot<Audio> audio_;
    ServiceSlot<ParticleDefinitionCache> particles_;
    ServiceSlot<SkeletonDataCache> skeletons_;
    LazyServiceSlot<HttpClient> http_;  // made on first use; ended first, by the destructor
};

}  // namespace engine
