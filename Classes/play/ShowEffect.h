// A short-lived visual effect: created, placed, added to a parent and then
// forgotten. Each frame it asks itself whether it is over and, once it is,
// removes itself from its parent. A looping effect is never over by itself;
// its owner ends it with stop().
#pragma once
#include "engine/core/Node.h"
#include "engine/core/PaintsNothing.h"

class ShowEffect : public engine::PaintsNothing<engine::Node> {
public:
    ~ShowEffect() override = default;

    // Removes the effect from its parent once isOver().
    void update(float dt) override;
    // Initialises the node and starts the per-frame update.
    bool init() override;

    virtual bool isOver() = 0;
    virtual void stop() = 0;

    // Made by the effect pool, and given back to it once over.
    bool isPooled() const { return m_pooled; }
    void setPooled(bool pooled) { m_pooled = pooled; }

protected:
    ShowEffect() = default;
    // The node as init() leaves it, for an effect used again: at the origin,
    // unscaled, unturned, visible, its update scheduled anew.
    void restartNode();

private:
    bool m_pooled = false;
};
