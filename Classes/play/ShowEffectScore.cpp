/*
 * Builds a floating score from a digit label and a plus sign, and moves the whole node with one
 * action. The action's last step calls stop(), which sets the flag that the base update polls
 * through isOver(). restart() clears that flag and runs the same kept action again.
 */
#include "play/ShowEffectScore.h"

#include <string>

#include "engine/core/Action.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "play/KeptAction.h"

using namespace engine;

ShowEffectScore* ShowEffectScore::create(int score, bool bonus) {
    return initAutoreleased(new ShowEffectScore(), score, bonus);
}

ShowEffectScore::~ShowEffectScore() = default;

bool ShowEffectScore::init(int score, bool bonus) {
    if (!ShowEffect::init()) return false;
    m_bonus = bonus;
    const std::string text = std::to_string(score);
    m_label = LabelAtlas::create(text, bonus ? "image/number/07.png" : "image/number/06.png", 26, 40, '0');
    if (m_label) {
        // Left edge at x 0, where the plus sign has its right edge, so the two meet whatever the
        // number of digits.
        m_label->setAnchorPoint(Vec2(0.f, 0.5f));
        m_label->setPosition(0.f, 0.f);
        addChild(m_label);
    }

    // The plus sign stands just left of the digits.
    if (Sprite* plus = Sprite::create(bonus ? "image/number/add2.png" : "image/number/add.png")) {
        plus->setAnchorPoint(Vec2(1.f, 0.5f));
        plus->setPosition(0.f, 0.f);
        addChild(plus);
    }

    runAction(rise());
    return true;
}

Action* ShowEffectScore::rise() {
    // The callback captures a bare this, so the kept action does not hold its own effect alive.
    return keptAction(m_rise, [this] {
        return Sequence::create(MoveBy::create(1.f, Vec2(0.f, 30.f)), CallFunc::create([this] { stop(); }));
    });
}

void ShowEffectScore::restart(int score) {
    restartNode();
    // Left set, this would make the next update remove the effect at once.
    m_over = false;
    if (m_label) m_label->setString(std::to_string(score));
    runAction(rise());
}

void ShowEffectScore::stop() {
    m_over = true;
    if (m_label) m_label->stopAllActions();
}
