// The leaf widgets: buttons and their pictures, layouts' backgrounds, image
// views, check boxes, text fields (the UTF-8 cap and the focused field),
// rich text and loading bars.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/context/EngineContext.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiSupport.h"
#include "NodeInspector.h"

namespace uitest {
namespace {

using namespace engine::ui;
// Checks each leaf widget by driving its public calls and reading the result back in three ways:
// from getters, from the render commands that a visit of the scene emits, and from NodeInspector's
// JSON dump. Tests needing real input use the fixture's tap, which runs a frame. Others read sizes
// and renderers straight after a call, so those must be current without a frame in between. The
// text field tests also depend on the focused field, which is kept per engine context. Pictures
// named with kFrame come from the sheet loaded in SetUp.
constexpr auto kFrame = Widget::TextureResType::PLIST;

// Whether a visit of the scene draws `node`.
bool isDrawn(Scene* scene, const Node* node) {
    // A fresh list on each call, so the answer reflects the scene as it is now and not an earlier
    // visit.
    RenderList list;
    scene->visit(list);
    for (const auto& c : list.commands())
        if (c.node == node) return true;
    return false;
}

// Where the node's command comes in the scene's draw order (-1 when not drawn).
int drawIndex(Scene* scene, const Node* node) {
    RenderList list;
    scene->visit(list);
    // Commands are compared in list order and the first match wins, so a smaller index means drawn
    // earlier, that is, further below.
    for (size_t i = 0; i < list.commands().size(); ++i)
        if (list.commands()[i].node == node) return static_cast<int>(i);
    return -1;
}

// --- button -----------------------------------------------------------------------

TEST_F(UiTest, ButtonTakesItsNormalPictureSizeAndShowsEachState) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "", kFrame);
    scene->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(80, 40));
    EXPECT_EQ(b->getNormalTextureSize(), Size(80, 40));
    EXPECT_STREQ(b->getShownStateName(), "normal");
    b->setHighlighted(true);
    EXPECT_STREQ(b->getShownStateName(), "pressed");
    b->setHighlighted(false);
    // Without a disabled picture a disabled button keeps its normal one.
    b->setEnabled(false);
    // The button asks for a disabled picture but has none, so it falls back to the normal one
    // instead of showing nothing.
    EXPECT_STREQ(b->getShownStateName(), "normal");
    b->loadTextureDisabled("btn_disabled.png", kFrame);
    // The picture arrived while the button was already disabled, and it must show at once, without
    // another setEnabled call.
    EXPECT_STREQ(b->getShownStateName(), "disabled");
    EXPECT_TRUE(isDrawn(scene, b->getShownRenderer()));
}

TEST_F(UiTest, NineSliceButtonKeepsItsExplicitSize) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "", kFrame);
    b->setScale9Enabled(true);
    b->setContentSize(Size(189, 271));
    // The cast gives null if the button still shows a plain sprite, and the assert then stops the
    // test before the pointer is used.
    auto* nine = dynamic_cast<Scale9Sprite*>(b->getShownRenderer());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), Size(189, 271));
    // Reloading the pictures later keeps the size.
    b->loadTextures("btn_pressed.png", "btn_normal.png", "", kFrame);
    // The picture's own size is 80 x 40. Once a size was set by hand in nine-slice mode, loading
    // must not fall back to it, and the renderer must be stretched to the same size as the widget.
    EXPECT_EQ(b->getContentSize(), Size(189, 271));
    EXPECT_EQ(b->getShownRenderer()->getContentSize(), Size(189, 271));
}

