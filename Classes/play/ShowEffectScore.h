// A floating score: a plus sign and the number in bitmap digits, rising 30 px
// over one second, then gone the next frame. Bonus scores use the second
// digit sheet and plus sign.
#pragma once
#include "play/ShowEffect.h"

namespace engine {
class LabelAtlas;
}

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

protected:
    using ShowEffect::init;
    ShowEffectScore() = default;

private:
    bool m_over = false;
    engine::RefPtr<engine::LabelAtlas> m_label;
};
