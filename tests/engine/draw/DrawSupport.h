// Shared set-up of the drawing-node tests: the platform fixture (assets,
// temporary writable folder, captured log) plus a fresh director, an empty
// frame cache and the fixture sheets loaded.
#pragma once
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/PlatformSupport.h"

namespace draw_test {

constexpr float kDt = 1.f / 60.f;

class DrawEnv : public platform_test::PlatformEnv {
protected:
    void SetUp() override {
        PlatformEnv::SetUp();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        for (const char* sheet : {"sheets/sheet_a.plist", "sheets/sheet_c.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        PlatformEnv::TearDown();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame() { director()->mainLoop(kDt); }
    static engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
    static void tap(const engine::Vec2& p, int id = 0) {
        director()->queueTouchBegan(id, p);
        director()->queueTouchEnded(id, p);
        frame();
    }
};

}  // namespace draw_test
