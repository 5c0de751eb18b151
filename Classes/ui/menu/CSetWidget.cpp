/*
 * Shows the settings popup: a centred panel with three tabs whose pages are built once at the
 * start and then shown or hidden. The figures on the record page are therefore those of the moment
 * the popup opened. One handler serves the panel's plain buttons and tells them apart by tag,
 * while tab changes and sharing have handlers of their own. The selected tab and the shown page
 * are kept in two members that must always describe the same tab. Sound and music are bits of one
 * flag in the profile, read afresh at each switch.
 */
#include "ui/menu/CSetWidget.h"

#include <cstdio>

#include "kit/PopupKit.h"
#include "kit/SDKDelegate.h"
#include "kit/ServiceSettings.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "kit/CChangeName.h"
#include "kit/ShootShare.h"

using namespace engine;

namespace {

// The sizes are nested: the frame sits 25 inside the panel's left, right and bottom edges, which
// leaves 103 above it for the tabs, and the page is 30 smaller than the frame both ways.
const Size kPanel{794, 455};
const Size kFrame{744, 327};
const Size kPage{714, 297};
const Color3B kContactColour{155, 117, 77};

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

using popupkit::placed;

const char* switchPicture(bool on) { return on ? "sets/on.png" : "sets/off.png"; }

}  // namespace

CSetWidget* CSetWidget::create() { return initAutoreleased(new CSetWidget()); }

CSetWidget::~CSetWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

// Picks the wording by percent: above 100 the tip drops the figure, at exactly 100 it still prints
// it. A distance of 400757 gives 1.00 laps and 0.6%. snprintf cuts the text at the buffer's size
// instead of writing past it.
std::string CSetWidget::earthTip(int distance) {
    // Single precision, as the tip has always been worked out.
    const float d = static_cast<float>(distance);
    const float percent = d / 68075696.f * 100.f;
    const float laps = d / 400757.f;
    char text[160];
    if (percent > 100.f) std::snprintf(text, sizeof text, "tips：你跑的距离可以围绕地球%.2f圈，秒杀一切好友！", laps);
    else std::snprintf(text, sizeof text, "tips：你跑的距离可以围绕地球%.2f圈，超越%1.1f%%好友", laps, percent);
    return text;
}

// Searches two levels down, because the settings buttons sit in the left and right boxes and not
// on the page itself. The close button hangs on the panel and is looked up separately; an unknown
// tag gives null. Needs init to have run.
ui::Button* CSetWidget::getButton(int tag) const {
    for (ui::Layout* page : {m_setPage}) {
        for (Node* box : page->getChildren())
            if (auto* b = dynamic_cast<ui::Button*>(box->getChildByTag(tag))) return b;
    }
    return tag == kTagClose ? dynamic_cast<ui::Button*>(m_panel->getChildByTag(kTagClose)) : nullptr;
}

bool CSetWidget::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);

    m_panel = popupkit::makePlateLayout("kuang_05.png", kPanel);
    m_panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_panel->setPosition(Vec2(640, 360));
    addChild(m_panel);

    m_share = popupkit::makeButton("settleout/fenxianghaoyou_01.png", "settleout/fenxianghaoyou_02.png");
    // The share button belongs to the layer, not the panel, because it lies below the panel's
    // lower edge: 360 - 227.5 - 60 puts it at y 72.5. It stays hidden until the record page is
    // shown.
    m_share->setPosition(Vec2(640, 360 - kPanel.height / 2 - 60));
    m_share->setVisible(false);
    m_share->setTouchEnabled(true);
    m_share->addTouchEventListener([this](Ref* s, TouchType t) { touchShare(s, t); });
    addChild(m_share);

    ui::Layout* frame = popupkit::makePlateLayout("kuang_06.png", kFrame);
    frame->setPosition(Vec2(25, 25));
    m_panel->addChild(frame);

    auto tab = [&](const std::string& name, float x) {
        auto* box = ui::CheckBox::create(name + "_02.png", name + "_02.png", name + "_01.png", name + "_02.png",
                                         name + "_01.png", ui::Widget::TextureResType::PLIST);
        // Places the tabs in the strip above the frame: 327 + 25 + 39 - 4 gives y 387.
        box->setPosition(Vec2(x, kFrame.height + 25 + 78.f / 2 - 4));
        box->setTouchEnabled(true);
        box->addEventListener([this](Ref* s, ui::CheckBox::EventType t) { checkTouch(s, t); });
        m_panel->addChild(box);
        return box;
    };
    m_setTab = tab("sets/youxishezhi", 132);
    m_recordTab = tab("sets/wodejilu", 344);
    m_versionTab = tab("sets/banbengxinxi", 556);
    // The box and m_selectedTab are set together, and m_shownPage below has to match them, since
    // checkTouch starts from both members at the first tab change.
    m_setTab->setSelected(true);
    m_selectedTab = m_setTab;

    auto page = [&](bool shown) { return popupkit::addTabPage(frame, kPage, shown); };
    m_setPage = page(true);
    m_recordPage = page(false);
    m_versionPage = page(false);
    m_shownPage = m_setPage;
    // The builders add to the page members, so the three pages must exist before this point.
    buildSetPage();
    buildRecordPage();
    buildVersionPage();

    ui::Button* close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    const Size closeSize = close->getContentSize();
    close->setPosition(Vec2(kPanel.width - closeSize.width / 2 - 15, kPanel.height - closeSize.height / 2 - 15));
    close->setTag(kTagClose);
    close->setTouchEnabled(true);
    close->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    m_panel->addChild(close);
    return true;
}

