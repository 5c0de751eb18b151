// One prop button of the run's controls: a frame, the prop's picture as the
// press item and the stock count in small bitmap digits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"

namespace engine {
class Sprite;
class LabelAtlas;
class MenuItemSprite;
class Ref;
}  // namespace engine

class PropButton : public engine::PaintsNothing<engine::Node> {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    // picture is a sprite-frame name. Autoreleased; null when init fails.
    static PropButton* create(int propId, const std::string& picture, Callback callback);
    ~PropButton() override;

    virtual bool init(int propId, const std::string& picture, Callback callback);

    // Bright (opacity 255) when usable now, dimmed (100) otherwise; a dimmed
    // button still takes presses.
    void setEnable(bool enable);
    void setNumber(int number);

    int getPropId() const { return m_propId; }
    engine::Sprite* getFrame() const { return m_frame; }
    engine::LabelAtlas* getCountLabel() const { return m_count; }
    engine::MenuItemSprite* getPressItem() const { return m_item; }

protected:
    using engine::Node::init;
    PropButton() = default;

private:
    int m_propId = 0;
    // The look last set (none before the first): the controls re-check every frame.
    enum class Look : uint8_t { Unset, Bright, Dimmed } m_look = Look::Unset;
    engine::RefPtr<engine::Sprite> m_frame;
    engine::RefPtr<engine::LabelAtlas> m_count;
    engine::RefPtr<engine::MenuItemSprite> m_item;
};
