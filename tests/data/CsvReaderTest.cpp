/*
 * Checks the two table readers, CSVVector (a list of rows) and CSVMap (rows keyed by an int first
 * column), on texts and on files. A table has a title line, a line of column names, a line of type
 * words and then the data, each ended by a carriage return and line feed. Type words give each
 * column its cell type, and the loader's later conversion works on that typed value. The
 * parameterised test covers single cells, the plain tests cover line, header and key rules, and a
 * random test at the end checks the size limits that hold for both readers.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/CSVMap.h"
#include "data/CSVVector.h"
#include "data/Util.h"

using datatest::csv;
using engine::Value;

namespace {

// Chosen apart from the column's type, so that a case can read, say, a float column as an int.
enum class ReadAs { Int, Float, Text, Bool };

// The expected value is text whatever the conversion, so one comparison serves all four.
struct CellCase {
    const char* type;    // the column's type word
    const char* cell;    // the cell text
    ReadAs readAs;       // the conversion a loader asks for
    const char* expect;  // expected value, written as text
};

// Floats go through %g, which gives "1.5" and "0" where std::to_string would give "1.500000" and
// "0.000000".
std::string readCell(const Value& v, ReadAs as) {
    switch (as) {
        case ReadAs::Int: return std::to_string(v.asInt());
        case ReadAs::Float: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", v.asFloat());
            return buf;
        }
        case ReadAs::Text: return v.asString();
        case ReadAs::Bool: return v.asBool() ? "true" : "false";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

class CsvCellTest : public ::testing::TestWithParam<CellCase> {};

// gtest finds this by argument lookup, so it must stay in the namespace of CellCase. It names a
// failing case by its type and cell.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.type << " [" << c.cell << "]"; }

TEST_P(CsvCellTest, CellConvertsAsTheTypeTableSays) {
    const CellCase& c = GetParam();
    CSVVector table;
    // A key column in front, so that an empty cell does not make an empty line.
    table.initFromText(csv("k,v", std::string("int,") + c.type, {std::string("1,") + c.cell}));
    // An ASSERT, because the next line indexes row 0 and must not run on an empty table.
    ASSERT_EQ(table.getData().size(), 1u);
    const auto& row = table.getData()[0];
    // An empty cell must still be present in the row, holding its type's empty value.
    ASSERT_EQ(row.count("v"), 1u);
    EXPECT_EQ(readCell(row.at("v"), c.readAs), c.expect) << "type " << c.type << ", cell [" << c.cell << "]";
}

// Conversion happens in two steps, which explains the odd pairs: "1" in a bool column becomes true
// and then reads as the text "true". Floats are cut towards zero, so -2.5 reads as -2, and print
// with seven decimals. An empty cell is false in a bool column but true in a string column, where
// "0" and "false" read as false.
INSTANTIATE_TEST_SUITE_P(
    TypeTable, CsvCellTest,
    ::testing::Values(
        // bool columns: true only for exactly "1"
        CellCase{"bool", "1", ReadAs::Bool, "true"}, CellCase{"bool", "0", ReadAs::Bool, "false"},
        CellCase{"bool", "true", ReadAs::Bool, "false"}, CellCase{"bool", "yes", ReadAs::Bool, "false"},
        CellCase{"bool", " 1", ReadAs::Bool, "false"}, CellCase{"bool", "", ReadAs::Bool, "false"},
        CellCase{"bool", "1", ReadAs::Text, "true"}, CellCase{"bool", "1", ReadAs::Int, "1"},
        CellCase{"bool", "0", ReadAs::Float, "0"},
        // int columns: the leading integer
        CellCase{"int", "12.7", ReadAs::Int, "12"}, CellCase{"int", "-3", ReadAs::Int, "-3"},
        CellCase{"int", "abc", ReadAs::Int, "0"}, CellCase{"int", "", ReadAs::Int, "0"},
        CellCase{"int", " 5", ReadAs::Int, "5"}, CellCase{"int", "7a", ReadAs::Int, "7"},
        CellCase{"int", "7", ReadAs::Float, "7"}, CellCase{"int", "42", ReadAs::Text, "42"},
        CellCase{"int", "0", ReadAs::Bool, "false"}, CellCase{"int", "-2", ReadAs::Bool, "true"},
        // float columns
        CellCase{"float", "2.5", ReadAs::Int, "2"}, CellCase{"float", "-2.5", ReadAs::Int, "-2"},
        CellCase{"float", "2.5", ReadAs::Text, "2.5000000"}, CellCase{"float", "abc", ReadAs::Float, "0"},
        CellCase{"float", "1.5x", ReadAs::Float, "1.5"}, CellCase{"float", "0.5", ReadAs::Bool, "true"},
        // string columns: unchanged, converted on reading
        CellCase{"string", " a b ", ReadAs::Text, " a b "}, CellCase{"string", "0", ReadAs::Bool, "false"},
        CellCase{"string", "false", ReadAs::Bool, "false"}, CellCase{"string", "2", ReadAs::Bool, "true"},
        CellCase{"string", "", ReadAs::Bool, "true"}, CellCase{"string", "12.7", ReadAs::Int, "12"},
        CellCase{"string", "3.5x", ReadAs::Float, "3.5"}, CellCase{"string", "雪儿", ReadAs::Text, "雪儿"}));

// "1,,3" keeps b as an empty text, so 3 stays under c. The comma ending "2,x," opens a third,
// empty cell, hence three entries.
TEST(CsvReader, EmptyCellsBetweenAndAfterCommas) {
    CSVVector table;
    table.initFromText(csv("a,b,c", "int,string,string", {"1,,3", "2,x,"}));
    ASSERT_EQ(table.getData().size(), 2u);
    EXPECT_EQ(table.getData()[0].at("b").asString(), "");
    EXPECT_EQ(table.getData()[0].at("c").asString(), "3");
    EXPECT_EQ(table.getData()[1].at("c").asString(), "");
    EXPECT_EQ(table.getData()[1].size(), 3u);
}

// Written out by hand to place an empty line between the data lines and another at the end.
TEST(CsvReader, FinalLineEndAddsNoRowAndEmptyLinesAreSkipped) {
    CSVVector table;
    table.initFromText("t\r\nv\r\nint\r\n1\r\n\r\n2\r\n\r\n");
    ASSERT_EQ(table.getData().size(), 2u);
    EXPECT_EQ(table.getData()[0].at("v").asInt(), 1);
    EXPECT_EQ(table.getData()[1].at("v").asInt(), 2);
}

TEST(CsvReader, OnlyCarriageReturnLineFeedEndsALine) {
    // Bare line feeds and carriage returns stay inside one line.
    for (const char* text : {"t\nv\nint\n1\n2\n", "t\rv\rint\r1\r"}) {
        // Without the two-character ending the whole text is the title line, which leaves no
        // names, types or data for either reader.
        CSVVector list;
        list.initFromText(text);
        CSVMap map;
        map.initFromText(text);
        EXPECT_TRUE(list.getData().empty()) << text;
        EXPECT_TRUE(map.getData().empty()) << text;
    }
    // A bare line feed inside a data line is part of its last cell.
    CSVVector table;
    table.initFromText(csv("a,b", "int,string", {"1,x\ny"}));
    ASSERT_EQ(table.getData().size(), 1u);
    EXPECT_EQ(table.getData()[0].at("b").asString(), "x\ny");
}

// A row needs a fourth line. The last text has one, but it is empty and so is skipped.
TEST(CsvReader, TooFewLinesGiveAnEmptyTable) {
    for (const char* text : {"", "t", "t\r\nv", "t\r\nv\r\nint", "t\r\nv\r\nint\r\n"}) {
        CSVVector list;
        list.initFromText(text);
        CSVMap map;
        map.initFromText(text);
        EXPECT_TRUE(list.getData().empty()) << "[" << text << "]";
        EXPECT_TRUE(map.getData().empty()) << "[" << text << "]";
    }
}

// For rows sharing key 5 the order in the file decides: the map holds "first" and drops "second",
// while the list has all three rows.
TEST(CsvReader, MapKeepsFirstOfEqualKeysListKeepsBoth) {
    const std::string text = csv("id,name", "int,string", {"5,first", "5,second", "6,other"});
    CSVMap map;
    map.initFromText(text);
    ASSERT_EQ(map.getData().size(), 2u);
    EXPECT_EQ(map.getData().at(5).at("name").asString(), "first");

    CSVVector list;
    list.initFromText(text);
    ASSERT_EQ(list.getData().size(), 3u);
    EXPECT_EQ(list.getData()[0].at("name").asString(), "first");
    EXPECT_EQ(list.getData()[1].at("name").asString(), "second");
}

TEST(CsvReader, MapIsEmptyUnlessFirstColumnIsInt) {
    // "Int" is no type word: it adds no code, so "string" becomes column 0's type.
    for (const char* types : {"string,int", "float,int", "bool,int", "Int,string"}) {
        CSVMap map;
        map.initFromText(csv("id,n", types, {"1,2", "3,4"}));
        EXPECT_TRUE(map.getData().empty()) << types;
    }
    CSVMap map;
    // Keys go through the int conversion, so "12.7" is stored under 12. The sorted keys come out
    // ascending although 12 stands first in the text.
    map.initFromText(csv("id,n", "int,int", {"12.7,1", "x,2"}));
    ASSERT_EQ(map.getData().size(), 2u);
    EXPECT_EQ(map.getData().count(12), 1u);
    EXPECT_EQ(map.getData().count(0), 1u);  // a key that is not a number reads as 0
    EXPECT_EQ(map.getSortedKeys(), (std::vector<int>{0, 12}));
}

// The second a, with cell 3, is dropped rather than overwriting 1, so three cells leave two
// entries.
TEST(CsvReader, RepeatedColumnNameKeepsTheFirstCell) {
    CSVVector table;
    table.initFromText(csv("a,b,a", "int,int,int", {"1,2,3"}));
    ASSERT_EQ(table.getData().size(), 1u);
    EXPECT_EQ(table.getData()[0].size(), 2u);
    EXPECT_EQ(table.getData()[0].at("a").asInt(), 1);
}

// Columns a short row does not reach are absent, not zero, so a reader of such a row must test for
// them first. In the long row the cells 4 and 5 have no column and are dropped.
TEST(CsvReader, ShortAndLongRowsStayWithinTheHeader) {
    CSVVector table;
    table.initFromText(csv("a,b,c", "int,int,int", {"1", "1,2,3,4,5"}));
    ASSERT_EQ(table.getData().size(), 2u);
    EXPECT_EQ(table.getData()[0].size(), 1u);
    EXPECT_EQ(table.getData()[0].count("b"), 0u);
    EXPECT_EQ(table.getData()[1].size(), 3u);
}

TEST(CsvReader, UnknownTypeWordAddsNoCodeAndNothingIsReadPastTheTypes) {
    // "blah" adds no code: b takes the next code (float) and c has none left.
    CSVVector table;
    table.initFromText(csv("a,b,c", "int,blah,float", {"1,2.5,3"}));
    ASSERT_EQ(table.getData().size(), 1u);
    const auto& row = table.getData()[0];
    EXPECT_EQ(row.size(), 2u);
    // The type shows the shift: b took the code of the third word, and the cell 3 is lost with c.
    EXPECT_EQ(row.at("b").getType(), Value::Type::FLOAT);
    EXPECT_EQ(row.count("c"), 0u);
    // Fewer names than types: extra cells have no name and are dropped.
    CSVVector fewerNames;
    fewerNames.initFromText(csv("a", "int,int", {"1,2"}));
    ASSERT_EQ(fewerNames.getData().size(), 1u);
    EXPECT_EQ(fewerNames.getData()[0].size(), 1u);
}

TEST(CsvReader, LinesZeroIsNeverReadAndFilesAreReadWhole) {
    datatest::TempDir dir;
    // A byte-order mark only touches the ignored title line.
    const std::string path = dir.write("t.csv", "\xEF\xBB\xBFtitle,x\r\nid,v\r\nint,string\r\n7,seven\r\n");
    // Goes through a file, where the other map checks use texts; the mark would spoil a name or
    // key if the first line were read.
    CSVMap map;
    map.initFromFile(path);
    ASSERT_EQ(map.getData().size(), 1u);
    EXPECT_EQ(map.getData().at(7).at("v").asString(), "seven");

    // A file that cannot be found leaves the table empty and raises no error.
    CSVVector missing;
    missing.initFromFile(dir.path() + "no_such_file.csv");
    EXPECT_TRUE(missing.getData().empty());
}

// Reading does not clear the list first: two rows read twice make four. Reloading into the same
// object therefore doubles its rows.
TEST(CsvReader, InitFromFileAppends) {
    datatest::TempDir dir;
    const std::string path = dir.write("t.csv", csv("v", "int", {"1", "2"}));
    CSVVector table;
    table.initFromFile(path);
    table.initFromFile(path);
    EXPECT_EQ(table.getData().size(), 4u);
}

}  // namespace

namespace {

// Random texts built from the format's own pieces: whatever the header and
// rows look like, a row never holds more cells than the header can name.
TEST(CsvReader, RandomTextsStayWithinTheHeader) {
    const char* pieces[] = {",", "\r\n", "\n", "\r", "1", "-2", "2.5", "a", "", "int", "string", "float", "bool", "x"};
    // The fixed seed repeats the same sequence of texts on each run, so a failure can be
    // reproduced; the message prints the text.
    srand48(2024);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int count = static_cast<int>(lrand48() % 40);
        // Up to 39 pieces are joined. A "\r" followed by a "\n" also forms a line ending, beside
        // the ready-made one.
        for (int i = 0; i < count; ++i) text += pieces[lrand48() % (sizeof pieces / sizeof *pieces)];
        CSVVector list;
        list.initFromText(text);
        CSVMap map;
        map.initFromText(text);
        const auto lines = Util::spilt(text, "\r\n");
        // The limit is counted from the second line, where the names stand. With no such line it
        // is 0, so a row holding any cell would fail.
        const size_t names = lines.size() > 1 ? Util::spilt(lines[1], ",").size() : 0;
        for (const auto& row : list.getData()) ASSERT_LE(row.size(), names) << text;
        for (const auto& [key, row] : map.getData()) ASSERT_LE(row.size(), names) << text;
        // The map drops repeated keys and tables whose first column is not int, so it can have
        // fewer rows than the list but not more.
        ASSERT_LE(map.getData().size(), list.getData().size()) << text;
    }
}

}  // namespace
