#include "app/UiPopupTable.h"

#include <utility>

#include "app/CUiManage.h"
#include "engine/core/Node.h"
#include "engine/platform/Log.h"

namespace {

[[maybe_unused]] int paramOr(const void* param, int fallback) {
    return param ? *static_cast<const int*>(param) : fallback;
}

}  // namespace

UiPopupTable::StandIn& UiPopupTable::standIn() {
    static StandIn fn;
    return fn;
}

void UiPopupTable::setStandIn(StandIn fn) { standIn() = std::move(fn); }

engine::Node* UiPopupTable::make(int id, const void* param) {
    if (standIn())
        if (engine::Node* popup = standIn()(id, param)) return popup;
    switch (id) {
        // One case per built screen, in id order, e.g.
        //   case UI_POPUP_SHOP: return CShopWidget::create(paramOr(param, 2));
        default:
            // 109 and ids outside the table have no popup; the others are screens still to come.
            if (id >= UI_POPUP_START && id <= UI_POPUP_CODE && id != UI_POPUP_NONE_109 && id != 117 && id != 118)
                engine::log("popup %d is not built yet", id);
            return nullptr;
    }
}

bool UiPopupTable::growsIn(int id) {
    switch (id) {
        case 100: case 101: case 105: case 107: case 108: return false;
        default: return true;
    }
}
