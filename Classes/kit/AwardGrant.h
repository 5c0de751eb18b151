// Granting award lists. An award id is object x 100 + kind: 10 a role, 11 a
// skill, 12 currency (coins for 212, that is ids 200..299, diamonds for any
// other), 13 a game tool, 99 VIP (object 1 VIP, 2 super VIP).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/AwardItemInfo.h"

using AwardList = std::vector<std::pair<int, int>>;

enum AwardKind {
    AWARD_KIND_ROLE = 10,
    AWARD_KIND_SKILL = 11,
    AWARD_KIND_CURRENCY = 12,
    AWARD_KIND_TOOL = 13,
    AWARD_KIND_VIP = 99,
};

// Truncating division, so a negative id never matches a kind.
inline int awardKind(int awardId) { return awardId % 100; }
inline int awardObject(int awardId) { return awardId / 100; }
// A currency id that pays coins rather than diamonds.
inline bool isCoinAward(int awardId) { return awardId >= 200 && awardId <= 299; }

// Applies every pair in order (a pair that cannot apply is skipped), saves
// the profile once and shows the got-items popup with the whole list over
// the running scene; onClose runs when it closes. 0 for an empty list
// (nothing granted, saved or shown), else 1.
int getAwardById(std::string caption, const AwardList& awards, std::function<void()> onClose);

// The prize lines of a list: currency pairs and game tools the prop table
// knows, in order; ids of 0 or less and other kinds give no line.
std::vector<AwardItemInfo> buildAwardLines(const AwardList& awards);
