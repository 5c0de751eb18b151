/*
 * Turns lists of id and count pairs into changes of the player's profile, and into display lines
 * for such lists. Granting splits each id into object and kind, dispatches on the kind and leaves
 * saving until the loop is done; the popup comes after that. Building lines only reads the prop
 * table and touches neither profile nor scene.
 */
#include "kit/AwardGrant.h"

#include "kit/CGotTipWidget.h"
#include "data/DataManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/UserDataManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

int getAwardById(std::string caption, const AwardList& awards, std::function<void()> onClose) {
    if (awards.empty()) return 0;
    DataManager* dm = DataManager::getInstance();
    UserDataManager* user = dm->getUserDataManager();
    const RoleConfigManager* roles = dm->getRoleConfigManager();
    const SkillConfigManager* skills = dm->getSkillConfigManager();
    for (const auto& [id, count] : awards) {
        // Id 100110 gives object 1001 and kind 10, a role; 212 gives object 2 and kind 12,
        // currency.
        const int object = awardObject(id);
        switch (awardKind(id)) {
            case AWARD_KIND_ROLE:
                // A role already owned or absent from the role table is passed over, and so is
                // every role when that table is not available.
                if (!user->getRoleUser(object) && roles && roles->getRoleInfo(object))
                    user->unlockRole(object, true, false);
                break;
            case AWARD_KIND_SKILL:
                if (!user->getSkills().count(object) && skills && skills->getSkillInfo(object))
                    user->unlockSkill(object, true, false);
                break;
            case AWARD_KIND_CURRENCY:
                if (count < 0) break;  // a negative count would charge the player
                if (isCoinAward(id)) user->addCoin(count, false, false);
                else user->addDiamond(count, false, false);
                break;
            case AWARD_KIND_TOOL: user->addGameTool(object, count, false); break;
            case AWARD_KIND_VIP:
                // Ids 199 and 299. The second also lies in the coin range, but that range is
                // consulted only under the currency kind, so no coins are paid.
                if (object == 1 || object == 2) user->setVip(object, true);
                break;
            default: break;
        }
    }
    user->save();

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The popup receives the full list, including pairs the loop skipped, and takes over onClose.
    if (CGotTipWidget* tip = CGotTipWidget::createWithInfo("获得以下物品", caption, awards, std::move(onClose))) {
        if (running) {
            running->addChild(tip);
            tip->setScale(0.5f);
            tip->runAction(engine::ScaleTo::create(0.2f, 1.0f));
        }
    }
    return 1;
}

std::vector<AwardItemInfo> buildAwardLines(const AwardList& awards) {
    std::vector<AwardItemInfo> lines;
    const PropConfigManager* props = DataManager::getInstance()->getPropConfigManager();
    for (const auto& [id, count] : awards) {
        if (id <= 0) continue;
        if (awardKind(id) == AWARD_KIND_CURRENCY) {
            lines.emplace_back(isCoinAward(id) ? "jinbi_01.png" : "zuanshi_01.png", "", id, count);
        } else if (awardKind(id) == AWARD_KIND_TOOL) {
            const _prop* row = props ? props->getPropInfo(awardObject(id)) : nullptr;
            if (row) lines.emplace_back(row->icon, "", id, count);
        }
    }
    return lines;
}
