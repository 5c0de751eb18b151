/*
 * Builds the images of a menu item from picture files or sheet frame names. Each name becomes a
 * sprite, or null when it is empty, and the sprites go to initWithNormalSprite of the base class,
 * which owns the layout and the choice of image. The frame setters wrap a frame in a new sprite
 * and pass it to the matching image setter.
 */
#include "engine/draw/MenuItemImage.h"

#include "engine/draw/Sprite.h"

namespace engine {

namespace {

// Null means that the state has no image of its own, which the base class accepts in any slot.
Node* pictureFile(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

Node* pictureFrame(const std::string& name) { return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name); }

}  // namespace

MenuItemImage* MenuItemImage::create() { return createAutoreleased<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    // The empty name leaves the disabled slot null, so a disabled item shows its normal image.
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    return initAutoreleasedWith(new MenuItemImage(), &MenuItemImage::initWithNormalImage, normalImage, selectedImage,
                                disabledImage, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame, Callback callback) {
    return initAutoreleasedWith(new MenuItemImage(), &MenuItemImage::initWithNormalSprite, pictureFrame(normalFrame),
                                pictureFrame(selectedFrame), nullptr, std::move(callback));
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Callback callback) {
    // C++ leaves the order of argument evaluation open, so the three pictures may load, and log
    // their failures, in any order.
    return initWithNormalSprite(pictureFile(normalImage), pictureFile(selectedImage), pictureFile(disabledImage),
                                std::move(callback));
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the present image in place; to clear it, call setNormalImage(nullptr). A
    // new normal picture also resizes the item, which the selected and disabled ones do not.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
