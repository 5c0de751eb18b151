// A picture as the headless engine knows it: where it came from and its
// pixel size (read from the file's header). No pixels are kept.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

struct Image;

class Texture2D : public Ref {
public:
    // An autoreleased texture. `name` is the file name as the game gave it
    // (or a description such as "render:PlayScene" for a rendered one);
    // `path` the resolved file ("" when there is none).
    static Texture2D* create(const std::string& name, const std::string& path, int width, int height);

    const std::string& getName() const { return name_; }
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

    // A stand-in for a picture that could not be read (a sheet whose
    // picture is missing still serves its frames, sized by the sheet).
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

    // For rendered textures: what was drawn into it (e.g. "PlayScene, 42 nodes").
    const std::string& getSource() const { return source_; }
    void setSource(std::string s) { source_ = std::move(s); }
    // For rendered textures, when a drawing backend painted them: the pixels,
    // bottom row first (as rendered textures come out); nullptr otherwise.
    const Image* getPixels() const { return pixels_.get(); }
    void setPixels(std::shared_ptr<const Image> pixels) { pixels_ = std::move(pixels); }

protected:
    Texture2D() = default;

private:
    std::string name_;
    std::string path_;
    std::string source_;
    std::shared_ptr<const Image> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
};

}  // namespace engine
