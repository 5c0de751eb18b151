/*
 * Lays a question over a two by two grid of answers and keeps track of which box is right. Each
 * answer's text and box are made first as one row, the rows are shuffled, and the letters and
 * positions are then given by place. The selected box is shared through CPaperWidget::SpLastBox,
 * which checkTouch updates, while checkAnswer looks at the right box alone.
 */
#include "ui/league/CQuestionItem.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "kit/PopupKit.h"
#include "data/Util.h"
#include "engine/draw/Label.h"
#include "ui/league/CPaperWidget.h"

using namespace engine;

namespace {

const Color3B kQuestionColour{164, 113, 57};

Label* cornerText(const std::string& text) {
    Label* label = popupkit::makeText(text, 24, kQuestionColour);
    label->setAnchorPoint(Vec2(0, 0));
    return label;
}

}  // namespace

CQuestionItem* CQuestionItem::createWithInfo(const _question& question) {
    return initAutoreleasedWith(new CQuestionItem(), &CQuestionItem::initWithInfo, question);
}

bool CQuestionItem::initWithInfo(const _question& question) {
    if (!Layout::init()) return false;
    setContentSize(Size(790, 270));
    Label* text = cornerText(question.Question);
    text->setPosition(Vec2(0, 125));
    addChild(text);

    struct Row {
        ui::Layout* layout;
        Label* text;
        ui::CheckBox* box;
    };
    std::array<Row, 4> rows{};
    const std::array<const std::string*, 4> answers{&question.Answer1, &question.Answer2, &question.Answer3,
                                                    &question.Answer4};
    for (size_t i = 0; i < rows.size(); ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(350, 50));
        Label* answer = cornerText(*answers[i]);
        answer->setTag(101);
        row->addChild(answer);
        auto* box = ui::CheckBox::create("gouxuan_02.png", "gouxuan_02.png", "gouxuan_01.png", "gouxuan_02.png",
                                         "gouxuan_01.png", ui::Widget::TextureResType::PLIST);
        box->setTag(100);
        box->setTouchEnabled(true);
        box->addEventListener([this](Ref* s, ui::CheckBox::EventType t) { checkTouch(s, t); });
        row->addChild(box);
        rows[i] = Row{row, answer, box};
    }
    // Answer1 is the right one, so its box must be noted before the shuffle; afterwards rows[0]
    // may hold any answer. The shuffle moves the Row records, not the widgets, so the pointer
    // stays good.
    m_right = rows[0].box;
    // Seeded from the game's injected random source, so a replayed script
    // shows the same order.
    std::mt19937 shuffle(static_cast<unsigned>(lrand48()));
    std::shuffle(rows.begin(), rows.end(), shuffle);

    static const Vec2 kAt[4] = {Vec2(30, 75), Vec2(415, 75), Vec2(30, 20), Vec2(415, 20)};
    static const char* const kPrefix[4] = {"A:", "B:", "C:", "D:"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].layout->setPosition(kAt[i]);
        // The letter follows the place on screen, not the answer's number. It has to be added
        // before the box is placed, since the box sits 5 units after the full text, letter
        // included.
        rows[i].text->setString(kPrefix[i] + rows[i].text->getString());
        rows[i].box->setPosition(Vec2(rows[i].text->getContentSize().width + 5, 0));
        addChild(rows[i].layout);
        m_shown[i] = rows[i].box;
    }
    return true;
}

void CQuestionItem::checkTouch(Ref* sender, ui::CheckBox::EventType type) {
    // Unselecting a box changes nothing else, which is how a question can end up with no answer
    // selected.
    if (type != ui::CheckBox::EventType::SELECTED) return;
    Util::playSound("sound/key");
    auto* box = dynamic_cast<ui::CheckBox*>(sender);
    // The comparison with box keeps a box from being cleared by its own selection when it is
    // unselected and then selected again.
    if (CPaperWidget::SpLastBox && CPaperWidget::SpLastBox != box) CPaperWidget::SpLastBox->setSelected(false);
    CPaperWidget::SpLastBox = box;
}

bool CQuestionItem::checkAnswer() const { return m_right && m_right->isSelected(); }
