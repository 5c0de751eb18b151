/*
 * Reads the sign-in rewards into m_rewards as plain values and leaves them sorted by ascending
 * Week, whatever order the table had.
 */
#include "data/SignInConfigManager.h"

#include <algorithm>

#include "data/TableLoad.h"

bool compareSignInByWeek(const _signIn& a, const _signIn& b) { return a.Week < b.Week; }

SignInConfigManager::SignInConfigManager(const char* path) { loadDataFromFile(path); }

int SignInConfigManager::loadDataFromFile(const char* path) {
    // The loader's result is held back so that the sort runs before returning.
    const int loaded = TableLoad::loadById(path, [this](const CSVRowReader& row) {
        _signIn s;
        s.Week = row.getInt("Week", bounds::kKind);
        s.AwardCoin = row.getInt("AwardCoin", bounds::kAmount);
        s.AwardDiamond = row.getInt("AwardDiamond", bounds::kAmount);
        s.Img = row.getString("Img");
        m_rewards.push_back(std::move(s));
    });
    // Rows were taken by ascending key, so equal weeks keep that order.
    std::stable_sort(m_rewards.begin(), m_rewards.end(), compareSignInByWeek);
    return loaded;
}
