#include "engine/draw/PictureNode.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace engine {

Texture2D* PictureNode::loadFile(const std::string& file) {
    return file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

SpriteFrame* PictureNode::findFrame(const std::string& name, const char* kind) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frames->getSpriteFrameByName(name);
    // One line per frame name and kind.
    if (!frame && frames->firstMissingReport(std::string(kind) + " frame " + name))
        log("%s frame %s is not in any loaded sheet", kind, name.c_str());
    return frame;
}

}  // namespace engine
