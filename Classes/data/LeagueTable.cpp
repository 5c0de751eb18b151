/*
 * Runs the offline league. update() takes a new score, decides whether the period or the group
 * changes, and then either builds a fresh table through rebuild() or lets the rivals grow through
 * advance(). Both end in sortRows(), which reorders the rows and tells where the player's row
 * landed, so that rankNum stays one past its index. repair() serves a table read from storage: it
 * mends rankNum and the row ranks in place and falls back to rebuild() when the group, the row
 * count or the player's row is lost.
 */
#include "data/LeagueTable.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "data/GroupConfigManager.h"
#include "data/ProfileRecord.h"
#include "data/Saturating.h"
#include "data/UserRandomName.h"
#include "data/Util.h"
#include "engine/platform/Log.h"

namespace {

constexpr int kWeekSeconds = 604800;

// A role missing from the map has no cap. With a cap of 50, level 53 becomes 50 and level 40
// stays.
int capLevel(const std::map<int, int>& maxima, int role, int level) {
    auto it = maxima.find(role);
    return it != maxima.end() && level > it->second ? it->second : level;
}

const _groupInfo* groupOf(const GroupConfigManager* groups, int id) {
    return groups ? groups->getGroupInfo(id) : nullptr;
}

}  // namespace

_rankInfo* LeagueTable::playerRow() {
    if (rankNum < 1 || rankNum > static_cast<int>(rows.size())) return nullptr;
    return &rows[rankNum - 1];
}

// Casting const away is sound only while the other overload writes nothing.
const _rankInfo* LeagueTable::playerRow() const { return const_cast<LeagueTable*>(this)->playerRow(); }

void LeagueTable::updatePlayerRow(int roleLevel, int role, int skill, int vip, const std::string& name) {
    _rankInfo* row = playerRow();
    if (!row) return;
    if (roleLevel != -1) row->roleLevel = roleLevel;
    if (role != -1) row->role = role;
    if (skill != -1) row->skill = skill;
    if (vip != -1) row->vip = vip;
    if (!name.empty() && !ProfileRecord::holdsSeparator(name)) row->name = name;
}

// Sorts indices rather than rows, so the player's row can be recognised by its old index. Scores
// 0, 50, 20 with playerIndex 0 give the order 1, 2, 0 and playerIndex 2. An index that matches no
// row comes back as -1.
void LeagueTable::sortRows(int& playerIndex) {
    // Stable, so equal scores keep their order and a run is reproducible.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].score > rows[b].score; });
    std::vector<_rankInfo> sorted;
    sorted.reserve(order.size());
    int newPlayer = -1;
    for (size_t pos = 0; pos < order.size(); ++pos) {
        if (static_cast<int>(order[pos]) == playerIndex) newPlayer = static_cast<int>(pos);
        sorted.push_back(std::move(rows[order[pos]]));
        sorted.back().rank = static_cast<int>(pos) + 1;
    }
    rows = std::move(sorted);
    playerIndex = newPlayer;
}

int LeagueTable::update(int score, int mode, int& lastScore, const Inputs& in) {
    const _groupInfo* groupRow = groupOf(in.groups, group);
    // The start group may lack a row, since its table is only the step before the first real
    // group.
    if (!groupRow && group != kStartGroup) return 0;
    dailyMaxScore = std::max(dailyMaxScore, score);
    // Promotion takes two calls in a row above Max, the second better than the first: with Max
    // 1000, 1200 then 1500 promotes, while 0 then 1500 does not. It must be worked out before
    // lastScore is overwritten.
    const bool promote = group != kStartGroup && groupRow && groupRow->Max < lastScore && lastScore < score;
    lastScore = score;

    bool week = static_cast<long long>(Util::getCurTime(false)) - groupTime > kWeekSeconds;
    if (week) {
        // Restarts the period even when the table is kept, or the next call would count the same
        // week again.
        groupTime = Util::getCurTime(true);
        // Rank 25 in group 12 goes to 10 here and to 11 below. A rank of 10 or better leaves
        // `week` set and so moves one group up.
        if (rankNum > 20 && group > 10 && mode != RANK_INACTIVE) {
            group -= 2;  // the rebuild below adds one back: net one down
        } else if (rankNum > 10) {
            week = false;  // a new week in the same table
        }
    }
    // The weekly demotion leaves out RANK_INACTIVE, so one call never takes 2 off twice.
    if (mode == RANK_INACTIVE && group > 10) {
        group -= 2;
        mode = RANK_REBUILD;
    }

    int result = 0;
    if (promote || week || mode == RANK_REBUILD) {
        // The old score must not count towards promotion out of the new group.
        lastScore = 0;
        if (group <= 16) {
            ++group;
            result |= RANK_GROUP_UP;
        }
        rebuild(in);
    } else {
        // The group is unchanged on this path, so the row looked up at the start still belongs to
        // it.
        advance(result, groupRow, in.maxLevels);
    }
    return result;
}

