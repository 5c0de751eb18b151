// The base of the widgets that show pictures (image views, loading bars,
// buttons, check boxes): a fixed number of picture slots, each shown by an
// internal renderer, and the nine-slice settings they share.
//
// Slot 0 is the main picture: while the widget's size follows the picture
// (Widget.h), it is slot 0's. A picture that cannot be found leaves its slot
// empty (size (0,0)) with a log line.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PictureWidget : public Widget {
public:
    // The main picture's own size ((0,0) without one).
    Size getVirtualRendererSize() const override { return pictures_[0].textureSize; }

protected:
    struct Picture {
        std::string name;
        TextureResType type = TextureResType::LOCAL;
        RefPtr<Node> renderer;
        Size textureSize;
    };

    explicit PictureWidget(int slotCount) : pictures_(slotCount) {}

    // Shows `name` in a slot (a nine-slice picture while nine-slice is on),
    // then takes its size (slot 0 while the size follows the picture) or lays
    // the pictures out, then refreshes the look (onPressStateChanged).
    void loadPicture(int slot, const std::string& name, TextureResType type);
    const Picture& picture(int slot) const { return pictures_[slot]; }

    // Nine-slice pictures are drawn at the game's size: turning it on stops the
    // size from following the picture. Either way every slot is loaded again.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // Kept for pictures loaded later, and given to the nine-slice ones shown now.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    // Centres every picture and fits it to the widget: a nine-slice one is
    // drawn at the widget's size, a plain one stretched to a size the game set
    // (scale 1 while the size follows the picture).
    void fitPictures();
    void onSizeChanged() override;

private:
    std::vector<Picture> pictures_;
    bool scale9_ = false;
    bool hasInsets_ = false;
    Rect capInsets_;
};

}  // namespace engine::ui
