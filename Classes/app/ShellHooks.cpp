/*
 * Connects the run, the popup manager and the host bridge to the app's scenes, so that they reach
 * these only through installed hooks. The run asks through RunFlow, and each request becomes a
 * scene change here.
 */
#include "app/ShellHooks.h"

#include <utility>

#include "app/GameApplication.h"
#include "app/PauseScene.h"
#include "app/RelayScene.h"
#include "app/ResultScene.h"
#include "app/UiPopupTable.h"
#include "bus/CUiManage.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "kit/GuideScene.h"
#include "kit/MyJNI.h"
#include "play/RunFlow.h"

namespace {

class ShellRunFlow : public RunFlow {
public:
    // Pushed and not replaced, so the run stays on the stack and goes on after the pop.
    void pauseRun() override {
        if (PauseScene* pause = PauseScene::create(Util::getScreenSprite()))
            engine::Director::getInstance()->pushScene(pause);
    }
    void offerRelay(float incentive, float relay) override {
        if (RelayScene* offer = RelayScene::create(Util::getScreenSprite(), incentive, relay))
            engine::Director::getInstance()->pushScene(offer);
    }
    void showResult() override {
        // Replaces the run, which therefore cannot be returned to.
        if (ResultScene* result = ResultScene::create()) engine::Director::getInstance()->replaceScene(result);
    }
    void showGuide(const engine::Vec2& centre, float radius, const std::string& picture, std::function<void()> hit,
                   bool showHand) override {
        GuideScene::showGuide(centre, radius, picture, std::move(hit), showHand, nullptr);
    }
};

}  // namespace

void installShellHooks() {
    // Static because install receives its address, which must stay valid after this function
    // returns.
    static ShellRunFlow flow;
    RunFlow::install(&flow);
    CUiManage::getInstance()->setPopupTable(&UiPopupTable::make, &UiPopupTable::growsIn);
    MyJNI::setExitGame(&GameApplication::exitGame);
}
