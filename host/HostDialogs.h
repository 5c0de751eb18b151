// The host app's own dialogs in the window: the rewarded video, the share
// sheet and the exit confirmation, as a phone's host would show them over the
// game. Each is a small panel drawn above the game's frame with two buttons
// whose answers are the script's: the video "看完视频" 0 (watched) and "关闭"
// 1 (not); the share "分享" status 200 (shared) and "取消" 0 (failed); the
// exit "退出" yes and "取消" no. While one shows, the touches and keys of the
// window and of the script go to it, not to the game. Headless there are
// none; the script answers.
#pragma once
#include <functional>
#include <mutex>
#include <optional>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Node.h"
#include "engine/core/Types.h"

class HostDialogs {
public:
    enum class Kind { Video, Share, Exit };
    // The answer of a button: `first` is the left one (watched, shared, leave).
    using Answer = std::function<void(Kind kind, bool first)>;

    explicit HostDialogs(Answer answer) : answer_(std::move(answer)) {}

    // Asks for a dialog (any thread); it shows from the next frame drawn. A
    // second request of another kind waits behind the one showing.
    void request(Kind kind);
    // The dialog of that kind, showing or asked for, goes without an answer
    // (the script answered it).
    void dismiss(Kind kind);

    bool isShowing();
    std::optional<Kind> showing();

    // Which input a dialog takes, one rule for the window's events and the
    // script's commands; each call is true when the dialog took the input
    // and the game must not see it. A touch belongs to whoever had the
    // screen as it began: one that begins while a dialog shows is the
    // dialog's to its end (where a button under it answers, after the panel
    // has closed), one that began in the game ends in the game. While a
    // dialog shows, the keys and typed text are its own, and the back key
    // answers as the right button does.
    class Touch {
        friend class HostDialogs;
        bool dialogs_ = false;  // began while a dialog showed
    };
    bool touchBegan(Touch& touch);
    bool touchMoved(const Touch& touch);
    bool touchEnded(Touch& touch, const engine::Vec2& at);
    // A touch that begins and ends at one point (the script's tap).
    bool tap(const engine::Vec2& at);
    bool keyPressed(engine::KeyCode key);
    // A key released or text typed.
    bool keyboard();

    // The panel to draw above the frame (nullptr when none shows). Game thread.
    engine::Node* overlay();

    // The buttons' rectangles in design points, for tests and the help.
    static engine::Rect firstButton();
    static engine::Rect secondButton();

private:
    // A touch of the dialog's that ends at a design point.
    void pressAt(const engine::Vec2& at);
    void answer(bool first);

    Answer answer_;
    std::mutex mutex_;
    std::optional<Kind> showing_;
    std::optional<Kind> waiting_;
    engine::RefPtr<engine::Node> panel_;
    std::optional<Kind> panelKind_;
};
