/*
 * Describes a scene node, or a whole tree of them, as JSON for inspection. The constructor
 * registers one field writer per node type; state() writes the fields common to all nodes and then
 * runs the writers whose entry matches the node, and tree() repeats that down through the
 * children. Writers share one flat object, so a key used by two matching entries keeps the value
 * of the later one. The json type here sorts its keys, so the order of the writes does not show in
 * the output.
 */
#include "NodeInspector.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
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
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

using namespace engine;
using nlohmann::json;

namespace {

double num(float value) { return NodeInspector::number(value); }

// Writers for the drawing nodes. Flags such as "selected", "missing" or "shadow" are written only
// when true, so a reader must take a missing key as false; "enabled" and "inverted" are written
// either way.
void addDrawFields(NodeInspector& in) {
    in.add<LayerColor>([](const LayerColor& n, json& out) {
        const Color3B& c = n.getColor();
        // A braced list of numbers becomes a JSON array, here [r, g, b].
        out["color"] = {int(c.r), int(c.g), int(c.b)};
    });
    in.add<LayerGradient>([](const LayerGradient& n, json& out) {
        const Color3B& c = n.getEndColor();
        out["endColor"] = {int(c.r), int(c.g), int(c.b)};
        out["endOpacity"] = int(n.getEndOpacity());
    });
    in.add<MenuItem>([](const MenuItem& n, json& out) {
        out["enabled"] = n.isEnabled();
        if (n.isSelected()) out["selected"] = true;
    });
    in.add<LabelAtlas>([](const LabelAtlas& n, json& out) {
        out["text"] = n.getString();
        out["charMap"] = n.getCharMapFile();
    });
    in.add<ProgressTimer>([](const ProgressTimer& n, json& out) {
        out["percentage"] = num(n.getPercentage());
        out["type"] = n.getType() == ProgressTimer::Type::RADIAL ? "radial" : "bar";
        // The timer draws through a sprite that may be absent. The picture's source is reported as
        // a frame name if there is one, else as a file name, else not at all.
        if (const Sprite* sprite = n.getSprite()) {
            if (!sprite->getFrameName().empty()) out["frame"] = sprite->getFrameName();
            else if (!sprite->getFileName().empty()) out["file"] = sprite->getFileName();
        }
    });
    in.add<PictureNode>([](const PictureNode& n, json& out) {
        if (!n.getFrameName().empty()) {
            out["frame"] = n.getFrameName();
            // Reported beside the frame's name, so the dump shows which frame was asked for.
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
        // The order is x, y, width, height, as for a rectangle.
        out["capInsets"] = {num(r.origin.x), num(r.origin.y), num(r.size.width), num(r.size.height)};
    });
    in.add<ClippingNode>([](const ClippingNode& n, json& out) {
        out["inverted"] = n.isInverted();
        out["alphaThreshold"] = num(n.getAlphaThreshold());
        // Both arms are wrapped in json because the conditional needs one common type. With no
        // stencil the key is still there, as null.
        out["stencil"] = n.getStencil() ? json(n.getStencil()->getDumpClassName()) : json(nullptr);
    });
    in.add<Label>([](const Label& n, json& out) {
        out["text"] = n.getString();
        out["fontSize"] = num(n.getFontSize());
        if (n.isShadowEnabled()) out["shadow"] = true;
    });
    in.add<RenderTexture>([](const RenderTexture& n, json& out) { out["texture"] = n.getTexture()->getSource(); });
    // The number of primitives, not their shapes.
    in.add<DrawNode>([](const DrawNode& n, json& out) { out["primitives"] = n.getPrimitives().size(); });
}

// Writers for maps, skeletons and particles. The map, its skeleton data and the like are read
// through pointers without a null test, so these nodes must be fully built when they are
// inspected.
void addMediaFields(NodeInspector& in) {
    in.add<TMXTiledMap>([](const TMXTiledMap& n, json& out) { out["file"] = n.getMapInfo()->getFileName(); });
    in.add<TMXLayer>([](const TMXLayer& n, json& out) {
        out["layer"] = n.getLayerName();
        out["hiddenTiles"] = n.getHiddenTileCount();
    });
    in.add<SkeletonAnimation>([](const SkeletonAnimation& n, json& out) {
        out["file"] = n.getSkeletonData()->getJsonFile();
        // Track 0 alone is reported. With nothing playing on it, "animation" is null and "loop"
        // false, while "pose" is asked for separately and does not depend on the entry.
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

// Writers for the widgets. The Widget entry carries the touch and state fields, and the others add
// what is particular to their type.
void addWidgetFields(NodeInspector& in) {
    using namespace engine::ui;
    in.add<Widget>([](const Widget& n, json& out) {
        out["touchEnabled"] = n.isTouchEnabled();
        out["enabled"] = n.isEnabled();
        out["bright"] = n.isBright();
        if (n.isHighlighted()) out["highlighted"] = true;
    });
    in.add<ImageView>([](const ImageView& n, json& out) {
        out["texture"] = n.getTextureName();
        out["textureType"] = Widget::resTypeName(n.getTextureResType());
        if (n.isScale9Enabled()) out["scale9"] = true;
    });
    in.add<CheckBox>([](const CheckBox& n, json& out) {
        // Written whether true or false, unlike the "selected" of a MenuItem.
        out["selected"] = n.isSelected();
        out["background"] = n.getTextureName(CheckBox::kBackground);
        out["cross"] = n.getTextureName(CheckBox::kCross);
    });
    in.add<LoadingBar>([](const LoadingBar& n, json& out) {
        out["texture"] = n.getTextureName();
        out["percent"] = num(n.getPercent());
        out["direction"] = n.getDirection() == LoadingBar::Direction::LEFT ? "left" : "right";
        // The width in the bar's own units beside the percentage, so the two can be compared in
        // one dump.
        out["filledWidth"] = num(n.getFilledWidth());
        if (n.isScale9Enabled()) out["scale9"] = true;
    });
    in.add<Button>([](const Button& n, json& out) {
        out["normal"] = n.getNormalTextureName();
        // The normal texture is written even when empty, but the pressed and disabled ones only
        // when they are named.
        if (!n.getPressedTextureName().empty()) out["pressed"] = n.getPressedTextureName();
        if (!n.getDisabledTextureName().empty()) out["disabled"] = n.getDisabledTextureName();
        out["shown"] = n.getShownStateName();
        if (n.isScale9Enabled()) out["scale9"] = true;
        // A button without a title text gets none of the title keys, its font size and colour
        // included.
        if (!n.getTitleText().empty()) {
            const Color3B& c = n.getTitleColor();
            out["title"] = n.getTitleText();
            out["titleFontSize"] = num(n.getTitleFontSize());
            out["titleColor"] = {c.r, c.g, c.b};
            if (n.isTitleShadowEnabled()) out["titleShadow"] = true;
        }
    });
    in.add<TextField>([](const TextField& n, json& out) {
        out["text"] = n.getString();
        out["placeholder"] = n.getPlaceHolder();
        out["fontSize"] = num(n.getFontSize());
        // A missing "maxLength" means that no limit is in force.
        if (n.isMaxLengthEnabled()) out["maxLength"] = n.getMaxLength();
        out["attached"] = n.isAttached();
    });
    in.add<RichText>([](const RichText& n, json& out) {
        out["text"] = n.getText();
        // Started as an array so that a text with no elements gives [] and not null.
        json elements = json::array();
        for (size_t i = 0; i < n.getElementCount(); ++i) {
            const RichElementText* e = n.getElement(i);
            // A list whose items are all pairs led by a string becomes an object, so this is one
            // object per element. The colour inside starts with a number and stays an array.
            elements.push_back({{"tag", e->getTag()},
                                {"text", e->getText()},
                                {"color", {e->getColor().r, e->getColor().g, e->getColor().b}},
                                {"opacity", int(e->getOpacity())},
                                {"fontSize", num(e->getFontSize())}});
        }
        out["elements"] = elements;
    });
    in.add<Layout>([](const Layout& n, json& out) {
        if (!n.getBackGroundImageName().empty()) {
            out["background"] = n.getBackGroundImageName();
            out["backgroundScale9"] = n.isBackGroundImageScale9Enabled();
        }
        if (n.isClippingEnabled()) out["clipping"] = true;
    });
    in.add<ScrollView>([](const ScrollView& n, json& out) {
        // Indexed by the enum's integer value below, so the names must stay in the order of
        // ScrollView's directions, and a new direction needs a name here.
        static const char* const kDirections[] = {"none", "vertical", "horizontal", "both"};
        const Layout* inner = n.getInnerContainer();
        out["direction"] = kDirections[static_cast<int>(n.getDirection())];
        out["bounce"] = n.isBounceEnabled();
        // The inner container's position is the scroll offset: it moves while the view's own
        // "position" stays put.
        out["innerPosition"] = {num(inner->getPositionX()), num(inner->getPositionY())};
        out["innerSize"] = {num(inner->getContentSize().width), num(inner->getContentSize().height)};
    });
    in.add<ListView>([](const ListView& n, json& out) {
        out["itemsMargin"] = num(n.getItemsMargin());
        out["itemCount"] = n.getItems().size();
    });
    in.add<PageView>([](const PageView& n, json& out) {
        out["currentPage"] = n.getCurrentPageIndex();
        out["pageCount"] = n.getPages().size();
        out["scrollThreshold"] = num(n.getScrollThreshold());
    });
}

}  // namespace

// The order matters only where two matching writers use the same key.
NodeInspector::NodeInspector() {
    addDrawFields(*this);
    addMediaFields(*this);
    addWidgetFields(*this);
}

double NodeInspector::number(float value) {
    const double rounded = std::round(double(value) * 1000.0) / 1000.0;
    // Rounding a small negative such as -0.0004 gives -0.0, which equals 0.0 but would print with
    // its sign; this returns a plain zero.
    return rounded == 0.0 ? 0.0 : rounded;
}

json NodeInspector::state(const Node& node) const {
    json out = json::object();
    out["class"] = node.getDumpClassName();
    out["tag"] = node.getTag();
    out["position"] = {num(node.getPosition().x), num(node.getPosition().y)};
    out["anchor"] = {num(node.getAnchorPoint().x), num(node.getAnchorPoint().y)};
    out["size"] = {num(node.getContentSize().width), num(node.getContentSize().height)};
    out["scale"] = {num(node.getScaleX()), num(node.getScaleY())};
    out["rotation"] = num(node.getRotation());
    out["opacity"] = int(node.getOpacity());
    out["visible"] = node.isVisible();
    out["z"] = node.getLocalZOrder();
    // More than one entry may match a node, and each that does adds its fields to the same object.
    for (const Entry& e : entries_)
        if (e.matches(node)) e.fields(node, out);
    return out;
}

// Depth first, in the order getChildren() gives. "children" is present on a leaf too, as an empty
// array, and the recursion goes as deep as the tree does.
json NodeInspector::tree(const Node& node) const {
    json out = state(node);
    json children = json::array();
    for (const Node* child : node.getChildren()) children.push_back(tree(*child));
    out["children"] = std::move(children);
    return out;
}
