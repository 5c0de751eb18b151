// A menu item made of pictures: files, or frames of the loaded sheets.
// A picture file that cannot be loaded leaves its state without an image
// (the item is then 0 x 0 when it is the normal one, and cannot be hit);
// a missing frame gives an empty 0 x 0 sprite (Sprite.h). Both log one line.
#pragma once
#include <string>

#include "engine/draw/MenuItemSprite.h"
#include "engine/draw/SpriteFrame.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage() = default;
    static MenuItemImage* create();
    // Picture files ("" for none).
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage, Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    // Frame names ("" for none).
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                                     Callback callback);

    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, Callback callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

}  // namespace engine
