/*
 * Runs a dialog that checks a typed nickname, takes payment where one is due and stores the
 * result. init() builds the nodes and routes the confirm and close buttons through touchMod(),
 * which leads to confirm() or close(). confirm() refuses in steps, each with its own message, and
 * writes the name only once the payment went through. The rename count in the profile decides both
 * the price shown by updatePrice() and the one charged, as both read nextPriceCode(). m_closing
 * ends button input as soon as closing starts, because the node lives on for a moment.
 */
#include "kit/CChangeName.h"

#include <algorithm>
#include <vector>

#include "kit/PopupKit.h"
#include "kit/CTxtTipWidget.h"
#include "bus/CUiManage.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::TextField;
using TexType = engine::ui::Widget::TextureResType;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
const Color4B kBrown(95, 52, 2, 255);
// Counted in characters, not bytes: six Chinese characters usually take 18 bytes in UTF-8. The
// field's own limit and the check in confirm() share this value.
constexpr size_t kMaxNameChars = 6;

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

Label* brown(const std::string& text, float size) {
    Label* l = Label::createWithTTF(text, kFont, size);
    l->setTextColor(kBrown);
    return l;
}

// Characters, counted as UTF-8 (a broken byte counts as one).
size_t charCount(const std::string& text) { return decodeUtf8(text).size(); }

}  // namespace

// True means the name is acceptable. The search is a plain byte match anywhere in the name, so
// letter case counts and a listed word inside a longer name refuses it too.
bool checkBadName(std::string name) {
    BadWords* list = ServiceSlot<BadWords>::current();
    if (!list) return true;  // outside a game context there is no list to test against
    std::vector<std::string>& words = list->words;
    if (words.empty()) {
        // An empty piece (a blank line or a final line break) would be found in
        // every name and refuse them all: only real words are kept.
        for (std::string& piece : Util::spilt(FileUtils::getInstance()->getStringFromFile("data/badname.txt"), "\r\n"))
            if (!piece.empty()) words.push_back(std::move(piece));
    }
    for (const std::string& word : words)
        if (name.find(word) != std::string::npos) return false;
    return true;
}

CChangeName* CChangeName::create() { return initAutoreleased(new CChangeName()); }

CChangeName::~CChangeName() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CChangeName::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 153))) return false;
    popupkit::swallowAllTouches(this);

    Layout* panel = Layout::create();
    panel->setContentSize(Size(480, 400));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(640, 360));
    addChild(panel);

    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("di_01.png");
    frame->setContentSize(Size(465, 265));
    frame->setAnchorPoint(Vec2(0.5f, 0));
    frame->setPosition(Vec2(240, 95));
    panel->addChild(frame);
    Scale9Sprite* inner = Scale9Sprite::createWithSpriteFrameName("di_02.png");
    inner->setContentSize(Size(385, 170));
    inner->setAnchorPoint(Vec2(0.5f, 0));
    inner->setPosition(Vec2(232.5f, 30));
    frame->addChild(inner);
    Label* hint = brown("6个字的法号已经很牛b啦", 18);
    hint->setPosition(Vec2(232.5f, 65));
    frame->addChild(hint);

    m_inputBox = Button::create("start/daojishi_01.png", "start/daojishi_01.png", "", TexType::PLIST);
    m_inputBox->setScale9Enabled(true);
    m_inputBox->setContentSize(Size(240, 56));
    m_inputBox->setAnchorPoint(Vec2(0.5f, 0));
    m_inputBox->setPosition(Vec2(232.5f, 115));
    m_inputBox->setTouchEnabled(true);
    m_inputBox->addTouchEventListener([this](Ref*, TouchType t) {
        if (t == TouchType::ENDED) m_textField->attachWithIME();
    });
    frame->addChild(m_inputBox);
    m_textField = TextField::create("", kFont, 24);
    m_textField->setTextColor(kBrown);
    m_textField->setMaxLengthEnabled(true);
    m_textField->setMaxLength(static_cast<int>(kMaxNameChars));
    m_textField->setContentSize(Size(240, 56));
    m_textField->setPosition(Vec2(120, 28));
    m_inputBox->addChild(m_textField);

    Label* title = brown("输入昵称", 24);
    title->setAnchorPoint(Vec2(0.5f, 0));
    title->setPosition(Vec2(232.5f, 215));
    frame->addChild(title);

    auto onTouch = [this](Ref* s, TouchType t) { touchMod(s, t); };
    m_confirm = Button::create("start/zzuanshi_01.png", "start/zzuanshi_02.png", "", TexType::PLIST);
    m_confirm->setTitleFontName(kFont);
    m_confirm->setTitleFontSize(24);
    m_confirm->setTag(kConfirmTag);
    m_confirm->setPosition(Vec2(240, m_confirm->getContentSize().height / 2));
    m_confirm->setTouchEnabled(true);
    m_confirm->addTouchEventListener(onTouch);
    panel->addChild(m_confirm);
    updatePrice(m_confirm);

    m_close = Button::create("guanbi_01.png", "guanbi_02.png", "", TexType::PLIST);
    m_close->setTag(kCloseTag);
    m_close->setPosition(Vec2(450, 250));
    m_close->setTouchEnabled(true);
    m_close->addTouchEventListener(onTouch);
    frame->addChild(m_close);
    return true;
}

