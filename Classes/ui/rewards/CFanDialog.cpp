/*
 * Builds the common frame of a dialog and offers helpers that add a button, texts and an icon to
 * it. initLook has to succeed first, because the helpers add to the container and frame it
 * creates. The close button and the action button differ by tag, so a dialog can serve both with
 * one handler.
 */
#include "ui/rewards/CFanDialog.h"

#include "kit/PopupKit.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;

bool CFanDialog::initLook(const Handler& handler) {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);

    m_container = ui::Layout::create();
    m_container->setContentSize(Size(480.f, 400.f));
    m_container->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_container->setPosition(640.f, 360.f);
    addChild(m_container);

    // The plate hangs from its bottom middle: in the 480 x 400 container it covers x 7.5 to 472.5
    // and y 95 to 360, which keeps the strip below y 95 for the action button.
    m_frame = popupkit::makePlate("di_01.png", Size(465.f, 265.f));
    m_frame->setAnchorPoint(Vec2(0.5f, 0.f));
    m_frame->setPosition(240.f, 95.f);
    m_container->addChild(m_frame);

    Scale9Sprite* inset = popupkit::makePlate("di_02.png", Size(385.f, 170.f));
    // 232.5 is half the frame's width of 465. The inset covers y 30 to 200, so the headline at y
    // 215 stands above it and the icon at y 135 inside it.
    inset->setAnchorPoint(Vec2(0.5f, 0.f));
    inset->setPosition(232.5f, 30.f);
    m_frame->addChild(inset);

    ui::Button* close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    close->setTag(kCloseTag);
    close->setPosition(450.f, 250.f);
    close->addTouchEventListener(handler);
    m_frame->addChild(close);
    return true;
}

ui::Button* CFanDialog::addActionButton(const char* normal, const char* pressed, const Handler& handler) {
    ui::Button* button = popupkit::makeButton(normal, pressed);
    button->setTag(kActionTag);
    // Half the button's own height puts its lower edge on the container's bottom for any picture:
    // an 80 high button is centred at y 40 and ends 15 below the frame.
    button->setPosition(240.f, button->getContentSize().height / 2);
    button->addTouchEventListener(handler);
    m_container->addChild(button);
    return button;
}

void CFanDialog::addFrameText(const std::string& text, const Vec2& position, const Vec2& anchor) {
    Label* label = popupkit::makeText(text, 24);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    m_frame->addChild(label);
}

void CFanDialog::addIconAndHeadline(const std::string& headline) {
    Sprite* icon = Sprite::createWithSpriteFrameName("start/nengliang_01.png");
    icon->setPosition(232.5f, 135.f);
    m_frame->addChild(icon);
    addFrameText(headline, Vec2(232.5f, 215.f), Vec2(0.5f, 0.f));
}
