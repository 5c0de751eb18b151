/*
 * Runs a popup with two pages, one for redeeming gift codes and one for sharing. An exchange press
 * goes through touchBt to doExchange, which rejects short codes and batches already used before
 * sending a request; onExchangeEnd reads the reply, records the batch and hands the awards to
 * getAwardById. Failures along the way end in a toast and leave the popup open. m_curTab and
 * m_curPanel describe the same page and have to move together, which init sets up and checkTouch
 * keeps up.
 */
#include "ui/rewards/CCodeWidget.h"

#include <cstdio>

#include "kit/CTxtTipWidget.h"
#include "kit/PopupKit.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "kit/ServiceSettings.h"
#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/draw/Label.h"
#include "engine/media/HttpClient.h"
#include "engine/media/HttpRequest.h"
#include "engine/media/HttpResponse.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextField.h"
#include "kit/AwardGrant.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
// The sizes nest: 800 x 418 leaves 15 on each side of the 770 x 388 page, and 850 leaves 25 on
// each side of the inner plate. The outer height leaves 546 - 418 - 25 = 103 above the plate for
// the tabs and the close button.
const Size kPanelSize{770, 388};
const Size kInner{800, 418};
const Size kOuter{850, 546};
const Color3B kContactColour{132, 100, 58};
const Color3B kRichBrown{84, 40, 4};
const Color3B kRichOrange{223, 94, 0};
constexpr int kMaxCodeChars = 21;
// The request URL has always been bounded by a buffer of this size.
constexpr size_t kUrlBuffer = 256;

UserDataManager* user() { return DataManager::getInstance()->getUserDataManager(); }

// The tip is added to the running scene and not to the popup, so closing the popup does not take
// the message with it. Without a running scene the message is dropped.
void toast(const char* text) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    if (CTxtTipWidget* tip = CTxtTipWidget::createWithStr(text, Vec2(640.f, 360.f))) running->addChild(tip);
}

// Some messages serve more than one case: kTooShort also answers a code whose URL would be too
// long, kTooOld covers a batch found locally as well as reply status 1, and kRefused covers both a
// success without a batch and any unlisted status.
const char* const kTooShort = "请输入正确兑换码";
const char* const kTooOld = "亲，该码太旧啦!该换新的啦！";
const char* const kNoReply = "亲，不要哭！兑换失败!";
const char* const kBadStatus = "亲，网络太差！该换4G啦！";
const char* const kUnknown = "亲，该码不存在!要不试试其他的！";
const char* const kRefused = "亲，不要哭！欠你的迟早会还!";

Label* contactLine(const std::string& text) {
    Label* line = popupkit::makeText(text, 24, kContactColour);
    line->setPosition(Vec2(385, 40));
    return line;
}

ui::Layout* panel(Node* frame, const std::string& background, bool shown) {
    ui::Layout* page = popupkit::addTabPage(frame, kPanelSize, shown);
    page->setBackGroundImage(background);
    return page;
}

}  // namespace

CCodeWidget* CCodeWidget::create() { return initAutoreleased(new CCodeWidget()); }

CCodeWidget::~CCodeWidget() { getEventDispatcher()->removeEventListenersForTarget(this); }

bool CCodeWidget::init() {
    if (!LayerColor::initWithColor(popupkit::kDimColour)) return false;
    popupkit::swallowAllTouches(this);

    m_frame = popupkit::makePlateLayout("kuang_05.png", kOuter);
    m_frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_frame->setPosition(Vec2(640, 360));
    addChild(m_frame);
    ui::Layout* inner = popupkit::makePlateLayout("kuang_06.png", kInner);
    inner->setPosition(Vec2(25, 25));
    m_frame->addChild(inner);

    // Only the mark picture differs from the resting one, so a tab shows its selection through the
    // mark alone. The height formula lets the tab overlap the inner plate's top edge, at 443, by
    // 4: a tab 60 high is centred at 469 and its foot is at 439.
    auto tab = [&](const std::string& off, const std::string& mark, float x) {
        auto* box = ui::CheckBox::create(off, off, mark, off, off, ui::Widget::TextureResType::PLIST);
        box->setPosition(Vec2(x, kInner.height + 25 + box->getContentSize().height / 2 - 4));
        box->setTouchEnabled(true);
        box->addEventListener([this](Ref* s, ui::CheckBox::EventType t) { checkTouch(s, t); });
        m_frame->addChild(box);
        return box;
    };
    m_codeTab = tab("code/jihuomajiangli_01.png", "code/jihuomajiangli_02.png", 132);
    m_shareTab = tab("code/fenxiangjiangli_01.png", "code/fenxiangjiangli_02.png", 344);
    // The starting tab and page are set by hand as a matching pair. checkTouch hides m_curPanel
    // without a null check, so both must be in place before the first tap.
    m_codeTab->setSelected(true);
    m_curTab = m_codeTab;

    m_codePanel = panel(inner, "code/codeview.png", true);
    m_sharePanel = panel(inner, "code/shareview.png", false);
    m_curPanel = m_codePanel;
    // Both builders add children to the pages made just above, so they cannot run earlier.
    buildCodePanel();
    buildSharePanel();

    ui::Button* close = popupkit::makeButton("guanbi_01.png", "guanbi_02.png");
    const Size closeSize = close->getContentSize();
    close->setPosition(Vec2(kOuter.width - closeSize.width / 2 - 15, kOuter.height - closeSize.height / 2 - 15));
    close->setTag(kTagClose);
    close->setTouchEnabled(true);
    close->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    m_frame->addChild(close);
    return true;
}