void LeagueTable::rebuild(const Inputs& in) {
    const _groupInfo* row = groupOf(in.groups, group);
    if (!row) engine::log("profile: league group %d is not in the group table; its rivals score 0", group);
    const int min = row ? row->Min : 0;
    const int max = row ? row->Max : 0;
    dailyMaxScore = 0;
    rankNum = kRows;

    // L + 1 is a divisor below, so the level must not be -1.
    const int L = in.player.roleLevel;
    rows.clear();
    // A group whose Max lies below its Min gives every rival the same score.
    const int step = std::max(0, (max - min) / 60);
    int value = min;
    for (int i = 0; i < kRows; ++i) {
        _rankInfo r;
        // The id ending in 00 marks the player's row, and repair() finds it by that number.
        r.id = group * 100 + i;
        r.rank = i + 1;
        r.role = kFirstRole + static_cast<int>(rnd() % 3);
        r.skill = kFirstSkill + static_cast<int>(rnd() % 4);
        r.vip = 0;
        r.score = value;
        const int spread = static_cast<int>(rnd() % (L + 1));
        // For L = 50 the level falls between 30 and 80 before the cap.
        r.roleLevel = capLevel(in.maxLevels, r.role, L + spread - (2 * L) / 5);
        r.name = UserRandomName::draw();
        rows.push_back(std::move(r));
        // Each row adds one to two steps. Min 0 and Max 6000 give a step of 100, so the thirtieth
        // rival scores 2900 to 5800 and stays under Max.
        value = addSat(value, step + static_cast<int>(rnd() % (step + 1)));
    }

    // A few rivals are VIPs, spaced out along the table.
    const int k = static_cast<int>(rnd() % 3) + L / 20 + 1;
    int pos = static_cast<int>(rnd() % std::max(1, 31 - k));
    const int gap = static_cast<int>(rnd() % std::max(1, (30 - pos) / k + 1)) + 1;
    // The bound on pos matters near the end: with k = 4, pos 26 and gap 2, rows 26 and 28 are
    // marked and 30 is refused.
    for (int marked = 0; marked < k && pos <= 29; ++marked, pos += gap) rows[pos].vip = 1 + static_cast<int>(rnd() % 2);

    // Overwrites the first rival but keeps its id. This has to follow the VIP loop, which may have
    // marked row 0.
    _rankInfo& player = rows[0];
    player.score = 0;
    player.role = in.player.role;
    player.roleLevel = L;
    player.skill = in.player.skill;
    player.name = in.player.name;
    player.vip = in.player.vip;

    int playerIndex = 0;
    sortRows(playerIndex);
    rankNum = playerIndex + 1;
    // When no rival scores above 0, the stable sort leaves the player ahead of equal rows, so the
    // player is swapped to the end. The swap carries the ranks along, hence both are written
    // again.
    if (rankNum != kRows) {
        std::swap(rows[playerIndex], rows[kRows - 1]);
        rows[playerIndex].rank = rankNum;
        rows[kRows - 1].rank = kRows;
        rankNum = kRows;
    }
}

