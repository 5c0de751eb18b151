// Daily league rewards by group and rank: "data/groupAward.csv".
#pragma once
#include <vector>

struct _groupAwardInfo {
    int ID = 0;       // group * 10000 + first rank * 100 + last rank
    int AwardId = 0;  // count * 1000 + currency digit * 100

    int group() const { return ID / 10000; }
    int firstRank() const { return ID / 100 % 100; }
    int lastRank() const { return ID % 100; }
};

bool compareGroupAwardById(const _groupAwardInfo& a, const _groupAwardInfo& b);

class GroupAwardConfigManager {
public:
    explicit GroupAwardConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    // Sorted by ascending ID.
    const std::vector<_groupAwardInfo>& getGroupAwardInfos() const { return m_rows; }
    // The first row of that group whose rank range holds the rank; null when none.
    const _groupAwardInfo* findGroupAward(int group, int rank) const;

private:
    std::vector<_groupAwardInfo> m_rows;
};
