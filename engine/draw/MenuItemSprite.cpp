/*
 * Shows one of up to three child nodes according to the item's enabled and selected state. The
 * image setters put a node in its slot through replaceImage, and every change of image or state
 * ends in updateImages, which makes one child visible and hides the others. The base class holds
 * the state flags, so each override calls it first and refreshes afterwards.
 */
#include "engine/draw/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return initAutoreleasedWith(new MenuItemSprite(), &MenuItemSprite::initWithNormalSprite, normal, selected, disabled,
                                std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    // Setting the same node again must stop here, or it would be removed with clean-up and then
    // added back.
    if (slot == image) return;
    // The old image may have been moved to another parent since, and then it is not this item's to
    // remove.
    if (slot && slot->getParent() == this) removeChild(slot, true);
    slot = image;
    if (image) {
        // A node is taken from its old parent before it is added here, without clean-up because it
        // stays in use.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Without a normal image the item is 0 x 0, and Menu then skips it when looking for the item
    // under a touch.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImages();
}

void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    // Disabled outranks selected: an item disabled while pressed shows its disabled image, or the
    // normal one if it has none, but not the selected one.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    // With no normal image and none for the current state, shown is null and every image is
    // hidden.
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

}  // namespace engine
