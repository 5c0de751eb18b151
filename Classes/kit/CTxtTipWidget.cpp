/*
 * Sizes a frame around a text label and runs two actions side by side on the layer, one growing it
 * and one counting down to its removal.
 */
#include "kit/CTxtTipWidget.h"

#include "engine/core/Action.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"

using namespace engine;

namespace {
constexpr float kLifeSeconds = 3.f;
constexpr float kGrowSeconds = 0.2f;
}  // namespace

CTxtTipWidget* CTxtTipWidget::createWithStr(const std::string& text, const Vec2& position) {
    return initAutoreleasedWith(new CTxtTipWidget(), &CTxtTipWidget::initWithStr, text, position);
}

bool CTxtTipWidget::initWithStr(const std::string& text, const Vec2& position) {
    if (!Layer::init()) return false;
    // Starts at half size so that the later ScaleTo to 1 has something to grow from.
    setScale(0.5f);

    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("tishi_01.png");
    frame->setPosition(position);
    addChild(frame);

    Label* label = Label::createWithTTF(text, "fonts/gamefont.ttf", 24);
    const Size textSize = label->getContentSize();
    // The frame follows the measured text: a 200 by 30 label gets a 260 by 60 frame. Resize before
    // centring, because the label's position is taken from the frame's new size.
    frame->setContentSize(Size(textSize.width + 60.f, textSize.height + 30.f));
    label->setPosition(Vec2(frame->getContentSize().width / 2.f, frame->getContentSize().height / 2.f));
    frame->addChild(label);

    // Growing is part of the 3 s life, not before it.
    runAction(Sequence::create(CallFunc::create([this] { runAction(ScaleTo::create(kGrowSeconds, 1.f)); }),
                               DelayTime::create(kLifeSeconds), RemoveSelf::create()));
    return true;
}
