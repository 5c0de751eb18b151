// The sample sheets as the game uses them: no frame name in two sheets (it
// would take the size of whichever loaded last), every picture the tables
// name is there, and every digit label's character sheet holds ten distinct
// glyphs at the cell size the label uses; the buttons the game captions bear
// no caption of their own, a picture under a text is faint, and a plate
// stands apart from the text on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Value.h"
#include "engine/video/Image.h"

namespace {

namespace fs = std::filesystem;

const fs::path& resources() {
    static const fs::path root = fs::path(TEST_RESOURCES) / "ui";
    return root;
}

// Every sample sheet: its path under ui/ and its frames' names.
std::vector<std::pair<std::string, std::vector<std::string>>> sampleSheets() {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& entry : fs::recursive_directory_iterator(resources())) {
        if (entry.path().extension() != ".plist") continue;
        const engine::ValueMap plist = engine::FileUtils::getInstance()->getValueMapFromFile(entry.path().string());
        const auto frames = plist.find("frames");
        if (frames == plist.end()) continue;  // a particle definition
        std::vector<std::string> names;
        for (const auto& [name, frame] : frames->second.asValueMap()) names.push_back(name);
        out.emplace_back(fs::relative(entry.path(), resources()).string(), names);
    }
    return out;
}

TEST(SampleSheets, NoFrameNameIsInTwoSheets) {
    std::map<std::string, std::string> owner;  // frame name -> sheet
    const auto sheets = sampleSheets();
    for (const auto& [sheet, names] : sheets)
        for (const std::string& name : names) {
            const auto [it, added] = owner.emplace(name, sheet);
            EXPECT_TRUE(added) << name << " is in " << it->second << " and " << sheet;
        }
    EXPECT_GE(sheets.size(), 9u) << "the loading scene's sheets and the start screen's";
}

// A picture a table names ("a.png", or one of "a.png#b.png", "a.png#1*2") is
// a frame of some sheet or a file.
TEST(SampleSheets, EveryPictureTheTablesNameIsThere) {
    std::set<std::string> frames;
    for (const auto& [sheet, names] : sampleSheets()) frames.insert(names.begin(), names.end());
    int named = 0;
    for (const auto& entry : fs::directory_iterator(resources() / "data")) {
        if (entry.path().extension() != ".csv") continue;
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(entry.path().string());
        std::string piece;
        for (char c : text + "\n") {
            if (c != ',' && c != '#' && c != '*' && c != '\n' && c != '\r') {
                piece += c;
                continue;
            }
            if (piece.size() > 4 && piece.compare(piece.size() - 4, 4, ".png") == 0) {
                ++named;
                EXPECT_TRUE(frames.count(piece) || fs::exists(resources() / piece))
                    << entry.path().filename().string() << " names " << piece;
            }
            piece.clear();
        }
    }
    EXPECT_GT(named, 40) << "the prop, skill, task, group and award tables name their pictures";
}

// Opaque pixels of one cell, as a set of (x, y), and whether (x, y) of the cell is opaque.
struct Cell {
    const engine::Image* img;
    int x0, w, h;
    bool opaque(int x, int y) const { return img->pixel(x0 + x, y)[3] >= 128; }
    std::vector<bool> mask() const {
        std::vector<bool> m;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m.push_back(opaque(x, y));
        return m;
    }
};

