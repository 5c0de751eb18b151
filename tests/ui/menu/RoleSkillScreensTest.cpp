// What the role and the skill screens share, as tables over both: the page
// opened, the action button by state, the strip and no text under a button,
// a level-up, a shortage, a selection and the one-key raise. Sample roles:
// 1001 (5 levels, one-key 80002: 8000 coins), 1002 (unlock 5000 coins,
// one-key 1201: 120 diamonds), 1003 (unlock
// 60 diamonds, one-key 3: free), 1004 (free unlock, one-key 504: digit 4,
// charges nothing). Sample skills: 1001 (owned, 5 levels, one-key 60002:
// 6000 coins), 1002 (unlock 3000 coins, one-key 1501: 150 diamonds), 1003
// (unlock 50 diamonds, one-key 3: free), 1004 (unlock 8000 coins and 20
// diamonds, one-key 2004: digit 4, charges nothing).
#include <functional>
#include <vector>

#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"

#include "ui/ScreenBox.h"
#include "ui/menu/CTipShopDialog.h"
#include "ui/menu/RoleSkillScreenSupport.h"

using namespace roleskilltest;

namespace {

using engine::ui::Button;
using uitest::overlap;
using uitest::screenBox;

// Rows that give no usable id show where the page falls back: -1 and an unknown id both land on
// 1001, while a skill screen opened with no parameter lands on the selected skill. Each row starts
// from newPlayer(), so no row depends on an earlier one.
TEST_F(RoleSkillTest, OpensOnTheGivenPageWithItsStripButtonRaised) {
    // Selecting 1002 keeps two fallbacks apart: with no parameter the page must be 1002, the
    // selected skill, while -1 and 77 must still give 1001. Were 1001 selected, both would show
    // the same page. The unlock comes before the selection, because 1002 is not owned by a new
    // player.
    auto skill1002Selected = [] {
        user().unlockSkill(1002, true, false);
        user().selectSkill(1002, false);
    };
    // Kept as named variables because the table stores their addresses, so they must outlive the
    // loop. A null pointer stands for no parameter at all, which is another case than a pointer to
    // -1.
    const int first = -1, third = 1003, unknownRole = 4242, unknownSkill = 77;
    struct Case {
        Kind kind;
        const int* param;
        int shown;
        // Height of the shown page's strip button against that of the others; the two screens use
        // different pairs, 155 over 105 and 170 over 125.
        float raised, lowered;
    };
    const Case cases[] = {
        {Kind::Role, &first, 1001, 155.f, 105.f},         {Kind::Role, &third, 1003, 155.f, 105.f},
        {Kind::Role, &unknownRole, 1001, 155.f, 105.f},   {Kind::Skill, nullptr, 1002, 170.f, 125.f},
        {Kind::Skill, &first, 1001, 170.f, 125.f},        {Kind::Skill, &third, 1003, 170.f, 125.f},
        {Kind::Skill, &unknownSkill, 1001, 170.f, 125.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + (c.param ? std::to_string(*c.param) : "none"));
        newPlayer();
        if (c.kind == Kind::Skill) skill1002Selected();
        const Screen screen = open(c.kind, c.param);
        ASSERT_TRUE(screen.open());
        EXPECT_EQ(screen.shownId(), c.shown);
        // One of the two pointers is set, by kind; the cast gives both branches the common type
        // the conditional needs.
        EXPECT_FLOAT_EQ((screen.role ? static_cast<engine::Node*>(screen.role) : screen.skill)->getScale(), 1.0f)
            << "shown at full size";
        // Goes over all pages and not just the expected one, so a second visible page or a button
        // left raised fails too.
        screen.forEachPage([&](int id, engine::ui::Layout* page, Button* button) {
            EXPECT_EQ(page->isVisible(), id == c.shown) << id;
            EXPECT_FLOAT_EQ(button->getPositionY(), id == c.shown ? c.raised : c.lowered) << id;
        });
        screen.remove();
    }
}

// The state is built before the screen opens, so this table covers how a page is first drawn. The
// redraw of an open page after a tap is left to the tests below.
TEST_F(RoleSkillTest, ActionButtonByState) {
    struct Case {
        const char* what;
        Kind kind;
        int id;
        // Runs after newPlayer() and before open(). An empty setup leaves the new player as is:
        // 1001 is owned and selected at level 1, and the others are locked.
        std::function<void()> setup;
        // An empty title, icon or price means the button shows none. In this table a title and a
        // price exclude each other, and the free unlock has neither.
        std::string title, picture, priceIcon, price;
    };
    const Case cases[] = {
        {"role selected, level-up for coins", Kind::Role, 1001, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png",
         "1000"},
        {"role not owned, coin unlock", Kind::Role, 1002, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png",
         "5000"},
        {"role not owned, diamond unlock", Kind::Role, 1003, [] {}, "", "roleskill/zuanshianniu_01.png",
         "zuanshi_01.png", "60"},
        {"role not owned, free unlock", Kind::Role, 1004, [] {}, "", "roleskill/uplevelBt_01.png", "", ""},
        {"role level-up with both prices shows the coins only", Kind::Role, 1001,
         [] {
             // Two single raises bring the role from level 1 to 3, where the price is 3000: level
             // 1 asks 1000 and level 2 asks 2000. With true as the second argument, as in the next
             // row, the raise goes straight to the highest level.
             user().doRoleUp(1001, false, false);
             user().doRoleUp(1001, false, false);
         },
         "", "roleskill/uplevelBt_01.png", "jinbi_01.png", "3000"},
        {"role selected at the highest level", Kind::Role, 1001, [] { user().doRoleUp(1001, true, false); }, "满级",
         "roleskill/manjianniu_01.png", "", ""},
        {"role owned, not selected", Kind::Role, 1002, [] { user().unlockRole(1002, true, false); }, "使用",
         "roleskill/shiyong_01.png", "", ""},
        {"skill selected, level-up for coins", Kind::Skill, 1001, [] {}, "", "roleskill/uplevelBt_01.png",
         "jinbi_01.png", "1000"},
        {"skill not owned, coin unlock", Kind::Skill, 1002, [] {}, "", "roleskill/uplevelBt_01.png", "jinbi_01.png",
         "3000"},
        {"skill not owned, diamond unlock", Kind::Skill, 1003, [] {}, "", "roleskill/zuanshianniu_01.png",
         "zuanshi_01.png", "50"},
        {"skill unlock with both prices shows the coins only", Kind::Skill, 1004, [] {}, "",
         "roleskill/uplevelBt_01.png", "jinbi_01.png", "8000"},
        {"skill selected at the highest level", Kind::Skill, 1001, [] { user().doSkillUp(1001, true, false); }, "满级",
         "roleskill/manjianniu_01.png", "", ""},
        {"skill owned, not selected", Kind::Skill, 1002, [] { user().unlockSkill(1002, true, false); }, "使用",
         "roleskill/shiyong_01.png", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPlayer();
        c.setup();
        const Screen screen = open(c.kind, c.id);
        Button* b = screen.action(c.id);
        EXPECT_EQ(b->getTitleText(), c.title);
        EXPECT_EQ(b->getNormalTextureName(), c.picture);
        expectPrice(b, c.priceIcon, c.price);
        // The glow is expected in each state of the table, also on a locked page and at the
        // highest level.
        EXPECT_TRUE(shows(b, "effect/yjmj")) << "glow";
        screen.remove();
    }
}

// Every text of the page that is not a button's own: the labels and digit strips a player reads.
void pageTexts(engine::Node* node, std::vector<engine::Node*>& texts) {
    // Returning here leaves out the button's whole subtree, so its title and price are never
    // compared with the button they sit on.
    if (dynamic_cast<Button*>(node)) return;
    // A text found is still searched for children, so a label nested in another label is collected
    // as well.
    if (dynamic_cast<engine::Label*>(node) || dynamic_cast<engine::LabelAtlas*>(node)) texts.push_back(node);
    for (engine::Node* child : node->getChildren()) pageTexts(child, texts);
}

// The strip's avatars and list buttons all lie inside its view, so every one can be seen and pressed.
TEST_F(RoleSkillTest, EveryStripButtonLiesInsideTheStrip) {
    for (Kind kind : {Kind::Role, Kind::Skill}) {
        SCOPED_TRACE(nameOf(kind));
        newPlayer();
        const Screen screen = open(kind, nullptr);
        // Counts the visits, since the checks sit in a callback: with no pages they would not run
        // at all and the test would pass without having looked at a button.
        int seen = 0;
        screen.forEachPage([&](int id, engine::ui::Layout*, Button* button) {
            // Climbs until a scroll view turns up, however many containers lie between it and the
            // button.
            engine::Node* strip = button->getParent();
            while (strip && !dynamic_cast<engine::ui::ScrollView*>(strip)) strip = strip->getParent();
            // Inside the lambda a failed ASSERT leaves only the lambda, so the remaining pages are
            // still visited. The skipped one is missing from the count, which then fails too.
            ASSERT_NE(strip, nullptr) << id;
            const engine::Rect view = screenBox(strip), box = screenBox(button);
            // Both boxes come from screenBox(), so they can be compared directly. The bounds are
            // inclusive: a button flush with the strip's edge passes.
            EXPECT_TRUE(box.getMinX() >= view.getMinX() && box.getMaxX() <= view.getMaxX() &&
                        box.getMinY() >= view.getMinY() && box.getMaxY() <= view.getMaxY())
                << id << " is cut off by the strip's edge";
            ++seen;
        });
        EXPECT_EQ(seen, 4) << "the sample tables' four";
        screen.remove();
    }
}

// A text this close to a button's edge (in points) reads as running under it.
constexpr float kButtonClearance = 6.f;

// Widens the box by the same amount on all four sides: a 100 x 40 box at (10, 20) grown by 6
// starts at (4, 14) and measures 112 x 52.
engine::Rect grown(const engine::Rect& box, float by) {
    return engine::Rect(box.getMinX() - by, box.getMinY() - by, box.size.width + 2 * by, box.size.height + 2 * by);
}

// Goes through the states that change a page's buttons or texts and compares both buttons, the
// action and the one-key one, with each text outside a button.
TEST_F(RoleSkillTest, NoTextOfAPageLiesUnderItsButtons) {
    struct Case {
        const char* what;
        Kind kind;
        int id;
        std::function<void()> setup;
    };
    // A player with coins and diamonds for any one-key price.
    auto rich = [] {
        // Needed for the rows that raise 1002 to the top, which costs 120 diamonds for the role
        // and 150 for the skill.
        user().setCoin(100000, false);
        user().setDiamond(10000, false);
    };
    const Case cases[] = {
        {"role selected, can level up", Kind::Role, 1001, [] {}},
        {"role locked", Kind::Role, 1002, [] {}},
        {"role owned, not selected", Kind::Role, 1002, [] { user().unlockRole(1002, true, false); }},
        {"role at the highest level", Kind::Role, 1001, [] { user().doRoleUp(1001, true, false); }},
        {"role at the highest level, not selected", Kind::Role, 1002,
         [&] {
             // No unlock is called for 1002: the one-key raise of a locked role also makes it
             // owned, and leaves the selection on 1001. The skill row below relies on the same.
             rich();
             user().doRoleUp(1002, true, false);
         }},
        {"skill selected, can level up", Kind::Skill, 1001, [] {}},
        {"skill locked", Kind::Skill, 1004, [] {}},
        {"skill owned, not selected", Kind::Skill, 1002, [] { user().unlockSkill(1002, true, false); }},
        {"skill at the highest level", Kind::Skill, 1001, [] { user().doSkillUp(1001, true, false); }},
        {"skill at the highest level, not selected", Kind::Skill, 1002,
         [&] {
             rich();
             user().doSkillUp(1002, true, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPlayer();
        c.setup();
        const Screen screen = open(c.kind, c.id);
        std::vector<engine::Node*> texts;
        pageTexts(screen.page(c.id), texts);
        // Guards the loop below, which would pass with an empty list. It is an ASSERT because the
        // comparison means nothing without the texts.
        ASSERT_GT(texts.size(), 10u) << "the page's texts";
        // Growing the button's box turns a near miss into an overlap, so a text closer than the
        // clearance fails as well as one that is really covered.
        for (Button* button : {screen.action(c.id), screen.max(c.id)})
            for (engine::Node* text : texts)
                EXPECT_FALSE(overlap(grown(screenBox(button), kButtonClearance), screenBox(text)))
                    << button->getNormalTextureName() << " covers or touches " << treeText(text);
        screen.remove();
    }
}

// The boundary case of the price check: 1000 coins held for a price of 1000 must be enough. The
// shortage test below covers one coin less.
TEST_F(RoleSkillTest, LevelUpForTheExactPriceLeavesZeroCoins) {
    struct Case {
        Kind kind;
        std::function<void(const Screen&)> redrawn;  // what else the page shows at level 2
    };
    const Case cases[] = {
        {Kind::Role,
         [](const Screen& s) {
             // The bar is filled to 120 of 180, about 66.67 percent; the tolerance absorbs float
             // rounding.
             EXPECT_NEAR(s.role->getViews().at(1001).lifeBar->getPercent(), 120.f / 180.f * 100.f, 1e-3);
             EXPECT_TRUE(shows(s.role->getViews().at(1001).coinLabel, "2%"));
         }},
        {Kind::Skill, [](const Screen& s) { EXPECT_TRUE(shows(s.attrPanel(1001), "6.0s")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        newPlayer();
        user().setCoin(1000, true);
        const Screen screen = open(c.kind, 1001);
        tap(screen.action(1001));
        EXPECT_EQ(level(c.kind, 1001), 2);
        EXPECT_EQ(user().getCoin(), 0);
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/levelup"});
        // Comparing the whole list also proves that the message went out once; its value is the id
        // that was raised.
        EXPECT_EQ(recorder->ids, std::vector<int>{changedMessage(c.kind)});
        EXPECT_EQ(recorder->values, std::vector<int>{1001});
        EXPECT_EQ(screen.levelDigits(1001), "2");
        // The quotes belong to the searched text, so the new price has to be 2000 as a whole and
        // not a part of 12000 or 20000.
        EXPECT_TRUE(shows(screen.action(1001), "\"2000\""));
        c.redrawn(screen);
        EXPECT_EQ(popup<CTipShopDialog>(UI_POPUP_TIP_SHOP), nullptr);
        screen.remove();
    }
}

// Each row holds one unit less than the price, such as 999 of 1000 coins or 59 of 60 diamonds. The
// dialog's code tells the currency: 2 for coins, 4 for diamonds.
TEST_F(RoleSkillTest, ShortageOpensTheDialogWithItsCodeAndChangesNothing) {
    struct Case {
        Kind kind;
        int id;
        std::function<void()> setup;
        int code;
    };
    const Case cases[] = {
        {Kind::Role, 1001, [] { user().setCoin(999, false); }, 2},
        {Kind::Role, 1002, [] { user().setCoin(4999, false); }, 2},
        {Kind::Role, 1003, [] { user().setDiamond(59, false); }, 4},
        {Kind::Skill, 1001, [] { user().setCoin(999, false); }, 2},
        {Kind::Skill, 1002, [] { user().setCoin(2999, false); }, 2},
        {Kind::Skill, 1003, [] { user().setDiamond(49, false); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + std::to_string(c.id));
        newPlayer();
        c.setup();
        user().save();
        // Taken after the setup and before the screen opens, so a change made by opening or by
        // tapping shows up as a difference.
        const std::string before = user().toRecordText();
        const Screen screen = open(c.kind, c.id);
        tap(screen.action(c.id));
        auto* dialog = popup<CTipShopDialog>(UI_POPUP_TIP_SHOP);
        // Stops the test here, because the next line goes through the pointer.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getCode(), c.code);
        EXPECT_EQ(user().toRecordText(), before);
        // Only the level-up sound is ruled out; other sounds of the tap are not checked.
        EXPECT_EQ(count(sounds(), "sound/levelup"), 0);
        EXPECT_TRUE(recorder->ids.empty());
        EXPECT_EQ(screen.levelDigits(c.id), "1");
        // Taken away by hand, so that popup() in the next row cannot find this dialog.
        dialog->removeFromParent();
        screen.remove();
    }
}

// A tap on an owned but unselected item must redraw two pages: the one tapped and the one that
// loses the selection.
TEST_F(RoleSkillTest, SelectingSwapsUseAndThePriceWithOneMessage) {
    for (Kind kind : {Kind::Role, Kind::Skill}) {
        SCOPED_TRACE(nameOf(kind));
        newPlayer();
        unlockFree(kind, 1002);
        user().save();
        const Screen screen = open(kind, 1002);
        EXPECT_EQ(screen.action(1002)->getTitleText(), "使用");
        tap(screen.action(1002));
        EXPECT_EQ(selected(kind), 1002);
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
        EXPECT_EQ(recorder->ids, std::vector<int>{chosenMessage(kind)});
        EXPECT_EQ(recorder->values, std::vector<int>{1002});
        // This page is not the one on view, yet its button must already offer the selection.
        EXPECT_EQ(screen.action(1001)->getTitleText(), "使用");
        EXPECT_EQ(screen.action(1002)->getTitleText(), "");
        // The title gives way to the level-up price. Both sample 1002 items ask 3000 at level 1,
        // so one value serves both kinds.
        EXPECT_TRUE(shows(screen.action(1002), "\"3000\""));
        screen.remove();
    }
}

// The last decimal digit of the one-key price picks the way of payment and the digits before it
// are the amount: 80002 is 8000 with digit 2, 1201 is 120 with digit 1. Digit 4 still draws a
// diamond price, 50 for 504, but the balance stays as it was.
TEST_F(RoleSkillTest, OneKeyRaiseByPriceDigit) {
    struct Case {
        Kind kind;
        int id;
        int diamonds;  // held, beside 10000 coins
        int coinsPaid, diamondsPaid;
        const char* icon;  // shown, "" for none
        const char* amount;
    };
    const Case cases[] = {
        {Kind::Role, 1001, 120, 8000, 0, "jinbi_01.png", "8000"},
        {Kind::Role, 1002, 120, 0, 120, "zuanshi_01.png", "120"},
        {Kind::Role, 1003, 120, 0, 0, "", ""},
        {Kind::Role, 1004, 120, 0, 0, "zuanshi_01.png", "50"},
        {Kind::Skill, 1001, 150, 6000, 0, "jinbi_01.png", "6000"},
        {Kind::Skill, 1002, 150, 0, 150, "zuanshi_01.png", "150"},
        {Kind::Skill, 1003, 150, 0, 0, "", ""},
        {Kind::Skill, 1004, 150, 0, 0, "zuanshi_01.png", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + std::to_string(c.id));
        newPlayer();
        // Just the price of the 1002 row, so that raise leaves zero diamonds. The coins stay at
        // the new player's 10000, from which the payment is worked out below.
        user().setDiamond(c.diamonds, false);
        const Screen screen = open(c.kind, c.id);
        Button* max = screen.max(c.id);
        EXPECT_TRUE(shows(max, "一键满级"));
        expectPrice(max, c.icon, c.amount);
        tap(max);
        const int top = highest(c.kind, c.id);
        EXPECT_EQ(level(c.kind, c.id), top);
        EXPECT_EQ(10000 - user().getCoin(), c.coinsPaid);
        EXPECT_EQ(c.diamonds - user().getDiamond(), c.diamondsPaid);
        EXPECT_EQ(max->getTitleText(), "满级");
        EXPECT_FALSE(max->isEnabled());
        // A new player has 1001 selected, so only there does the action button turn into the
        // highest-level one. The raise makes the others owned without selecting them.
        EXPECT_EQ(screen.action(c.id)->getTitleText(), c.id == 1001 ? "满级" : "使用");
        // For 1002 to 1004 this is a change, as they were locked when the screen opened.
        EXPECT_EQ(screen.stripButton(c.id)->getNormalTextureName(), screen.ownedPicture(c.id));
        EXPECT_EQ(screen.levelDigits(c.id), std::to_string(top));
        EXPECT_TRUE(shows(screen.attrPanel(c.id), "巅峰等级"));
        // Key sound first, then the level-up sound; the single-level raise above plays only the
        // second.
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/key", "sound/levelup"}));
        // One message for the whole raise, however many levels it covers and even when it unlocks
        // the item too.
        EXPECT_EQ(recorder->ids, std::vector<int>{changedMessage(c.kind)});
        screen.remove();
    }
}

}  // namespace
