/*
 * Builds and redraws the pieces that the role and skill screens have in common: frame, pages,
 * boxes, bars, level numbers and buttons. The code keeps no state of its own; callers pass in the
 * parent, page or button and hold on to what comes back. buildFrame supplies the panel that page
 * and strip fill, while drawActionButton and drawMaxButton repaint existing buttons from scratch
 * whenever their state changes. openShortage and sendRefresh link these screens to the shop dialog
 * and the start screen.
 */
#include "ui/menu/RoleSkillDraw.h"

#include <cmath>
#include <cstdio>

#include "kit/PopupKit.h"
#include "kit/CCoinLayout.h"
#include "bus/CUiManage.h"
#include "data/UserRecords.h"
#include "engine/core/Action.h"
#include "engine/draw/Label.h"
#include "engine/draw/Layer.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "play/ShowEffectSpine.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::LoadingBar;
using engine::ui::ScrollView;
using TexType = engine::ui::Widget::TextureResType;

// Returns the panel for the caller to fill and hands back the close button through closeButton,
// which must not be null because it is written unconditionally.
Layout* RoleSkillDraw::buildFrame(Layer* screen, engine::ui::Widget::TouchCallback onClose, Button** closeButton) {
    popupkit::swallowAllTouches(screen);

    CCoinLayout* bar = CCoinLayout::create(true);
    Sprite* back = Sprite::create("roleskill_bk.jpg");
    back->setPosition(Vec2(640, 360));
    // The backdrop is a child of the coin bar, and z -100 keeps it behind the bar's own pieces.
    bar->addChild(back, -100);
    screen->addChild(bar);

    Layout* panel = Layout::create();
    panel->setBackGroundImage("ditu_04.png", TexType::PLIST);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(1130, 630));
    panel->setPosition(Vec2(75, 3));
    screen->addChild(panel);

    Button* close = Button::create("guanbi_01.png", "guanbi_02.png", "", TexType::PLIST);
    const Size size = close->getContentSize();
    // Places the button in the panel's top right corner, 25 units from both edges.
    close->setPosition(Vec2(1130 - size.width / 2 - 25, 630 - size.height / 2 - 25));
    close->setTouchEnabled(true);
    close->addTouchEventListener(std::move(onClose));
    // At z 200 the close button stays above the pages and above a strip, which is added at z 100.
    panel->addChild(close, 200);
    *closeButton = close;
    return panel;
}

// The box comes back without a parent, so the caller has to add it, as maxBox does. By contrast,
// strip and page attach themselves to the panel.
Layout* RoleSkillDraw::box(float width, float height, const Vec2& position) {
    Layout* b = Layout::create();
    b->setBackGroundImage("ditu_05.png", TexType::PLIST);
    b->setBackGroundImageScale9Enabled(true);
    b->setContentSize(Size(width, height));
    b->setPosition(position);
    return b;
}

ScrollView* RoleSkillDraw::strip(Layout* panel, const Size& size, const Vec2& position) {
    ScrollView* strip = ScrollView::create();
    strip->setDirection(ScrollView::Direction::HORIZONTAL);
    strip->setBounceEnabled(true);
    strip->setContentSize(size);
    strip->setPosition(position);
    panel->addChild(strip, 100);
    return strip;
}

// The size leaves a margin of 35 on each side of the panel: 1130 - 70 = 1060 and 630 - 70 = 560.
// Pages all lie at the same spot, so only one should be visible at a time; showFirst and turnPage
// see to that.
Layout* RoleSkillDraw::page(Layout* panel) {
    Layout* p = Layout::create();
    p->setContentSize(Size(1060, 560));
    p->setPosition(Vec2(35, 35));
    panel->addChild(p);
    return p;
}

// Called for each page as it is built. With shownId at -1 the first page claims it and stays
// visible, and later ones are hidden. If shownId already names a page, that page stays visible and
// the others are hidden, whatever the order.
void RoleSkillDraw::showFirst(int& shownId, int id, Layout* page) {
    if (id == shownId) return;
    if (shownId == -1) shownId = id;
    else page->setVisible(false);
}

