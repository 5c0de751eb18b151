/*
 * Registers one callback for each of seven run node classes, and each callback copies that class's
 * own state into the JSON object it is handed. Nothing is kept here between calls: the callbacks
 * capture nothing and read the node through a const reference, so taking a dump goes through const
 * getters. Numeric readings mostly pass through one shared helper, while codes, states and flags
 * are stored as they are.
 */
#include "RunInspector.h"

#include <nlohmann/json.hpp>

#include "NodeInspector.h"
#include "data/MonsterConfigManager.h"
#include "data/ObstacleConfigManager.h"
#include "data/PropConfigManager.h"
#include "play/CBGLayer.h"
#include "play/CollisionBox.h"
#include "play/EnergyBar.h"
#include "play/LifeBar.h"
#include "play/Monster.h"
#include "play/Obstacle.h"
#include "play/Prop.h"

using nlohmann::json;

namespace RunInspector {

// Called below without an object, so number has to stay a static member function with a single
// overload for this pointer to compile.
constexpr auto num = &NodeInspector::number;

void addNodeFields(NodeInspector& nodes) {
    nodes.add<CollisionBox>([](const CollisionBox& n, json& out) {
        out["boxWidth"] = num(n.getWidth());
        out["boxHeight"] = num(n.getHeight());
        out["die"] = n.getDie();
    });
    nodes.add<Obstacle>([](const Obstacle& n, json& out) {
        // A node without info reports code 0, so the key is present either way and the null
        // pointer is not followed.
        out["code"] = n.getInfo() ? n.getInfo()->code : 0;
        out["active"] = n.isActive();
    });
    nodes.add<Monster>([](const Monster& n, json& out) {
        out["code"] = n.getInfo() ? n.getInfo()->code : 0;
        out["monsterState"] = n.getState();
    });
    nodes.add<Prop>([](const Prop& n, json& out) {
        out["code"] = n.GetInfo() ? n.GetInfo()->code : 0;
        out["falling"] = n.getFalling();
        out["dropped"] = n.isDropped();
    });
    nodes.add<LifeBar>([](const LifeBar& n, json& out) {
        out["maxLife"] = num(n.getMaxLife());
        out["targetLife"] = num(n.getTargetLife());
        out["shownLife"] = num(n.getShownLife());
        out["shownWidth"] = num(n.getShownWidth());
        out["fast"] = n.isFast();
    });
    nodes.add<EnergyBar>([](const EnergyBar& n, json& out) {
        out["energy"] = num(n.getEnergy());
        out["maxEnergy"] = num(n.getMaxEnergy());
        out["ring"] = num(n.getRingPercentage());
        out["full"] = n.isFull();
        out["draining"] = n.isDraining();
        out["skillTimeLeft"] = num(n.getSkillTimeLeft());
    });
    nodes.add<CBGLayer>([](const CBGLayer& n, json& out) {
        // The array order fixes the order of the strata in the dump: far, center, near.
        static constexpr CBGLayer::DISTANCE_MARK kMarks[] = {
            CBGLayer::DISTANCE_MARK_FAR, CBGLayer::DISTANCE_MARK_CENTER, CBGLayer::DISTANCE_MARK_NEAR};
        json strata = json::array();
        for (CBGLayer::DISTANCE_MARK mark : kMarks) {
            const engine::Node* first = n.getFirst(mark);
            strata.push_back({{"mark", mark},
                              {"picture", n.getPicture(mark)},
                              {"factor", num(n.getFactor(mark))},
                              {"carry", num(CBGLayer::getCarry(mark))},
                              {"firstX", first ? json(num(first->getPositionX())) : nullptr}});
        }
        out["strata"] = strata;
    });
}

}  // namespace RunInspector
