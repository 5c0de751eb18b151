#include "WindowFrontEnd.h"

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/media/Audio.h"
#include "engine/audio/MixerOutput.h"

namespace {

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
    w->pacer_ = FramePacer(FramePacer::Clock::now());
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
    const FramePacer::Decision d = pacer_.afterFrame(FramePacer::Clock::now());
    // A stopped loop (the app in the background) made no new list; the window keeps its last picture.
    engine::Director* director = engine::Director::getInstance();
    if (d.show && director->isAnimating() && !director->isEnded()) video_->drawFrame(engine::visitRunningScene());
    std::this_thread::sleep_until(d.waitUntil);
}
