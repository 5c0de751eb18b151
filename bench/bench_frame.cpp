// One frame of a 2,000-node tree with 500 running actions: the cost of the
// director's whole frame (updates, action step, scene switch check, visit
// into the render list, pool drain).
#include <benchmark/benchmark.h>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/draw/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// A node that draws itself, so the visit fills the render list like sprites do.
class DrawnNode : public Node {
public:
    static DrawnNode* create() { return createAutoreleased<DrawnNode>(); }
    void draw(RenderList& list, const AffineTransform& transform) override {
        list.addFill(this, transform, Color4B(255, 255, 255, getOpacity()));
    }
};

// 2,000 nodes: 20 layers of 99 drawn children (the scene and layers make up the rest).
Scene* buildScene(int actions, int updates) {
    auto* scene = Scene::create();
    int made = 1, withAction = 0, withUpdate = 0;
    for (int l = 0; l < 20; ++l) {
        auto* layer = Layer::create();
        scene->addChild(layer, l);
        ++made;
        for (int i = 0; i < 99 && made < 2000; ++i, ++made) {
            auto* node = DrawnNode::create();
            node->setPosition(float(i * 12), float(l * 36));
            node->setContentSize({24, 24});
            node->setAnchorPoint({0.5f, 0.5f});
            layer->addChild(node, i % 3);
            if (withAction < actions && (i % 3) == 0) {
                ++withAction;
                node->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
            }
            if (withUpdate < updates && (made % 10) == 0) {
                ++withUpdate;
                node->scheduleUpdate();
            }
        }
    }
    return scene;
}

void BM_Frame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(buildScene(int(state.range(0)), int(state.range(1))));
    director->mainLoop();  // warm-up: pool drained, actions started
    for (auto _ : state) {
        director->mainLoop();
        benchmark::DoNotOptimize(director->getRenderList().size());
    }
    state.counters["drawn"] = double(director->getRenderList().size());
    state.counters["actions"] = double(director->getActionManager()->getNumberOfRunningActions());
    director->reset();
}
BENCHMARK(BM_Frame)->Args({500, 0})->Args({500, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