TEST_F(UiTest, ButtonPicturesAndTitleSurviveRemoveAllChildren) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "", kFrame);
    b->setTitleFontName("fonts/none.ttf");
    b->setTitleFontSize(24);
    b->setTitleColor(Color3B(225, 10, 10));
    b->setTitleText("确定");
    b->enableTitleShadow(Color4B(0, 0, 0, 100), Size(0, -3));
    b->addChild(Sprite::createWithSpriteFrameName("box_mark.png"));
    b->addChild(Node::create());
    scene->addChild(b);
    // Only the two nodes added by hand count. The pictures and the title are kept outside the
    // child list, which is why removeAllChildren below cannot take them away.
    ASSERT_EQ(b->getChildrenCount(), 2u);
    b->removeAllChildren();
    EXPECT_EQ(b->getChildrenCount(), 0u);
    ASSERT_NE(b->getShownRenderer(), nullptr);
    EXPECT_TRUE(isDrawn(scene, b->getShownRenderer()));
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_EQ(b->getTitleRenderer()->getString(), "确定");
    // The title colour was given without alpha, so it reads back as fully opaque.
    EXPECT_EQ(b->getTitleRenderer()->getTextColor(), Color4B(225, 10, 10, 255));
    EXPECT_TRUE(b->getTitleRenderer()->isShadowEnabled());
    EXPECT_EQ(b->getTitleRenderer()->getShadowOffset(), Size(0, -3));
    EXPECT_TRUE(isDrawn(scene, b->getTitleRenderer()));
    b->setTitleText("");
    // An empty title drops the label altogether, so code that asks for the title renderer must be
    // ready for null.
    EXPECT_EQ(b->getTitleRenderer(), nullptr);
}

TEST_F(UiTest, ButtonPictureLoadedAgainStaysUnderItsTitle) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "", kFrame);
    b->setTitleText("确定");
    scene->addChild(b);
    b->loadTextureNormal("btn_pressed.png", kFrame);
    const int picture = drawIndex(scene, b->getShownRenderer());
    // Rules out -1 for a picture that is not drawn; otherwise any title that is drawn would pass
    // the next check.
    ASSERT_GE(picture, 0);
    EXPECT_GT(drawIndex(scene, b->getTitleRenderer()), picture);
}

// A button needs no picture to take touches: its hit area comes from the content size, and touch
// is on without being asked for.
TEST_F(UiTest, TransparentButtonHasNoPictureButItsSize) {
    Button* b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize(Size(465, 280));
    EXPECT_EQ(b->getShownRenderer(), nullptr);
    EXPECT_EQ(b->getContentSize(), Size(465, 280));
    EXPECT_TRUE(b->isTouchEnabled());
}

TEST_F(UiTest, MissingButtonPictureIsLoggedNotFatal) {
    // Missing names are logged once each: a fresh name on every run of this test.
    static int run = 0;
    // The counter outlives a single run, so repeating the test in one process still gives a name
    // that has not been logged before.
    const std::string name = "nothing_here_" + std::to_string(++run) + ".png";
    Button* b = Button::create(name, "", "", Widget::TextureResType::LOCAL);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->getShownRenderer(), nullptr);
    bool logged = false;
    // Looks for the name anywhere in any captured line, so neither the wording of the message nor
    // other log output matters.
    for (const auto& l : logs) logged |= l.find(name) != std::string::npos;
    EXPECT_TRUE(logged);
}

// --- layout and image view --------------------------------------------------------

