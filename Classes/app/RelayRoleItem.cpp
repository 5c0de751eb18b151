/*
 * Builds the card once from the offer and keeps no copy of it. The select button goes in first, so
 * the figure, skill icon and price drawn later lie over it. The card reacts to no touch itself:
 * its owner fetches the button and attaches the listener and a tag that tells which offer it is.
 */
#include "app/RelayRoleItem.h"

#include "data/DataManager.h"
#include "data/SkillConfigManager.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "play/PlayerAnimation.h"

using namespace engine;

RelayRoleItem* RelayRoleItem::create(const _relay_role& offer) { return initAutoreleased(new RelayRoleItem(), offer); }

RelayRoleItem::~RelayRoleItem() = default;

bool RelayRoleItem::init(const _relay_role& offer) {
    if (!Layout::init()) return false;
    m_select = ui::Button::create("ui_relay_button_normal.png", "ui_relay_button_down.png", "",
                                  ui::Widget::TextureResType::PLIST);
    // Nine-slice scaling lets the frame stretch to 189 by 271 while its corners keep their shape.
    m_select->setScale9Enabled(true);
    m_select->setContentSize(Size(189.f, 271.f));
    // Anchored at its bottom middle and placed at 0,0, which makes that point the card's origin;
    // the negative heights used for the price therefore lie below the button.
    m_select->setAnchorPoint(Vec2(0.5f, 0.f));
    m_select->setPosition(Vec2(0.f, 0.f));
    addChild(m_select);
    // The 210 width equals the step RelayScene uses between cards, so a change here needs the same
    // change there.
    setContentSize(Size(210.f, 350.f));

    // A role without a figure still gets a card that can be selected.
    if (PlayerAnimation* figure = PlayerAnimation::create(PlayerAnimationTypeSpine, offer.roleId)) {
        figure->playRun(1);
        figure->setPosition(Vec2(0.f, 20.f));
        figure->setScale(1.f);
        addChild(figure);
    }

    Sprite* skillBack = Sprite::createWithSpriteFrameName("ui_relay_skillback.png");
    skillBack->setPosition(Vec2(-70.f, 250.f));
    addChild(skillBack);
    const SkillConfigManager* skills = DataManager::getInstance()->getSkillConfigManager();
    // A skill without a record shows no icon; the card still shows role and price.
    if (const _skillInfo* skill = skills ? skills->getSkillInfo(offer.skillId) : nullptr) {
        Sprite* icon = Sprite::createWithSpriteFrameName(skill->Ico);
        icon->setPosition(Vec2(-70.f, 250.f));
        addChild(icon);
    }

    // Only coins and diamonds show a number. A video offer gets its own text, and any other
    // currency value reads as free, whatever its price holds.
    if (offer.currency == RELAY_COIN || offer.currency == RELAY_DIAMOND) {
        Sprite* sign = Sprite::createWithSpriteFrameName(offer.currency == RELAY_COIN ? "ui_relay_coin.png"
                                                                                      : "ui_relay_diamond.png");
        sign->setPosition(Vec2(-30.f, -40.f));
        addChild(sign);
        LabelAtlas* price = LabelAtlas::create(Util::itos(offer.price), "image/number/05.png", 14, 23, '0');
        price->setAnchorPoint(Vec2(0.f, 0.5f));
        price->setPosition(Vec2(-10.f, -40.f));
        addChild(price);
    } else {
        Label* free =
            Label::createWithTTF(offer.currency == RELAY_VIDEO ? "看视频免费" : "免费", "fonts/gamefont.ttf", 24);
        free->setTextColor(Color4B(255, 10, 10, 255));
        free->setAnchorPoint(Vec2(0.5f, 0.5f));
        free->setPosition(Vec2(0.f, -40.f));
        addChild(free);
    }
    return true;
}
