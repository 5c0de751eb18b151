/*
 * Puts a tip on the running scene with a short growing animation and opens the pay offer through
 * the interface manager, both looking up the running scene at the moment of the call.
 */
#include "kit/TipLayer.h"

#include "bus/CUiManage.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace tiplayer {

void openOnRunningScene(Node* tip) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!tip || !running) return;
    tip->setScale(0.5f);
    running->addChild(tip);
    tip->runAction(ScaleTo::create(0.2f, 1.f));
}

void openPayOffer() {
    CUiManage::getInstance()->show(UI_POPUP_SHOW_PAY, UI_OPERATOR_SHOW, nullptr,
                                   Director::getInstance()->getRunningScene());
}

}  // namespace tiplayer
