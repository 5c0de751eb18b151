// What `dump tree` reads of the engine's own node classes: drawing and media in
// one unit, widgets in another (the JSON each field list builds is most of its compile time). NodeInspector
// adds them at construction, in this order: bases before their subclasses.
#pragma once

class NodeInspector;

namespace EngineNodeFields {

// Layers, menu items, sprites, labels, clipping, render textures, drawn shapes.
void addDrawFields(NodeInspector& in);
// Tiled maps, skeletons, particles.
void addMediaFields(NodeInspector& in);
// The widget kit.
void addWidgetFields(NodeInspector& in);

}  // namespace EngineNodeFields
