/*
 * Shows a prize and pays it out on the first tap. init draws the row and turns it into m_lines,
 * then builds the item line from that list; grantAndClose pays from the same list, so the items
 * shown and the items granted agree. The panel's callback and touchCB both end in grantAndClose,
 * where m_claimed lets one call through. Closing by any other route grants nothing.
 */
#include "ui/rewards/CAwardTipWidget.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "data/AwardConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Layout.h"
#include "kit/AwardGrant.h"
#include "ui/rewards/RewardPanel.h"

using namespace engine;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

CAwardTipWidget* CAwardTipWidget::create() { return initAutoreleased(new CAwardTipWidget()); }

CAwardTipWidget::~CAwardTipWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

int CAwardTipWidget::drawAwardId(const std::map<int, _award>& table) {
    std::vector<int> candidates;
    // Each row's id is repeated PROB times, so an even pick becomes a weighted one. With id 11 at
    // PROB 3 and id 12 at PROB 1 the list is 11, 11, 11, 12, and 11 wins three times in four; id
    // 10 is left out whatever its weight.
    for (const auto& [id, row] : table)
        if (id % 10 != 0 && row.PROB > 0) candidates.insert(candidates.end(), static_cast<size_t>(row.PROB), id);
    // Nothing can win: no draw, rather than a division by zero.
    if (candidates.empty()) return 0;
    // Shuffled from the seeded source, so a scripted session replays its prizes.
    std::mt19937 shuffle(static_cast<unsigned>(lrand48()));
    std::shuffle(candidates.begin(), candidates.end(), shuffle);
    return candidates[static_cast<unsigned long>(lrand48()) % candidates.size()];
}

// Applies the same row test as drawAwardId; the two must change together, or a draw could be
// offered that yields 0.
bool CAwardTipWidget::canDraw() {
    const AwardConfigManager* awards = DataManager::getInstance()->getAwardConfigManager();
    if (!awards) return false;
    for (const auto& [id, row] : awards->getAwardInfos())
        if (id % 10 != 0 && row.PROB > 0) return true;
    return false;
}

bool CAwardTipWidget::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    Layout* panel = RewardPanel::build(this, [this] { grantAndClose(); });
    RewardPanel::prizeTexts(panel);

    if (const AwardConfigManager* awards = DataManager::getInstance()->getAwardConfigManager()) {
        m_drawnId = drawAwardId(awards->getAwardInfos());
        auto row = awards->getAwardInfos().find(m_drawnId);
        if (row != awards->getAwardInfos().end()) m_lines = buildAwardLines(row->second.Award);
    }
    std::vector<std::pair<std::string, int>> items;
    for (const AwardItemInfo& line : m_lines) items.emplace_back(line.icon, line.count);
    RewardPanel::itemLine(panel, items);
    return true;
}

void CAwardTipWidget::touchCB(Ref*, TouchType type) {
    if (type == TouchType::ENDED) grantAndClose();
}

void CAwardTipWidget::grantAndClose() {
    Util::playSound("sound/key");
    // The layer stays for 0.2 s after the first tap, so later taps still arrive: they click but
    // must not pay again.
    if (m_claimed) return;
    m_claimed = true;
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    for (const AwardItemInfo& line : m_lines) {
        if (awardKind(line.id) == AWARD_KIND_CURRENCY) {
            if (isCoinAward(line.id)) user->addCoin(line.count, true, false);
            else user->addDiamond(line.count, true, false);
        } else if (awardKind(line.id) == AWARD_KIND_TOOL) {
            user->addGameTool(awardObject(line.id), line.count, true);
        }
    }
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}
