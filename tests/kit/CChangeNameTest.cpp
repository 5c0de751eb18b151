/*
 * Drives the rename dialog as a player would, by typing a name and tapping confirm or close, then
 * reads the user's record, the toasts, the sounds and the messages sent. open() empties the sounds
 * and messages first, so later checks see only what the tap caused. A refused or unaffordable name
 * must leave the record text as it was. An accepted one changes the name, adds to the rename count
 * that selects the next price, and makes the dialog remove itself a few frames later.
 */
#include "kit/CTxtTipWidget.h"
#include "data/AHashConfigManager.h"
#include "engine/core/Ref.h"
#include "engine/platform/Base64.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "ui/UiTestSupport.h"
#include "kit/CChangeName.h"
#include "ui/menu/CTipShopDialog.h"

namespace {

// Sample rename prices: {2, 1002, 201}: the second change costs 100 coins,
// every later one 20 diamonds. Sample bad words include "笨蛋".
class CChangeNameTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Step 5 is past the guided part, so closing or renaming sends no guide message unless a
        // test sets a lower step.
        user().setGuideStep(5, false);
        user().setNickName("老王", true);
        // Points into the shared configuration, so a test can change prices in place; the copy in
        // saved_ lets TearDown undo that for the tests that follow.
        prices_ = &DataManager::getInstance()->getAHashConfigManager()->renamePrices;
        saved_ = *prices_;
    }
    void TearDown() override {
        *prices_ = saved_;
        UiTest::TearDown();
    }
    CChangeName* open() {
        CChangeName* dialog = CChangeName::create();
        scene()->addChild(dialog);
        frames(1);
        // Called only to empty the list of sounds played so far.
        sounds();
        recorder->clear();
        return dialog;
    }
    // Types the name (past the field's cap when asked) and taps confirm.
    void submit(CChangeName* dialog, const std::string& name, bool pastTheCap = false) {
        // With the cap on, the field would not hold a seven-character name, and the dialog's own
        // length check would not be reached.
        dialog->getTextField()->setMaxLengthEnabled(!pastTheCap);
        dialog->getTextField()->setString(name);
        tap(dialog->getConfirmButton());
    }
    std::string lastToast() const {
        // The newest tip is the last child, so an older toast still on the scene isn't read by
        // mistake.
        auto tips = childrenOf<CTxtTipWidget>();
        return tips.empty() ? "" : treeText(tips.back());
    }

    std::vector<int>* prices_ = nullptr;
    std::vector<int> saved_;
};

TEST_F(CChangeNameTest, RefusedNamesToastAndChangeNothing) {
    struct Case {
        std::string name;
        bool pastTheCap;
        const char* toast;
    };
    // The current name is refused like an empty one. The last name is both seven characters long
    // and contains a bad word; its toast shows that the word check comes before the length check.
    const Case cases[] = {
        {"老王", false, "输入有误！请重新输入！"},
        {"", false, "输入有误！请重新输入！"},
        {"大笨蛋王", false, "昵称包含敏感词组！请重新输入！"},
        {"a#b", false, "昵称包含敏感词组！请重新输入！"},
        {"x+y", false, "昵称包含敏感词组！请重新输入！"},
        {"p*q", false, "昵称包含敏感词组！请重新输入！"},
        {"一二三四五六七", true, "大师的法号都不长，6个字足矣！"},
        {"一二三四五笨蛋", true, "昵称包含敏感词组！请重新输入！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = user().toRecordText();
        CChangeName* dialog = open();
        submit(dialog, c.name, c.pastTheCap);
        EXPECT_NE(lastToast().find(c.toast), std::string::npos) << lastToast();
        EXPECT_EQ(user().toRecordText(), before);
        EXPECT_TRUE(recorder->ids.empty());
        // As long as an accepted rename is given to remove the dialog, so still being there means
        // it was refused.
        frames(15);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->getParent(), scene()) << "stays open";
        // A toast left behind could satisfy the next case's check.
        for (auto* tip : childrenOf<CTxtTipWidget>()) tip->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(CChangeNameTest, SixCharactersPassAndTheFirstChangeIsFree) {
    // Held: the dialog removes itself once the change is made, and is read after that.
    engine::RefPtr<CChangeName> dialog = open();
    EXPECT_EQ(dialog->getConfirmButton()->getTitleText(), "确定");
    const int coins = user().getCoin();
    submit(dialog.get(), "一二三四五六");
    EXPECT_EQ(user().getNickName(), "一二三四五六");
    EXPECT_EQ(user().getNameTime(), 1);
    EXPECT_EQ(user().getCoin(), coins);
    // The player's own row in the ranking carries a copy of the name and has to follow the change.
    ASSERT_NE(user().getPlayerRankRow(), nullptr);
    EXPECT_EQ(user().getPlayerRankRow()->name, "一二三四五六");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/buy"});
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_LEAGUE});
    // The button already shows the price of the next change.
    expectPrice(dialog->getConfirmButton(), "jinbi_01.png", "100");
    frames(15);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The change survives a reload of the saved record.
    const std::string stored =
        engine::Base64::decodeToString(engine::UserDefault::getInstance()->getStringForKey("defaultuser"));
    // Wipes the name from memory first, so the one read back can only come from the stored text.
    user().initDefaultUserData();
    ASSERT_TRUE(user().initFromString(stored));
    EXPECT_EQ(user().getNickName(), "一二三四五六");
    EXPECT_EQ(user().getNameTime(), 1);
}

