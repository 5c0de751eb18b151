/*
 * Builds the group popup with two tabbed pages, one for the player's group and one for all groups.
 * init works out the shown group once and hands it to both page builders, so the pages agree on
 * it. Both pages exist from the start and a tab touch just swaps their visibility. m_lastTab and
 * m_shownPage hold the current tab and page and have to change together.
 */
#include "ui/league/CGroupWidget.h"

#include <string>

#include "kit/PopupKit.h"
#include "data/DataManager.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

const Size kPanel{912, 495};
const Size kFrame{862, 367};
const Size kPage{832, 337};
// Eight cells with seven gaps of 10 fill the page's width: (832 - 70) / 8 = 95.25.
constexpr float kCellWidth = (832.f - 7 * 10) / 8;
constexpr float kCellHeight = 337.f - 110;
const Color3B kFooterColour{231, 230, 199};

const char* const kRules[] = {
    "1.“每日竞赛”每天24点结算，根据你的排名", "在第二天给与奖励（奖励详情见左图）",
    "2.成为当前分组第一名将会在第二天24点,",  "晋升新组别。",
    "3.成为当前分组第一，并在当天内再次超越", "所创下记录,将立即晋升新组别。",
    "4.每周日24点会清空“每日竞赛”分数，重新", "进行排名。连续一周没有跑酷记录将会降级组别。",
};

using popupkit::placed;

// A reward code's currency icon at half size with its amount beside it.
void addReward(Node* parent, int code, const Vec2& iconAt, float amountX) {
    // The hundreds digit of the code picks the icon, 2 for coins and anything else for diamonds,
    // and the thousands are the amount. So 50203 shows coins and 50.
    Sprite* icon = Sprite::createWithSpriteFrameName((code / 100) % 10 == 2 ? "jinbi_01.png" : "zuanshi_01.png");
    icon->setScale(0.5f);
    parent->addChild(placed(icon, Vec2(0, 0), iconAt));
    // The content size ignores the scale, so the half size is applied by hand to find the icon's
    // middle: a picture 40 high at y 231 has it at 231 + 10 = 241. The amount is anchored at
    // mid-height to line up with that.
    const float mid = iconAt.y + icon->getContentSize().height * 0.5f / 2;
    parent->addChild(placed(popupkit::makeText(std::to_string(code / 1000), 18), Vec2(0, 0.5f), Vec2(amountX, mid)));
}

}  // namespace

CGroupWidget* CGroupWidget::create() { return initAutoreleased(new CGroupWidget()); }

CGroupWidget::~CGroupWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

// A group missing from the table would make the at() lookup in buildMyPage throw, so it is
// replaced here before the pages are built. The table must therefore contain group 10.
int CGroupWidget::shownGroup() {
    const int group = DataManager::getInstance()->getUserDataManager()->getGroup();
    const auto& groups = DataManager::getInstance()->getGroupConfigManager()->getGroupInfos();
    return groups.count(group) ? group : 10;
}

bool CGroupWidget::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);

    ui::Layout* panel = popupkit::makePlateLayout("kuang_05.png", kPanel);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640, 360));
    addChild(panel);
    ui::Layout* frame = popupkit::makePlateLayout("kuang_06.png", kFrame);
    frame->setPosition(Vec2(25, 25));
    panel->addChild(frame);

    // Makes one tab from two pictures, the plain background and the mark drawn when it is
    // selected. x is the tab's centre. The frame's top is at 25 + 367 = 392 in the panel and the
    // tab's bottom at 388, so the two overlap by 4.
    auto tab = [&](const char* background, const char* mark, float x) {
        auto* box =
            ui::CheckBox::create(background, background, mark, background, mark, ui::Widget::TextureResType::PLIST);
        box->setPosition(Vec2(x, kFrame.height + 25 + box->getContentSize().height / 2 - 4));
        box->setTouchEnabled(true);
        box->addEventListener([this](Ref* s, ui::CheckBox::EventType t) { checkTouch(s, t); });
        panel->addChild(box);
        return box;
    };
    m_myTab = tab("sets/wodefenzu_02.png", "sets/wodefenzu_01.png", 25 + 107);
    m_allTab = tab("sets/wangzhezilu_02.png", "sets/wangzhezilu_01.png", 132 + 212);
    // The selected box, m_lastTab, the page created visible and m_shownPage must all name the same
    // tab, or the first switch would hide the wrong page.
    m_allTab->setSelected(true);
    m_lastTab = m_allTab;

    auto page = [&](bool shown) { return popupkit::addTabPage(frame, kPage, shown); };
    m_myPage = page(false);
    m_allPage = page(true);
    m_shownPage = m_allPage;
    const int group = shownGroup();
    buildMyPage(group);
    buildAllPage(group);

    m_close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    const Size closeSize = m_close->getContentSize();
    m_close->setPosition(Vec2(kPanel.width - closeSize.width / 2 - 15, kPanel.height - closeSize.height / 2 - 15));
    m_close->setTouchEnabled(true);
    m_close->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    panel->addChild(m_close);
    return true;
}