// The moves are relative, so the outgoing button must have been raised by the same lift earlier,
// or it sinks below its row. A null button or page for the outgoing side skips that half, which
// suits the first page shown.
void RoleSkillDraw::turnPage(Node* shownButton, Layout* shownPage, Node* nextButton, Layout* nextPage, float lift) {
    if (shownButton && shownPage) {
        shownButton->runAction(MoveBy::create(0.15f, Vec2(0, -lift)));
        shownPage->setVisible(false);
    }
    nextButton->runAction(MoveBy::create(0.15f, Vec2(0, lift)));
    // Showing comes after hiding, so if both pages are the same one it ends up visible.
    nextPage->setVisible(true);
}

Button* RoleSkillDraw::actionButton(Layout* page, int tag, float x, engine::ui::Widget::TouchCallback onTouch) {
    Button* button = tagButton("roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png", tag, std::move(onTouch));
    // Keeps the button's lower edge 15 units above the bottom of the page. The pictures it is
    // created with are provisional, since drawActionButton loads others to suit the state.
    button->setPosition(Vec2(x, button->getContentSize().height / 2 + 15));
    page->addChild(button, 100);
    return button;
}

Layout* RoleSkillDraw::maxBox(Layout* page) {
    // The box fills the page's right-hand side: 767 + 293 = 1060, the page's full width.
    Layout* b = box(293, 560, Vec2(767, 0));
    page->addChild(b);
    Label* title = Label::createWithTTF("满级信息", kFont, 36);
    title->setTextColor(Color4B(123, 61, 11, 255));
    title->setPosition(Vec2(146, 515));
    b->addChild(title);
    return b;
}

Button* RoleSkillDraw::maxButton(Layout* box, int tag, engine::ui::Widget::TouchCallback onTouch) {
    Button* button = tagButton("roleskill/manji_01.png", "roleskill/manji_02.png", tag, std::move(onTouch));
    button->setPosition(Vec2(146, button->getContentSize().height / 2 + 15));
    box->addChild(button);
    return button;
}

Layout* RoleSkillDraw::nextLevelBox(Layout* panel, const Vec2& at, bool hasNext) {
    Layout* b = Layout::create();
    b->setBackGroundImage("roleskill/nextlevel_wenzi.png", TexType::PLIST);
    b->setBackGroundImageScale9Enabled(true);
    b->setContentSize(Size(210, 135));
    b->setPosition(at);
    panel->addChild(b);
    Label* title = Label::createWithTTF(hasNext ? "下一等级" : "巅峰等级", kFont, 18);
    title->setTextColor(Color4B(255, 246, 217, 255));
    title->setPosition(Vec2(105, 110));
    b->addChild(title);
    return b;
}

void RoleSkillDraw::openShortage(int result) {
    // Other results are ignored, so a caller can pass on the outcome of a purchase without
    // checking it first.
    if (result != USER_NO_COIN && result != USER_NO_DIAMOND) return;
    // The pointer refers to this method's own parameter and is valid only until it returns.
    CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &result);
}

void RoleSkillDraw::sendRefresh(int msgId, int value) {
    // The payload points to a parameter of this call, so receivers must read the value before
    // sendMessage returns and must not keep the address.
    MSGDATA data(msgId, &value);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
}

Label* RoleSkillDraw::label(const std::string& text, float size, const Color3B& colour) {
    Label* l = Label::createWithTTF(text, kFont, size);
    l->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    // With the anchor at the lower left, a position names the text's corner, so texts of different
    // lengths line up on the left.
    l->setAnchorPoint(Vec2(0, 0));
    return l;
}

// Gives 25 for 30 of 120, and 100 for 150 of 120. A negative share becomes 0, and a positive value
// over a highest of 0 becomes 100.
float RoleSkillDraw::barPercent(float value, float highest) {
    const float p = value / highest * 100.f;
    // Catches 0 / 0, which counts as full. It has to come before the clamp, because fmax would
    // turn NaN into 0 and the bar would look empty.
    if (std::isnan(p)) return 100.f;
    return std::fmin(100.f, std::fmax(0.f, p));
}