TEST_F(UiTest, LayoutBackgroundSurvivesRemoveAllChildren) {
    Layout* page = Layout::create();
    page->setBackGroundImageScale9Enabled(true);
    page->setBackGroundImage("panel_bg.png", kFrame);
    page->setContentSize(Size(608, 325));
    page->addChild(Layout::create());
    page->addChild(Sprite::createWithSpriteFrameName("box_bg.png"));
    scene->addChild(page);
    // Kept to compare after the removal: the background must be the same node, not a new one built
    // in its place.
    Node* bg = page->getBackGroundImageRenderer();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(608, 325));
    page->removeAllChildren();
    EXPECT_EQ(page->getChildrenCount(), 0u);
    EXPECT_EQ(page->getBackGroundImageRenderer(), bg);
    EXPECT_TRUE(isDrawn(scene, bg));
    // A later resize still reaches the background.
    page->setContentSize(Size(100, 50));
    EXPECT_EQ(bg->getContentSize(), Size(100, 50));
    // A layout is anchored at its bottom left corner, so its position is that corner and not its
    // centre.
    EXPECT_EQ(page->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(UiTest, ImageViewSizeFollowsItsPictureUntilSized) {
    ImageView* v = ImageView::create("image_64x32.png");
    EXPECT_EQ(v->getContentSize(), Size(64, 32));
    v->loadTexture("image_20x50.png");
    EXPECT_EQ(v->getContentSize(), Size(20, 50));
    v->setScale9Enabled(true);
    v->setContentSize(Size(385, 170));
    v->loadTexture("image_64x32.png");
    // Without nine-slice each load took over the picture's size, 64 x 32 and then 20 x 50. With
    // nine-slice on and a size set, the load changes the picture only.
    EXPECT_EQ(v->getContentSize(), Size(385, 170));
    EXPECT_EQ(v->getRenderer()->getContentSize(), Size(385, 170));
    ImageView* frame = ImageView::create("box_bg.png", kFrame);
    EXPECT_EQ(frame->getContentSize(), Size(30, 30));
}

// --- check box --------------------------------------------------------------------

TEST_F(UiTest, CheckBoxTogglesBeforeItsListenerHearsTheEvent) {
    CheckBox* box = CheckBox::create("box_bg.png", "box_mark.png", kFrame);
    box->setPosition(640, 360);
    scene->addChild(box);
    std::vector<std::string> seen;
    // Two separate listeners write to one list, so the list shows both the order of the calls and
    // the state each of them saw.
    box->addTouchEventListener([&](Ref*, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED)
            seen.push_back(std::string("ended:") + (box->isSelected() ? "on" : "off"));
    });
    box->addEventListener([&](Ref* sender, CheckBox::EventType t) {
        auto* b = static_cast<CheckBox*>(sender);
        seen.push_back(std::string(t == CheckBox::EventType::SELECTED ? "selected:" : "unselected:") +
                       (b->isSelected() ? "on" : "off"));
    });
    frame();
    tap(Vec2(640, 360));
    tap(Vec2(640, 360));
    // On each tap the box flips first, then the touch listener hears ENDED, then the event
    // listener hears the change. Both therefore read the new state, never the old one.
    EXPECT_EQ(seen, (std::vector<std::string>{"ended:on", "selected:on", "ended:off", "unselected:off"}));
    // Setting the state by code sends nothing.
    seen.clear();
    box->setSelected(true);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(box->isSelected());
}

// The mark draws over the background, whichever picture was loaded last.
TEST_F(UiTest, CheckBoxMarkStaysOverABackgroundLoadedAgain) {
    CheckBox* box = CheckBox::create("box_bg.png", "box_mark.png", kFrame);
    box->setSelected(true);
    scene->addChild(box);
    box->loadTextureBackGround("box_bg.png", kFrame);
    RenderList list;
    scene->visit(list);
    const Sprite* last = nullptr;
    // Later matches overwrite earlier ones, so this ends on the topmost of the box's own
    // renderers. The const_cast only lets the const pointer from the command be looked up among
    // the renderers.
    for (const auto& c : list.commands())
        if (box->getRenderers().contains(const_cast<Node*>(c.node))) last = dynamic_cast<const Sprite*>(c.node);
    ASSERT_NE(last, nullptr);
    // Both pictures are cut from the sheet, so the texture rect tells the mark from the
    // background.
    EXPECT_EQ(last->getTextureRect(), SpriteFrameCache::getInstance()->getSpriteFrameByName("box_mark.png")->getRect());
}

