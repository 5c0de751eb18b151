/*
 * Looks up pictures for the picture nodes, files through the texture cache and frame names through
 * the sprite frame cache.
 */
#include "engine/draw/PictureNode.h"

#include <set>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace engine {

Texture2D* PictureNode::loadFile(const std::string& file) {
    return file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

SpriteFrame* PictureNode::findFrame(const std::string& name, const char* kind) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // One line per frame name and kind for the whole process.
        static std::set<std::pair<std::string, std::string>> reported;
        // emplace reports true only for a new pair. Both parts are stored as strings, so kinds
        // compare by text and not by pointer.
        if (reported.emplace(kind, name).second) log("%s frame %s is not in any loaded sheet", kind, name.c_str());
    }
    return frame;
}

}  // namespace engine
