// A rich text: text elements of their own colour, opacity, font and size,
// laid out side by side on one line, in element order, bottoms aligned.
//
// Every change (push back, insert, remove) lays the text out at once. Its
// size is the laid-out line's (total width, tallest element) until the game
// sets a size.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/RichElementText.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class RichText : public Widget {
public:
    static RichText* create();
    bool init() override;
    ~RichText() override;

    void pushBackElement(RichElementText* element);
    // Out-of-range index: appended.
    void insertElement(RichElementText* element, int index);
    // Out-of-range index: nothing.
    void removeElement(int index);
    void removeElement(RichElementText* element);
    size_t getElementCount() const { return elements_.size(); }
    RichElementText* getElement(size_t index) const { return index < elements_.size() ? elements_.at(index) : nullptr; }
    // The elements' texts joined.
    std::string getText() const;

    // Lays the elements out now (every change does).
    void formatText();

    Size getVirtualRendererSize() const override { return lineSize_; }

public:
    // Public for two-phase creation; use create().
    RichText() = default;

protected:
private:
    RefVector<RichElementText> elements_;
    RefVector<Label> labels_;
    Size lineSize_;
};

}  // namespace engine::ui
