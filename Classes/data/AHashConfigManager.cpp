/*
 * Loads the tuning table into public lists and structs by row kind, and answers VIP questions from
 * them. readRow cuts a row's STR cell into pieces at "#", and several kinds cut each piece again
 * at "*"; the CONT cell supplies the display texts. Numbers pass through the row's range check on
 * their way in. Since rows of one kind append to the same list, an entry's position depends on the
 * order in which rows are read.
 */
#include "data/AHashConfigManager.h"

#include "data/TableLoad.h"
#include "data/Util.h"

namespace {

// A number of the STR cell, within its sane range.
int numberIn(const CSVRowReader& row, const std::string& text, Bound bound) {
    return row.boundInt(Util::stoi(text), "STR", bound);
}

// (award id, count) pairs.
std::vector<std::pair<int, int>> readPairs(const CSVRowReader& row, const std::string& text, const std::string& itemSep,
                                           const std::string& partSep) {
    std::vector<std::pair<int, int>> pairs;
    // With "#" and "*" as separators, "7*2#9" gives the single pair (7, 2): the second item has no
    // count and is skipped.
    for (const std::string& item : Util::spilt(text, itemSep)) {
        const std::vector<std::string> parts = Util::spilt(item, partSep);
        if (parts.size() >= 2)
            pairs.emplace_back(numberIn(row, parts[0], bounds::kId), numberIn(row, parts[1], bounds::kAmount));
    }
    return pairs;
}

}  // namespace

AHashConfigManager::AHashConfigManager(const char* path) { loadDataFromFile(path); }

void AHashConfigManager::clear() {
    unusedList.clear();
    renamePrices.clear();
    drawPrices.clear();
    refreshPrices.clear();
    libaoInfo = LibaoInfo();
    quizPrices.clear();
    enargyInfos.clear();
    vipInfos.clear();
    discountInfos.clear();
    shareAwards.clear();
    videoAwards.clear();
}

int AHashConfigManager::loadDataFromFile(const char* path) {
    // Tested before clear, so a null path leaves the loaded lists as they were.
    if (!path) return 0;
    clear();
    // Ascending ids, so rows that share a kind append in a fixed order.
    return TableLoad::loadById(path, [this](const CSVRowReader& row) {
        // The last two digits choose the kind: IDs 7 and 107 both give 7, so their VIP levels
        // share one list, those of row 7 first.
        const int kind = row.getInt("ID", bounds::kId) % 100;
        readRow(kind, row);
    });
}

