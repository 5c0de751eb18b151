// Small tuning lists gathered in "data/allhash.csv": the row's kind is ID mod 100.
// Readers take the members directly and index them themselves.
#pragma once
#include <string>
#include <utility>
#include <vector>

class CSVRowReader;

// One stamina purchase step (kind 3).
struct EnargyInfo {
    int price = 0;    // price code
    int stamina = 0;  // units gained
};

// The monthly card (kind 8).
struct YueKaInfo {
    int price = 0;   // price code
    int award = 0;   // award id of one claim
    int amount = 0;  // count per claim
    int claims = 0;  // claims per card
    std::vector<std::string> lines;
};

// One discount offer (kind 6; nothing reads it).
struct DiscountInfo {
    int offerPrice = 0;
    int regularPrice = 0;
    int award = 0;
    int hours = 0;
    std::vector<std::pair<int, int>> items;
    std::vector<std::string> lines;
};

// One VIP level (kind 7): entry 0 VIP, entry 1 super VIP.
struct VipInfo {
    int price = 0;                           // price code
    int signInBonus = 0;                     // percent added to the sign-in reward
    int coinBonus = 0;                       // percent added to a run's coin bonus
    int scoreBonus = 0;                      // percent added to the runner's score bonus
    int extra = 0;                           // not read
    int cardBonus = 0;                       // percent added to each monthly-card claim
    std::vector<std::pair<int, int>> gifts;  // award pairs granted on purchase
    std::vector<std::string> lines;          // privilege lines
};

// A gift pack (kind 5; nothing reads it).
struct LibaoInfo {
    std::vector<int> ints;
    std::vector<std::string> texts;
};

// allhash kinds.
enum AHashKind {
    AHASH_QUIZ_PRICES = 1,
    AHASH_UNUSED_LIST = 2,
    AHASH_STAMINA = 3,
    AHASH_RENAME_PRICES = 4,
    AHASH_LIBAO = 5,
    AHASH_DISCOUNT = 6,
    AHASH_VIP = 7,
    AHASH_YUEKA = 8,
    AHASH_DRAW_PRICES = 9,
    AHASH_REFRESH_PRICES = 10,
    AHASH_SHARE_AWARDS = 11,
    AHASH_VIDEO_AWARDS = 12,
};

class AHashConfigManager {
public:
    explicit AHashConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    // The VIP level of a kind (1 VIP, 2 super VIP); null when the table lacks it.
    const VipInfo* getVipInfo(int vipKind) const;
    // The coin and score bonus percents of every VIP kind in the profile's
    // bits (1 VIP, 2 super VIP), summed.
    int vipCoinBonus(int vipBits) const;
    int vipScoreBonus(int vipBits) const;

    std::vector<int> unusedList;     // kind 2
    std::vector<int> renamePrices;   // kind 4, by renames made
    std::vector<int> drawPrices;     // kind 9, by lucky draws made today
    std::vector<int> refreshPrices;  // kind 10, by daily-task redraws made today
    LibaoInfo libaoInfo;             // kind 5
    // Kind 1, quiz retry prices by attempt: index 0 for questions of Number 3,
    // 1 for Number 2, 2 for Number 1.
    std::vector<std::vector<int>> quizPrices;
    std::vector<EnargyInfo> enargyInfos;           // kind 3, by purchases made today
    YueKaInfo yueKaInfo;                           // kind 8
    std::vector<VipInfo> vipInfos;                 // kind 7
    std::vector<DiscountInfo> discountInfos;       // kind 6
    std::vector<std::pair<int, int>> shareAwards;  // kind 11, award pairs
    std::vector<std::pair<int, int>> videoAwards;  // kind 12, award pairs

private:
    void clear();
    void readRow(int kind, const CSVRowReader& row);
};
