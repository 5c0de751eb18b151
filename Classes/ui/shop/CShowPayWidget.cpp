/*
 * A weighted random draw picks one or two packs at creation, and the popup then shows them one
 * after the other. A tap goes through touchCb, which on a buy decodes the price and, once it is
 * settled, calls giveGood for the awards and the purchase count. Awards and the close button both
 * lead to doClose, which moves m_index on to the second pack or closes the popup. m_offered and
 * m_index are the shared state, and initData must fill them before updateView or a tap reads them.
 */
#include "ui/shop/CShowPayWidget.h"

#include <algorithm>
#include <set>

#include "bus/CUiManage.h"
#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/Layer.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "kit/CurrencyCharge.h"
#include "kit/AwardGrant.h"

using namespace engine;

namespace {

int packKind(const _payPackInfo& pack) { return pack.id % 10; }

void sendRolesRefresh() {
    // The payload sits on the stack, so its address is valid only until sendMessage returns.
    MSGDATA payload(MSGDATA_ROLES_ALL, nullptr);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &payload);
}

}  // namespace

bool CShowPayWidget::mayStillBuy(const _payPackInfo& pack, const std::map<int, int>& bought) {
    const auto it = bought.find(pack.id);
    // With time 2, a count of 1 still passes and a count of 2 does not; time 0 passes at any
    // count.
    return it == bought.end() || pack.time < 1 || it->second < pack.time;
}

CShowPayWidget* CShowPayWidget::createWithType(PayOfferType type) { return createAutoreleased<CShowPayWidget>(type); }

bool CShowPayWidget::initData(PayOfferType type) {
    m_offered.clear();
    m_index = 0;
    const std::map<int, _payPackInfo> table = DataManager::getInstance()->getPackPayConfigManager()->getPackInfo();
    const std::map<int, int> bought = DataManager::getInstance()->getUserDataManager()->getPackPayInfo();

    const int remainder = type % 10;
    if (remainder == 1)
        if (auto it = table.find(type); it != table.end() && mayStillBuy(it->second, bought)) {
            m_offered.push_back(it->second);
            return true;
        }

    std::vector<const _payPackInfo*> draw;
    std::set<int> kindsOnSale;
    for (const auto& [id, pack] : table) {
        const bool onSale = mayStillBuy(pack, bought);
        bool candidate = false;
        // Reached only when the requested pack is missing or used up, so the other packs still on
        // sale stand in for it.
        if (remainder == 1) candidate = id != type && onSale;
        else if (remainder == 2) candidate = onSale;
        else if (remainder == 0) candidate = packKind(pack) == type;
        if (remainder == 2 && onSale) kindsOnSale.insert(packKind(pack));
        if (!candidate) continue;
        // Each candidate enters once per point of prob: prob 3 against prob 1 comes first in 3 of
        // 4 shuffles, and prob 0 never enters. The pointers lead into the local table, so
        // m_offered has to store copies.
        for (int copy = 0; copy < pack.prob; ++copy) draw.push_back(&pack);
    }
    if (draw.empty()) return false;
    // The game's injected random source, so that a script replays the same offers.
    Random::shuffle(draw.begin(), draw.end());

    const size_t limit = type == 2 ? 2 : 1;
    // With two kinds on sale the second pick must differ in kind: after pack 11, pack 21 is
    // skipped and pack 10 is taken. With one kind the IDs are compared instead, which only skips
    // further copies of the same pack.
    const bool byKind = type == 2 && kindsOnSale.size() >= 2;
    const auto key = [byKind](const _payPackInfo* pack) { return byKind ? packKind(*pack) : pack->id; };
    int lastKey = 0;
    for (const _payPackInfo* pack : draw) {
        if (m_offered.size() >= limit) break;
        if (!m_offered.empty() && key(pack) == lastKey) continue;
        m_offered.push_back(*pack);
        lastKey = key(pack);
    }
    // A discount pack before a regular one.
    std::stable_sort(m_offered.begin(), m_offered.end(),
                     [](const _payPackInfo& a, const _payPackInfo& b) { return packKind(a) > packKind(b); });
    return true;
}

