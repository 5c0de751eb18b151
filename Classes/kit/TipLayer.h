// What the after-run tips and the settlement share: opening a tip on the
// running scene growing from half size and the pay-pack offer a tip or the settlement may open.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace tiplayer {

// Adds tip to the running scene at scale 0.5 and grows it to 1.0 in 0.2 s;
// nothing without a running scene.
void openOnRunningScene(engine::Node* tip);

// The pay-pack offer (popup 116, offer type 2) on the running scene.
void openPayOffer();

}  // namespace tiplayer
