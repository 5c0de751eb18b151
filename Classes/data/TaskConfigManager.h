// Tasks: "data/task.csv". The id encodes type (id / 100000), group (id / 1000)
// and kind (hundreds digit: odd daily, multiple of 3 accumulating).
#pragma once
#include <map>
#include <string>

struct _taskInfo {
    int ID = 0;
    int ObjectId = 0;  // object code watched, or -1
    int Number = 0;    // target
    int AwardCoin = 0;
    int Awardjewel = 0;
    int Awardprop = 0;  // prop id * 10 + count, 0 for none
    std::string Ico;
    std::string Decribe;
};

class TaskConfigManager {
public:
    explicit TaskConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    const std::map<int, _taskInfo>& getTaskInfos() const { return m_tasks; }
    // The row of a task id, null when absent.
    const _taskInfo* getTaskInfo(int id) const;

private:
    std::map<int, _taskInfo> m_tasks;
};
