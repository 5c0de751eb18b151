#include "app/MainScene.h"

#include "engine/platform/Log.h"

MainScene* MainScene::create() { return engine::createAutoreleased<MainScene>(); }

bool MainScene::init() {
    if (!Scene::init()) return false;
    engine::log("MainScene: the menus are not built yet");
    return true;
}
