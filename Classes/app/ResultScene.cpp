#include "app/ResultScene.h"

#include "app/CSettleOutWidget.h"
#include "data/Util.h"
#include "engine/media/Audio.h"

ResultScene* ResultScene::create() { return engine::initAutoreleased(new ResultScene()); }

bool ResultScene::init() {
    if (!Scene::init()) return false;
    // Creating the settlement settles the run.
    if (CSettleOutWidget* settlement = CSettleOutWidget::create()) addChild(settlement);
    // The run's music stops at once, its data kept.
    engine::Audio::getInstance()->stopMusic(false);
    Util::playSound("sound/result", false);
    return true;
}
