// A check box: five pictures (background, background while pressed, the
// check mark, background when disabled, check mark when disabled) and a
// selected state.
//
// A tap (touch ended on the box) first toggles the selected state, then
// sends the touch ENDED event, then SELECTED or UNSELECTED (the new state)
// to the check-box listener. setSelected changes the state without any
// event. The mark shows while selected; the pressed background while a
// finger is down; the disabled pictures (when given) while not bright.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class CheckBox : public PictureWidget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    // Background in every state, mark `cross`.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
              const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type);

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName(int part) const { return picture(part).name; }

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    void addEventListener(CheckBoxCallback callback) { checkCallback_ = std::move(callback); }

    // Picture slots, in the order of loadTextures; the background is the main
    // picture (its size is the box's while the size follows the picture).
    enum { kBackground = 0, kBackgroundSelected, kCross, kBackgroundDisabled, kCrossDisabled, kPartCount };

public:
    // Public for two-phase creation; use create().
    CheckBox() : PictureWidget(kPartCount) {}

protected:
    void onPressStateChanged() override;
    void releaseUpEvent() override;

private:
    void updateLook();

    bool selected_ = false;
    CheckBoxCallback checkCallback_;
};

}  // namespace engine::ui
