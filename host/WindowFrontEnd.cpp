/*
 * Connects the window and the audio device to the engine's director. `open` builds the window from
 * the view the application made and attaches the sound; after that `beforeFrame` and `afterFrame`
 * are called on either side of a game step. Incoming events are offered to a host dialog first,
 * and what it leaves goes to the focused text field, the director's queues or the application's
 * background hooks. After the step, the pacer decides whether the scene is drawn and how long the
 * thread sleeps.
 */
#include "WindowFrontEnd.h"

#include <algorithm>
#include <thread>

#include <SDL2/SDL.h>

#include "HostDialogs.h"
#include "TextEntry.h"
#include "engine/platform/Log.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/media/Audio.h"
#include "engine/audio/MixerOutput.h"

namespace {

// The mouse is a single pointer, so a press, its moves and its release all carry this one id.
constexpr int kTouchId = 0;

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(std::string& error, HostDialogs* dialogs) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view) {
        error = "the application made no view";
        return nullptr;
    }
    const engine::Size frame = view->getFrameSize();
    // A zoom of zero or less counts as 1, so the window cannot be asked for with no size. A
    // 960x640 frame at zoom 0.5 asks for 480x320.
    const float zoom = view->getFrameZoomFactor() > 0.f ? view->getFrameZoomFactor() : 1.f;
    std::unique_ptr<WindowFrontEnd> w(new WindowFrontEnd());
    w->video_ = engine::WindowVideoSystem::create(
        view->getViewName(), engine::Size(frame.width * zoom, frame.height * zoom), director->getWinSize(), error);
    // `error` was handed to `create`. Leaving here destroys `w`, so the destructor runs and sets
    // the audio output to null.
    if (!w->video_) return nullptr;
    // The window may not get the size it asked for, so the view takes the size it really has.
    view->setFrameSize(w->video_->windowSize());
    engine::Audio::getInstance()->setOutput(engine::openMixerOutput());
    // Restarts the pacer's clock, so the time spent opening the window and the audio is not
    // counted as lateness.
    w->pacer_ = FramePacer(FramePacer::Clock::now());
    w->dialogs_ = dialogs;
    return w;
}

WindowFrontEnd::~WindowFrontEnd() { engine::Audio::getInstance()->setOutput(nullptr); }

void WindowFrontEnd::setBackground(engine::Application& app, bool background) {
    // Repeated focus events reach the application once. `background_` starts false, so a first
    // FocusGained calls nothing.
    if (background == background_) return;
    background_ = background;
    if (background) app.applicationDidEnterBackground();
    else app.applicationWillEnterForeground();
}

bool WindowFrontEnd::beforeFrame(engine::Application& app) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view) return true;
    using Kind = engine::WindowEvent::Kind;
    for (const engine::WindowEvent& e : video_->pollEvents(*view)) {
        if (dialogs_ && takenByDialog(e)) continue;
        switch (e.kind) {
            case Kind::TouchBegan: director->queueTouchBegan(kTouchId, e.point); break;
            case Kind::TouchMoved: director->queueTouchMoved(kTouchId, e.point); break;
            case Kind::TouchEnded: director->queueTouchEnded(kTouchId, e.point); break;
            case Kind::KeyPressed:
                // Backspace edits the focused field; the game has no use for the key itself.
                if (e.key == engine::KeyCode::BACKSPACE) TextEntry::backspace();
                else director->queueKeyPressed(e.key);
                break;
            case Kind::Text:
                if (!TextEntry::type(e.text)) engine::log("window: no text field has the keyboard; typing ignored");
                break;
            case Kind::KeyReleased:
                // The press never reached the game, so its release is held back too.
                if (e.key != engine::KeyCode::BACKSPACE) director->queueKeyReleased(e.key);
                break;
            case Kind::FocusLost: setBackground(app, true); break;
            case Kind::FocusGained: setBackground(app, false); break;
            case Kind::Resized: view->setFrameSize(e.size); break;
            // Returns at once, so events later in the same batch are dropped.
            case Kind::Close: return false;
            case Kind::None: break;
        }
    }
    return true;
}

// `touch_` is kept between calls, so the moves and the release of a press are judged with the
// state its start left. Focus, resize and close events fall to the default and are handled even
// while a dialog shows.
bool WindowFrontEnd::takenByDialog(const engine::WindowEvent& e) {
    using Kind = engine::WindowEvent::Kind;
    switch (e.kind) {
        case Kind::TouchBegan: return dialogs_->touchBegan(touch_);
        case Kind::TouchMoved: return dialogs_->touchMoved(touch_);
        case Kind::TouchEnded: return dialogs_->touchEnded(touch_, e.point);
        case Kind::KeyPressed: return dialogs_->keyPressed(e.key);
        case Kind::KeyReleased:
        case Kind::Text: return dialogs_->keyboard();
        default: return false;
    }
}

void WindowFrontEnd::afterFrame() {
    const FramePacer::Decision d = pacer_.afterFrame(FramePacer::Clock::now());
    // A stopped loop (the app in the background) made no new list; the window keeps its last picture.
    engine::Director* director = engine::Director::getInstance();
    if (d.show && director->isAnimating() && !director->isEnded()) {
        // The dialog is visited into the same list after the scene, which puts it on top.
        engine::RenderList list = engine::visitRunningScene();
        if (dialogs_)
            if (engine::Node* dialog = dialogs_->overlay()) dialog->visit(list);
        video_->drawFrame(list);
    }
    // Sleeps whether or not the frame was shown; a time already past returns at once.
    std::this_thread::sleep_until(d.waitUntil);
}

void WindowFrontEnd::pushText(const std::string& utf8) {
    // A text event holds at most 31 bytes: whole characters per event.
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    size_t at = 0;
    while (at < utf8.size()) {
        // A cut that lands inside a character moves back to its first byte. For 20 two-byte
        // characters (40 bytes) the first cut is at 31, a continuation byte, so it moves to 30;
        // the second event carries the other 10 bytes.
        size_t end = std::min(utf8.size(), at + kRoom);
        while (end > at && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = 0;
        // `copy` adds no terminator; the zeroed event and the byte kept free by kRoom supply it.
        utf8.copy(e.text.text, end - at, at);
        // SDL copies the event, so the local one may go. A failed push loses this piece only; the
        // loop goes on with the next.
        if (SDL_PushEvent(&e) < 0) engine::log("window: cannot queue typed text: %s", SDL_GetError());
        at = end;
    }
}

void WindowFrontEnd::pushBackspace() {
    // The press does the erasing in `beforeFrame`; the release follows so that the key does not
    // stay down.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_BACKSPACE;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        if (SDL_PushEvent(&e) < 0) engine::log("window: cannot queue a key: %s", SDL_GetError());
    }
}
