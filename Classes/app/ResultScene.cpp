#include "app/ResultScene.h"

ResultScene* ResultScene::create() {
    auto* scene = new ResultScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool ResultScene::init() { return Scene::init(); }