// The tap area is an empty 325 x 65 button, and the text field is its child, centred at half that
// size. Releasing the button opens the keyboard for the field. The listener reads m_text when it
// is tapped, which is why it can be attached before the field exists.
void CCodeWidget::buildCodePanel() {
    auto* input = ui::Button::create();
    input->setScale9Enabled(true);
    input->setContentSize(Size(325, 65));
    input->setAnchorPoint(Vec2(0, 0));
    input->setPosition(Vec2(118, 275));
    input->setTouchEnabled(true);
    input->addTouchEventListener([this](Ref*, TouchType t) {
        if (popupkit::isEnded(t)) m_text->attachWithIME();
    });
    m_codePanel->addChild(input);
    m_text = ui::TextField::create("", kFont, 24);
    m_text->setContentSize(Size(325, 65));
    m_text->setTextColor(Color4B(kContactColour.r, kContactColour.g, kContactColour.b, 255));
    m_text->setMaxLengthEnabled(true);
    m_text->setMaxLength(kMaxCodeChars);
    m_text->setPosition(Vec2(162.5f, 32.5f));
    // A code of wide letters shrinks to stay inside the input box, clear of the exchange button.
    m_text->addEventListener([this](Ref*, ui::TextField::EventType) {
        popupkit::fitWidth(m_text->getRenderer(), m_text->getContentSize().width - 10);
    });
    input->addChild(m_text);

    ui::Button* exchange = popupkit::makeButton("code/lingqujiangli_01.png", "code/lingqujiangli_02.png");
    exchange->setAnchorPoint(Vec2(0, 0));
    exchange->setPosition(Vec2(450, 275));
    exchange->setTag(kTagExchange);
    exchange->setTouchEnabled(true);
    exchange->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    m_codePanel->addChild(exchange);
    m_codePanel->addChild(contactLine(" 官方微信公众号:qemvoxa; 微博:Zembrook;"));
}

void CCodeWidget::buildSharePanel() {
    ui::Button* share = popupkit::makeButton("code/fenxiangyouli_01.png", "code/fenxiangyouli_02.png");
    share->setPosition(Vec2(385, 320));
    share->setTag(kTagShare);
    share->setTouchEnabled(true);
    share->addTouchEventListener([this](Ref* s, TouchType t) { touchBt(s, t); });
    m_sharePanel->addChild(share);

    // The first share-reward pair; an empty list (a broken tuning table)
    // reads as nothing rather than past its end.
    std::pair<int, int> first{0, 0};
    const AHashConfigManager* tuning = DataManager::getInstance()->getAHashConfigManager();
    if (tuning && !tuning->shareAwards.empty()) first = tuning->shareAwards.front();
    else engine::log("share rewards: the list is empty");
    char amount[48];
    // The reward's id picks the currency word: 100 to 199 reads as diamonds, anything else as
    // coins. A pair {101, 20} shows "20钻石", and the fallback {0, 0} shows "0金币".
    std::snprintf(amount, sizeof amount, "%d%s", first.second,
                  first.first >= 100 && first.first <= 199 ? "钻石" : "金币");
    // The sentence is split into three elements so that the amount alone can be orange.
    ui::RichText* rich = ui::RichText::create();
    rich->pushBackElement(ui::RichElementText::create(1, kRichBrown, 255, "每天首次分享可获得", kFont, 24));
    rich->pushBackElement(ui::RichElementText::create(2, kRichOrange, 255, amount, kFont, 24));
    rich->pushBackElement(ui::RichElementText::create(3, kRichBrown, 255, "奖励！", kFont, 24));
    rich->setPosition(Vec2(385, 255));
    m_sharePanel->addChild(rich);
    m_sharePanel->addChild(contactLine("官方微信公众号:qemvoxa; 微博:Zembrook;"));
}

