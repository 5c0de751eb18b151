// The got-items popup: a modal panel listing what the player has just
// received (1 to 4 items, each a picture and a count) or, for an empty list
// or one of 5 or more pairs, only a message. Any touch closes it: the key
// sound, 0.2 s, then it removes itself and runs onClose once. Display only:
// it grants nothing (getAwardById grants, then shows it).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

class CGotTipWidget : public engine::LayerColor {
public:
    // (award id, count) pairs; award id = object id x 100 + kind.
    using AwardList = std::vector<std::pair<int, int>>;

    // Null when initialisation fails. The caller adds it (scaled in from 0.5).
    static CGotTipWidget* createWithInfo(const std::string& title, const std::string& message, const AwardList& awards,
                                         std::function<void()> onClose);
    ~CGotTipWidget() override = default;

    virtual bool initWithInfo(const std::string& title, const std::string& message, const AwardList& awards,
                              std::function<void()> onClose);

    // The panel button's handler: closes on touch ended.
    void touchCB(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Plays the key sound and closes 0.2 s later.
    void doClose();

    // The picture sprite frame of one award id ("" when it has none of its
    // own), and the count its item shows.
    static std::string pictureOf(int awardId);
    static int shownCount(int awardId, int count);

protected:
    using engine::LayerColor::init;
    CGotTipWidget() = default;

private:
    void addItemRow(engine::Node* panel, const AwardList& awards);

    std::function<void()> m_onClose;
};
