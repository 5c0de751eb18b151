#include "app/GameApplication.h"

#include <cstdlib>

#include "app/LogoScene.h"
#include "app/ShellHooks.h"
#include "kit/SDKDelegate.h"
#include "kit/SDKDelegateUmengMobClick.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/UserDefault.h"
#include "data/RunOnceDataManager.h"
#include "play/PlayScene.h"

using namespace engine;

namespace {
constexpr float kDesignWidth = 1280.f;
constexpr float kDesignHeight = 720.f;
}  // namespace

GameApplication::GameApplication() { installShellHooks(); }

GameApplication::~GameApplication() { Audio::getInstance()->end(); }

void GameApplication::initGLContextAttrs() {
    ContextAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    setGLContextAttrs(attributes);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // On the device the host app supplies the view; a desktop build makes its own.
    if (!director->getOpenGLView())
        director->setOpenGLView(View::createWithRect("Zembrook", Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f));
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::SHOW_ALL);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setProjection(Projection::_2D);

    // The game's own draws all come from lrand48.
    srand48(static_cast<long>(Clock::nowSeconds()));

    FileUtils::getInstance()->setSearchPaths({"ui"});

    // The third continue offers a video only while the host allows them.
    RunOnceDataManager::setAdsAllowed([] { return SDKDelegate::UseYoumiAds.load(); });

    SDKDelegateUmengMobClick::startWithAppKey();

    LogoScene* logo = LogoScene::create();
    if (!logo) return false;
    director->runWithScene(logo);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    // Effects keep playing; only the music pauses.
    Audio::getInstance()->pauseMusic();
    SDKDelegateUmengMobClick::enterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    // Back over a live run, the run pauses itself at the next frame (a task,
    // never inline here). Over any other scene (pause, relay or spotlight
    // already covering the run included) nothing is posted.
    Scene* running = director->getRunningScene();
    if (running && running == PlayScene::CurScene) {
        director->performFunctionInGameThread([] {
            // A push made since (a relay offer, a spotlight, an earlier
            // pause) is on top of the stack before it shows, and one queued
            // for this frame's action step is pending: then nothing.
            PlayScene* run = PlayScene::CurScene;
            Director* current = Director::getInstance();
            const auto& stack = current->getSceneStack();
            if (run && !stack.empty() && stack.back() == run && !current->isPushPending()) run->doPause();
        });
    }
    Audio::getInstance()->resumeMusic();
    SDKDelegateUmengMobClick::enterForeground();
}

int GameApplication::applicationWillTerminate() {
    bool saved = true;
    bool unreadable = false;
    if (DataManager* registry = DataManager::existingInstance())
        if (UserDataManager* profile = registry->getUserDataManager()) {
            saved = profile->saveAtExit();
            unreadable = profile->loadFailed();
        }
    DataManager::destroyInstance();
    const bool writesFailed = UserDefault::getInstance()->failedWrites() > 0;
    UserDefault::destroyInstance();
    // A profile that could not be read is an unusable data folder: nothing ran.
    if (unreadable) return 2;
    return saved && !writesFailed ? 0 : 1;
}

void GameApplication::exitGame() {
    SDKDelegateUmengMobClick::end();
    Director::getInstance()->end();
}
