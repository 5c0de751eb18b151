#include "app/ResultScene.h"

#include "app/CSettleOutWidget.h"
#include "data/Util.h"
#include "engine/media/Audio.h"

ResultScene* ResultScene::create() { return engine::createAutoreleased<ResultScene>(); }

bool ResultScene::init() {
    if (!Scene::init()) return false;
    // Creating it settles the run into the profile.
    if (CSettleOutWidget* settlement = CSettleOutWidget::create()) addChild(settlement);
    engine::Audio::getInstance()->stopMusic(false);
    Util::playSound("sound/result");
    return true;
}
