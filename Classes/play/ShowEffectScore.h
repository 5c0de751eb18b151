// A floating score: a plus sign and the number in bitmap digits, rising 30 px
// over one second, then gone the next frame. Bonus scores use the second
// digit sheet and plus sign.
#pragma once
#include "play/ShowEffect.h"

namespace engine {
class Action;
class LabelAtlas;
}  // namespace engine

class ShowEffectScore : public ShowEffect {
public:
    // Autoreleased; null only when the node cannot be initialised.
    static ShowEffectScore* create(int score, bool bonus);
    ~ShowEffectScore() override;

    bool isOver() override { return m_over; }
    // Over at once; the rise stops where it is.
    void stop() override;

    virtual bool init(int score, bool bonus);

    engine::LabelAtlas* getLabel() const { return m_label; }
    bool isBonus() const { return m_bonus; }
    // A pooled one that is over, made again into a new one showing `score`.
    void restart(int score);

protected:
    using ShowEffect::init;
    ShowEffectScore() = default;

private:
    // The rise, kept so that a restart runs it again.
    engine::Action* rise();

    bool m_over = false;
    bool m_bonus = false;
    engine::RefPtr<engine::LabelAtlas> m_label;
    engine::RefPtr<engine::Action> m_rise;
};
