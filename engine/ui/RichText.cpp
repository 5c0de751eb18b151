/*
 * Turns an ordered list of text elements into a row of labels. Inserting and removing edit
 * elements_ and then call formatText, which discards the old labels and builds the whole line
 * again, so labels_ and lineSize_ follow from the elements.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include "engine/draw/Label.h"

namespace engine::ui {

RichText::~RichText() = default;

RichText* RichText::create() { return createAutoreleased<RichText>(); }

bool RichText::init() { return Widget::init(); }

void RichText::pushBackElement(RichElementText* element) { insertElement(element, int(elements_.size())); }

void RichText::insertElement(RichElementText* element, int index) {
    if (!element) return;
    // With two elements, an index of -1 or 5 becomes 2, the end.
    const size_t at = index < 0 || size_t(index) > elements_.size() ? elements_.size() : size_t(index);
    elements_.insert(at, element);
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || size_t(index) >= elements_.size()) return;
    elements_.erase(size_t(index));
    formatText();
}

void RichText::removeElement(RichElementText* element) {
    if (elements_.eraseObject(element)) formatText();
}

std::string RichText::getText() const {
    std::string text;
    for (const RichElementText* e : elements_) text += e->getText();
    return text;
}

void RichText::formatText() {
    // The labels are detached from the widget while labels_ still refers to them; clearing first
    // would lose track of what to remove.
    for (Label* label : labels_) removeRenderer(label);
    labels_.clear();
    float width = 0.f, height = 0.f;
    for (const RichElementText* e : elements_) {
        Label* label = Label::createWithTTF(e->getText(), e->getFontName(), e->getFontSize());
        // An element without a label takes no width, so the next one closes up.
        if (!label) continue;
        label->setTextColor(Color4B(e->getColor().r, e->getColor().g, e->getColor().b, e->getOpacity()));
        label->setOpacity(e->getOpacity());
        label->setAnchorPoint(Vec2(0.f, 0.f));
        // With the anchor at the bottom left, x is the width so far: labels 30 and 50 wide sit at
        // 0 and 30, and the line is 80 wide.
        label->setPosition(width, 0.f);
        width += label->getContentSize().width;
        height = std::max(height, label->getContentSize().height);
        labels_.pushBack(label);
        addRenderer(label);
    }
    lineSize_ = Size(width, height);
    if (ignoreSize_) applyContentSize(lineSize_);
}

}  // namespace engine::ui
