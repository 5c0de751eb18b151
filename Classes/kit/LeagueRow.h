// One row of a league table: rank (a medal for the first three), role, level,
// name with its VIP mark, skill and score; the player's own group row on its
// own background. Drawn by the league side panel and the daily results list.
#pragma once
#include "engine/core/Types.h"

struct _rankInfo;
namespace engine::ui {
class Layout;
}  // namespace engine::ui

// A new row layout of that size showing the row.
engine::ui::Layout* createLeagueRow(const _rankInfo& row, const engine::Size& size);
// Clears the row layout, gives it the size and draws the row into it.
void buildLeagueRow(engine::ui::Layout* item, const _rankInfo& row, const engine::Size& size);