TEST_F(UiTest, TabHandlerCanUndoTheToggleOfTheShownTab) {
    CheckBox* tab = CheckBox::create("box_bg.png", "box_bg.png", "box_mark.png", "box_bg.png", "box_mark.png", kFrame);
    tab->setSelected(true);
    tab->setPosition(200, 200);
    // The tap turns the shown tab off before this runs, and the handler turns it on again. This
    // cannot loop, because setSelected sends no event.
    tab->addEventListener([](Ref* sender, CheckBox::EventType) {
        auto* b = static_cast<CheckBox*>(sender);
        b->setSelected(!b->isSelected());
    });
    scene->addChild(tab);
    frame();
    tap(Vec2(200, 200));
    EXPECT_TRUE(tab->isSelected());
    nlohmann::json dump = NodeInspector().state(*tab);
    EXPECT_EQ(dump["selected"], true);
}

// --- text field -------------------------------------------------------------------

class TextFieldTest : public UiTest {
protected:
    // The base runs first, as the field needs its scene. The field is made after the base's last
    // frame, so the autorelease pool still holds it when a test begins.
    void SetUp() override {
        UiTest::SetUp();
        field = TextField::create("", "fonts/none.ttf", 24);
        field->setMaxLengthEnabled(true);
        field->setMaxLength(6);
        field->setContentSize(Size(240, 56));
        field->addEventListener([this](Ref*, TextField::EventType t) { events.push_back(t); });
        scene->addChild(field);
    }
    TextField* field = nullptr;
    std::vector<TextField::EventType> events;
};

TEST_F(TextFieldTest, CapCountsUtf8Characters) {
    // The return value counts characters taken in, not bytes: four three-byte characters and two
    // letters are 14 bytes but fill the cap of 6.
    EXPECT_EQ(field->insertText("你好世界ab"), 6u);
    EXPECT_EQ(field->getString(), "你好世界ab");
    EXPECT_EQ(field->getStringLength(), 6u);
    // The seventh character is refused, whatever its width.
    EXPECT_EQ(field->insertText("c"), 0u);
    EXPECT_EQ(field->insertText("好"), 0u);
    EXPECT_EQ(field->getString(), "你好世界ab");
    // Three inserts were tried but only one event came: an insert that adds nothing stays silent.
    EXPECT_EQ(events, (std::vector<TextField::EventType>{TextField::EventType::INSERT_TEXT}));
}

TEST_F(TextFieldTest, LongTypedTextKeepsWhatFits) {
    EXPECT_EQ(field->insertText("你好"), 2u);
    // Two characters are in and four fit, so of the six offered the last two, c and d, are cut off
    // and the rest is kept.
    EXPECT_EQ(field->insertText("世界abcd"), 4u);
    EXPECT_EQ(field->getString(), "你好世界ab");
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward();
    // Each delete takes a whole character: b, then a, then all three bytes of 界.
    EXPECT_EQ(field->getString(), "你好世");
    field->setString("一二三四五六七八");
    // The cap applies to text set by code as well: eight characters are cut to the first six.
    EXPECT_EQ(field->getString(), "一二三四五六");
    field->setMaxLengthEnabled(false);
    EXPECT_EQ(field->insertText("七八"), 2u);
    EXPECT_EQ(field->getStringLength(), 8u);
}

TEST_F(TextFieldTest, BytesThatAreNotUtf8AreDropped) {
    // Only a and b count. ff can start no character, c3 wants a continuation byte but meets b, and
    // e4 bd breaks off before its third byte. The literal is split because b is a hex digit and
    // would otherwise join the \xc3 escape.
    EXPECT_EQ(field->insertText(std::string("a\xff\xc3") + "b\xe4\xbd"), 2u);
    EXPECT_EQ(field->getString(), "ab");
    field->setString("\xed\xa0\x80x");  // an encoded surrogate is not a character
    EXPECT_EQ(field->getString(), "x");
}

