/*
 * Brings the demo up in a fixed order: view and timing first, then analytics, music and the first
 * scene. The background and foreground callbacks mirror each other over the frame loop, the music
 * and the analytics record. The per-frame analytics pump hangs on a file-level target rather than
 * on a scene, so it keeps running across scene changes until the destructor unschedules it.
 */
#include "DemoApplication.h"

#include "AnalyticsClient.h"
#include "Channel.h"
#include "DemoMenuScene.h"
#include "engine/media/Audio.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

using namespace engine;

namespace {
// The analytics pump's scheduler target: it runs for the whole process.
int analyticsPumpTarget;
constexpr const char* kDemoAnalyticsKey = "0123456789abcdef01234567";
}  // namespace

// The pump's target is a plain static and not a node, so no scene's cleanup would remove it;
// without this line the callback would stay in the scheduler after the application is gone.
DemoApplication::~DemoApplication() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(&analyticsPumpTarget);
    Audio::getInstance()->end();
}

void DemoApplication::initGLContextAttrs() { setGLContextAttrs(ContextAttributes{8, 8, 8, 8, 24, 8}); }

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view installed before launch is kept, and just gets the design size below.
    if (!director->getOpenGLView())
        director->setOpenGLView(View::createWithRect("runner demo", Rect(0, 0, 1280, 720), 1.0f));
    director->getOpenGLView()->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setProjection(Projection::_2D);
    FileUtils::getInstance()->setSearchPaths({"ui"});

    AnalyticsClient::getInstance()->start(kDemoAnalyticsKey, Channel::name());
    director->getScheduler()->scheduleUpdate(&analyticsPumpTarget,
                                             [](float) { AnalyticsClient::getInstance()->pump(); });

    Audio::getInstance()->playMusic("sound/demo.mp3", true);
    director->runWithScene(DemoMenuScene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    Audio::getInstance()->pauseMusic();
    AnalyticsClient::getInstance()->enterBackground();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    Audio::getInstance()->resumeMusic();
    AnalyticsClient::getInstance()->enterForeground();
}