// Static, so the price can be asked for without a dialog. The rename count is the index and stops
// at the last entry: with three prices, counts 2, 3 and 9 all give the third. The count is at 1
// when the first paid change is due, so that change costs the second entry. Without a list the
// code is 1002, which means 100 coins.
int CChangeName::nextPriceCode() {
    const AHashConfigManager* hash = DataManager::getInstance()->getAHashConfigManager();
    // A named vector lets the reference below bind without a copy, whichever side is chosen.
    const std::vector<int> empty;
    const std::vector<int>& prices = hash ? hash->renamePrices : empty;
    if (prices.empty()) return 100 * 10 + 2;
    const size_t made = static_cast<size_t>(std::max(0, user()->getNameTime()));
    return prices[std::min(made, prices.size() - 1)];
}

// Clears the old title and price nodes first, so it can run again on the same button. A count of 0
// shows a plain confirm text; otherwise a code such as 1002 splits into the last digit 2, which
// picks the coin icon, and the amount 100.
void CChangeName::updatePrice(Button* button) {
    button->setTitleText("");
    button->removeAllChildren();
    if (user()->getNameTime() == 0) {
        button->setTitleText("确定");
        button->enableTitleShadow(Color4B(0, 0, 0, 100), Size(0, -3), 0);
        return;
    }
    const int code = nextPriceCode();
    Sprite* icon = Sprite::createWithSpriteFrameName(code % 10 == 2 ? "jinbi_01.png" : "zuanshi_01.png");
    icon->setPosition(Vec2(70, 45));
    button->addChild(icon);
    Label* amount = Label::createWithTTF(std::to_string(code / 10), kFont, 24);
    amount->enableShadow(Color4B(0, 0, 0, 100), Size(0, -3), 0);
    amount->setAnchorPoint(Vec2(0, 0.5f));
    amount->setPosition(Vec2(125, 45));
    button->addChild(amount);
}

void CChangeName::touchMod(Ref* sender, TouchType type) {
    // A press during the delay in close() is ignored; it would otherwise start a second close or
    // confirm.
    if (type != TouchType::ENDED || m_closing) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        Util::playSound("sound/key");
        close();
    } else if (tag == kConfirmTag) {
        confirm();
    }
}

void CChangeName::confirm() {
    const std::string name = m_textField->getString();
    // The unchanged name is refused before any payment, so nobody pays for keeping it.
    if (name.empty() || name == user()->getNickName()) {
        toast("输入有误！请重新输入！");
        return;
    }
    // The record separators cannot be stored in a name: refused like a listed word.
    if (!checkBadName(name) || ProfileRecord::holdsSeparator(name)) {
        toast("昵称包含敏感词组！请重新输入！");
        return;
    }
    if (charCount(name) > kMaxNameChars) {
        toast("大师的法号都不长，6个字足矣！");
        return;
    }
    // Payment comes before the name is stored. A balance of 50 against a price of 100 asks for a
    // new balance of -50; any nonzero result counts as a refusal, and the name stays as it was.
    if (user()->getNameTime() != 0) {
        const int code = nextPriceCode();
        const bool coins = code % 10 == 2;
        const int amount = code / 10;
        const int result = coins ? user()->setCoin(user()->getCoin() - amount, true)
                                 : user()->setDiamond(user()->getDiamond() - amount, true);
        if (result != 0) {
            int shortage = coins ? USER_NO_COIN : USER_NO_DIAMOND;
            CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &shortage);
            return;
        }
    }
    user()->setNickName(name, false);
    // Must come after the payment, which is priced by the old count, and before updatePrice(),
    // which reads the new one.
    user()->addNameTime(1, true);
    updatePrice(m_confirm);
    Util::playSound("sound/buy");
    MSGDATA data(MSGDATA_LEAGUE, nullptr);
    CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
    close();
}

void CChangeName::close() {
    m_closing = true;
    if (user()->getGuideStep() <= 3) {
        // Up to guide step 3 the dialog vanishes before the message goes out; later it stays
        // visible until its removal.
        setVisible(false);
        MSGDATA data(MSGDATA_GUIDE_ROLE, nullptr);
        CUiManage::getInstance()->sendMessage(WIDGET_MSG_START_REFRESH, &data);
    }
    // The delay keeps the dialog alive while its own button's touch callback is still running.
    runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
}

void CChangeName::toast(const std::string& text) {
    // The message goes on the scene, not on the dialog, so it does not disappear with it.
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    if (CTxtTipWidget* tip = CTxtTipWidget::createWithStr(text, Vec2(640, 360))) running->addChild(tip);
}
