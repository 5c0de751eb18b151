// The scene of one run: background (z 0), world (z 10), HUD (z 20) and
// controls (z 30). It sets the run's starting state, drives the world once per
// frame, and is the one place through which the outside reaches a live run
// (pause, the runner's death, a relay, floating scores, HUD refreshes).
// While it lives it is published as PlayScene::CurScene.
#pragma once
#include "engine/core/Scene.h"

class CBGLayer;
class MapLayer;
class StatusLayer;
class ControlLayer;

class PlayScene : public engine::Scene {
public:
    // The live run, null when none.
    static PlayScene* CurScene;

    // Null when init fails.
    static PlayScene* create();
    PlayScene();
    ~PlayScene() override;

    void update(float dt) override;
    bool init() override;

    void initBack(int levelCode);
    // The run's current score on the HUD.
    void updateScore();
    // The runner's life and skill energy on the HUD.
    void updateStaus(bool fast);
    // A floating score at a world position.
    void showScore(int score, float x, float y);
    void doPause();
    // The runner's run-out has ended: a relay offer (next frame) or the result.
    void doPlayerDie();
    void relayPlayer(int role, int skill);

    CBGLayer* getBackgroundLayer() const { return m_background; }
    MapLayer* getMapLayer() const { return m_world; }
    StatusLayer* getStatusLayer() const { return m_status; }
    ControlLayer* getControlLayer() const { return m_controls; }
    int getLevelCode() const { return m_levelCode; }

private:
    engine::RefPtr<CBGLayer> m_background;
    engine::RefPtr<MapLayer> m_world;
    engine::RefPtr<StatusLayer> m_status;
    engine::RefPtr<ControlLayer> m_controls;
    int m_levelCode = 0;
};