void AHashConfigManager::readRow(int kind, const CSVRowReader& row) {
    const std::string str = row.getString("STR");
    const std::string cont = row.getString("CONT");
    auto amount = [&row](const std::string& text) { return numberIn(row, text, bounds::kAmount); };
    const std::vector<std::string> pieces = Util::spilt(str, "#");
    const std::vector<std::string> texts = Util::spilt(cont, "#");
    // CONT may hold fewer texts than STR has pieces; the ones it lacks read as empty.
    auto textAt = [&texts](size_t i) { return i < texts.size() ? texts[i] : std::string(); };

    switch (kind) {
        case AHASH_UNUSED_LIST:
        case AHASH_RENAME_PRICES:
        case AHASH_DRAW_PRICES:
        case AHASH_REFRESH_PRICES: {
            // Must stay a reference, so that the loop fills the chosen member and not a copy.
            std::vector<int>& list = kind == AHASH_UNUSED_LIST     ? unusedList
                                     : kind == AHASH_RENAME_PRICES ? renamePrices
                                     : kind == AHASH_DRAW_PRICES   ? drawPrices
                                                                   : refreshPrices;
            for (const std::string& piece : pieces) list.push_back(amount(piece));
            break;
        }
        case AHASH_QUIZ_PRICES:
            // Two levels of list: "5*10#20" becomes {5, 10} and {20}. The outer index is the
            // question group, the inner one the attempt.
            for (const std::string& piece : pieces) {
                std::vector<int> prices;
                for (const std::string& part : Util::spilt(piece, "*")) prices.push_back(amount(part));
                quizPrices.push_back(std::move(prices));
            }
            break;
        case AHASH_STAMINA:
            for (const std::string& piece : pieces) {
                const std::vector<std::string> parts = Util::spilt(piece, "*");
                if (parts.size() < 2) continue;  // a step needs its price and its amount
                enargyInfos.push_back({amount(parts[0]), amount(parts[1])});
            }
            break;
        case AHASH_LIBAO:
            // Numbers append but texts are replaced, so with two rows of this kind the texts of
            // the later one remain.
            for (const std::string& piece : pieces) libaoInfo.ints.push_back(amount(piece));
            libaoInfo.texts = texts;
            break;
        case AHASH_DISCOUNT:
            // n counts skipped pieces too, so an offer keeps the text at its own place in CONT.
            for (size_t n = 0; n < pieces.size(); ++n) {
                const std::vector<std::string> parts = Util::spilt(pieces[n], "*");
                // A piece is prices*award*hours*items. For example "30+60*7*24*5:2+6:1" gives
                // offer price 30, regular price 60, award 7, 24 hours and the items (5, 2) and (6,
                // 1).
                if (parts.size() < 4) continue;
                DiscountInfo d;
                const std::vector<std::string> prices = Util::spilt(parts[0], "+");
                if (prices.size() > 0) d.offerPrice = amount(prices[0]);
                if (prices.size() > 1) d.regularPrice = amount(prices[1]);
                d.award = numberIn(row, parts[1], bounds::kId);
                d.hours = amount(parts[2]);
                d.items = readPairs(row, parts[3], "+", ":");
                d.lines = Util::spilt(textAt(n), "*");
                discountInfos.push_back(std::move(d));
            }
            break;
        case AHASH_VIP:
            for (size_t m = 0; m < pieces.size(); ++m) {
                const std::vector<std::string> parts = Util::spilt(pieces[m], "*");
                // Parts 0 to 7 are required. getVipInfo finds a level by its position in vipInfos,
                // and a shorter piece adds no entry, so the levels after it move up one place.
                if (parts.size() < 8) continue;
                auto p = [&](size_t i, Bound bound) { return numberIn(row, parts[i], bound); };
                VipInfo v;
                v.price = p(0, bounds::kAmount);
                v.signInBonus = p(3, bounds::kPercent);
                v.coinBonus = p(4, bounds::kPercent);
                v.scoreBonus = p(5, bounds::kPercent);
                v.extra = p(6, bounds::kAmount);
                v.cardBonus = p(7, bounds::kPercent);
                // The first gift sits in parts 1 and 2, between the price and the bonuses; the
                // second is optional and follows at the end.
                v.gifts.emplace_back(p(1, bounds::kId), p(2, bounds::kAmount));
                if (parts.size() > 9) v.gifts.emplace_back(p(8, bounds::kId), p(9, bounds::kAmount));
                v.lines = Util::spilt(textAt(m), "*");
                vipInfos.push_back(std::move(v));
            }
            break;
        case AHASH_YUEKA:
            // The four numbers are taken together or not at all, while the lines below are read
            // even when the numbers are short.
            if (pieces.size() > 3) {
                yueKaInfo.price = amount(pieces[0]);
                yueKaInfo.award = numberIn(row, pieces[1], bounds::kId);
                yueKaInfo.amount = amount(pieces[2]);
                yueKaInfo.claims = amount(pieces[3]);
            }
            if (!texts.empty()) yueKaInfo.lines = Util::spilt(texts[0], "*");
            break;
        case AHASH_SHARE_AWARDS:
            for (auto& pair : readPairs(row, str, "#", "*")) shareAwards.push_back(pair);
            break;
        case AHASH_VIDEO_AWARDS:
            for (auto& pair : readPairs(row, str, "#", "*")) videoAwards.push_back(pair);
            break;
        default: break;  // kinds outside 1 to 12 are not ours
    }
}

int AHashConfigManager::vipCoinBonus(int vipBits) const {
    int percent = 0;
    // Each kind's number is also its bit. With vipBits 3 and coin bonuses of 10 and 20 the result
    // is 30; a kind the table lacks adds nothing.
    for (int kind : {2, 1})
        if (vipBits & kind)
            if (const VipInfo* info = getVipInfo(kind)) percent += info->coinBonus;
    return percent;
}

int AHashConfigManager::vipScoreBonus(int vipBits) const {
    int percent = 0;
    for (int kind : {2, 1})
        if (vipBits & kind)
            if (const VipInfo* info = getVipInfo(kind)) percent += info->scoreBonus;
    return percent;
}

// The pointer leads into vipInfos, so it must not be kept across another load. Kind 1 is entry 0;
// zero, negative and too large kinds give null.
const VipInfo* AHashConfigManager::getVipInfo(int vipKind) const {
    const int index = vipKind - 1;
    if (index < 0 || index >= static_cast<int>(vipInfos.size())) return nullptr;
    return &vipInfos[index];
}
