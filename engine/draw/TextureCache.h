// Textures by file: each picture file is read once (its header only) and
// shared by every sprite made from it.
#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/draw/Texture2D.h"
#include "engine/platform/ResolvedPaths.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a PNG or JPEG file (a relative name goes through the
    // search paths), or nullptr when the file is missing or its header is not
    // readable; the first failure of each name logs one line.
    Texture2D* addImage(const std::string& filename);
    // The cached texture of a file, without loading; nullptr when not cached.
    Texture2D* getTextureForKey(const std::string& filename) const;

    void removeTexture(Texture2D* texture);
    // Drops every texture (sprites keep theirs alive), forgets where files
    // were found and re-arms the log lines.
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    friend class EngineContext;
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;  // by full path
    std::set<std::string> reported_;
    mutable ResolvedPaths resolved_;
};

}  // namespace engine
