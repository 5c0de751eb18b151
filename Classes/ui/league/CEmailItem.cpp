/*
 * Builds one mail row and acts on a touch of it. The mail's id is the tag of both the row and its
 * button: the button's tag brings the id back to the touch handler, and the row's tag lets the
 * owner of the list find the row. The handler looks the mail up afresh in the user data, so the
 * row keeps no copy of it. A quiz mail opens its paper and leaves the row in place, while another
 * mail is removed from the user data first and its row follows after a delay.
 */
#include "ui/league/CEmailItem.h"

#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/Label.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using namespace engine;

namespace {

constexpr int kQuizFirst = 11;
constexpr int kQuizLast = 13;
const Color3B kContentColour{185, 137, 93};

Label* cornerText(const std::string& text, float size, const Color3B& colour, const Vec2& at) {
    Label* label = popupkit::makeText(text, size, colour);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(at);
    return label;
}

}  // namespace

CEmailItem* CEmailItem::createWithInfo(const _mailMsg& mail) {
    return initAutoreleasedWith(new CEmailItem(), &CEmailItem::initWithInfo, mail);
}

bool CEmailItem::initWithInfo(const _mailMsg& mail) {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setTag(mail.id);

    m_button = popupkit::makeButton("ditu_05.png", "ditu_06.png");
    m_button->setScale9Enabled(true);
    m_button->setContentSize(Size(kWidth, kHeight));
    m_button->setPosition(Vec2(kWidth / 2, kHeight / 2));
    m_button->setTag(mail.id);
    m_button->setTouchEnabled(true);
    m_button->addTouchEventListener([this](Ref* s, TouchType t) { touchCb(s, t); });
    // The low z-order keeps the button behind the frame, icon and texts added later.
    addChild(m_button, -100);

    Sprite* frame = Sprite::createWithSpriteFrameName("tubiaokuang_01.png");
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(Vec2(12, 12));
    Sprite* icon = Sprite::createWithSpriteFrameName("zuanshi_01.png");
    icon->setPosition(Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(icon);
    addChild(frame);

    addChild(cornerText(mail.title, 24, popupkit::kTextColour, Vec2(110, 70)));
    addChild(cornerText(mail.content, 18, kContentColour, Vec2(110, 16)));
    return true;
}

void CEmailItem::touchCb(Ref* sender, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int id = button->getTag();
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    const auto& mails = user->getMails();
    const auto it = mails.find(id);
    if (it == mails.end()) return;
    // The last two digits of kind are the type and the rest is the question's key, which the paper
    // reads: 712 is type 12, a quiz, with question 7.
    const int mailType = it->second.kind % 100;
    if (mailType >= kQuizFirst && mailType <= kQuizLast) {
        // The popup receives a pointer to this local, so the id has to be read before show
        // returns.
        CUiManage::getInstance()->show(UI_POPUP_PAPER, UI_OPERATOR_SHOW, &id);
        return;
    }
    user->removeOneMail(id, true);
    // The row leaves its list; the list lays its rows out again.
    runAction(Sequence::create({DelayTime::create(popupkit::kCloseDelay), CallFunc::create([this] {
                                    const RefPtr<CEmailItem> keep(this);  // alive while its list lets go
                                    // The parent is fetched before the removal, since a detached
                                    // row has no parent left to ask.
                                    auto* list = dynamic_cast<ui::ListView*>(getParent());
                                    removeFromParent();
                                    if (list) list->refreshView();
                                })}));
}
