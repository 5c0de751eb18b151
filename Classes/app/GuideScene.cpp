#include "app/GuideScene.h"

#include "engine/platform/Log.h"

using namespace engine;

void GuideScene::showGuide(const Vec2& centre, float radius, const std::string& hintFrame, HitAction, bool showHand,
                           Decoration) {
    log("GuideScene::showGuide (%g, %g) r %g \"%s\" hand %d: the spotlight is not built yet", centre.x, centre.y,
        radius, hintFrame.c_str(), showHand ? 1 : 0);
}
