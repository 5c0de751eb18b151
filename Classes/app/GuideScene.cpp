/*
 * Records the latest spotlight request and counts the calls, so whoever opened it can be checked.
 * Nothing here runs the stored callbacks.
 */
#include "app/GuideScene.h"

#include "engine/platform/Log.h"

namespace {

// Callers get a reference to this one object, so its contents change with the next request.
GuideScene::Request& last() {
    static GuideScene::Request request;
    return request;
}
int s_count = 0;

}  // namespace

void GuideScene::showGuide(const engine::Vec2& centre, float radius, const std::string& hintFrame,
                           std::function<void()> onHit, bool showHand, std::function<void(engine::Layer*)> decorate) {
    engine::log("spotlight %s not shown: the spotlight scene is not built yet", hintFrame.c_str());
    last() = Request{centre, radius, hintFrame, std::move(onHit), showHand, std::move(decorate)};
    ++s_count;
}

const GuideScene::Request& GuideScene::lastRequest() { return last(); }
int GuideScene::requestCount() { return s_count; }
void GuideScene::forgetRequests() {
    // Overwriting the request also releases whatever its callbacks had captured.
    last() = Request{};
    s_count = 0;
}
