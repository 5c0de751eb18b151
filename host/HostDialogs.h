// The host app's own dialogs in the window: the rewarded video, the share
// sheet and the exit confirmation, as a phone's host would show them over the
// game. Each is a small panel drawn above the game's frame with two buttons
// whose answers are the script's: the video "看完视频" 0 (watched) and "关闭"
// 1 (not); the share "分享" status 200 (shared) and "取消" 0 (failed); the
// exit "退出" yes and "取消" no. While one shows, the window's touches and keys
// go to it, not to the game. Headless there are none; the script answers.
#pragma once
#include <functional>
#include <mutex>
#include <optional>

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
    // A touch that ends at a design point; true when a dialog took it (one
    // showing takes every touch). A button's answer goes out after the panel
    // has closed.
    bool touchEnded(const engine::Vec2& at);
    // The back key answers as the right button does.
    bool back();

    // The panel to draw above the frame (nullptr when none shows). Game thread.
    engine::Node* overlay();

    // The buttons' rectangles in design points, for tests and the help.
    static engine::Rect firstButton();
    static engine::Rect secondButton();

private:
    void answer(bool first);

    Answer answer_;
    std::mutex mutex_;
    std::optional<Kind> showing_;
    std::optional<Kind> waiting_;
    engine::RefPtr<engine::Node> panel_;
    std::optional<Kind> panelKind_;
};