void CGroupWidget::buildMyPage(int group) {
    Sprite* background = Sprite::create("sets/fenzubeijin_01.png");
    // If the picture can't be loaded, an empty sprite takes its place, because everything on the
    // left half is added to it as a child.
    if (!background) background = Sprite::create();
    m_myPage->addChild(placed(background, Vec2(0, 0), Vec2(0, 0)));
    const _groupInfo& info = DataManager::getInstance()->getGroupConfigManager()->getGroupInfos().at(group);
    Sprite* badge = Sprite::createWithSpriteFrameName(info.Ico);
    badge->setScale(0.8f);
    background->addChild(placed(badge, Vec2(0, 0), Vec2(130, 268)));
    background->addChild(placed(popupkit::makeText(info.GroupName, 24), Vec2(0, 0), Vec2(205, 268)));

    // Each award row of this group takes the next slot, 37 lower than the one before: 231, 194,
    // 157. Rows of other groups are skipped without using up a slot, and the order is that of the
    // table.
    float y = 231;
    for (const _groupAwardInfo& row : DataManager::getInstance()->getGroupAwardConfigManager()->getGroupAwardInfos()) {
        if (row.group() != group) continue;
        const int first = row.firstRank();
        const int last = row.lastRank();
        Node* band = nullptr;
        // A band starting at rank 1, 2 or 3 gets the picture for that rank, whatever its last rank
        // is. Others are written out: 4 to 4 gives "4" and 4 to 10 gives "4-10".
        if (first >= 1 && first <= 3) {
            band = Sprite::createWithSpriteFrameName("start/paiming_0" + std::to_string(first) + ".png");
            band->setScale(0.7f);
        } else {
            band = popupkit::makeText(
                first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last), 24);
        }
        // Anchored by its right edge, so pictures and texts of different widths end on the same
        // line at x 105.
        background->addChild(placed(band, Vec2(1, 0), Vec2(105, y)));
        addReward(background, row.AwardId, Vec2(210, y), 250);
        y -= 37;
    }

    const float width = background->getContentSize().width;
    // The rules take the width the background leaves, less a gap of 10: beside a picture 400 wide
    // the plate is 832 - 10 - 400 = 422.
    ui::Layout* rules = popupkit::makePlateLayout("kuang_03.png", Size(kPage.width - 10 - width, kPage.height));
    rules->setPosition(Vec2(width + 10, 0));
    m_myPage->addChild(rules);
    // The eight lines step down by 35 from 285, so the last one lands at 40. A further line would
    // reach 5, at the plate's lower edge.
    float lineY = 285;
    for (const char* line : kRules) {
        rules->addChild(placed(popupkit::makeText(line, 16), Vec2(0, 0), Vec2(20, lineY)));
        lineY -= 35;
    }
}

void CGroupWidget::buildAllPage(int group) {
    // k counts the cells placed and is kept apart from the group id, which needn't start at 0 or
    // be consecutive.
    int k = 0;
    for (const auto& [id, info] : DataManager::getInstance()->getGroupConfigManager()->getGroupInfos()) {
        ui::Layout* cell = ui::Layout::create();
        cell->setContentSize(Size(kCellWidth, kCellHeight));
        // The cells climb like stairs, 105.25 to the right and 15 up each time: the third one, k =
        // 2, is at (210.5, 45).
        cell->setPosition(Vec2(static_cast<float>(k) * (kCellWidth + 10), 15 + 15 * static_cast<float>(k)));
        cell->setTag(id);
        // The plate stops 37.5 short of the cell's top, at 189.5, and the badge below is centred
        // on that height, so half of it rises above the plate.
        Scale9Sprite* back = popupkit::makePlate(id == group ? "sets/groupbk_02.png" : "sets/groupbk_01.png",
                                                 Size(kCellWidth, kCellHeight - 75.f / 2));
        cell->addChild(placed(back, Vec2(0.5f, 0), Vec2(kCellWidth / 2, 0)));
        addReward(cell, info.AwardID, Vec2(10, 40), 40);
        cell->addChild(placed(popupkit::makeText(info.GroupName, 18), Vec2(0.5f, 0), Vec2(kCellWidth / 2, 120)));
        Sprite* badge = Sprite::createWithSpriteFrameName(info.Ico);
        badge->setPosition(Vec2(kCellWidth / 2, kCellHeight - 75.f / 2));
        cell->addChild(badge);
        m_allPage->addChild(cell);
        ++k;
    }
    // Both footer lines start at x 565, under the later cells, whose climb leaves this corner
    // free: the sixth cell's bottom is already at y 90.
    m_allPage->addChild(
        placed(popupkit::makeText("1.分组排名越高奖励金币越多", 18, kFooterColour), Vec2(0, 0), Vec2(565, 50)));
    m_allPage->addChild(
        placed(popupkit::makeText("2.分组排名晋级后将获得分组勋章", 18, kFooterColour), Vec2(0, 0), Vec2(565, 15)));
}

void CGroupWidget::checkTouch(Ref* sender, ui::CheckBox::EventType) {
    auto* touched = dynamic_cast<ui::CheckBox*>(sender);
    // switchTab decides from the two boxes whether this is a real change, so the event type isn't
    // needed. When it returns false the shown page stays as it is.
    if (!popupkit::switchTab(touched, m_lastTab)) return;
    // The old page has to be hidden before m_shownPage is overwritten, as the pointer is what
    // identifies it.
    m_shownPage->setVisible(false);
    m_shownPage = touched == m_myTab ? m_myPage : m_allPage;
    m_shownPage->setVisible(true);
}

void CGroupWidget::touchBt(Ref*, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    popupkit::closeSoon(this);
}
