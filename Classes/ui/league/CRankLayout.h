// The league side panel of the start screen. For now only its league row
// widget, which the daily results list shows too; the panel itself (tabs,
// countdown, buttons and badges) is not built yet.
#pragma once
#include "engine/core/Types.h"

namespace engine::ui {
class Layout;
}
struct _rankInfo;

class CRankLayout {
public:
    // A new row layout of that size showing the league row.
    static engine::ui::Layout* createRankItemWithInfo(const _rankInfo& row, const engine::Size& size);
    // Clears the row layout, gives it the size and draws the league row into it.
    static void buildRankItem(engine::ui::Layout* item, const _rankInfo& row, const engine::Size& size);
};
