// The quiz paper (popup 111) of one quiz mail: the question, its answers in a
// random order and the reward props drawn at opening. The first try is free,
// later tries are charged from the tier's price list; a right answer deletes
// the mail, counts the quiz task, tells the mailbox (message 5) and opens the
// reward popup, which grants the drawn props.
#pragma once
#include <vector>

#include "engine/draw/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class CheckBox;
}  // namespace engine::ui
class CQuestionItem;

class CPaperWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    enum { kTagClose = 100, kTagSubmit = 101, kTagShare = 102 };

    // The answer box selected last (null when a paper opens) and the props
    // the paper on screen drew, read by its reward popup after it has gone.
    static engine::ui::CheckBox* SpLastBox;
    static std::vector<int> Stools;

    struct Price {
        int currency;  // 2 coins, anything else diamonds
        int amount;
    };

    static CPaperWidget* create(int mailId);
    ~CPaperWidget() override;
    bool initData();
    using engine::LayerColor::init;  // not hidden by the overload below
    bool init(int mailId);

    void touchBt(engine::Ref* sender, TouchType type);
    void doClose();

    // The price of a paid try at `attempt` of `tier`'s list, with the attempt
    // held back to the list's last index; 100 coins where the list is missing.
    static Price priceOf(int tier, int& attempt);
    // The props a draw of `count` takes from `pool` (ids repeated by weight):
    // no id twice, fewer when the pool runs out of distinct ids.
    static std::vector<int> drawFrom(std::vector<int> pool, int count);

    int getAttempt() const { return m_attempt; }
    int getTier() const { return m_tier; }
    CQuestionItem* getQuestion() const { return m_question; }
    engine::ui::Button* getSubmitButton() const { return m_submit; }
    engine::ui::Button* getCloseButton() const { return m_closeButton; }
    engine::ui::Button* getShareButton() const { return m_share; }

private:
    void submit();
    void showPrice(const Price& price);

    CQuestionItem* m_question = nullptr;
    engine::ui::Button* m_submit = nullptr;
    int m_attempt = -1;
    int m_tier = 0;
    int m_mailId = 0;
    engine::ui::Button* m_closeButton = nullptr;
    engine::ui::Button* m_share = nullptr;
    bool m_done = false;
};