TEST_F(TextFieldTest, AttachedFieldIsTheFocusedOne) {
    EXPECT_EQ(TextField::getFocusedTextField(), nullptr);
    field->attachWithIME();
    EXPECT_EQ(TextField::getFocusedTextField(), field);
    TextField* other = TextField::create();
    scene->addChild(other);
    other->attachWithIME();
    // Focus moves in one step: attaching the second field detaches the first, which hears about it
    // through its own listener.
    EXPECT_EQ(TextField::getFocusedTextField(), other);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(events, (std::vector<TextField::EventType>{TextField::EventType::ATTACH_WITH_IME,
                                                         TextField::EventType::DETACH_WITH_IME}));
    // The done key (a line break) ends the typing.
    other->insertText("ok\nignored");
    // The break itself and everything after it are thrown away, while the text before it is kept.
    EXPECT_EQ(other->getString(), "ok");
    EXPECT_EQ(TextField::getFocusedTextField(), nullptr);
    // A focused field that leaves the scene is no longer focused.
    field->attachWithIME();
    field->removeFromParent();
    EXPECT_EQ(TextField::getFocusedTextField(), nullptr);
}

TEST_F(TextFieldTest, TheFocusBelongsToTheContextItWasGivenIn) {
    field->attachWithIME();
    // Declared outside the block so that the field lives on after the context it was focused in.
    RefPtr<TextField> stray;
    {
        // A fresh context starts with no focus; a field focused there and
        // outliving it (held here) is not focused in the one after.
        engine::EngineContext fresh;
        // Making a context makes it the current one, so the lookup no longer sees the outer focus,
        // and the field focused there reports itself as not attached.
        EXPECT_EQ(TextField::getFocusedTextField(), nullptr);
        EXPECT_FALSE(field->isAttached());
        stray = RefPtr<TextField>(TextField::create());
        stray->attachWithIME();
        EXPECT_EQ(TextField::getFocusedTextField(), stray.get());
    }
    EXPECT_EQ(TextField::getFocusedTextField(), field) << "the test's own context kept its focus";
    EXPECT_FALSE(stray->isAttached());
    {
        // This context may occupy the same stack address as the one just destroyed, so a field
        // that remembered only an address could wrongly think it is focused here.
        engine::EngineContext next;
        EXPECT_EQ(TextField::getFocusedTextField(), nullptr);
        EXPECT_FALSE(stray->isAttached());
    }
}

TEST_F(TextFieldTest, TappingTheFieldAttachesItAndTheButtonBelowHearsTheTapToo) {
    Button* box = Button::create();
    box->setScale9Enabled(true);
    box->setContentSize(Size(240, 56));
    box->setPosition(640, 360);
    int boxTaps = 0;
    // The comparison adds 1 for ENDED and 0 for any other event.
    box->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { boxTaps += t == Widget::TouchEventType::ENDED; });
    // The field was added to the scene in SetUp and has to leave it before it gets a new parent.
    // It survives in between because no frame has run yet, so the autorelease pool still holds it.
    field->removeFromParent();
    // Half of 240 x 56, the centre of the button, so the tap at (640, 360) hits both of them.
    field->setPosition(120, 28);
    box->addChild(field);
    scene->addChild(box);
    frame();
    tap(Vec2(640, 360));
    // The field takes the focus without swallowing the touch, so the button under it still gets
    // its full press.
    EXPECT_EQ(boxTaps, 1);
    EXPECT_EQ(TextField::getFocusedTextField(), field);
}

TEST_F(TextFieldTest, PlaceholderShowsWhileEmpty) {
    field->setPlaceHolder("名字");
    EXPECT_EQ(field->getRenderer()->getString(), "名字");
    field->insertText("a");
    EXPECT_EQ(field->getRenderer()->getString(), "a");
    nlohmann::json dump = NodeInspector().state(*field);
    EXPECT_EQ(dump["text"], "a");
    EXPECT_EQ(dump["maxLength"], 6);
}

// --- rich text --------------------------------------------------------------------

