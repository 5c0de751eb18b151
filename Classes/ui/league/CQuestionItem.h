// A quiz question with its four answers in a random order, each with a check
// box; the boxes act as radio buttons and may all be unselected.
#pragma once
#include <array>

#include "data/PaperConfigManager.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"

class CQuestionItem : public engine::ui::Layout {
public:
    static CQuestionItem* createWithInfo(const _question& question);
    virtual bool initWithInfo(const _question& question);

    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    // True when the right answer's box is the one selected.
    bool checkAnswer() const;

    // The answer boxes in shown order (A, B, C, D).
    const std::array<engine::ui::CheckBox*, 4>& getBoxes() const { return m_shown; }
    engine::ui::CheckBox* getRightBox() const { return m_right; }

private:
    engine::ui::CheckBox* m_right = nullptr;
    std::array<engine::ui::CheckBox*, 4> m_shown{};
};
