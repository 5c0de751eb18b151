// A bitmap-digit label: a char map picture cut into cells of w x h, the
// first cell showing `startChar` (usually '0') and the next ones the
// following characters.
//
// Its content size comes from the parameters alone: width = number of
// characters (UTF-8 code points) x cell width, height = cell height (also for
// an empty text). A missing picture logs one line (once per file) and the
// label keeps that size. Characters outside the map are counted but shown
// as nothing. The anchor defaults to (0, 0).
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/draw/Texture2D.h"

namespace engine {

class LabelAtlas : public Node {
public:
    LabelAtlas() = default;
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    // The picture, or nullptr when it could not be loaded.
    Texture2D* getTexture() const { return texture_.get(); }
    // The cell of a character in the picture ("" cell, 0 x 0, when outside
    // the map or when the picture is missing).
    Rect getCellRect(char32_t c) const;

    void draw(RenderList& list, const AffineTransform& transform) override;

private:
    void relayout();

    std::string text_;
    std::string charMapFile_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = '0';
};

}  // namespace engine
