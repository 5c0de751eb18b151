/*
 * Registers the readers for the widget kit, in the same way as the drawing and media units. The
 * Widget reader comes first and gives the touch, enabled and bright state; the later ones add what
 * is particular to a class, such as texture names, text or scroll geometry. Several readers use
 * the same key, for instance "texture", "text" or "background", so if a node matches two of them
 * the one added later decides the value.
 */
#include "EngineNodeFields.h"

#include <nlohmann/json.hpp>

#include "NodeInspector.h"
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

namespace EngineNodeFields {

// Points to a static function, so it is called like a plain one and needs no inspector object.
constexpr auto num = &NodeInspector::number;

void addWidgetFields(NodeInspector& in) {
    using namespace engine::ui;
    in.add<Widget>([](const Widget& n, json& out) {
        out["touchEnabled"] = n.isTouchEnabled();
        out["enabled"] = n.isEnabled();
        out["bright"] = n.isBright();
        // Written only while true, to keep the dump of an idle widget short.
        if (n.isHighlighted()) out["highlighted"] = true;
    });
    in.add<ImageView>([](const ImageView& n, json& out) {
        out["texture"] = n.getTextureName();
        out["textureType"] = Widget::resTypeName(n.getTextureResType());
        // An absent "scale9" means the option is off; the bar and button readers below follow the
        // same rule.
        if (n.isScale9Enabled()) out["scale9"] = true;
    });
    in.add<CheckBox>([](const CheckBox& n, json& out) {
        out["selected"] = n.isSelected();
        out["background"] = n.getTextureName(CheckBox::kBackground);
        out["cross"] = n.getTextureName(CheckBox::kCross);
    });
    in.add<LoadingBar>([](const LoadingBar& n, json& out) {
        out["texture"] = n.getTextureName();
        out["percent"] = num(n.getPercent());
        // Only LEFT is tested, so whatever else the direction holds is printed as "right".
        out["direction"] = n.getDirection() == LoadingBar::Direction::LEFT ? "left" : "right";
        out["filledWidth"] = num(n.getFilledWidth());
        if (n.isScale9Enabled()) out["scale9"] = true;
    });
    in.add<Button>([](const Button& n, json& out) {
        out["normal"] = n.getNormalTextureName();
        // The normal texture is written even when its name is empty, but the pressed and disabled
        // ones only when they are set.
        if (!n.getPressedTextureName().empty()) out["pressed"] = n.getPressedTextureName();
        if (!n.getDisabledTextureName().empty()) out["disabled"] = n.getDisabledTextureName();
        out["shown"] = n.getShownStateName();
        if (n.isScale9Enabled()) out["scale9"] = true;
        // A button without title text gets none of the title keys, so a reader of the dump must
        // not expect a font size or colour there.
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
        // The limit is shown only when it is in force; without this key the length is not limited
        // by that setting.
        if (n.isMaxLengthEnabled()) out["maxLength"] = n.getMaxLength();
        out["attached"] = n.isAttached();
    });
    in.add<RichText>([](const RichText& n, json& out) {
        out["text"] = n.getText();
        // Made an array up front, so a text with no elements gives [] and not null.
        json elements = json::array();
        for (size_t i = 0; i < n.getElementCount(); ++i) {
            const RichElementText* e = n.getElement(i);
            // Each inner brace pair starts with a string, so the library builds an object. Adding
            // an item that is not such a pair would turn the whole element into an array.
            elements.push_back({{"tag", e->getTag()},
                                {"text", e->getText()},
                                {"color", {e->getColor().r, e->getColor().g, e->getColor().b}},
                                {"opacity", int(e->getOpacity())},
                                {"fontSize", num(e->getFontSize())}});
        }
        out["elements"] = elements;
    });
    in.add<Layout>([](const Layout& n, json& out) {
        // "backgroundScale9" describes the image, so it appears only together with the image's
        // name.
        if (!n.getBackGroundImageName().empty()) {
            out["background"] = n.getBackGroundImageName();
            out["backgroundScale9"] = n.isBackGroundImageScale9Enabled();
        }
        if (n.isClippingEnabled()) out["clipping"] = true;
    });
    in.add<ScrollView>([](const ScrollView& n, json& out) {
        // Indexed by the direction's integer value, so value 2 prints "horizontal". The names must
        // keep the order of the enum, and a direction added there needs a name here.
        static const char* const kDirections[] = {"none", "vertical", "horizontal", "both"};
        const Layout* inner = n.getInnerContainer();
        out["direction"] = kDirections[static_cast<int>(n.getDirection())];
        out["bounce"] = n.isBounceEnabled();
        out["innerPosition"] = {num(inner->getPositionX()), num(inner->getPositionY())};
        out["innerSize"] = {num(inner->getContentSize().width), num(inner->getContentSize().height)};
    });
    in.add<ListView>([](const ListView& n, json& out) {
        out["itemsMargin"] = num(n.getItemsMargin());
        // Counts the items only; their own fields appear where the tree walk reaches them as
        // nodes.
        out["itemCount"] = n.getItems().size();
    });
    in.add<PageView>([](const PageView& n, json& out) {
        out["currentPage"] = n.getCurrentPageIndex();
        out["pageCount"] = n.getPages().size();
        out["scrollThreshold"] = num(n.getScrollThreshold());
    });
}

}  // namespace EngineNodeFields
