// A league row keeps its name (with the VIP mark) left of the skill's column
// and its score right of it, however long the name or the score.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ShellTestSupport.h"
#include "data/UserRecords.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Layout.h"
#include "kit/LeagueRow.h"
#include "ui/ScreenBox.h"

namespace {

using namespace engine;

// Gives the first direct child of type T that the predicate accepts, or null. It does not look
// into grandchildren, and without a predicate the type alone decides.
template <class T>
T* childOf(
    ui::Layout* row, const std::function<bool(T*)>& which = [](T*) { return true; }) {
    for (Node* child : row->getChildren())
        if (auto* t = dynamic_cast<T*>(child); t && which(t)) return t;
    return nullptr;
}

using LeagueRowTest = shelltest::ShellEnv;

TEST_F(LeagueRowTest, NameAndScoreKeepClearOfTheSkillColumn) {
    // Twenty full-width characters, wider than the twenty Latin letters of the other long name, so
    // the name has to give up the most room here, with a VIP mark to fit in as well.
    const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
    struct Case {
        std::string name;
        int vip, score;
        bool shrinks;  // the name or the score is too long for its place
    };
    // The cases cross short and long names with short and long scores, with and without the mark.
    // The flag tells which rows need shrinking; it holds for both row widths.
    const Case cases[] = {
        {"me", 0, 0, false},
        {"六个字的名字", 0, 9000, false},
        {"六个字的名字", 2, 9000, false},
        {"abcdefghijklmnopqrst", 0, 12345, true},
        {twenty, 1, 999999999, true},
        {"me", 0, 999999999, true},
    };
    for (const Size size : {Size(582, 90), Size(590, 90)})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " vip " + std::to_string(c.vip) + " score " + std::to_string(c.score));
            _rankInfo info;
            info.id = 1001;
            info.rank = 12;
            info.name = c.name;
            info.role = 1001;
            info.roleLevel = 3;
            info.skill = 1001;
            info.score = c.score;
            info.vip = c.vip;
            RefPtr<ui::Layout> row(createLeagueRow(info, size));
            // The label is looked up by its full text, so a name that was cut short would not be
            // found and the assertion below would stop the case.
            Label* name = childOf<Label>(row.get(), [&](Label* l) { return l->getString() == c.name; });
            LabelAtlas* score = childOf<LabelAtlas>(row.get());
            // The skill icon is told apart by its x of 352.5, which is the same in both row
            // widths; only the room to its right differs.
            Sprite* skill = childOf<Sprite>(row.get(), [](Sprite* s) { return s->getPositionX() == 352.5f; });
            ASSERT_TRUE(name && score && skill) << "the row's name, score and skill icon";
            EXPECT_EQ(score->getString(), std::to_string(c.score)) << "the digits as they are";
            const Rect column = uitest::screenBox(skill);
            float nameEnd = uitest::screenBox(name).getMaxX();
            // With a VIP level of 1 or more the mark stands behind the name, so the end that must
            // clear the skill column moves on to the mark's right edge.
            if (c.vip >= 1) {
                Sprite* mark =
                    childOf<Sprite>(row.get(), [](Sprite* s) { return s->getAnchorPoint() == Vec2(0, 0.5f); });
                ASSERT_NE(mark, nullptr) << "the VIP mark";
                EXPECT_GE(uitest::screenBox(mark).getMinX(), nameEnd) << "the mark follows the name";
                nameEnd = uitest::screenBox(mark).getMaxX();
            }
            EXPECT_LE(nameEnd, column.getMinX()) << "the name runs under the skill";
            EXPECT_GE(uitest::screenBox(score).getMinX(), column.getMaxX()) << "the score runs over the skill";
            // Comparing a screen position with the row's width works only while the row stands at
            // x 0 without a parent, as it does here.
            EXPECT_LE(uitest::screenBox(score).getMaxX(), size.width) << "the score leaves the row";
            // Checked in both directions: a long text has to be scaled below 1, and a row whose
            // texts fit has to keep them at full size.
            EXPECT_EQ(name->getScale() < 1.f || score->getScale() < 1.f, c.shrinks);
        }
}

}  // namespace
