// A menu item shown by nodes: the normal one, and optionally a selected and
// a disabled one, shown in their states (the normal one stands in for a
// state without its own). The images are the item's children at its
// lower-left corner; the item's content size is the normal image's.
// Opacity and colour set on the item go to its images, which are all it shows.
#pragma once
#include "engine/draw/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() = default;
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

private:
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImages();

    // Children of this item (so owned by the tree); the pointers are cleared when replaced.
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
