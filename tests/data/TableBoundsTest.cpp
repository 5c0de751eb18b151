// Hostile numbers in the game's tables: every numeric column of every sample
// table, set to INT_MAX, -INT_MAX, 1e38, NaN and infinity in every row, loads
// into its sane range, and each clamped cell gets a log line naming the table,
// the row and the column.
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/AHashConfigManager.h"
#include "data/AwardConfigManager.h"
#include "data/CSVRowReader.h"
#include "data/CoinConfigManager.h"
#include "data/EnemyConfigManager.h"
#include "data/GlobalConfigManager.h"
#include "data/GroupAwardConfigManager.h"
#include "data/GroupConfigManager.h"
#include "data/LevelConfigManager.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PackPayConfigManager.h"
#include "data/PaperConfigManager.h"
#include "data/PropConfigManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/ShopConfigManager.h"
#include "data/SignInConfigManager.h"
#include "data/SkillConfigManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/TaskConfigManager.h"
#include "data/Util.h"
#include "data/DataTestSupport.h"
#include "engine/platform/Log.h"

namespace {

// Rewrites one column of a game table at a time, loads the copy through that table's own manager
// and judges the result by the log lines and the loaded fields. withCell builds the altered text,
// dir_.write puts it on disk, and the manager's constructor reads it while the sink set in SetUp
// collects what is logged. The collected lines are shared by all loads within a test, so they are
// cleared between counts. Two further tests look at the values themselves: the global row field by
// field, then list cells and the sums built from clamped numbers.
const char* const kHostile[] = {"2147483647", "-2147483647", "1e38", "nan", "inf"};

// Pairs a file with a lambda that builds its manager and drops it at once, so a load leaves
// nothing to inspect but its log lines.
struct Table {
    const char* file;
    std::function<void(const char*)> load;
    std::set<std::string> unread;  // numeric columns no field takes
};

// The local static is built on the first call and lives until the program ends, so the returned
// reference stays valid. A table added here gets its numeric columns checked with no further code;
// a column its manager does not read must go into unread, or the missing clamp line fails the
// test.
const std::vector<Table>& tables() {
    static const std::vector<Table> list = {
        {"role.csv", [](const char* p) { RoleConfigManager m(p); }, {}},
        {"roleup.csv", [](const char* p) { RoleUpManager m(p); }, {}},
        {"skill.csv", [](const char* p) { SkillConfigManager m(p); }, {}},
        {"skillLevel.csv", [](const char* p) { SkillUpConfigManager m(p); }, {}},
        {"global.csv", [](const char* p) { GlobalConfigManager m(p); }, {}},
        {"level.csv", [](const char* p) { LevelConfigManager m(p); }, {}},
        {"monster.csv", [](const char* p) { MonsterConfigManager m(p); }, {}},
        {"obstacle.csv", [](const char* p) { ObstacleConfigManager m(p); }, {}},
        {"enemy.csv", [](const char* p) { EnemyConfigManager m(p); }, {}},
        {"coin.csv", [](const char* p) { CoinConfigManager m(p); }, {}},
        {"prop.csv", [](const char* p) { PropConfigManager m(p); }, {}},
        {"task.csv", [](const char* p) { TaskConfigManager m(p); }, {}},
        // The sign-in rows are ordered by Week; their key is no field.
        {"signin.csv", [](const char* p) { SignInConfigManager m(p); }, {"ID"}},
        {"award.csv", [](const char* p) { AwardConfigManager m(p); }, {}},
        {"shop.csv", [](const char* p) { ShopConfigManager m(p); }, {}},
        {"paper.csv", [](const char* p) { PaperConfigManager m(p); }, {}},
        {"group.csv", [](const char* p) { GroupConfigManager m(p); }, {}},
        {"groupAward.csv", [](const char* p) { GroupAwardConfigManager m(p); }, {}},
        {"packa.csv", [](const char* p) { PackPayConfigManager m(p); }, {}},
        {"allhash.csv", [](const char* p) { AHashConfigManager m(p); }, {}},
    };
    return list;
}

// Binary mode keeps the "\r\n" pairs that the callers split on. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The table's text with cell `column` of every data row replaced by `value`.
std::string withCell(const std::string& text, size_t column, const std::string& value) {
    std::vector<std::string> lines = Util::spilt(text, "\r\n");
    // Data rows start at index 3. Index 1 holds the column names and index 2 the types, so the
    // lines before 3 pass through unchanged.
    for (size_t i = 3; i < lines.size(); ++i) {
        // A blank line, such as the one after a final line break, stays blank instead of turning
        // into a row.
        if (lines[i].empty()) continue;
        std::vector<std::string> cells = Util::spilt(lines[i], ",");
        // A row too short to have this column keeps its cells; nothing is appended.
        if (column < cells.size()) cells[column] = value;
        std::string joined;
        // The comma goes before each cell but the first: column 1 of "4,5,6" with the value "nan"
        // becomes "4,nan,6".
        for (size_t j = 0; j < cells.size(); ++j) joined += (j ? "," : "") + cells[j];
        lines[i] = joined;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

class TableBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this fixture, so the sink must not outlive it; TearDown takes it out
        // before the fixture and its lines_ are destroyed.
        engine::setLogSink([this](const std::string&, const std::string& text) { lines_.push_back(text); });
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    // Log lines since the last call that name `path`'s `column` as clamped.
    int clampLines(const std::string& path, const std::string& column) {
        int n = 0;
        // A line counts when it starts with this path, names the column and reports a replacement
        // value. The colon after the column name keeps a longer name with the same beginning from
        // matching.
        for (const std::string& line : lines_)
            if (line.rfind(path + ": row ", 0) == 0 && line.find(" column " + column + ": ") != std::string::npos &&
                line.find("; read as ") != std::string::npos)
                ++n;
        // Emptying the list makes the next call count just what was logged after this one.
        lines_.clear();
        return n;
    }

    datatest::TempDir dir_;
    std::vector<std::string> lines_;
};

// INT_MAX and -INT_MAX lie outside every range; 1e38 outside every float column's (an int column
// reads its leading 1); NaN and infinity read as 0 by the float reader and must load quietly.
TEST_F(TableBoundsTest, EveryNumericColumnIsClampedWithOneLineNamingTableRowAndColumn) {
    int columnsChecked = 0;
    for (const Table& table : tables()) {
        const std::string text = readFile(std::string(TEST_RESOURCES) + "/ui/data/" + table.file);
        const std::vector<std::string> lines = Util::spilt(text, "\r\n");
        // Guarantees that lines[1] and lines[2] exist and that something follows the header lines.
        // A failed ASSERT leaves the whole test, so later tables are then not tried.
        ASSERT_GT(lines.size(), 3u) << table.file;
        const std::vector<std::string> names = Util::spilt(lines[1], ",");
        const std::vector<std::string> types = Util::spilt(lines[2], ",");
        for (size_t j = 0; j < names.size() && j < types.size(); ++j) {
            // Columns of other types, such as string, are passed over here; numbers inside list
            // cells have a test of their own below.
            if ((types[j] != "int" && types[j] != "float") || table.unread.count(names[j])) continue;
            ++columnsChecked;
            for (const char* value : kHostile) {
                // Each copy starts from the original text, so one column at a time is hostile and
                // a clamp line can be traced to it.
                const std::string path = dir_.write(table.file, withCell(text, j, value));
                lines_.clear();
                table.load(path.c_str());
                const std::string v = value;
                // Comparing through the std::string v compares characters; two const char pointers
                // would compare addresses.
                const bool outside = v == "2147483647" || v == "-2147483647" || (v == "1e38" && types[j] == "float");
                // A clamped column may log once per row, hence "more than none"; a quiet value
                // must log exactly nothing for this column.
                if (outside)
                    EXPECT_GT(clampLines(path, names[j]), 0) << table.file << " column " << names[j] << " = " << v;
                else EXPECT_EQ(clampLines(path, names[j]), 0) << table.file << " column " << names[j] << " = " << v;
            }
        }
    }
    // A floor on the number of columns tried: if the type line were misread and columns were
    // skipped, the loops above would pass without checking anything.
    EXPECT_GT(columnsChecked, 150);
}

// The run's tuning row: each field stays finite and inside its range, whatever the cell held.
TEST_F(TableBoundsTest, GlobalRowFieldsStayFiniteAndInRange) {
    // The getter widens to double, which holds an int or a float exactly, so one set of
    // comparisons serves fields of both types.
    struct Field {
        const char* column;
        std::function<double(const _global&)> get;
        Bound bound;
    };
    const Field fields[] = {
        {"playerx", [](const _global& g) { return g.playerx; }, bounds::kSigned},
        {"runspeed", [](const _global& g) { return g.runspeed; }, bounds::kLength},
        {"gravity", [](const _global& g) { return g.gravity; }, bounds::kSigned},
        {"jumpspeed", [](const _global& g) { return g.jumpspeed; }, bounds::kSigned},
        {"flytime", [](const _global& g) { return g.flytime; }, bounds::kSeconds},
        {"playerwidth", [](const _global& g) { return g.playerwidth; }, bounds::kSize},
        {"metrescore", [](const _global& g) { return g.metrescore; }, bounds::kAmount},
        {"lifewidth", [](const _global& g) { return g.lifewidth; }, bounds::kSize},
        {"pixelmetre", [](const _global& g) { return g.pixelmetre; }, bounds::kLength},
        {"lifelow", [](const _global& g) { return g.lifelow; }, bounds::kPercent},
    };
    const std::string text = readFile(std::string(TEST_RESOURCES) + "/ui/data/global.csv");
    const std::vector<std::string> names = Util::spilt(Util::spilt(text, "\r\n")[1], ",");
    for (const Field& field : fields) {
        size_t column = 0;
        while (column < names.size() && names[column] != field.column) ++column;
        // The search ends at names.size() when the name is missing. Without this stop withCell
        // would change no cell, and the checks would run on the untouched table.
        ASSERT_LT(column, names.size()) << field.column;
        for (const char* value : kHostile) {
            GlobalConfigManager manager(dir_.write("global.csv", withCell(text, column, value)).c_str());
            const double got = field.get(*manager.getGlobalInfo());
            // NaN would fail both comparisons below as well; this check makes the message say why.
            EXPECT_TRUE(std::isfinite(got)) << field.column << " = " << value;
            EXPECT_GE(got, field.bound.lo) << field.column << " = " << value;
            EXPECT_LE(got, field.bound.hi) << field.column << " = " << value;
        }
        // The ends clamp to the ends, not to some other value.
        GlobalConfigManager high(dir_.write("global.csv", withCell(text, column, "2147483647")).c_str());
        // Equality catches what a range check lets through: an oversized number read as 0 could
        // still lie inside the range.
        EXPECT_EQ(field.get(*high.getGlobalInfo()), field.bound.hi) << field.column;
    }
}

// Numbers inside list cells are bounded too, and the sums the game makes of them stay exact.
TEST_F(TableBoundsTest, ListCellsAndSumsOfHostileNumbersStayInRange) {
    // In a list cell "#" separates the elements, so levelspeed carries four numbers and enemys
    // two.
    const std::string global = datatest::csv("playerx,runspeed,levelspeed,enemys", "float,float,string,string",
                                             {"300,400,1e38#-2147483647#nan#inf,2147483647#-2147483647"});
    GlobalConfigManager g(dir_.write("global.csv", global).c_str());
    // Bad elements are replaced, not dropped, so the list keeps its length and the others keep
    // their positions.
    ASSERT_EQ(g.getGlobalInfo()->levelspeed.size(), 4u);
    for (float factor : g.getGlobalInfo()->levelspeed) {
        EXPECT_TRUE(std::isfinite(factor));
        // The magnitude is compared, so the element made from -2147483647 is held to the same
        // limit as the positive ones.
        EXPECT_LE(std::fabs(factor), bounds::kFactor.hi);
    }
    // The large element falls to the upper end, 20000000, and the negative one rises to 0.
    EXPECT_EQ(g.getGlobalInfo()->enemys, (std::vector<int>{20000000, 0}));
    EXPECT_GT(clampLines(dir_.path() + "global.csv", "levelspeed"), 0);

    // Three roles of the largest weight: the relay total is their exact sum.
    const std::string roles = datatest::csv("ID,RelayWeight,EnergyAdd", "int,int,int",
                                            {"1,2147483647,2147483647", "2,2147483647,0", "3,2147483647,0"});
    RoleConfigManager r(dir_.write("role.csv", roles).c_str());
    // The cast comes before the multiplication, so the expected total is computed in long.
    EXPECT_EQ(r.getRelayWeightTotal(), 3 * static_cast<long>(bounds::kWeight.hi));
    EXPECT_EQ(r.getRoleInfo(1)->EnergyAdd, bounds::kPercent.hi);

    // Both VIP levels at the largest bonus: their sum is no overflow.
    const std::string piece = "2147483647*1*1*2147483647*2147483647*2147483647*0*2147483647";
    AHashConfigManager hash(dir_.write("allhash.csv", datatest::csv("ID,STR,CONT", "int,string,string",
                                                                    {"107," + piece + "#" + piece + ","}))
                                .c_str());
    ASSERT_EQ(hash.vipInfos.size(), 2u);
    EXPECT_EQ(hash.vipInfos[0].price, bounds::kAmount.hi);
    // The argument 3 brings both entries into the sum, so the result is twice the largest
    // percentage.
    EXPECT_EQ(hash.vipCoinBonus(3), 2 * static_cast<int>(bounds::kPercent.hi));

    // Award lists: ids and counts each within their range.
    const std::string awards =
        datatest::csv("ID,PROB,ICO,Award", "int,int,string,string", {"1,2147483647,,2147483647*-2147483647#212*5"});
    AwardConfigManager a(dir_.write("award.csv", awards).c_str());
    // Checked first because at(1) below throws when the key is missing.
    ASSERT_EQ(a.getAwardInfos().count(1), 1u);
    const _award& row = a.getAwardInfos().at(1);
    EXPECT_EQ(row.PROB, bounds::kWeight.hi);
    // Clamping works number by number: the first pair's id falls to 2000000000 and its count rises
    // to 0, while 212*5 passes unchanged.
    EXPECT_EQ(row.Award, (std::vector<std::pair<int, int>>{{2000000000, 0}, {212, 5}}));
}

}  // namespace
