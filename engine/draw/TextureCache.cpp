/*
 * Gives one shared texture per picture file, keyed by resolved path. addImage resolves the name,
 * returns the cached texture if there is one, and otherwise reads the file's header for the size
 * and stores a new texture.
 */
#include "engine/draw/TextureCache.h"
#include "engine/platform/ServiceSlot.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageInfo.h"
#include "engine/platform/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() { return ServiceSlot<TextureCache>::current(); }

Texture2D* TextureCache::addImage(const std::string& filename) {
    const std::string& path = resolved_.find(filename);
    if (path.empty()) {
        if (reported_.insert(filename).second) log("picture %s is missing", filename.c_str());
        return nullptr;
    }
    auto it = textures_.find(path);
    // Two names that resolve to the same path share one texture, which keeps the name it was first
    // loaded under.
    if (it != textures_.end()) return it->second.get();

    ImageInfo::Header header;
    if (!ImageInfo::readFile(path, header)) {
        // The failure is not cached, so a later call reads the header again, but without another
        // log line.
        if (reported_.insert(filename).second) log("picture %s is not a readable PNG or JPEG file", filename.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(filename, path, header.width, header.height);
    textures_.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    const std::string& path = resolved_.find(filename);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The map is keyed by path, so finding a texture by pointer takes a walk through it.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reported_.clear();
    resolved_.clear();
}

}  // namespace engine