void RoleSkillDraw::addBar(Node* parent, const Vec2& at, float percent) {
    // The track is added first so that the bar is drawn over it. At 100 percent the bar uses a
    // different picture.
    parent->addChild(picture("roleskill/jindutiao_02.png", at));
    LoadingBar* bar = LoadingBar::create(percent < 100.f ? "roleskill/jindutiao_01.png" : "roleskill/jindutiao_04.png",
                                         TexType::PLIST, percent);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(at);
    parent->addChild(bar);
}

Layout* RoleSkillDraw::nextLine(const std::string& caption, const std::string& value) {
    Layout* line = Layout::create();
    Label* c = label(caption, 18, Color3B(242, 215, 42));
    line->addChild(c);
    Label* v = label(value, 18, Color3B(255, 255, 255));
    v->setPosition(Vec2(45, 0));
    line->addChild(v);
    return line;
}

// Returns a sprite placed by its lower left corner and without a parent; the caller adds it.
Node* RoleSkillDraw::picture(const std::string& frame, const Vec2& at) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(at);
    return s;
}

Layout* RoleSkillDraw::levelNode(int level, int tag) {
    Layout* node = Layout::create();
    node->addChild(picture("roleskill/lv.png", Vec2(0, 0)));
    // The digit picture is cut into cells of 20 by 33, starting at '0'. The tag lets a caller find
    // the number again and change it without rebuilding the node.
    LabelAtlas* digits = LabelAtlas::create(std::to_string(level), "roleskill/lvshuzi.png", 20, 33, '0');
    digits->setAnchorPoint(Vec2(0, 0));
    digits->setPosition(Vec2(35, 0));
    digits->setTag(tag);
    node->addChild(digits);
    return node;
}

// Paints one of three cases: not owned shows the unlock price, owned and selected shows the next
// level's price or the top-level title, and owned but not selected shows the use title. With
// unlock {0, 0, 50} it gets the diamond pictures and 50; with {0, 300, 50} it shows 300 coins.
void RoleSkillDraw::drawActionButton(Button* button, const ActionState& state) {
    // Clearing comes first because price, icon and glow are children left from the last painting
    // and would otherwise pile up.
    clearButton(button);
    const char* coinUp[] = {"roleskill/uplevelBt_01.png", "roleskill/uplevelBt_02.png"};
    const char* diamondUp[] = {"roleskill/zuanshianniu_01.png", "roleskill/zuanshianniu_02.png"};
    // Only one price shows, the coins first, even when a row sets both.
    auto price = [&](int coins, int diamonds) {
        if (coins > 0) {
            setPictures(button, coinUp[0], coinUp[1]);
            showPrice(button, true, coins);
        } else if (diamonds > 0) {
            setPictures(button, diamondUp[0], diamondUp[1]);
            showPrice(button, false, diamonds);
        }
    };
    if (!state.owned) {
        // A first unlock entry of 1 or more gives the coin pictures without any price.
        if (state.unlock && state.unlock[0] >= 1) setPictures(button, coinUp[0], coinUp[1]);
        else if (state.unlock) price(state.unlock[1], state.unlock[2]);
    } else if (state.selected) {
        if (!state.next) {
            setTitle(button, "满级");
            setPictures(button, "roleskill/manjianniu_01.png", "roleskill/manjianniu_01.png");
        } else {
            price(state.next[0], state.next[1]);
        }
    } else {
        setTitle(button, "使用");
        setPictures(button, "roleskill/shiyong_01.png", "roleskill/shiyong_02.png");
    }
    // Comes last because the glow is centred on the button's size, which the newly loaded pictures
    // may change.
    addGlow(button);
}

