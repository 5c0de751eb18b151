// SEAM: granting award lists. An award id is object x 100 + kind. Until the
// award granting is built this grants nothing, saves nothing and shows
// nothing: it logs and returns 0.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

using AwardList = std::vector<std::pair<int, int>>;

int getAwardById(std::string caption, const AwardList& awards, std::function<void()> onClose);