TEST_F(UiTest, RichTextReplacesAnElementByIndex) {
    RichText* rt = RichText::create();
    const Color3B brown(112, 78, 43);
    rt->pushBackElement(RichElementText::create(1, brown, 255, "分数：", "fonts/none.ttf", 18));
    rt->pushBackElement(RichElementText::create(2, Color3B(244, 57, 0), 255, "+0%", "fonts/none.ttf", 18));
    const float before = rt->getContentSize().width;
    // Indices start at 0, so this drops "+0%". Pushing appends at the end, which makes the pair a
    // replacement only because the removed element was the last one.
    rt->removeElement(1);
    rt->pushBackElement(RichElementText::create(2, Color3B(250, 201, 2), 255, "+15%", "fonts/none.ttf", 22));
    ASSERT_EQ(rt->getElementCount(), 2u);
    EXPECT_EQ(rt->getText(), "分数：+15%");
    EXPECT_EQ(rt->getElement(1)->getColor(), Color3B(250, 201, 2));
    // Four characters at size 22 against three at 18. The size is right as soon as it is asked
    // for, with no frame in between.
    EXPECT_GT(rt->getContentSize().width, before);
    rt->removeElement(5);  // out of range: nothing
    EXPECT_EQ(rt->getElementCount(), 2u);
    rt->removeElement(0);
    // Removing the first element shifts the other down, so "+15%" now sits at index 0.
    EXPECT_EQ(rt->getText(), "+15%");
}

// --- loading bar ------------------------------------------------------------------

struct PercentCase {
    float in;
    float out;
};

class LoadingBarPercentTest : public UiTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(LoadingBarPercentTest, PercentIsClamped) {
    LoadingBar* bar = LoadingBar::create("bar_100x10.png");
    bar->setScale9Enabled(true);
    bar->setCapInsets(Rect(0, 0, 8, 8));
    bar->setContentSize(Size(1330, 8));
    bar->setPercent(GetParam().in);
    EXPECT_FLOAT_EQ(bar->getPercent(), GetParam().out);
    // A nine-slice bar is resized, not scaled, so its ends keep their shape: 42.5 percent of 1330
    // gives a width of 565.25.
    EXPECT_FLOAT_EQ(bar->getBarRenderer()->getContentSize().width, 1330.f * GetParam().out / 100.f);
    nlohmann::json dump = NodeInspector().state(*bar);
    // The dump is read as a double while the bar works in floats, hence the tolerance.
    EXPECT_NEAR(dump["percent"].get<double>(), GetParam().out, 1e-3);
}

// Covers both ends, values past them and a fraction. NaN has its own case because it fails every
// comparison and can slip through a simple clamp; it must come out as 0, while infinity becomes
// 100.
INSTANTIATE_TEST_SUITE_P(Ui, LoadingBarPercentTest,
                         ::testing::Values(PercentCase{-5, 0}, PercentCase{0, 0}, PercentCase{42.5f, 42.5f},
                                           PercentCase{100, 100}, PercentCase{150, 100},
                                           PercentCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           PercentCase{std::numeric_limits<float>::infinity(), 100}));

TEST_F(UiTest, LoadingBarFillsFromTheChosenSide) {
    LoadingBar* bar = LoadingBar::create("bar_100x10.png", 25);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    EXPECT_FLOAT_EQ(bar->getFilledWidth(), 25.f);
    Node* r = bar->getBarRenderer();
    EXPECT_EQ(r->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(r->getPositionX(), 0.f);
    // Without nine-slice the picture is scaled instead: 0.25 of its 100 units is the filled width
    // of 25.
    EXPECT_FLOAT_EQ(r->getScaleX(), 0.25f);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // Filling from the right moves the anchor and the position to the right edge, x 100, so the
    // same scale now shrinks the picture towards that side.
    EXPECT_EQ(r->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(r->getPositionX(), 100.f);
}

}  // namespace
}  // namespace uitest
