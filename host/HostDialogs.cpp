/*
 * Decides whether the host's dialog or the game takes an input, and builds the panel drawn while a
 * dialog shows. showing_ and waiting_ form a queue of two behind mutex_: request() fills it, and
 * dismiss() and answer() move the waiting kind up, so waiting_ is set only while showing_ is, and
 * the two differ. The mutex is not recursive, so no method calls another locking one while it
 * holds the lock.
 */
#include "HostDialogs.h"

#include "engine/draw/Label.h"
#include "engine/draw/LayerColor.h"

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
const Rect kPanel(390.f, 240.f, 500.f, 240.f);

struct Texts {
    const char* title;
    const char* first;
    const char* second;
};

Texts textsFor(HostDialogs::Kind kind) {
    switch (kind) {
        case HostDialogs::Kind::Video: return {"观看视频（桌面版模拟）", "看完视频", "关闭"};
        case HostDialogs::Kind::Share: return {"分享到社交平台（桌面版模拟）", "分享", "取消"};
        case HostDialogs::Kind::Exit: return {"确定要退出游戏吗？", "退出", "取消"};
    }
    return {"", "", ""};
}

engine::Node* button(const Rect& r, const char* text, const Color4B& colour) {
    auto* back = engine::LayerColor::create(colour, r.size.width, r.size.height);
    back->setPosition(r.origin);
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 28);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(r.size.width / 2.f, r.size.height / 2.f));
    back->addChild(label);
    return back;
}

}  // namespace

// Design points, from the panel's origin: x 390 + 40 = 430 to 620 here and 390 + 270 = 660 to 850
// below, both y 270 to 340.
Rect HostDialogs::firstButton() { return Rect(kPanel.origin.x + 40.f, kPanel.origin.y + 30.f, 190.f, 70.f); }
Rect HostDialogs::secondButton() { return Rect(kPanel.origin.x + 270.f, kPanel.origin.y + 30.f, 190.f, 70.f); }

// One kind can wait: with Video showing and Share waiting, a request for Exit leaves Exit waiting.
// A kind already showing or waiting is not queued twice.
void HostDialogs::request(Kind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (showing_ == kind || waiting_ == kind) return;
    if (!showing_) showing_ = kind;
    else waiting_ = kind;
}

void HostDialogs::dismiss(Kind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_ == kind) waiting_.reset();
    if (showing_ == kind) {
        showing_ = waiting_;
        waiting_.reset();
    }
}

bool HostDialogs::isShowing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return showing_.has_value();
}

std::optional<HostDialogs::Kind> HostDialogs::showing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return showing_;
}

bool HostDialogs::touchBegan(Touch& touch) {
    touch.dialogs_ = isShowing();
    return touch.dialogs_;
}

bool HostDialogs::touchMoved(const Touch& touch) { return touch.dialogs_; }

// The owner was settled in touchBegan(), so a dialog's touch is taken even when it ends beside
// both buttons or after the panel has gone.
bool HostDialogs::touchEnded(Touch& touch, const Vec2& at) {
    const bool dialogs = touch.dialogs_;
    touch.dialogs_ = false;
    if (dialogs) pressAt(at);
    return dialogs;
}

bool HostDialogs::tap(const Vec2& at) {
    Touch touch;
    return touchBegan(touch) && touchEnded(touch, at);
}

bool HostDialogs::keyPressed(engine::KeyCode key) {
    if (!isShowing()) return false;
    if (key == engine::KeyCode::BACK) answer(false);
    return true;
}

bool HostDialogs::keyboard() { return isShowing(); }

void HostDialogs::pressAt(const Vec2& at) {
    if (firstButton().containsPoint(at)) answer(true);
    else if (secondButton().containsPoint(at)) answer(false);
}

// The queue moves on before answer_ runs, so a handler that requests the same kind again is not
// turned away as a duplicate.
void HostDialogs::answer(bool first) {
    Kind kind;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!showing_) return;
        kind = *showing_;
        showing_ = waiting_;
        waiting_.reset();
    }
    // Outside the lock: the answer may ask for the next dialog.
    if (answer_) answer_(kind, first);
}

engine::Node* HostDialogs::overlay() {
    const std::optional<Kind> kind = showing();
    if (!kind) return nullptr;
    // The panel is built once per change of kind and returned again for later frames.
    if (panel_ && panelKind_ == kind) return panel_.get();
    const Texts texts = textsFor(*kind);
    engine::LayerColor* veil = engine::LayerColor::create(Color4B(0, 0, 0, 150), 1280.f, 720.f);
    engine::LayerColor* panel =
        engine::LayerColor::create(Color4B(40, 48, 72, 240), kPanel.size.width, kPanel.size.height);
    panel->setPosition(kPanel.origin);
    veil->addChild(panel);
    engine::Label* title = engine::Label::createWithTTF(texts.title, kFont, 30);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(Vec2(kPanel.size.width / 2.f, 170.f));
    panel->addChild(title);
    // The buttons hang on the veil, not on the panel, because their rectangles are in design
    // points, the same ones pressAt() tests.
    veil->addChild(button(firstButton(), texts.first, Color4B(60, 150, 80, 255)));
    veil->addChild(button(secondButton(), texts.second, Color4B(150, 70, 60, 255)));
    panel_ = veil;
    panelKind_ = kind;
    return panel_.get();
}