Button* RoleSkillDraw::tagButton(const std::string& normal, const std::string& pressed, int tag,
                                 engine::ui::Widget::TouchCallback onTouch) {
    Button* b = Button::create(normal, pressed, "", TexType::PLIST);
    b->setTag(tag);
    b->setTouchEnabled(true);
    b->addTouchEventListener(std::move(onTouch));
    return b;
}

void RoleSkillDraw::clearButton(Button* button) {
    button->removeAllChildren();
    button->setTitleText("");
}

void RoleSkillDraw::setPictures(Button* button, const std::string& normal, const std::string& pressed) {
    button->loadTextures(normal, pressed, "", TexType::PLIST);
}

void RoleSkillDraw::setTitle(Button* button, const std::string& title) {
    button->setTitleFontName(kFont);
    button->setTitleFontSize(22);
    button->setTitleColor(Color3B(225, 10, 10));
    button->setTitleText(title);
}

void RoleSkillDraw::showPrice(Button* button, bool coins, int amount) {
    // The icon and digits become children of the button, so the next clearButton removes them.
    button->addChild(picture(coins ? "jinbi_01.png" : "zuanshi_01.png", Vec2(30, 25)));
    LabelAtlas* digits = LabelAtlas::create(std::to_string(amount), "shop/qian_shuzi_01.png", 24, 35, '0');
    digits->setAnchorPoint(Vec2(0, 0));
    digits->setPosition(Vec2(105, 30));
    button->addChild(digits);
}

// The code packs two values: the last digit chooses the icon and the rest is the amount. 1282
// means the coin icon with 128, and 1281 the diamond icon with 128. A last digit of 3 shows only
// the caption, without a price.
void RoleSkillDraw::drawMaxButton(Button* button, bool offering, int code) {
    button->removeAllChildren();
    if (!offering) {
        setTitle(button, "满级");
        setPictures(button, "roleskill/manjianniu_01.png", "roleskill/manjianniu_01.png");
        button->setEnabled(false);
        addGlow(button);
        return;
    }
    const Size size = button->getContentSize();
    Label* caption = Label::createWithTTF("一键满级", kFont, 28);
    caption->setPosition(Vec2(size.width / 2, 65));
    button->addChild(caption);
    const int digit = code % 10;
    if (digit != 3) {
        Sprite* icon = Sprite::createWithSpriteFrameName(digit == 2 ? "jinbi_01.png" : "zuanshi_01.png");
        icon->setScale(0.5f);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        Label* amount = Label::createWithTTF(std::to_string(code / 10), kFont, 20);
        amount->setAnchorPoint(Vec2(0, 0.5f));
        const float iconWidth = 0.5f * icon->getContentSize().width;
        // Centres icon, a gap of 10 and amount as one group. On a button 200 wide with a scaled
        // icon of 30 and an amount of 40, x0 is (200 - 30 - 40 - 10) / 2 = 60; the amount starts
        // at 100 and ends at 140, which leaves 60 on both sides.
        const float x0 = (size.width - iconWidth - amount->getContentSize().width - 10) / 2;
        icon->setPosition(Vec2(x0, 35));
        amount->setPosition(Vec2(x0 + iconWidth + 10, 35));
        button->addChild(icon);
        button->addChild(amount);
    }
    addGlow(button);
}

// The glow is a child of the button, so each repaint must remove the children before calling this,
// or glows would stack up. A failed load leaves the button without one.
void RoleSkillDraw::addGlow(Button* button) {
    ShowEffectSpine* glow = ShowEffectSpine::create("effect/yjmj.json", "effect/yjmj.atlas", "animation", true);
    if (!glow) return;
    const Size size = button->getContentSize();
    glow->setPosition(Vec2(size.width / 2, size.height / 2));
    button->addChild(glow);
}

std::string RoleSkillDraw::percent(int value) { return std::to_string(value) + "%"; }

std::string RoleSkillDraw::seconds(float value) {
    char text[32];
    // Always prints one decimal, so 3 becomes 3.0s. The size limit cuts off longer text instead of
    // writing past the buffer.
    std::snprintf(text, sizeof text, "%.1fs", value);
    return text;
}