void CSetWidget::buildSetPage() {
    // Two boxes with a gap of 10 fill the page exactly: each is 352 wide, and the right one runs
    // from 362 to 714.
    const float boxWidth = (kPage.width - 10) / 2;
    ui::Layout* left = popupkit::makePlateLayout("kuang_03.png", Size(boxWidth, kPage.height));
    ui::Layout* right = popupkit::makePlateLayout("kuang_03.png", Size(boxWidth, kPage.height));
    right->setPosition(Vec2(boxWidth + 10, 0));
    m_setPage->addChild(left);
    m_setPage->addChild(right);
    auto onTouch = [this](Ref* s, TouchType t) { touchBt(s, t); };

    const int flag = user()->getMusicFlag();
    auto row = [&](const char* title, float y, int bit, int tag) {
        left->addChild(placed(popupkit::makeText(title, 24, Color3B(0, 0, 0)), Vec2(0, 0.5f), Vec2(40, y)));
        // The same picture is used for the normal and pressed state, so the button changes its
        // look only when flip loads the other one.
        const char* picture = switchPicture((flag & bit) != 0);
        ui::Button* button = popupkit::makeButton(picture, picture);
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener(onTouch);
        left->addChild(placed(button, Vec2(0, 0.5f), Vec2(176, y)));
    };
    row("音效:", 185, kSoundBit, kTagSound);
    row("音乐:", 115, kMusicBit, kTagMusic);

    ui::Button* rename = popupkit::makeButton("sets/genggaimingzi_01.png", "sets/genggaimingzi_02.png");
    ui::Button* quit = popupkit::makeButton("sets/tuichu_01.png", "sets/tuichu_02.png");
    // Centres the pair with its gap of 15, then lowers it by 5. With buttons 70 high, quit starts
    // at 66 and rename at 151. The height of rename is counted twice, so the pair is centred only
    // if both pictures are equally high.
    const float y0 = (kPage.height - (2 * rename->getContentSize().height + 15)) / 2 - 5;
    for (auto [button, tag, y] :
         {std::tuple{quit, static_cast<int>(kTagQuit), y0},
          std::tuple{rename, static_cast<int>(kTagRename), y0 + quit->getContentSize().height + 15}}) {
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener(onTouch);
        right->addChild(placed(button, Vec2(0.5f, 0), Vec2(176, y)));
    }
}

void CSetWidget::buildRecordPage() {
    m_recordPage->setBackGroundImage("sets/daditu_01.png", ui::Widget::TextureResType::LOCAL);
    const Vec2 corner(0, 0);
    m_recordPage->addChild(placed(Sprite::createWithSpriteFrameName("sets/zuigaojilu_01.png"), corner, Vec2(150, 250)));
    LabelAtlas* best = LabelAtlas::create(std::to_string(user()->getMaxSocre()), "sets/shuziinfo.png", 18, 27, '0');
    m_recordPage->addChild(placed(best, corner, Vec2(410, 250)));
    // The unit follows the number's real width: five digits of 18 put it at 410 + 90 + 5 = 505.
    m_recordPage->addChild(placed(Sprite::createWithSpriteFrameName("sets/feng-01.png"), corner,
                                  Vec2(410 + best->getContentSize().width + 5, 250)));
    struct Line {
        float y;
        const char* title;
        std::string value;
    };
    for (const Line& line : {Line{70, "总游戏距离", std::to_string(user()->getAcuDiatance()) + "米"},
                             Line{110, "总获得金币", std::to_string(user()->getAccumCoin())},
                             Line{150, "总游戏次数", std::to_string(user()->getRunTime()) + "次"},
                             Line{190, "最远距离", std::to_string(user()->getMaxDistance()) + "米"}}) {
        m_recordPage->addChild(placed(popupkit::makeText(line.title, 24), corner, Vec2(175, line.y)));
        m_recordPage->addChild(placed(popupkit::makeText(line.value, 24), corner, Vec2(410, line.y)));
    }
    // Uses the same total distance as the lowest line above it; 357 is half the page width.
    m_recordPage->addChild(
        placed(popupkit::makeText(earthTip(user()->getAcuDiatance()), 24), Vec2(0.5f, 0), Vec2(357, 25)));
}

