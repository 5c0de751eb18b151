/*
 * Registers one reader for each drawing and media class with a NodeInspector, which stores them
 * and later runs those whose class a node is an instance of. Each reader adds its keys to the JSON
 * object that already holds the node's common fields. Because readers run in the order they are
 * added, and a later one may overwrite a key, a base class must stay above the classes derived
 * from it. Some flags are written only when true, so for those an absent key means false.
 */
#include "EngineNodeFields.h"

#include <nlohmann/json.hpp>

#include "NodeInspector.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LayerColor.h"
#include "engine/draw/LayerGradient.h"
#include "engine/draw/MenuItem.h"
#include "engine/draw/PictureNode.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/RenderTexture.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/TMXLayer.h"
#include "engine/media/TMXMapInfo.h"
#include "engine/media/TMXTiledMap.h"

using namespace engine;
using nlohmann::json;

namespace EngineNodeFields {

// A constexpr at namespace scope is local to its source file, so the widget unit can define the
// same name without a clash. The readers can call it without capturing it.
constexpr auto num = &NodeInspector::number;

void addDrawFields(NodeInspector& in) {
    in.add<LayerColor>([](const LayerColor& n, json& out) {
        const Color3B& c = n.getColor();
        // Three plain numbers in braces become a JSON array; the library makes an object only when
        // each element is a pair that starts with a string.
        out["color"] = {int(c.r), int(c.g), int(c.b)};
    });
    in.add<LayerGradient>([](const LayerGradient& n, json& out) {
        const Color3B& c = n.getEndColor();
        out["endColor"] = {int(c.r), int(c.g), int(c.b)};
        out["endOpacity"] = int(n.getEndOpacity());
    });
    in.add<MenuItem>([](const MenuItem& n, json& out) {
        out["enabled"] = n.isEnabled();
        // Unlike "enabled", which is written either way, this key appears only on a selected item.
        if (n.isSelected()) out["selected"] = true;
    });
    in.add<LabelAtlas>([](const LabelAtlas& n, json& out) {
        out["text"] = n.getString();
        out["charMap"] = n.getCharMapFile();
    });
    in.add<ProgressTimer>([](const ProgressTimer& n, json& out) {
        out["percentage"] = num(n.getPercentage());
        out["type"] = n.getType() == ProgressTimer::Type::RADIAL ? "radial" : "bar";
        // The picture is named by its frame if it has one, otherwise by its file. With no sprite,
        // or a sprite with neither name, both keys are left out.
        if (const Sprite* sprite = n.getSprite()) {
            if (!sprite->getFrameName().empty()) out["frame"] = sprite->getFrameName();
            else if (!sprite->getFileName().empty()) out["file"] = sprite->getFileName();
        }
    });
    in.add<PictureNode>([](const PictureNode& n, json& out) {
        // A frame name wins over a file name, so at most one of the two keys is written. "missing"
        // belongs to the frame case and is not reported for a file.
        if (!n.getFrameName().empty()) {
            out["frame"] = n.getFrameName();
            if (n.isMissingFrame()) out["missing"] = true;
        } else if (!n.getFileName().empty()) {
            out["file"] = n.getFileName();
        }
    });
    in.add<Sprite>([](const Sprite& n, json& out) {
        if (n.isFlippedX()) out["flippedX"] = true;
        if (n.isFlippedY()) out["flippedY"] = true;
    });
    in.add<Scale9Sprite>([](const Scale9Sprite& n, json& out) {
        const Rect& r = n.getCapInsets();
        out["capInsets"] = {num(r.origin.x), num(r.origin.y), num(r.size.width), num(r.size.height)};
    });
    in.add<ClippingNode>([](const ClippingNode& n, json& out) {
        out["inverted"] = n.isInverted();
        out["alphaThreshold"] = num(n.getAlphaThreshold());
        // Both branches are wrapped in json because a class name and nullptr have no common type.
        // Only the stencil's class is given, not its fields.
        out["stencil"] = n.getStencil() ? json(n.getStencil()->getDumpClassName()) : json(nullptr);
    });
    in.add<Label>([](const Label& n, json& out) {
        out["text"] = n.getString();
        out["fontSize"] = num(n.getFontSize());
        if (n.isShadowEnabled()) out["shadow"] = true;
    });
    in.add<RenderTexture>([](const RenderTexture& n, json& out) { out["texture"] = n.getTexture()->getSource(); });
    // Gives the number of shapes, not the shapes themselves, which keeps the dump short.
    in.add<DrawNode>([](const DrawNode& n, json& out) { out["primitives"] = n.getPrimitives().size(); });
}

void addMediaFields(NodeInspector& in) {
    in.add<TMXTiledMap>([](const TMXTiledMap& n, json& out) { out["file"] = n.getMapInfo()->getFileName(); });
    in.add<TMXLayer>([](const TMXLayer& n, json& out) {
        out["layer"] = n.getLayerName();
        out["hiddenTiles"] = n.getHiddenTileCount();
    });
    in.add<SkeletonAnimation>([](const SkeletonAnimation& n, json& out) {
        out["file"] = n.getSkeletonData()->getJsonFile();
        // Only track 0 is read. When it has no current entry, "animation" is null and "loop" is
        // false, while "pose" is still asked of the node.
        const SkeletonAnimation::TrackEntry* cur = n.getCurrent(0);
        out["animation"] = cur ? json(cur->animation) : json(nullptr);
        out["loop"] = cur ? cur->loop : false;
        out["pose"] = n.getPoseAnimationName(0);
    });
    in.add<ParticleSystem>([](const ParticleSystem& n, json& out) {
        out["file"] = n.getDefinitionFile();
        out["active"] = n.isActive();
        out["particles"] = n.getParticleCount();
    });
}

}  // namespace EngineNodeFields
