// The toast, the got-items popup and the star row.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppTestSupport.h"
#include "app/AppTipsSupport.h"
#include "kit/CGotTipWidget.h"
#include "kit/CStarLayout.h"
#include "kit/CTxtTipWidget.h"
#include "common/GameWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/Scene.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {

using namespace engine;
using apptest::all;
using apptest::texts;

// The fixture loads the shared game data and the sprite frames before a widget is built, and runs
// a scene so that the widgets' actions advance with frames().
class TipWidgetsTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        gameworld::loadSharedData();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainui.plist");
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    Scene* scene_ = nullptr;
};

TEST_F(TipWidgetsTest, ToastGrowsStaysThreeSecondsAndGoes) {
    CTxtTipWidget* toast = CTxtTipWidget::createWithStr("恭喜你！分享成功！", Vec2(640.f, 360.f));
    ASSERT_NE(toast, nullptr);
    scene_->addChild(toast);
    // The toast is created at half size; the grow action takes it to full size once frames run.
    EXPECT_FLOAT_EQ(toast->getScale(), 0.5f);
    auto frames9 = all<Scale9Sprite>(toast);
    ASSERT_EQ(frames9.size(), 1u);
    EXPECT_EQ(frames9[0]->getFrameName(), "tishi_01.png");
    EXPECT_EQ(frames9[0]->getPosition(), Vec2(640.f, 360.f));
    EXPECT_EQ(texts(toast), std::vector<std::string>{"恭喜你！分享成功！"});

    frames(14);  // the grow starts at the first frame and lasts 0.2 s
    EXPECT_FLOAT_EQ(toast->getScale(), 1.f);
    // 178 frames have now run, about 2.97 s. The four below make 182, about 3.03 s, so the removal
    // falls between the two checks.
    frames(180 - 14 - 2);
    EXPECT_EQ(toast->getParent(), scene_) << "still up just before 3 s";
    frames(4);
    EXPECT_EQ(scene_->getChildrenCount(), 0u) << "removed itself after 3 s";
}

TEST_F(TipWidgetsTest, AnEmptyToastStillShowsItsFrame) {
    CTxtTipWidget* toast = CTxtTipWidget::createWithStr("", Vec2(100.f, 200.f));
    ASSERT_NE(toast, nullptr);
    auto frames9 = all<Scale9Sprite>(toast);
    ASSERT_EQ(frames9.size(), 1u);
    // With no text to give it a size, the frame still measures 60 by 30.
    EXPECT_EQ(frames9[0]->getContentSize(), Size(60.f, 30.f));
}

// Adds the got-items popup to the fixture. closed_ counts the calls of its closing callback, so a
// popup that closes twice shows up as 2.
class GotTipTest : public TipWidgetsTest {
protected:
    CGotTipWidget* open(const CGotTipWidget::AwardList& awards) {
        CGotTipWidget* tip = CGotTipWidget::createWithInfo("分享奖励领取成功", "msg", awards, [this] { ++closed_; });
        if (tip) scene_->addChild(tip);
        return tip;
    }
    // The item pictures: sprites anchored at their left middle on the row.
    static std::vector<Sprite*> items(Node* tip) {
        std::vector<Sprite*> out;
        for (Sprite* s : all<Sprite>(tip))
            if (s->getAnchorPoint() == Vec2(0.f, 0.5f) && s->getPosition().y == 115.f) out.push_back(s);
        return out;
    }
    int closed_ = 0;
};

TEST_F(GotTipTest, OneToFourPairsShowTheirItemsFiveOrMoreOnlyTheMessage) {
    // An award is an item id with a count. items is the number of pictures expected, and texts
    // lists the labels in order.
    struct Case {
        CGotTipWidget::AwardList awards;
        size_t items;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{{212, 500}}, 1, {"分享奖励领取成功", "x500", "点击任意位置继续操作"}},
        {{{100110, 3}, {100411, 2}, {112, 20}, {199, 1}},
         4,
         {"分享奖励领取成功", "x1", "x1", "x20", "x1", "点击任意位置继续操作"}},
        {{{212, 1}, {212, 2}, {212, 3}, {212, 4}, {212, 5}}, 0, {"msg", "点击任意位置继续操作"}},
        {{}, 0, {"msg", "点击任意位置继续操作"}},
    };
    // One to four awards give the title, a picture and a count each; an empty list or five awards
    // give the message instead. In the second case the role's 3 and the skill's 2 are both shown
    // as x1.
    for (const Case& c : cases) {
        CGotTipWidget* tip = open(c.awards);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(items(tip).size(), c.items);
        EXPECT_EQ(texts(tip), c.texts);
        tip->removeFromParent();
    }
}