bool CShowPayWidget::init(PayOfferType type) {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    if (!initData(type)) {
        // Nothing has been built at this point, so m_picture and the buttons stay null, which
        // updateView checks for.
        popupkit::closeSoon(this);
        return true;
    }
    popupkit::swallowAllTouches(this);
    m_panel = Layer::create();
    addChild(m_panel);
    m_picture = ui::ImageView::create();
    m_picture->setAnchorPoint(Vec2(0.5f, 0.f));
    m_panel->addChild(m_picture);

    const auto handler = [this](Ref* sender, ui::Widget::TouchEventType t) { touchCb(sender, t); };
    m_buy = popupkit::makeButton("discoount/lingqu01.png", "discoount/lingqu02.png");
    m_buy->setTag(kBuyTag);
    m_buy->setAnchorPoint(Vec2(0.5f, 0.f));
    m_buy->addTouchEventListener(handler);
    m_panel->addChild(m_buy);

    m_close = popupkit::makeButton("discoount/guanbi01.png", "discoount/guanbi02.png");
    m_close->setTag(kCloseTag);
    m_close->setAnchorPoint(Vec2(0.5f, 0.f));
    m_close->addTouchEventListener(handler);
    m_picture->addChild(m_close);

    updateView();
    return true;
}

void CShowPayWidget::updateView() {
    if (m_offered.empty() || !m_picture) return;
    m_picture->loadTexture(m_offered[m_index].picture, ui::Widget::TextureResType::LOCAL);
    m_picture->setPosition(640.f, 165.f);
    m_buy->setPosition(640.f, 60.f);
    // The close button is a child of the picture, so the picture must be loaded first for its
    // height to be known. A button 80 wide gets x -50, which leaves a gap of 10 to the picture.
    const Size close = m_close->getContentSize();
    // Just outside the picture's left edge, level with its top.
    m_close->setPosition(-close.width / 2 - 10.f, m_picture->getContentSize().height - close.height / 2 - 15.f);
}

void CShowPayWidget::touchCb(Ref* sender, ui::Widget::TouchEventType type) {
    if (!popupkit::isEnded(type) || m_offered.empty()) return;
    Util::playSound("sound/key");
    auto* node = dynamic_cast<Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == kCloseTag) {
        doClose();
        return;
    }
    if (tag != kBuyTag) return;
    // The last digit is the way of paying and the rest the amount: 982 charges 98 with digit 2.
    // Digit 3 grants without a charge, and a failed charge leaves the offer open.
    const int price = m_offered[m_index].price;
    const int amount = price / 10;
    const int digit = price % 10;
    if (digit == 3) giveGood();
    else if ((digit == 1 || digit == 2) && currencycharge::charge(digit, amount)) giveGood();
}

void CShowPayWidget::giveGood() {
    m_panel->setVisible(false);
    // Copied because doClose can clear m_offered while the pack's ID is still needed for the
    // count. The RefPtr keeps the widget alive for as long as the callback is held.
    const _payPackInfo pack = m_offered[m_index];
    RefPtr<CShowPayWidget> self(this);
    if (getAwardById("土豪礼包领取成功", pack.awards, [self] { self->doClose(); }) == 1)
        DataManager::getInstance()->getUserDataManager()->addPackPayTime(pack.id, 1, true);
    else doClose();
}

void CShowPayWidget::doClose() {
    sendRolesRefresh();
    // giveGood has hidden the panel by now, or it is still showing after a plain close, so it is
    // hidden, refilled and shown again in both cases.
    if (m_index == 0 && m_offered.size() > 1) {
        m_index = 1;
        m_panel->setVisible(false);
        updateView();
        m_panel->setScale(0.5f);
        m_panel->setVisible(true);
        m_panel->runAction(ScaleTo::create(0.2f, 1.f));
        return;
    }
    m_offered.clear();  // taps during the close do nothing
    popupkit::closeSoon(this);
}