void LeagueTable::advance(int& result, const _groupInfo* groupRow, const std::map<int, int>& maxLevels) {
    runTime = addSat(runTime, 1);
    const int old = rankNum;
    const int n = static_cast<int>(rows.size());
    if (old < 1 || old > n) return;  // a table without the player's row (repaired at load)
    const int min = groupRow ? groupRow->Min : 0;
    const int max = groupRow ? groupRow->Max : 0;
    const int scoreUp = groupRow ? groupRow->ScoreUp : 0;
    const int g = group;

    // With ScoreUp 15, rivals move whenever the player ranks 1 to 14, and otherwise in one call
    // out of six.
    const bool move = scoreUp > old || rnd() % 6 == 0;
    if (move) {
        int a = static_cast<int>(rnd() % ((n - old) / 5 + 1));
        a += static_cast<int>(rnd() % 3);
        const int start = static_cast<int>((rnd() % (old + 3)) % (n + 1));
        // Spreads about a + 1 picks over the rows from start on: n = 30, start 5 and a = 4 give
        // stride 5 and rows 5, 10, 15, 20, 25. A start equal to n picks none.
        const int stride = std::max(1, (n - start) / (a + 1));
        int hi = max / (static_cast<int>(rnd() % std::max(1, g / 3 + 7)) + 1);
        int lo = min / std::max(1, g / 5 + 7);
        // Keeps the range below positive: in group 12, Min 9000 and Max 9900 give lo 1000, while
        // hi can be 900.
        if (lo > hi) std::swap(lo, hi);
        for (int i = start; i < n; i += stride) {
            _rankInfo& r = rows[i];
            if (i == old - 1 || r.score >= max) continue;
            long long growth = lo + static_cast<long long>(rnd() % (static_cast<long long>(hi) - lo + 1));
            const long long spread = g > 0 ? rnd() % g : 0;
            growth += 321LL * (g + spread);
            // Growth past 110% of Max is dropped whole, not clipped. The level below rises either
            // way.
            if (static_cast<double>(r.score) + static_cast<double>(growth) < 1.1 * static_cast<double>(max))
                r.score = static_cast<int>(r.score + growth);
            r.roleLevel = capLevel(maxLevels, r.role, addSat(r.roleLevel, static_cast<int>(rnd() % 5)));
        }
    }
    // update() has already raised dailyMaxScore, so a score below the day's best does not lower
    // the row.
    rows[old - 1].score = dailyMaxScore;
    int playerIndex = old - 1;
    sortRows(playerIndex);
    rankNum = playerIndex + 1;
    // Packs the places gained with the flag: rank 20 to 15 gives 50 combined with RANK_RANK_UP.
    if (rankNum < old) result = ((old - rankNum) * 10) | RANK_RANK_UP;
}

void LeagueTable::repair(const Inputs& in, std::vector<std::string>& note) {
    bool mustRebuild = false;
    if (in.groups) {
        const auto& infos = in.groups->getGroupInfos();
        if (!infos.empty() && !infos.count(group)) {
            auto above = infos.lower_bound(group);
            // Takes the next higher group, or the highest one when none is above: with groups 10
            // to 17, 5 becomes 10 and 40 becomes 17.
            const int mended = above != infos.end() ? above->first : infos.rbegin()->first;
            note.push_back("group " + std::to_string(group) + " not in the group table");
            group = mended;
            // Row ids derive from the group, so the old rows cannot serve the new one.
            mustRebuild = true;
        }
    }
    if (!mustRebuild && static_cast<int>(rows.size()) != kRows) {
        note.push_back("league table of " + std::to_string(rows.size()) + " rows");
        mustRebuild = true;
    }
    if (!mustRebuild) {
        const int playerId = group * 100;
        // The row count is known to be kRows here, which makes the index valid once rankNum is in
        // range.
        const bool inPlace = rankNum >= 1 && rankNum <= kRows && rows[rankNum - 1].id == playerId;
        if (!inPlace) {
            auto it = std::find_if(rows.begin(), rows.end(), [&](const _rankInfo& r) { return r.id == playerId; });
            if (it == rows.end()) {
                note.push_back("no player row in the league table");
                mustRebuild = true;
            } else {
                note.push_back("rank out of place");
                rankNum = static_cast<int>(it - rows.begin()) + 1;
            }
        }
    }
    if (mustRebuild) {
        rebuild(in);
        return;
    }
    bool ranksFixed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].rank != static_cast<int>(i) + 1) {
            rows[i].rank = static_cast<int>(i) + 1;
            ranksFixed = true;
        }
    }
    if (ranksFixed) note.push_back("row ranks");
}
