/*
 * Turns a popup id and an optional int pointer into a newly created widget, and tells for an id
 * whether it opens with a growing animation. A replacement function held in the current game
 * context's hooks is asked first; when there is none, or it returns null, a switch over the ids
 * decides. The code here keeps no popup: adding it to a scene and tagging it is left to the
 * caller, as CUiManage::show does.
 */
#include "app/UiPopupTable.h"

#include <utility>

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/core/Node.h"
#include "engine/platform/Log.h"
#include "ui/league/CEmailWidget.h"
#include "ui/league/CGroupWidget.h"
#include "ui/league/CPaperWidget.h"
#include "ui/menu/CRoleWidget2.h"
#include "ui/menu/CSetWidget.h"
#include "ui/menu/CSkillWidget2.h"
#include "ui/menu/CStartWidget.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/rewards/CAwardWidget.h"
#include "ui/rewards/CCodeWidget.h"
#include "ui/rewards/CDailyAward.h"
#include "ui/rewards/CDailyRank.h"
#include "ui/rewards/CSignInWidget.h"
#include "ui/rewards/CTaskWidget.h"
#include "ui/shop/CShopWidget.h"
#include "ui/shop/CShowPayWidget.h"
#include "ui/shop/CUiVip.h"

namespace {

// A param that is not null must point to an int, as the cast has no way to check it.
int paramOr(const void* param, int fallback) { return param ? *static_cast<const int*>(param) : fallback; }

UserDataManager* profile() { return DataManager::getInstance()->getUserDataManager(); }

}  // namespace

// Replaces the function set before. An empty one turns the hook off, since make tests it before
// calling.
void UiPopupTable::setStandIn(StandIn fn) {
    if (Hooks* hooks = engine::ServiceSlot<Hooks>::current()) hooks->standIn = std::move(fn);
}

engine::Node* UiPopupTable::make(int id, const void* param) {
    // Asked ahead of the switch, so it can also answer for an id that has no case below.
    if (const Hooks* hooks = engine::ServiceSlot<Hooks>::current(); hooks && hooks->standIn)
        if (engine::Node* popup = hooks->standIn(id, param)) return popup;
    switch (id) {
        // One case per built screen, in id order.
        case UI_POPUP_START: return CStartWidget::create();
        case UI_POPUP_SHOP: return CShopWidget::create(paramOr(param, SHOP_TAB_COIN));
        case UI_POPUP_TIP_SHOP: return CTipShopDialog::create(paramOr(param, 2));
        case UI_POPUP_TASK: return CTaskWidget::create();
        case UI_POPUP_EMAIL: return CEmailWidget::create();
        case UI_POPUP_SIGN_IN: return CSignInWidget::create();
        case UI_POPUP_SET: return CSetWidget::create();
        // The fallback is worked out before paramOr runs, so the profile is read even when param
        // is given; the role case does the same.
        case UI_POPUP_SKILL: return CSkillWidget2::createWithSkillId(paramOr(param, profile()->getCurSkill()));
        case UI_POPUP_ROLE: return CRoleWidget2::createWithRoleId(paramOr(param, profile()->getCurSelRole()));
        case UI_POPUP_AWARD_EGG: return CAwardWidget::create();
        // A paper has no default: null opens nothing, and the fallback 0 is never used.
        case UI_POPUP_PAPER: return param ? CPaperWidget::create(paramOr(param, 0)) : nullptr;
        case UI_POPUP_GROUP: return CGroupWidget::create();
        case UI_POPUP_DAILY_RANK: return CDailyRank::create();
        case UI_POPUP_DAILY_AWARD: return CDailyAward::create();
        case UI_POPUP_VIP: return CUiVip::create();
        case UI_POPUP_SHOW_PAY: return CShowPayWidget::createWithType(paramOr(param, CShowPayWidget::kDefaultOffer));
        case UI_POPUP_CODE: return CCodeWidget::create();
        default:
            // 109, 117 and 118 have never had a popup; any other id is a caller's mistake.
            if (id != UI_POPUP_NONE_109 && id != 117 && id != 118) engine::log("popup %d is not in the table", id);
            return nullptr;
    }
}

bool UiPopupTable::growsIn(int id) {
    // These are UI_POPUP_START, SHOP, SIGN_IN, SKILL and ROLE by number. A new full-screen popup
    // must be added here, or it will grow in.
    switch (id) {
        case 100:
        case 101:
        case 105:
        case 107:
        case 108: return false;
        default: return true;
    }
}
