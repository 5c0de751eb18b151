/*
 * Answers both getInstance() calls from the service slots, so callers share the slot's current
 * cache.
 */
#include "engine/media/MediaCaches.h"

#include "engine/platform/ServiceSlot.h"

namespace engine {

ParticleDefinitionCache* ParticleDefinitionCache::getInstance() {
    return ServiceSlot<ParticleDefinitionCache>::current();
}

SkeletonDataCache* SkeletonDataCache::getInstance() { return ServiceSlot<SkeletonDataCache>::current(); }

}  // namespace engine