TEST(SampleSheets, DigitLabelSheetsHoldTenDistinctGlyphs) {
    struct Sheet {
        const char* file;
        int cellWidth, cellHeight;
    };
    // Every character sheet a digit label of the game is made from, with its cell size.
    const std::vector<Sheet> sheets = {
        {"image/number/00.png", 24, 32},         {"image/number/01.png", 31, 48},
        {"image/number/02.png", 24, 40},         {"image/number/03.png", 42, 71},
        {"image/number/04.png", 14, 23},         {"image/number/05.png", 14, 23},
        {"image/number/06.png", 26, 40},         {"image/number/07.png", 26, 40},
        {"image/number/08.png", 21, 32},         {"roleskill/lvshuzi.png", 20, 33},
        {"sets/shuziinfo.png", 18, 27},          {"settleout/shuzi_01.png", 54, 80},
        {"shop/dashuzi_01.png", 33, 45},         {"shop/qian_shuzi_01.png", 24, 35},
        {"signin/sigin_shuzi_01.png", 160, 249}, {"start/daojishishuzi.png", 16, 24},
        {"start/tili_shuzi_01.png", 26, 37},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.file);
        engine::Image img;
        ASSERT_TRUE(engine::Image::load((resources() / s.file).string(), img));
        ASSERT_EQ(img.width, 10 * s.cellWidth) << "ten cells from \"0\"";
        ASSERT_EQ(img.height, s.cellHeight);
        std::set<std::vector<bool>> shapes;
        for (int d = 0; d < 10; ++d) {
            const Cell cell{&img, d * s.cellWidth, s.cellWidth, s.cellHeight};
            shapes.insert(cell.mask());
        }
        EXPECT_EQ(shapes.size(), 10u) << "every digit its own shape";
        // A "0" is a ring: on its middle row, ink left and right of a clear centre.
        const Cell zero{&img, 0, s.cellWidth, s.cellHeight};
        const int mid = s.cellHeight / 2, centre = s.cellWidth / 2;
        bool left = false, right = false;
        for (int x = 0; x < centre; ++x) left = left || zero.opaque(x, mid);
        for (int x = centre + 1; x < s.cellWidth; ++x) right = right || zero.opaque(x, mid);
        EXPECT_TRUE(left && right && !zero.opaque(centre, mid)) << "the \"0\" cell holds no ring";
    }
}

// Perceived brightness of a colour, 0 to 255.
int luma(int r, int g, int b) { return (r * 299 + g * 587 + b * 114) / 1000; }

// The most common opaque colour in a rectangle of a picture: a glyph's fill, a tab's face.
std::array<uint8_t, 3> mainColour(const engine::Image& img, int x0, int y0, int w, int h) {
    std::map<std::array<uint8_t, 3>, int> colours;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (const uint8_t* p = img.pixel(x, y); p[3] == 255) ++colours[{p[0], p[1], p[2]}];
    if (colours.empty()) return {0, 0, 0};
    return std::max_element(colours.begin(), colours.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// One frame of a sample sheet: the sheet's picture and the frame's rectangle in it.
struct Frame {
    engine::Image img;
    int x = 0, y = 0, w = 0, h = 0;
};

bool loadFrame(const std::string& sheet, const std::string& name, Frame& f) {
    const engine::ValueMap plist =
        engine::FileUtils::getInstance()->getValueMapFromFile((resources() / sheet).string());
    const engine::ValueMap& frames = plist.at("frames").asValueMap();
    if (!frames.count(name)) return false;
    const std::string rect = frames.at(name).asValueMap().at("frame").asString();
    return std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) == 4 &&
           engine::Image::load((resources() / fs::path(sheet).replace_extension(".png")).string(), f.img);
}

// The buttons the game writes its own caption on, or shows only a price on, bear no caption of
// their own: inside the outline each is one colour, so no second caption shows under the game's.
TEST(SampleSheets, ButtonsTheGameCaptionsAreBlank) {
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"mainui.plist", "roleskill/uplevelBt_01.png"},      {"mainui.plist", "roleskill/uplevelBt_02.png"},
        {"mainui.plist", "roleskill/manji_01.png"},          {"mainui.plist", "roleskill/manji_02.png"},
        {"roleupui.plist", "roleskill/zuanshianniu_01.png"}, {"roleupui.plist", "roleskill/zuanshianniu_02.png"},
        {"roleupui.plist", "roleskill/shiyong_01.png"},      {"roleupui.plist", "roleskill/manjianniu_01.png"},
        {"skillui.plist", "start/denjiditu_01.png"},
    };
    for (const auto& [sheet, name] : buttons) {
        SCOPED_TRACE(name);
        Frame f;
        ASSERT_TRUE(loadFrame(sheet, name, f)) << "in " << sheet;
        // Clear of the rounded outline.
        const int margin = std::min(f.w, f.h) / 4;
        const uint8_t* first = f.img.pixel(f.x + margin, f.y + margin);
        int odd = 0;
        for (int row = f.y + margin; row < f.y + f.h - margin; ++row)
            for (int col = f.x + margin; col < f.x + f.w - margin; ++col)
                if (!std::equal(first, first + 4, f.img.pixel(col, row))) ++odd;
        EXPECT_EQ(odd, 0) << "pixels of a caption inside the button";
    }
}

