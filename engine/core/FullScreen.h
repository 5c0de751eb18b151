// Layers and scenes fill the screen: their content size is the design size,
// they are positioned by their lower-left corner (the anchor does not move
// them) and they scale and rotate about their centre.
#pragma once

namespace engine {

class Node;

// Gives `node` that full-screen geometry.
void makeFullScreen(Node& node);

}  // namespace engine
