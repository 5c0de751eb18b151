/*
 * Chains skeletal shots and then hands over to the play scene. Both the frame tick and a touch
 * advance through nextScene(), the one place that changes m_index and m_current. m_index names the
 * shot to start next, so it runs ahead of the one on screen, and its value past kShotCount marks
 * the handover as done. init() must fill m_shots before its first nextScene() call, which reads
 * the list at once.
 */
#include "app/AnimationTitlesScene.h"

#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/draw/LayerColor.h"
#include "engine/media/SkeletonAnimation.h"
#include "play/PlayScene.h"

using namespace engine;

AnimationTitlesScene* AnimationTitlesScene::create() { return createAutoreleased<AnimationTitlesScene>(); }

AnimationTitlesScene::~AnimationTitlesScene() = default;

bool AnimationTitlesScene::init() {
    if (!Scene::init()) return false;
    addChild(LayerColor::create(Color4B(0, 0, 0, 255), 1280.f, 720.f));

    m_shots = {"spine/StartAnimation/Shot1.json", "spine/StartAnimation/Shot2.json", "spine/StartAnimation/Shot3.json",
               "spine/StartAnimation/Shot4.json"};
    nextScene();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    Util::playMusic("music/ui", true);
    scheduleUpdate();
    return true;
}

void AnimationTitlesScene::nextScene() {
    if (m_current) {
        m_current->removeFromParentAndCleanup(true);
        m_current.reset();
    }
    if (m_index < kShotCount) {
        // The index moves on before loading, so a shot that fails to load is already passed when
        // update() finds m_current null and calls again.
        const std::string& json = m_shots[m_index++];
        // Cutting five characters drops ".json", so "Shot1.json" pairs with "Shot1.atlas" in the
        // same folder.
        const std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        m_current = SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
        // A missing shot is skipped at the next frame's check.
        if (!m_current) return;
        m_current->setPosition(Vec2(640.f, 360.f));
        m_current->setAnimation(0, "animation", false);
        addChild(m_current);
    } else if (m_index == kShotCount) {
        // A value of 5 matches neither branch, so a later touch cannot save the guide step or
        // replace the scene a second time.
        m_index = kShotCount + 1;
        if (UserDataManager* user = DataManager::getInstance()->getUserDataManager()) user->setGuideStep(1, true);
        Director::getInstance()->replaceScene(PlayScene::create());
    }
}

void AnimationTitlesScene::update(float dt) {
    Scene::update(dt);
    if (m_index > kShotCount) return;
    // A shot that could not be loaded counts as played out.
    if (!m_current || !m_current->getCurrent(0)) nextScene();
}

bool AnimationTitlesScene::onTouchBegan(Touch*, Event*) {
    nextScene();
    return true;
}
