/*
 * Builds autoreleased textures from a name, a path and a size, turning a negative width or height
 * into 0.
 */
#include "engine/draw/Texture2D.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& name, const std::string& path, int width, int height) {
    auto* t = new Texture2D();
    t->name_ = name;
    t->path_ = path;
    t->width_ = width < 0 ? 0 : width;
    t->height_ = height < 0 ? 0 : height;
    return autoreleased(t);
}

}  // namespace engine