// The shop's buy button keeps its own caption above the price the game centres on it (digits 35
// high): the rows the price covers show only the button's face, and the caption is there above them.
TEST(SampleSheets, TheShopBuyButtonsCaptionEndsAboveItsPrice) {
    for (const char* name : {"shop/goumai_01.png", "shop/goumai_02.png"}) {
        SCOPED_TRACE(name);
        Frame f;
        ASSERT_TRUE(loadFrame("startui.plist", name, f));
        const int priceTop = f.h / 2 - 35 / 2, priceBottom = f.h / 2 + 35 / 2;
        const int margin = std::min(f.w, f.h) / 8;
        const std::array<uint8_t, 3> face = mainColour(f.img, f.x + margin, f.y + priceTop, f.w - 2 * margin, 35);
        int inPrice = 0, above = 0;
        for (int row = margin; row < priceBottom; ++row)
            for (int col = margin; col < f.w - margin; ++col) {
                const uint8_t* p = f.img.pixel(f.x + col, f.y + row);
                if (std::equal(face.begin(), face.end(), p)) continue;
                ++(row >= priceTop ? inPrice : above);
            }
        EXPECT_EQ(inPrice, 0) << "caption pixels where the price stands";
        EXPECT_GT(above, 0) << "the caption above it";
    }
}

// The daily tasks' gift row writes its text across its picture: the picture is faint.
TEST(SampleSheets, PicturesUnderATextAreFaint) {
    Frame f;
    ASSERT_TRUE(loadFrame("startui.plist", "start/yiduijingbi_01.png", f));
    int strongest = 0;
    for (int row = f.y; row < f.y + f.h; ++row)
        for (int col = f.x; col < f.x + f.w; ++col) strongest = std::max<int>(strongest, f.img.pixel(col, row)[3]);
    EXPECT_GT(strongest, 0) << "a picture at all";
    EXPECT_LE(strongest, 100) << "opaque enough to hide the text over it";
}

// The shop's goods cells are blank where the discount badge stands (216 x 345
// cells, the badge of 70 x 50 centred at (160, 320)), so it covers nothing.
TEST(SampleSheets, TheDiscountBadgeCoversNothingOfItsCell) {
    for (const char* cell : {"shop/jinbidi_01.png", "shop/zuanshidi_01.png"}) {
        SCOPED_TRACE(cell);
        Frame f;
        ASSERT_TRUE(loadFrame("startui.plist", cell, f));
        ASSERT_EQ(f.w, 216);
        ASSERT_EQ(f.h, 345);
        // Rows run down: the badge's box (x 125 to 195, rows 0 to 50), clear of the
        // cell's outline and its rounded corner.
        const int left = 125, right = 170, top = 12, bottom = 50;
        const uint8_t* first = f.img.pixel(f.x + left, f.y + top);
        int odd = 0;
        for (int row = top; row < bottom; ++row)
            for (int col = left; col < right; ++col)
                if (!std::equal(first, first + 4, f.img.pixel(f.x + col, f.y + row))) ++odd;
        EXPECT_EQ(odd, 0) << "a caption under the badge";
    }
}

