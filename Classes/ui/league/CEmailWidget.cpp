/*
 * Builds the mailbox popup from the user's mails, either a scrolling list of rows or a text for an
 * empty box, and keeps it in step with answered quizzes. init registers handleMsg with CUiManage
 * and the destructor takes it back, so messages can arrive at any time in between. Rows deleted by
 * touch remove themselves and don't pass through handleMsg.
 */
#include "ui/league/CEmailWidget.h"

#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "ui/league/CEmailItem.h"

using namespace engine;

namespace {

const Size kFrame{645, 539};
const Size kList{585, 479};

Label* emptyText(const Vec2& at) {
    Label* label = popupkit::makeText(CEmailWidget::kEmptyText, 24);
    label->setPosition(at);
    return label;
}

}  // namespace

CEmailWidget* CEmailWidget::create() { return initAutoreleased(new CEmailWidget()); }

CEmailWidget::~CEmailWidget() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // The arguments mirror those given in init, since the registration names this object and must
    // not outlast it.
    CUiManage::getInstance()->unRegisterMessage(WIDGET_MSG_MAIL_ANSWERED, &CEmailWidget::handleMsg, this);
}

bool CEmailWidget::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);
    CUiManage::getInstance()->registerMessage(WIDGET_MSG_MAIL_ANSWERED, &CEmailWidget::handleMsg, this);

    m_frame = ui::Layout::create();
    m_frame->setBackGroundImage("ditu_04.png", ui::Widget::TextureResType::PLIST);
    m_frame->setBackGroundImageScale9Enabled(true);
    m_frame->setContentSize(kFrame);
    m_frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_frame->setPosition(Vec2(640, 360));
    addChild(m_frame);

    m_list = ui::ListView::create();
    m_list->setDirection(ui::ScrollView::Direction::VERTICAL);
    m_list->setBounceEnabled(true);
    m_list->setItemsMargin(6);
    m_list->setContentSize(kList);
    m_list->setPosition(Vec2(30, 30));
    // SCROLLING repeats for as long as the list moves, so it is left out to keep the sound from
    // restarting over and over.
    m_list->addEventListener([](Ref*, ui::ScrollView::EventType type) {
        if (type != ui::ScrollView::EventType::SCROLLING) Util::playSound("sound/turn");
    });
    m_frame->addChild(m_list);

    const auto& mails = DataManager::getInstance()->getUserDataManager()->getMails();
    if (mails.empty()) {
        m_frame->addChild(emptyText(Vec2(kFrame.width / 2, kFrame.height / 2)));
    } else {
        for (const auto& [id, mail] : mails)
            if (CEmailItem* row = CEmailItem::createWithInfo(mail)) m_list->pushBackCustomItem(row);
    }

    m_close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    const Size closeSize = m_close->getContentSize();
    // The button is placed by its centre, 10 inside the frame's top right corner: one 50 wide gets
    // x = 645 - 10 - 25 = 610.
    m_close->setPosition(Vec2(kFrame.width - 10 - closeSize.width / 2, kFrame.height - 10 - closeSize.height / 2));
    m_close->setTouchEnabled(true);
    m_close->addTouchEventListener([this](Ref* s, TouchType t) { touchClose(s, t); });
    m_frame->addChild(m_close);
    return true;
}

int CEmailWidget::handleMsg(WIDGET_MSG msg, void* data) {
    if (msg != WIDGET_MSG_MAIL_ANSWERED || !data) return 0;
    const int id = *static_cast<const int*>(data);
    // Rows carry their mail's id as tag. If no row has it, the check for an empty box below still
    // runs.
    if (Node* row = m_list->getChildByTag(id)) {
        m_list->removeChild(row, true);
        m_list->refreshView();
    }
    // This works because the paper removes the mail from the user data before it sends the
    // message. The text goes on the layer here, so it uses the screen position of the frame's
    // centre.
    if (DataManager::getInstance()->getUserDataManager()->getMails().empty()) addChild(emptyText(Vec2(640, 360)));
    return 0;
}

void CEmailWidget::touchClose(Ref*, TouchType type) {
    // m_closing drops further touches during the delay before the popup goes.
    if (!popupkit::isEnded(type) || m_closing) return;
    m_closing = true;
    Util::playSound("sound/key");
    popupkit::closeSoon(this);
}