TEST_F(GotTipTest, PicturesByKindAndCountsOnTheTallestPicturesBottomLine) {
    EXPECT_EQ(CGotTipWidget::pictureOf(212), "jinbi_01.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(112), "zuanshi_01.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(312), "roleskill/qian_roleskill.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(100110), "start/roleImg_1001.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(100311), "image/skill/1003.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(199), "start/vip.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(299), "start/svip.png");
    EXPECT_EQ(CGotTipWidget::pictureOf(399), "");
    EXPECT_EQ(CGotTipWidget::pictureOf(99913), "") << "a tool without a record";
    EXPECT_EQ(CGotTipWidget::pictureOf(1277), "");
    // An award of a role is shown as one however many are given, while coins keep their number.
    EXPECT_EQ(CGotTipWidget::shownCount(100110, 7), 1);
    EXPECT_EQ(CGotTipWidget::shownCount(212, 500), 500);

    // The taller picture sets the line for both counts: 115 - 56 / 2 = 87. Placed by its own
    // height, the diamonds' count would stand at 115 - 24 = 91.
    CGotTipWidget* tip = open({{212, 500}, {112, 20}});  // coins 56 tall, diamonds 48
    std::vector<Sprite*> pictures = items(tip);
    ASSERT_EQ(pictures.size(), 2u);
    std::vector<Label*> counts;
    for (Label* l : all<Label>(tip))
        if (l->getString()[0] == 'x') counts.push_back(l);
    ASSERT_EQ(counts.size(), 2u);
    float width = 0.f;
    // Each award takes its picture, 5, its count and 10. The 10 after the last one is part of the
    // width too, and the row is centred with it in the panel's 465.
    for (int i = 0; i < 2; ++i)
        width += pictures[i]->getContentSize().width + 5.f + counts[i]->getContentSize().width + 10.f;
    EXPECT_FLOAT_EQ(pictures[0]->getPosition().x, (465.f - width) / 2.f);
    for (Label* l : counts) {
        EXPECT_EQ(l->getAnchorPoint(), Vec2(0.f, 0.f));
        EXPECT_FLOAT_EQ(l->getPosition().y, 115.f - 28.f);
    }
    // The first count starts 5 to the right of the coin picture, which is 56 wide.
    EXPECT_FLOAT_EQ(counts[0]->getPosition().x, pictures[0]->getPosition().x + 56.f + 5.f);
}

TEST_F(GotTipTest, AnyTouchClosesOnceAfterTheKeySoundAndADelay) {
    CGotTipWidget* tip = open({{212, 10}});
    ASSERT_NE(tip, nullptr);
    // Throws away the sounds started so far, so that the first count below holds only the key
    // sound of the first touch.
    Audio::getInstance()->drainStarted();
    Director* d = Director::getInstance();
    d->queueTouchBegan(0, Vec2(20.f, 20.f));  // outside the panel
    d->queueTouchEnded(0, Vec2(20.f, 20.f));
    frames(1);
    EXPECT_EQ(apptest::effectsStarted("sound/key.wav"), 1);
    // The second touch comes before the popup has gone. It may play the sound again but must not
    // lead to a second close, so closed_ still ends at 1.
    d->queueTouchBegan(0, Vec2(640.f, 360.f));  // on the panel, during the delay
    d->queueTouchEnded(0, Vec2(640.f, 360.f));
    frames(1);
    EXPECT_EQ(apptest::effectsStarted("sound/key.wav"), 1) << "a touch in the delay plays the key again";
    EXPECT_EQ(tip->getParent(), scene_);
    EXPECT_EQ(closed_, 0);
    // 20 frames are about a third of a second, enough for the delay to end and the popup to remove
    // itself.
    frames(20);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(closed_, 1);
}

TEST_F(GotTipTest, TheTouchesUnderneathAreSwallowed) {
    int underneath = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++underneath;
        return true;
    };
    Node* below = Node::create();
    // This node joins the scene before the popup. With scene graph priority the popup, drawn above
    // it, is asked first and can keep the touch from it.
    scene_->addChild(below);
    scene_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    open({{212, 10}});
    // The point lies outside the panel, so the popup has to swallow touches over the whole screen
    // and not just on its picture.
    Director::getInstance()->queueTouchBegan(0, Vec2(20.f, 20.f));
    Director::getInstance()->queueTouchEnded(0, Vec2(20.f, 20.f));
    frames(1);
    EXPECT_EQ(underneath, 0);
}

TEST_F(TipWidgetsTest, StarRowLightsTheFirstSlots) {
    struct Case {
        int lit, total;
        int shown;
    };
    // The third case asks for 7 lit stars in 5 slots: the row lights the 5 it has and grows no
    // further.
    for (const Case c : {Case{3, 5, 3}, Case{0, 5, 0}, Case{7, 5, 5}}) {
        CStarLayout* row = CStarLayout::createWithInfo("start/star_f.png", "start/star_b.png", c.lit, c.total, 3.f);
        ASSERT_NE(row, nullptr);
        // Five stars of 32 and four gaps of 3 make 172; there is no gap after the last star.
        EXPECT_EQ(row->getContentSize(), Size(32.f * 5 + 3.f * 4, 32.f));
        int shown = 0;
        for (int i = 0; i < c.total; ++i) {
            // A lit star exists in each slot under its own tag, and an unlit slot only hides it,
            // so the lookup must succeed even for 0 lit.
            Node* star = row->getChildByTag(CStarLayout::kLitTagBase + i);
            ASSERT_NE(star, nullptr);
            // Stars are placed by their centres, 32 + 3 = 35 apart from 16 on, which puts the
            // fifth at 156.
            EXPECT_EQ(star->getPosition(), Vec2(16.f + 35.f * i, 16.f));
            if (star->isVisible()) ++shown;
            EXPECT_EQ(star->isVisible(), i < c.lit);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
