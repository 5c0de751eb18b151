// League groups: "data/group.csv" (ids 10 to 17).
#pragma once
#include <map>
#include <string>

struct _groupInfo {
    int ID = 0;
    std::string GroupName;
    std::string Ico;  // badge picture
    int ScoreUp = 0;  // rank bound under which every recorded score moves the rivals
    int LevelUp = 0;
    int AwardID = 0;  // count * 1000 + currency digit * 100 (2 coins, else diamonds)
    int Min = 0;
    int Max = 0;
};

class GroupConfigManager {
public:
    explicit GroupConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    const std::map<int, _groupInfo>& getGroupInfos() const { return m_groups; }
    const _groupInfo* getGroupInfo(int id) const;

private:
    std::map<int, _groupInfo> m_groups;
};
