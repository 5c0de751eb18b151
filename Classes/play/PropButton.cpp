/*
 * Stacks a frame, a press item inside a menu and a digit label, from back to front, into one
 * button. The press callback is handed over at creation; later the owner only adjusts the look
 * through setEnable and the count through setNumber.
 */
#include "play/PropButton.h"

#include "data/Util.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Menu.h"
#include "engine/draw/MenuItemSprite.h"
#include "engine/draw/Sprite.h"

using namespace engine;

namespace {
const char* const kFrameName = "ui_run_frame_prop.png";
const char* const kDigits = "image/number/00.png";
constexpr uint8_t kDimmed = 100;
}  // namespace

PropButton* PropButton::create(int propId, const std::string& picture, Callback callback) {
    return initAutoreleased(new PropButton(), propId, picture, std::move(callback));
}

PropButton::~PropButton() = default;

bool PropButton::init(int propId, const std::string& picture, Callback callback) {
    if (!Node::init()) return false;
    m_propId = propId;

    Sprite* frame = Sprite::createWithSpriteFrameName(kFrameName);
    if (!frame) return false;
    m_frame = frame;
    m_frame->setPosition(0.f, 0.f);
    addChild(m_frame, 1);

    Sprite* normal = Sprite::createWithSpriteFrameName(picture);
    m_item = MenuItemSprite::create(normal, nullptr, std::move(callback));
    if (!m_item) return false;
    m_item->setPosition(0.f, 0.f);
    Menu* menu = Menu::create({m_item});
    if (!menu) return false;
    menu->setPosition(0.f, 0.f);
    addChild(menu, 2);

    m_count = LabelAtlas::create("0", kDigits, 24, 32, '0');
    // Unlike the frame and the press item, the label may be missing without failing init, so
    // setEnable and setNumber test for it.
    if (m_count) {
        // Anchored at its right edge: a longer number grows to the left and its last digit stays
        // in the corner.
        m_count->setAnchorPoint(Vec2(1.f, 0.f));
        m_count->setScale(0.7f);
        m_count->setPosition(35.f, -35.f);
        addChild(m_count, 3);
    }
    return true;
}

void PropButton::setEnable(bool enable) {
    const Look look = enable ? Look::Bright : Look::Dimmed;
    // Unset equals neither look, so the first call applies its opacity; repeated calls with the
    // same state end here.
    if (look == m_look) return;
    m_look = look;
    const uint8_t opacity = enable ? 255 : kDimmed;
    if (m_frame) m_frame->setOpacity(opacity);
    if (m_item) m_item->setOpacity(opacity);
    if (m_count) m_count->setOpacity(opacity);
}

void PropButton::setNumber(int number) {
    if (m_count) m_count->setString(Util::itos(number));
}
