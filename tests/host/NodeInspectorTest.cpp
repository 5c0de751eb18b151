// The node dump: the common fields of every node, the fields of each class a
// node is an instance of (bases first), and the children in child order.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "NodeInspector.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/draw/Layer.h"
#include "engine/draw/LayerColor.h"

namespace {

using engine::Node;

// A node class with one field of its own, which reaches a dump through the writer that the fixture
// registers for it.
class PanelWidget : public engine::Node {
public:
    static PanelWidget* create() { return engine::createAutoreleased<PanelWidget>(); }
    std::string text = "面板";
};

// Adds no field, so a "text" in its dump can only come from the writer registered for PanelWidget.
class WidePanel : public PanelWidget {
public:
    static WidePanel* create() { return engine::createAutoreleased<WidePanel>(); }
};

class NodeInspectorTest : public ::testing::Test {
protected:
    // Both writers set "kind", so the value left in a dump tells which of them ran last. The
    // director is one shared instance, hence the reset before and after each test.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        inspector.add<PanelWidget>([](const PanelWidget& n, nlohmann::json& out) {
            out["text"] = n.text;
            out["kind"] = "panel";
        });
        inspector.add<WidePanel>([](const WidePanel&, nlohmann::json& out) { out["kind"] = "wide"; });
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    NodeInspector inspector;
};

TEST_F(NodeInspectorTest, TreeListsStateAndChildrenInOrder) {
    auto* root = Node::create();
    root->setTag(3);
    auto* panel = PanelWidget::create();
    panel->setPosition(0.1f, -0.0001f);
    panel->setScale(0.5f, -1.f);
    // z 2 goes in first and z 1 second, yet the Layer is expected at index 0: child order follows
    // z, not the order of adding.
    root->addChild(panel, 2, 9);
    root->addChild(engine::Layer::create(), 1);
    const nlohmann::json tree = inspector.tree(*root);
    EXPECT_EQ(tree["class"], "Node");
    EXPECT_EQ(tree["tag"], 3);
    ASSERT_EQ(tree["children"].size(), 2u);
    EXPECT_EQ(tree["children"][0]["class"], "Layer");
    const auto& p = tree["children"][1];
    EXPECT_EQ(p["class"], "PanelWidget");
    EXPECT_EQ(p["text"], "面板");
    EXPECT_EQ(p["tag"], 9);
    EXPECT_EQ(p["z"], 2);
    // Compared as text, because -0.0 equals 0.0 as a number and 0.1f widened to double is not
    // exactly 0.1.
    EXPECT_EQ(p["position"].dump(), "[0.1,0.0]");
    EXPECT_EQ(p["scale"].dump(), "[0.5,-1.0]");
    EXPECT_EQ(p["visible"], true);
    EXPECT_EQ(p["opacity"], 255);
    EXPECT_EQ(p["children"].size(), 0u);
    for (const char* key : {"anchor", "size", "rotation"}) EXPECT_TRUE(p.contains(key)) << key;
}

TEST_F(NodeInspectorTest, SubclassGetsItsBasesFieldsThenItsOwn) {
    auto* wide = WidePanel::create();
    const nlohmann::json state = inspector.state(*wide);
    EXPECT_EQ(state["class"], "WidePanel");
    EXPECT_EQ(state["text"], "面板") << "the base's fields";
    EXPECT_EQ(state["kind"], "wide") << "the subclass's own, added later, win";
    EXPECT_FALSE(state.contains("children"));
    EXPECT_EQ(inspector.state(*PanelWidget::create())["kind"], "panel");
}

TEST_F(NodeInspectorTest, EngineClassesAreKnownFromTheStart) {
    auto* layer = engine::LayerColor::create(engine::Color4B(10, 20, 30, 255), 40.f, 30.f);
    ASSERT_TRUE(layer);
    // A fresh inspector without the fixture's two writers, so "color" and "size" come from what it
    // knows when constructed.
    const nlohmann::json state = NodeInspector().state(*layer);
    EXPECT_EQ(state["class"], "LayerColor");
    EXPECT_EQ(state["color"].dump(), "[10,20,30]");
    EXPECT_EQ(state["size"].dump(), "[40.0,30.0]");
    EXPECT_FALSE(state.contains("kind")) << "only the classes it is an instance of";
}

// -0.0001 rounds to a zero that would keep its minus sign, hence the expected 0.0; 1.23456 goes up
// to 1.235.
TEST(NodeInspectorNumberTest, RoundsToThreeDecimalsWithoutNegativeZero) {
    struct Case {
        float in;
        const char* out;
    };
    for (const Case& c : {Case{0.1f, "0.1"}, Case{-0.0001f, "0.0"}, Case{1.23456f, "1.235"}, Case{-2.5f, "-2.5"}})
        EXPECT_EQ(nlohmann::json(NodeInspector::number(c.in)).dump(), c.out) << c.in;
}

}  // namespace