TEST_F(CChangeNameTest, PriceListOverFourRenames) {
    // Enough for the two changes at 20 diamonds each.
    user().setDiamond(100, true);
    struct Step {
        std::string name;
        int coins, diamonds;  // charged
    };
    // In a price the last digit picks the currency, 2 for coins and 1 for diamonds, and the rest
    // is the amount: 2 is free, 1002 is 100 coins and 201 is 20 diamonds. The fourth change is
    // past the end of the list and repeats its last entry.
    const Step steps[] = {{"甲", 0, 0}, {"乙", 100, 0}, {"丙", 0, 20}, {"丁", 0, 20}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int coins = user().getCoin(), diamonds = user().getDiamond();
        CChangeName* dialog = open();
        submit(dialog, s.name);
        EXPECT_EQ(user().getNickName(), s.name);
        EXPECT_EQ(coins - user().getCoin(), s.coins);
        EXPECT_EQ(diamonds - user().getDiamond(), s.diamonds);
        frames(15);
    }
    EXPECT_EQ(user().getNameTime(), 4);
}

TEST_F(CChangeNameTest, OneEntryAndAnEmptyList) {
    // The single entry 502 means 50 coins; with no entries at all the price falls back to 100
    // coins.
    for (const auto& [list, coins] : {std::pair<std::vector<int>, int>{{502}, 50}, {{}, 100}}) {
        *prices_ = list;
        user().initDefaultUserData();
        user().setGuideStep(5, false);
        // Two earlier renames put the next one past the end of either list.
        user().addNameTime(2, false);
        CChangeName* dialog = open();
        expectPrice(dialog->getConfirmButton(), "jinbi_01.png", std::to_string(coins));
        const int before = user().getCoin();
        submit(dialog, "新名");
        EXPECT_EQ(before - user().getCoin(), coins);
        frames(15);
    }
}

TEST_F(CChangeNameTest, TooFewCoinsOpensTheDialogAndChangesNothing) {
    user().addNameTime(1, false);
    // One coin short of the 100 that the second change costs.
    user().setCoin(99, true);
    const std::string before = user().toRecordText();
    CChangeName* dialog = open();
    submit(dialog, "穷人");
    auto* shortage = popup<CTipShopDialog>(UI_POPUP_TIP_SHOP);
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->getCode(), 2);
    EXPECT_EQ(user().toRecordText(), before);
    EXPECT_TRUE(recorder->ids.empty());
    EXPECT_EQ(dialog->getParent(), scene());
}

TEST_F(CChangeNameTest, ClosingDuringTheGuideHidesAtOnceAndContinuesTheGuide) {
    // The two steps lie on either side of the limit: up to 3 counts as guided, 5 does not.
    for (int step : {3, 5}) {
        SCOPED_TRACE(step);
        user().initDefaultUserData();
        user().setGuideStep(step, false);
        CChangeName* dialog = open();
        tap(dialog->getCloseButton());
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/key"});
        // During the guide the dialog is hidden by the tap itself; otherwise it stays visible
        // while it closes. Either way it is off the scene 15 frames later.
        EXPECT_EQ(dialog->isVisible(), step > 3);
        EXPECT_EQ(recorder->ids, step <= 3 ? std::vector<int>{MSGDATA_GUIDE_ROLE} : std::vector<int>{});
        frames(15);
        EXPECT_EQ(childrenOf<CChangeName>().size(), 0u);
    }
}

TEST_F(CChangeNameTest, GuidedRenameSendsTheChangeAndTheGuideStep) {
    user().setGuideStep(3, false);
    user().initDefaultUserData();
    CChangeName* dialog = open();
    submit(dialog, "新手");
    // The order is checked too: the name change is announced before the guide moves on.
    EXPECT_EQ(recorder->ids, (std::vector<int>{MSGDATA_LEAGUE, MSGDATA_GUIDE_ROLE}));
}

}  // namespace
