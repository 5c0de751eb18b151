// The after-run tips: the rank rows (30 and 29 for a rise from 30), the
// group badge, closing with and without the deferred offer, and share.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/PopupRequests.h"
#include "kit/CGroupUpTip.h"
#include "app/CRankOutTip.h"
#include "bus/CUiManage.h"
#include "app/ShellTestSupport.h"
#include "kit/TipLayer.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace {

using namespace engine;

// Opens each tip over a bare scene. The request recorder counts offers for the whole test, so the
// tests compare totals.
class AfterRunTipsTest : public shelltest::ShellEnv {
protected:
    void TearDown() override {
        // Drops the held tips before the base class takes its environment down, so the last
        // references do not outlive it.
        held_.clear();
        ShellEnv::TearDown();
    }
    void SetUp() override {
        ShellEnv::SetUp();
        scene_ = runBareScene();
        frames(1);
    }
    // Opens a tip and runs 13 frames, just over 0.2 s, so that a test starts with the tip fully
    // grown and ready for touches.
    template <class Tip>
    Tip* openTip() {
        Tip* tip = Tip::create();
        held_.emplace_back(tip);  // outlives its removal, to be asked about it
        tiplayer::openOnRunningScene(tip);
        frames(13);
        return tip;
    }
    // Looks at the direct parent only. The pointer stays valid after the tip is removed because
    // held_ still has a reference.
    bool onScene(Node* tip) const { return tip->getParent() == scene_; }
    int offers() { return requests_.count(UI_POPUP_SHOW_PAY); }
    popuprequests::PopupRequests requests_;
    // Finds the first digit label among the direct children of a row and does not search deeper.
    // The result is null when the row has none.
    static LabelAtlas* digitsOf(ui::Layout* row) {
        for (Node* child : row->getChildren())
            if (auto* d = dynamic_cast<LabelAtlas*>(child)) return d;
        return nullptr;
    }
    Scene* scene_ = nullptr;
    std::vector<RefPtr<Node>> held_;
};

TEST_F(AfterRunTipsTest, ARiseFrom30To29ShowsRank30BelowAndThePlayerAt29) {
    ASSERT_EQ(profile()->getRankInfo().size(), 30u);
    // The fresh table has the player last. One point more than entry 28 but less than entry 27
    // leaves 28 entries ahead, hence rank 29.
    ASSERT_EQ(profile()->getRankNum(), 30);
    // A score between the last two rivals (the table's own moves are seeded).
    const int above = profile()->getRankInfo()[28].score;
    ASSERT_GT(profile()->getRankInfo()[27].score, above + 1);
    const int result = profile()->updateRankInfo(above + 1, 1, false);
    ASSERT_EQ(profile()->getRankNum(), 29) << "result " << result;
    // Bit 2 of the result reports a rise in rank; bit 1, used in the settlement tests, reports the
    // group.
    ASSERT_NE(result & 2, 0) << "the rank rose";
    auto* tip = openTip<CRankOutTip>();
    ui::Layout* below = tip->getRowBelow();
    ui::Layout* player = tip->getPlayerRow();
    ASSERT_NE(below, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(digitsOf(below)->getString(), "30");
    EXPECT_EQ(digitsOf(below)->getScale(), 0.3f);
    EXPECT_EQ(digitsOf(player)->getString(), "29");
    EXPECT_EQ(digitsOf(player)->getScale(), 0.5f);
    // The rows are still moving when the tip has opened, so their end positions are read ten
    // frames later.
    frames(10);
    EXPECT_EQ(below->getPosition(), Vec2(635.f, 220.f));
    EXPECT_EQ(player->getPosition(), Vec2(60.f, 395.f)) << "the player's row ends above";
    EXPECT_EQ(logsContaining("missing"), 0);
}

TEST_F(AfterRunTipsTest, RankTipSharesAnyNumberOfTimesAndOnlyOkClosesIt) {
    // Set by hand here, in place of a settlement that deferred its offer to the tip.
    CGroupUpTip::SnShowPay = 1;
    auto* tip = openTip<CRankOutTip>();
    for (int i = 0; i < 3; ++i) tap(tip->getShareButton()->getPosition());
    EXPECT_EQ(sharesOpened_, 3);
    EXPECT_TRUE(onScene(tip));
    tap(Vec2(100.f, 600.f));
    EXPECT_TRUE(onScene(tip)) << "a touch elsewhere is taken and does nothing";
    EXPECT_EQ(offers(), 0);

    tap(tip->getOkButton()->getPosition());
    EXPECT_EQ(offers(), 1) << "the deferred offer, at the closing touch";
    EXPECT_EQ(CGroupUpTip::SnShowPay, 0);
    frames(12);
    EXPECT_FALSE(onScene(tip)) << "removed 0.2 s later";
}

TEST_F(AfterRunTipsTest, GroupUpTipShowsTheBadgeOfTheGroupAndClosesOnAnyTouch) {
    // The badge number is the group less 9, so 10, 13 and 17 look for signin/01.png, signin/04.png
    // and signin/08.png. The literal 0 in the name fits one-digit results only.
    for (int group : {10, 13, 17}) {
        setRecordNumber(kSectionCounters, kGroupAt, group);
        auto* tip = openTip<CGroupUpTip>();
        int badges = 0;
        std::function<void(Node*)> walk = [&](Node* n) {
            if (auto* s = dynamic_cast<Sprite*>(n))
                badges += s->getFrameName() == "signin/0" + std::to_string(group - 9) + ".png";
            for (Node* c : n->getChildren()) walk(c);
        };
        walk(tip);
        EXPECT_EQ(badges, 1) << group;
        tap(Vec2(30.f, 30.f));  // outside the panel
        frames(12);
        EXPECT_FALSE(onScene(tip));
    }
    EXPECT_EQ(offers(), 0) << "with the flag at 0 nothing opens";
    EXPECT_EQ(logsContaining("missing"), 0);
}

TEST_F(AfterRunTipsTest, TwoTouchesOnAClosingGroupTipOpenTheOfferOnce) {
    CGroupUpTip::SnShowPay = 1;
    auto* tip = openTip<CGroupUpTip>();
    tap(Vec2(640.f, 360.f));
    // This touch comes before the 0.2 s removal is over, while the tip can still be hit.
    tap(Vec2(640.f, 360.f));
    EXPECT_EQ(offers(), 1);
    EXPECT_EQ(CGroupUpTip::SnShowPay, 0);
    frames(12);
    EXPECT_FALSE(onScene(tip));
}

}  // namespace
