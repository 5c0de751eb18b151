// The gift-code popup against a real HTTP server on loopback: the request
// URL, every reply with its message, redeemed batches, failures, and a reply
// that arrives after the popup has closed.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "kit/CGotTipWidget.h"
#include "kit/CTxtTipWidget.h"
#include "kit/ServiceSettings.h"
#include "common/LoopbackHttpServer.h"
#include "engine/media/HttpClient.h"
#include "engine/ui/Layout.h"
#include "engine/draw/Label.h"
#include "engine/ui/TextField.h"
#include "ui/ScreenBox.h"
#include "ui/UiTestSupport.h"
#include "ui/rewards/CCodeWidget.h"

namespace {

using loopback::Reply;

// Where a text field's text shows on the screen: its renderer is drawn in the field's space.
engine::Rect shownText(const engine::ui::TextField* field) {
    const engine::Label* text = field->getRenderer();
    // The content size leaves out the label's own scale, so it is multiplied in here; a text 400
    // wide at scale 0.5 takes up 200.
    const engine::Size size(text->getContentSize().width * text->getScaleX(),
                            text->getContentSize().height * text->getScaleY());
    // The position marks the anchor point, so the anchored share of the size is taken off to reach
    // the lower left corner. With a width of 200, an anchor of 0.5 and x at 150, the text starts
    // at 50.
    const engine::Vec2 at = text->getPosition() -
                            engine::Vec2(size.width * text->getAnchorPoint().x, size.height * text->getAnchorPoint().y);
    // Converting both corners, rather than one corner and the size, brings in the scale of the
    // field and its parents.
    const engine::Vec2 low = field->convertToWorldSpace(at),
                       high = field->convertToWorldSpace(at + engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The server calls its handler apart from the test's own flow, so reply_ is read and replaced only
// under mutex_. Tests set the reply with answer, press the button with exchange and wait with
// settle before they look at the result.
class CCodeWidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("startui.plist");
        // Whatever the request, the handler returns a copy of the current reply, and the same one
        // again until answer replaces it.
        server_ = std::make_unique<loopback::HttpServer>([this](const std::string&) {
            std::lock_guard<std::mutex> lock(mutex_);
            return reply_;
        });
        ServiceSettings::setWebEndpoint(server_->root());
    }
    void TearDown() override {
        // The client goes before the server it talks to, and the settings are reloaded last so
        // that the loopback address does not reach the next test.
        engine::HttpClient::destroyInstance();
        server_.reset();
        ServiceSettings::reload();
        UiTest::TearDown();
    }

    // Affects requests handled from now on, so call it before exchange.
    void answer(Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
    // After one frame the popup is still growing. That is enough for exchange, which calls the
    // button's handler directly, but a test that taps at screen positions must run more frames
    // first.
    CCodeWidget* open() {
        CUiManage::getInstance()->show(UI_POPUP_CODE);
        frames(1);
        sounds();
        return popup<CCodeWidget>(UI_POPUP_CODE);
    }
    // Frames until every request's callback has run (bounded, never timed).
    static void settle() {
        // Sleeps 2 ms up to 4000 times, so a stuck request ends the wait after roughly 8 seconds
        // instead of hanging the run. With nothing pending, only the final frame runs.
        for (int i = 0; i < 4000 && engine::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        frames(1);
    }
    // The texts of the toasts on the scene, one a line.
    std::string toasts() const {
        std::string all;
        for (auto* tip : childrenOf<CTxtTipWidget>()) all += treeText(tip) + "\n";
        return all;
    }
    int toastCount() const { return static_cast<int>(childrenOf<CTxtTipWidget>().size()); }
    // Clears what covers the popup (earlier messages and got-items popups),
    // types the code and presses the exchange button.
    void exchange(CCodeWidget* popup, const std::string& code) {
        // Without this, toasts and toastCount would still report the messages of an earlier
        // attempt.
        for (auto* tip : childrenOf<CTxtTipWidget>()) tip->removeFromParent();
        for (auto* got : childrenOf<CGotTipWidget>()) got->removeFromParent();
        popup->getTextField()->setString(code);
        popup->touchBt(popup->getButton(CCodeWidget::kTagExchange), engine::ui::Widget::TouchEventType::ENDED);
    }

    std::unique_ptr<loopback::HttpServer> server_;
    std::mutex mutex_;
    // Used by tests that never call answer, which look at the requests or the tabs and not at the
    // reply's message.
    Reply reply_ = Reply::answer("200 OK", "9");
};

TEST_F(CCodeWidgetTest, TheCodeGoesIntoTheUrlPercentEncoded) {
    CCodeWidget* popup = open();
    ASSERT_NE(popup, nullptr);
    exchange(popup, "ABCdef123");
    settle();
    // Each of the three Chinese characters is three UTF-8 bytes, so nine escapes come before the
    // plain 456.
    exchange(popup, "礼包码456");
    settle();
    // Unescaped, the & would start a new parameter and the # would cut the query off. The space
    // must become %20, not a plus sign.
    popup->doExchange("a b&c=d#1");  // characters the text field may refuse
    settle();
    const std::vector<std::string> expected = {
        "/dashway/api?action=exchange&cdkey=ABCdef123",
        "/dashway/api?action=exchange&cdkey=%E7%A4%BC%E5%8C%85%E7%A0%81456",
        "/dashway/api?action=exchange&cdkey=a%20b%26c%3Dd%231",
    };
    // Comparing the whole list also checks the order and that each exchange sent exactly one
    // request.
    EXPECT_EQ(server_->targets(), expected);
}

TEST_F(CCodeWidgetTest, EveryReplyEndsInItsMessage) {
    struct Case {
        Reply reply;
        const char* toast;
    };
    // Replies 1 and 2 have their own messages; the unknown 7, an empty body and a bare 0 share
    // one. The 404 carries a body that would grant 500 coins, so it shows that the status is
    // judged before the body. A dropped connection has the failure text.
    const Case cases[] = {
        {Reply::answer("200 OK", "1"), "亲，该码太旧啦!该换新的啦！"},
        {Reply::answer("200 OK", "2"), "亲，该码不存在!要不试试其他的！"},
        {Reply::answer("200 OK", "7#5"), "亲，不要哭！欠你的迟早会还!"},
        {Reply::answer("200 OK", ""), "亲，不要哭！欠你的迟早会还!"},
        {Reply::answer("200 OK", "0"), "亲，不要哭！欠你的迟早会还!"},  // a success without its batch
        {Reply::answer("404 Not Found", "0#77#212*500"), "亲，网络太差！该换4G啦！"},
        {Reply::close(), "亲，不要哭！兑换失败!"},
    };
    for (const Case& c : cases) {
        for (auto* tip : childrenOf<CTxtTipWidget>()) tip->removeFromParent();
        answer(c.reply);
        // Read anew for each case, so a coin granted by one reply is blamed on that reply.
        const int coins = user().getCoin();
        CCodeWidget* popup = open();
        // The code ends in 077 and the 404 body names batch 77, so a batch wrongly recorded from
        // either one is caught below.
        exchange(popup, "CODE077");
        settle();
        EXPECT_EQ(toastCount(), 1) << c.toast;
        EXPECT_NE(toasts().find(c.toast), std::string::npos) << toasts();
        EXPECT_FALSE(user().haveExchageBatch(77)) << c.toast;
        EXPECT_EQ(user().getCoin(), coins);
        EXPECT_TRUE(childrenOf<CGotTipWidget>().empty());
        // Makes the next case open a fresh popup instead of getting this one again.
        scene()->removeChildByTag(UI_POPUP_CODE, true);
    }
}

TEST_F(CCodeWidgetTest, ASuccessGrantsThePairsAndTheBatchIsRefusedTheSecondTime) {
    // Split at each #, this is the result 0, batch 77, then pairs of id and amount. The pair
    // 212*500 gives the 500 coins; x, 1* and the empty piece are not complete pairs and must
    // neither add coins nor spoil the rest.
    answer(Reply::answer("200 OK", "0#77#212*500#x#1*#100313*2"));
    const int coins = user().getCoin();
    CCodeWidget* popup = open();
    exchange(popup, "GIFT077");
    settle();
    EXPECT_TRUE(user().haveExchageBatch(77));
    EXPECT_EQ(user().getCoin(), coins + 500);
    EXPECT_EQ(childrenOf<CGotTipWidget>().size(), 1u);
    EXPECT_EQ(toastCount(), 0);

    // The digits at the end of the code, 077, read as batch 77, which the first exchange recorded.
    // The popup can therefore refuse it without asking the server.
    exchange(popup, "GIFT077");
    settle();
    EXPECT_EQ(server_->targets().size(), 1u) << "refused without a request";
    EXPECT_NE(toasts().find("亲，该码太旧啦!该换新的啦！"), std::string::npos);
    EXPECT_EQ(user().getCoin(), coins + 500);
}

TEST_F(CCodeWidgetTest, RepliesReadWhatIsThereAndNoMore) {
    // A batch that is not a number reads as 0; a success with no pairs shows nothing.
    answer(Reply::answer("200 OK", "0#abc#"));
    CCodeWidget* popup = open();
    exchange(popup, "GIFT555");
    settle();
    // The recorded batch comes from the reply, where abc reads as 0, and not from the 555 at the
    // end of the code.
    EXPECT_TRUE(user().haveExchageBatch(0));
    EXPECT_FALSE(user().haveExchageBatch(555));
    EXPECT_TRUE(childrenOf<CGotTipWidget>().empty());
    EXPECT_EQ(toastCount(), 0);
}

TEST_F(CCodeWidgetTest, ShortCodesAndRedeemedBatchesSendNothing) {
    // XYZ123 below ends in this batch number, which is why it is refused as already used.
    user().addExchageBatch(123);
    CCodeWidget* popup = open();
    struct Case {
        const char* code;
        const char* toast;
    };
    const Case cases[] = {
        {"abc", "请输入正确兑换码"},
        {"", "请输入正确兑换码"},
        {"XYZ123", "亲，该码太旧啦!该换新的啦！"},
    };
    for (const Case& c : cases) {
        for (auto* tip : childrenOf<CTxtTipWidget>()) tip->removeFromParent();
        exchange(popup, c.code);
        settle();
        EXPECT_NE(toasts().find(c.toast), std::string::npos) << c.code;
    }
    // Each case has settled, so a request sent by mistake would have reached the server by now.
    EXPECT_TRUE(server_->targets().empty());
    // "12a" checks batch 12, which is not redeemed: the request goes out.
    exchange(popup, "XYZ12a");
    settle();
    EXPECT_EQ(server_->targets().size(), 1u);
}

TEST_F(CCodeWidgetTest, ATimeOutIsAFailedExchange) {
    // The limit of 0.3 is far below the time settle is ready to wait, so the time-out is reported
    // before the toast is read.
    ServiceSettings::setWebEndpoint(server_->root(), 0.3);
    answer(Reply::silent());
    CCodeWidget* popup = open();
    exchange(popup, "GIFT077");
    settle();
    EXPECT_NE(toasts().find("亲，不要哭！兑换失败!"), std::string::npos) << toasts();
    EXPECT_FALSE(user().haveExchageBatch(77));
}

TEST_F(CCodeWidgetTest, AReplyAfterThePopupClosedStillGrants) {
    answer(Reply::answer("200 OK", "0#78#212*300"));
    const int coins = user().getCoin();
    CCodeWidget* popup = open();
    exchange(popup, "GIFT078");
    // The popup is gone while its request is under way. The reply must then work without it: the
    // grant goes to the user and the got-items popup to the scene.
    scene()->removeChildByTag(UI_POPUP_CODE, true);
    settle();
    EXPECT_TRUE(user().haveExchageBatch(78));
    EXPECT_EQ(user().getCoin(), coins + 300);
    EXPECT_EQ(childrenOf<CGotTipWidget>().size(), 1u);
}

TEST_F(CCodeWidgetTest, TabsSwitchPanelsAndTheShareTabShowsTheFirstReward) {
    CCodeWidget* popup = open();
    EXPECT_TRUE(popup->getCodeTab()->isSelected());
    EXPECT_TRUE(popup->getCodePanel()->isVisible());
    EXPECT_FALSE(popup->getSharePanel()->isVisible());
    // The engine toggles a touched box before its listener runs.
    auto touch = [popup](engine::ui::CheckBox* box) {
        // checkTouch is called directly here, so the flip the engine would have made is done by
        // hand.
        box->setSelected(!box->isSelected());
        popup->checkTouch(box, engine::ui::CheckBox::EventType::SELECTED);
    };
    // The flip has just cleared the open tab's box, so the listener must select it again, and it
    // does so without a sound.
    touch(popup->getCodeTab());
    EXPECT_TRUE(popup->getCodeTab()->isSelected()) << "the open tab stays open";
    EXPECT_EQ(count(sounds(), "sound/key"), 0);
    touch(popup->getShareTab());
    EXPECT_EQ(count(sounds(), "sound/key"), 1);
    EXPECT_FALSE(popup->getCodeTab()->isSelected());
    EXPECT_TRUE(popup->getSharePanel()->isVisible());
    EXPECT_FALSE(popup->getCodePanel()->isVisible());
    EXPECT_TRUE(shows(popup->getSharePanel(), "每天首次分享可获得"));
    EXPECT_TRUE(shows(popup->getSharePanel(), "奖励！"));
}

// A typed code of the longest length reads inside the input box, whatever its letters.
TEST_F(CCodeWidgetTest, ATypedCodeStaysInsideItsBox) {
    // The alphabet run has 21 letters; the W and M codes are there because wide letters need the
    // most room.
    for (const std::string code : {"GIFT078", "ABCDEFGHIJKLMNOPQRSTU", "WWWWWWWWWWWWWWWWWWWWW", "MMMMMMMMMM"}) {
        SCOPED_TRACE(code);
        CCodeWidget* popup = open();
        frames(15);  // grown in
        engine::ui::TextField* field = popup->getTextField();
        tap(field->getParent());
        ASSERT_TRUE(field->isAttached()) << "a tap on the input area gives the field the keyboard";
        // Letters go in one at a time, as from a keyboard, so the field can apply its input rules
        // to each.
        for (char c : code) field->insertText(std::string(1, c));
        frames(1);
        // A field that dropped letters would fit its box too easily, so the full code must be
        // there before the edges are compared.
        ASSERT_EQ(field->getString(), code);
        const engine::Rect box = uitest::screenBox(field->getParent()), text = shownText(field);
        EXPECT_GE(text.getMinX(), box.getMinX()) << "runs out of the box on the left";
        EXPECT_LE(text.getMaxX(), box.getMaxX()) << "runs out of the box under the exchange button";
        EXPECT_LE(text.getMaxX(), uitest::screenBox(popup->getButton(CCodeWidget::kTagExchange)).getMinX());
        // Gives up the keyboard before the popup goes, so the next round's attachment check
        // depends on its own tap.
        field->detachWithIME();
        popup->removeFromParent();
    }
}

// Unlike the tests that use exchange, this one goes through real touches, so it also fails if
// something covers a tab or the button.
TEST_F(CCodeWidgetTest, TappingTheTabsAndTheExchangeButtonRedeemsACode) {
    answer(Reply::answer("200 OK", "0#78#212*300"));
    const int coins = user().getCoin();
    CCodeWidget* popup = open();
    frames(15);  // grown in
    tap(popup->getShareTab());
    EXPECT_TRUE(popup->getSharePanel()->isVisible());
    EXPECT_FALSE(popup->getCodePanel()->isVisible());
    tap(popup->getCodeTab());
    ASSERT_TRUE(popup->getCodePanel()->isVisible());
    popup->getTextField()->setString("GIFT078");
    tap(popup->getButton(CCodeWidget::kTagExchange));
    settle();
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(server_->targets().size(), 1u);
    EXPECT_NE(server_->targets()[0].find("cdkey=GIFT078"), std::string::npos) << server_->targets()[0];
    EXPECT_TRUE(user().haveExchageBatch(78));
    EXPECT_EQ(user().getCoin(), coins + 300);
}

}  // namespace
