#include "WindowFrontEnd.h"

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/draw/View.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioOutput.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kFrame(16'666'667);
constexpr std::chrono::milliseconds kMaxBacklog(250);
// A renderer slower than the frame rate still shows every few frames.
constexpr int kMaxUnshown = 4;
constexpr int kTouchId = 0;

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(std::string& error) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view) {
        error = "the application made no view";
        return nullptr;
    }
    const engine::Size frame = view->getFrameSize();
    const float zoom = view->getFrameZoomFactor() > 0.f ? view->getFrameZoomFactor() : 1.f;
    std::unique_ptr<WindowFrontEnd> w(new WindowFrontEnd());
    w->video_ = engine::WindowVideoSystem::create(view->getViewName(), engine::Size(frame.width * zoom, frame.height * zoom),
                                                  director->getWinSize(), error);
    if (!w->video_) return nullptr;
    view->setFrameSize(w->video_->windowSize());
    engine::Audio::getInstance()->setOutput(engine::openMixerOutput());
    w->start_ = Clock::now();
    return w;
}

WindowFrontEnd::~WindowFrontEnd() { engine::Audio::getInstance()->setOutput(nullptr); }

void WindowFrontEnd::setBackground(engine::Application& app, bool background) {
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
        switch (e.kind) {
            case Kind::TouchBegan: director->queueTouchBegan(kTouchId, e.point); break;
            case Kind::TouchMoved: director->queueTouchMoved(kTouchId, e.point); break;
            case Kind::TouchEnded: director->queueTouchEnded(kTouchId, e.point); break;
            case Kind::KeyPressed: director->queueKeyPressed(e.key); break;
            case Kind::KeyReleased: director->queueKeyReleased(e.key); break;
            case Kind::FocusLost: setBackground(app, true); break;
            case Kind::FocusGained: setBackground(app, false); break;
            case Kind::Resized: view->setFrameSize(e.size); break;
            case Kind::Close: return false;
            case Kind::None: break;
        }
    }
    return true;
}

void WindowFrontEnd::afterFrame() {
    ++frames_;
    const Clock::time_point due = start_ + frames_ * kFrame;
    const Clock::time_point now = Clock::now();
    if (now > due + kMaxBacklog) {
        start_ = now;
        frames_ = 0;
    } else if (now > due && unshown_ < kMaxUnshown) {
        ++unshown_;  // late: step the next frame at once
        return;
    }
    unshown_ = 0;
    // A stopped loop (the app in the background) made no new list; the window keeps its last picture.
    engine::Director* director = engine::Director::getInstance();
    if (director->isAnimating() && !director->isEnded()) video_->drawFrame(director->getRenderList());
    std::this_thread::sleep_until(start_ + frames_ * kFrame);
}