// Plates the game writes a text of one colour on stand apart from it at their middle:
// the stamina wait's timer plate and the change-name box (brown text), the
// relay's balance plates (white digits), the currency and stamina counters'
// plate (cream digits), the sign-in day boxes (yellow amounts, white day names),
// the settlement's best-score row (pale caption).
TEST(SampleSheets, PlatesStandApartFromTheTextOnThem) {
    struct Plate {
        const char* sheet;
        const char* frame;
        int r, g, b;  // the text's colour
    };
    const Plate plates[] = {
        {"mainui.plist", "start/daojishi_01.png", 95, 52, 2},
        {"relay/ui_relay.plist", "ui_relay_money_back.png", 255, 255, 255},
        {"mainui.plist", "shuzidi_01.png", 244, 238, 210},
        {"skillui.plist", "signin/di_03.png", 255, 233, 0},
        {"skillui.plist", "signin/di_04.png", 255, 233, 0},
        {"endui.plist", "settleout/wenzibeijin_01.png", 234, 232, 175},
    };
    for (const Plate& p : plates) {
        SCOPED_TRACE(p.frame);
        Frame f;
        ASSERT_TRUE(loadFrame(p.sheet, p.frame, f));
        const uint8_t* middle = f.img.pixel(f.x + f.w / 2, f.y + f.h / 2);
        EXPECT_GE(middle[3], 200) << "opaque";
        EXPECT_GE(std::abs(luma(middle[0], middle[1], middle[2]) - luma(p.r, p.g, p.b)), 100)
            << "the text would not read on it";
    }
}

// The settings' best score: its digits' main colour stands apart from the page under them.
TEST(SampleSheets, TheBestScoreDigitsStandApartFromTheirPage) {
    engine::Image digits;
    ASSERT_TRUE(engine::Image::load((resources() / "sets/shuziinfo.png").string(), digits));
    const std::array<uint8_t, 3> main = mainColour(digits, 0, 0, digits.width, digits.height);
    Frame page;
    ASSERT_TRUE(loadFrame("mainui.plist", "kuang_06.png", page));
    const uint8_t* middle = page.img.pixel(page.x + page.w / 2, page.y + page.h / 2);
    EXPECT_GE(std::abs(luma(main[0], main[1], main[2]) - luma(middle[0], middle[1], middle[2])), 100);
}

// A chosen tab shows its check mark over its background: the mark is the brighter of the two, so
// the open tab stands out (the gift-code popup's tabs have their mark in "_02", the others in "_01").
TEST(SampleSheets, ATabsMarkIsBrighterThanItsBackground) {
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"code/jihuomajiangli_01.png", "code/jihuomajiangli_02.png"},
        {"code/fenxiangjiangli_01.png", "code/fenxiangjiangli_02.png"},
        {"shop/vip1_02.png", "shop/vip1_01.png"},
        {"task/meirijinsai_02.png", "task/meirijinsai_01.png"},
        {"sets/wodefenzu_02.png", "sets/wodefenzu_01.png"},
    };
    for (const auto& [background, mark] : tabs) {
        SCOPED_TRACE(mark);
        Frame b, m;
        ASSERT_TRUE(loadFrame("startui.plist", background, b));
        ASSERT_TRUE(loadFrame("startui.plist", mark, m));
        const std::array<uint8_t, 3> back = mainColour(b.img, b.x, b.y, b.w, b.h);
        const std::array<uint8_t, 3> chosen = mainColour(m.img, m.x, m.y, m.w, m.h);
        EXPECT_GT(luma(chosen[0], chosen[1], chosen[2]), luma(back[0], back[1], back[2]) + 20);
    }
}

// The gift-code panel's picture shows the input box where the game lays its
// bare text field (325 x 65 at (118, 275) of the 770 x 388 panel), lighter
// than the panel and with an edge.
TEST(SampleSheets, TheGiftCodePanelShowsItsInputBox) {
    engine::Image panel;
    ASSERT_TRUE(engine::Image::load((resources() / "code/codeview.png").string(), panel));
    ASSERT_EQ(panel.width, 770);
    ASSERT_EQ(panel.height, 388);
    const int top = 388 - 275 - 65;  // rows run down
    const uint8_t* inside = panel.pixel(118 + 162, top + 32);
    const uint8_t* outside = panel.pixel(60, 200);
    EXPECT_GE(luma(inside[0], inside[1], inside[2]), luma(outside[0], outside[1], outside[2]) + 10) << "the box";
    const uint8_t* edge = panel.pixel(118 + 1, top + 32);
    EXPECT_LE(luma(edge[0], edge[1], edge[2]), luma(outside[0], outside[1], outside[2]) - 60) << "its edge";
}

}  // namespace
