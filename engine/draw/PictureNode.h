// The base of the picture nodes (Sprite, Scale9Sprite): the sheet frame
// shown, what the game named to get it, and the look-ups both kinds of node
// make to find a picture.
//
// Drawing: a picture node with a frame emits one command of its own kind.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/draw/SpriteFrame.h"

namespace engine {

class Texture2D;

class PictureNode : public Node {
public:
    // The frame shown (for a file or texture picture, a frame of its rectangle).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // What the node shows, as the game named it: a file ("" for a frame),
    // a frame name ("" for a file). A texture picture gives its texture's name.
    const std::string& getFileName() const { return file_; }
    const std::string& getFrameName() const { return frameName_; }
    // True for a frame-name picture whose frame was not found.
    bool isMissingFrame() const { return missing_; }

protected:
    PictureNode() = default;

    // The texture of a picture file; nullptr for an empty name or a file
    // that cannot be loaded.
    static Texture2D* loadFile(const std::string& file);
    // The frame of the loaded sheets, or nullptr with one log line per name
    // and `kind` of node ("<kind> frame <name> is not in any loaded sheet").
    static SpriteFrame* findFrame(const std::string& name, const char* kind);

    // Two-phase creation through one of a node's named init functions:
    // `initialise(node)` true gives the node autoreleased; false deletes it
    // and gives nullptr.
    template <class T, class F>
    static T* createWith(F&& initialise) {
        return initAutoreleasedBy(new T(), [&](T& node) { return initialise(&node); });
    }

    RefPtr<SpriteFrame> frame_;
    std::string file_;
    std::string frameName_;
    bool missing_ = false;
};

}  // namespace engine
