// Lucky-draw award lists: "data/award.csv".
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

class CSVRowReader;

struct _award {
    int ID = 0;  // ID mod 10 = 0: never drawn
    int PROB = 0;
    std::string ICO;
    std::vector<std::pair<int, int>> Award;  // (award id, count)
};

class AwardConfigManager {
public:
    explicit AwardConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    const std::map<int, _award>& getAwardInfos() const { return m_awards; }

    // "id*count#id*count": items without a "*" are skipped, parts after the second ignored.
    // With `row`, each id and count is bounded within its sane range, under `row`'s "Award" column.
    static std::vector<std::pair<int, int>> parseAwardList(const std::string& text, const CSVRowReader* row = nullptr);

private:
    std::map<int, _award> m_awards;
};
