/*
 * Plays the channel's logos as a chain: each logo's closing action removes its sprite, advances
 * the index and calls showLogo for the next. An index past the end leads to the loading scene,
 * which is also how an empty list is handled.
 */
#include "app/LogoScene.h"

#include "app/InitScene.h"
#include "kit/SDKDelegate.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/draw/LayerGradient.h"
#include "engine/platform/Log.h"
#include "engine/draw/Sprite.h"

using namespace engine;

LogoScene* LogoScene::create() { return initAutoreleased(new LogoScene()); }

LogoScene::~LogoScene() = default;

bool LogoScene::init() {
    if (!Scene::init()) return false;
    // Opaque at both ends, so the logo's colour fills the screen behind it.
    m_background = LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
    if (!m_background) return false;
    m_background->setContentSize(Size(1280.f, 720.f));
    addChild(m_background);

    // Fills both lists. They are matched by index, and a logo without a colour of its own gets
    // white.
    SDKDelegate::initLogo(m_logos, m_colours);
    m_index = 0;
    showLogo(m_index);
    return true;
}

void LogoScene::showLogo(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_logos.size()) {
        Director::getInstance()->replaceScene(InitScene::create());
        return;
    }
    const std::string& file = m_logos[static_cast<size_t>(i)];
    Sprite* logo = Sprite::create(file);
    if (!logo) {
        // The engine has logged the missing picture; skip to the next logo.
        m_index = i + 1;
        // Calls itself once per missing picture in a row, and stops at the latest when the index
        // passes the end.
        showLogo(m_index);
        return;
    }
    logo->setPosition(640.f, 360.f);
    // Starts invisible so that the first fade has a range to cover.
    logo->setOpacity(0);
    m_background->addChild(logo);
    const Color3B colour =
        static_cast<size_t>(i) < m_colours.size() ? m_colours[static_cast<size_t>(i)] : Color3B::WHITE;
    m_background->setStartColor(colour);
    m_background->setEndColor(colour);

    // One logo takes 1 + 1.5 + 1 = 3.5 s, so two logos hold the screen for 7 s.
    logo->runAction(Sequence::create(FadeTo::create(kFadeInSeconds, 255), DelayTime::create(kHoldSeconds),
                                     FadeTo::create(kFadeOutSeconds, 0), CallFuncN::create([this](Node* shown) {
                                         shown->removeFromParent();
                                         ++m_index;
                                         showLogo(m_index);
                                     })));
}
