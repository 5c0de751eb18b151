// A button: normal, pressed and disabled pictures (sheet frames or files)
// and an optional title.
//
// The picture shown: the disabled one while the button is not bright (when
// it has one, else the normal one: a disabled button keeps its pictures),
// the pressed one while a finger is down on it (else the normal one), the
// normal one otherwise.
//
// Size: the normal picture's size until the game sets a size or enables
// nine-slice. A nine-slice button of an explicit size without any picture is
// a transparent hit area of that size. With nine-slice off and an explicit
// size, the pictures are stretched to it.
//
// The pictures and the title are internal renderers: removeAllChildren
// removes only what the game added (icons, labels, skeletons) and keeps
// them.
#pragma once
#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Button : public PictureWidget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type);
    ~Button() override;

    // Empty names leave that state without a picture.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTextureName() const { return picture(kNormal).name; }
    const std::string& getPressedTextureName() const { return picture(kPressed).name; }
    const std::string& getDisabledTextureName() const { return picture(kDisabled).name; }
    // The normal picture's own size ((0,0) without one).
    Size getNormalTextureSize() const { return picture(kNormal).textureSize; }

    using PictureWidget::getCapInsets;
    using PictureWidget::isScale9Enabled;
    using PictureWidget::setCapInsets;
    using PictureWidget::setScale9Enabled;

    // Recorded only (the pressed picture is what shows a press).
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }

    // --- title ------------------------------------------------------------------
    // An empty text clears the title.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    // A shadow under the title text.
    void enableTitleShadow(const Color4B& color, const Size& offset, int blur = 0);
    void disableTitleShadow();
    bool isTitleShadowEnabled() const { return shadow_; }
    const Color4B& getTitleShadowColor() const { return shadowColor_; }
    const Size& getTitleShadowOffset() const { return shadowOffset_; }
    // The title label (nullptr while there is no title text).
    Label* getTitleRenderer() const { return title_.get(); }

    // The renderer of the picture shown now (nullptr when it has none).
    Node* getShownRenderer() const;
    // "normal", "pressed" or "disabled": the state whose picture shows.
    const char* getShownStateName() const;

public:
    // Public for two-phase creation; use create().
    Button();

protected:
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    // Picture slots; the normal picture is the main one.
    enum { kNormal = 0, kPressed = 1, kDisabled = 2, kStateCount };
    int shownState() const;
    void updateTitle();

    bool pressedAction_ = false;

    std::string titleText_;
    std::string titleFont_;
    float titleSize_ = 14.f;
    Color3B titleColor_;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    RefPtr<Label> title_;
};

}  // namespace engine::ui