// Looks where init and the builders attached each button: close on the frame, share on the share
// page, any other tag on the code page. The result is null when no widget there has the tag.
ui::Widget* CCodeWidget::getButton(int tag) const {
    if (tag == kTagClose) return dynamic_cast<ui::Widget*>(m_frame->getChildByTag(tag));
    ui::Layout* page = tag == kTagShare ? m_sharePanel : m_codePanel;
    return dynamic_cast<ui::Widget*>(page->getChildByTag(tag));
}

void CCodeWidget::checkTouch(Ref* sender, ui::CheckBox::EventType) {
    auto* touched = dynamic_cast<ui::CheckBox*>(sender);
    // When switchTab reports no change, the page stays as it is. Otherwise the old page is hidden
    // before m_curPanel is overwritten, since that pointer is the only record of which page was
    // showing.
    if (!popupkit::switchTab(touched, m_curTab)) return;
    m_curPanel->setVisible(false);
    m_curPanel = touched == m_codeTab ? m_codePanel : m_sharePanel;
    m_curPanel->setVisible(true);
}

void CCodeWidget::touchBt(Ref* sender, TouchType type) {
    if (!popupkit::isEnded(type)) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    Util::playSound("sound/key");
    switch (node->getTag()) {
        case kTagShare: SDKDelegateUmengMobClick::openShareMenu(""); break;
        case kTagExchange: doExchange(m_text->getString()); break;
        case kTagClose: popupkit::closeSoon(this); break;
        default: break;
    }
}

// The code is escaped because a raw "&" or "#" would end the cdkey value early. The limit leaves
// room for a terminating zero, so the longest URL returned has 255 bytes; a longer one comes back
// as an empty string, which doExchange treats as a refusal to send.
std::string CCodeWidget::exchangeUrl(const std::string& code) {
    const std::string base = ServiceSettings::get().webEndpoint + "/dashway/api";
    const std::string url = base + "?action=exchange&cdkey=" + HttpClient::escapeQueryValue(code);
    return url.size() < kUrlBuffer ? url : "";
}

void CCodeWidget::doExchange(const std::string& code) {
    // The last three bytes are the batch number, so at least one more must stand before them:
    // "gift123" belongs to batch 123, while "123" alone is rejected. The length is counted in
    // bytes, not in letters.
    if (code.size() <= 3) {
        toast(kTooShort);
        return;
    }
    const int batch = Util::stoi(code.substr(code.size() - 3));
    // A batch already recorded on this profile is turned down here without a request.
    if (user()->haveExchageBatch(batch)) {
        toast(kTooOld);
        return;
    }
    const std::string url = exchangeUrl(code);
    if (url.empty()) {
        // Never sent cut short: a cut code would be another code.
        engine::log("gift code: the request would exceed %zu bytes; not sent", kUrlBuffer);
        toast(kTooShort);
        return;
    }
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTimeout(ServiceSettings::get().webTimeout);
    // The outcome is handled in onExchangeEnd; nothing is recorded or granted at this point.
    request->setResponseCallback(this, [this](HttpClient* c, HttpResponse* r) { onExchangeEnd(c, r); });
    HttpClient::getInstance()->send(request);
}

// Checks the transport first, then the HTTP status, and only then the body. The body is split at
// "#" into status, batch and awards, each award being id*count: "0#12#101*20#1*500" records batch
// 12 and grants {101, 20} and {1, 500}.
void CCodeWidget::onExchangeEnd(HttpClient*, HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        toast(kNoReply);
        return;
    }
    if (response->getResponseCode() != 200) {
        toast(kBadStatus);
        return;
    }
    const std::vector<std::string> fields = Util::spilt(response->getResponseData(), "#");
    const std::string status = fields.empty() ? "" : fields[0];
    if (status == "0") {
        if (fields.size() < 2) {
            // Without its batch the code could be redeemed again: grant nothing.
            engine::log("gift code: a success reply without its batch; nothing granted");
            toast(kRefused);
            return;
        }
        // The batch is recorded before the awards are handed over, so an interruption between the
        // two cannot leave the code open to a second redemption. doExchange looks up this record
        // on the next attempt.
        user()->addExchageBatch(Util::stoi(fields[1]));
        AwardList awards;
        // Fields 0 and 1 were the status and the batch, so awards start at 2. An entry without
        // both an id and a count is skipped, and the remaining ones still count.
        for (size_t i = 2; i < fields.size(); ++i) {
            const std::vector<std::string> pair = Util::spilt(fields[i], "*");
            if (pair.size() < 2) continue;
            awards.emplace_back(Util::stoi(pair[0]), Util::stoi(pair[1]));
        }
        getAwardById("激活码礼包领取成功", awards, nullptr);
    } else if (status == "1") {
        toast(kTooOld);
    } else if (status == kStatusUnknownCode) {
        toast(kUnknown);
    } else {
        // Any status not matched above lands here, so a new kind of reply would appear to the
        // player as a plain refusal.
        toast(kRefused);
    }
}