void CSetWidget::buildVersionPage() {
    m_versionPage->setBackGroundImage("kuang_03.png", ui::Widget::TextureResType::PLIST);
    m_versionPage->setBackGroundImageScale9Enabled(true);
    const ServiceSettings::Contacts& c = ServiceSettings::get().contacts;
    m_versionPage->addChild(placed(popupkit::makeText(c.company, 30), Vec2(0.5f, 0.5f), Vec2(357, 250)));
    // Adds one contact line. Pairs share a height with left edges at 135 and 380, while single
    // lines are centred on 357.
    auto line = [&](const std::string& text, const Vec2& anchor, const Vec2& at) {
        m_versionPage->addChild(placed(popupkit::makeText(text, 18, kContactColour), anchor, at));
    };
    const Vec2 leftMiddle(0, 0.5f);
    const Vec2 centre(0.5f, 0.5f);
    line("客服QQ:" + c.serviceQQ, leftMiddle, Vec2(135, 197));
    line("QQ交流群:" + c.playerGroupQQ, leftMiddle, Vec2(380, 197));
    line("官方微信公众号:" + c.weChatAccount, leftMiddle, Vec2(135, 169));
    line("微博:" + c.weibo, leftMiddle, Vec2(380, 169));
    line("官方网站:" + c.website, centre, Vec2(357, 121));
    line("客服邮箱:" + c.email, centre, Vec2(357, 93));
    line("当前版本V" + SDKDelegate::getVersionName(), centre, Vec2(357, 45));
}

void CSetWidget::checkTouch(Ref* sender, ui::CheckBox::EventType) {
    auto* touched = dynamic_cast<ui::CheckBox*>(sender);
    // switchTab is given m_selectedTab and decides whether the tab really changed; on false the
    // page and the share button stay as they are.
    if (!popupkit::switchTab(touched, m_selectedTab)) return;
    // The old page has to be hidden before m_shownPage is pointed at the new one, or two pages
    // would be visible together.
    m_shownPage->setVisible(false);
    m_share->setVisible(false);
    if (touched == m_setTab) m_shownPage = m_setPage;
    else if (touched == m_versionTab) m_shownPage = m_versionPage;
    else m_shownPage = m_recordPage;
    m_shownPage->setVisible(true);
    m_share->setVisible(m_shownPage == m_recordPage);
}

void CSetWidget::touchShare(Ref*, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    // Fixed screen coordinates inside the frame, which spans 268 to 1012 across and 157.5 to 484.5
    // up. Moving or resizing the panel means adjusting this rectangle too.
    ShootShare(Rect(285, 170, 714, 298));
}

// Inverts one switch: volume, picture and stored flag all follow from the state read at the start.
// The exclusive or changes just the given bit, so with flag 3 and bit 1 the result is 2 and the
// other switch keeps its setting.
void CSetWidget::flip(ui::Button* button, int bit, void (*setVolume)(float)) {
    const int flag = user()->getMusicFlag();
    const bool wasOn = (flag & bit) != 0;
    setVolume(wasOn ? 0.f : 1.f);
    const char* picture = switchPicture(!wasOn);
    button->loadTextures(picture, picture, "", ui::Widget::TextureResType::PLIST);
    user()->setMusicFlag(flag ^ bit, true);
}

void CSetWidget::touchBt(Ref* sender, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    Util::playSound("sound/key");
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kTagClose: popupkit::closeSoon(this); break;
        case kTagMusic: flip(button, kMusicBit, &Util::setMusicVolume); break;
        case kTagSound: flip(button, kSoundBit, &Util::setSoundVolume); break;
        case kTagRename:
            if (Scene* running = Director::getInstance()->getRunningScene())
                if (CChangeName* dialog = CChangeName::create()) {
                    // The dialog is added to the running scene instead of this popup, so closing
                    // the popup does not take it away. It grows from half to full size in 0.2
                    // seconds.
                    running->addChild(dialog);
                    dialog->setScale(0.5f);
                    dialog->runAction(ScaleTo::create(0.2f, 1.0f));
                }
            break;
        case kTagQuit: SDKDelegate::exit(); break;
        default: break;
    }
}
