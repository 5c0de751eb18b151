// The base of the UI widget kit.
//
// A widget is a node with its own one-by-one touch listener (swallowing by
// default), registered while touch is enabled. A touch is claimed only when
// the widget and every ancestor are visible, the widget is enabled and
// touch-enabled, and the touch lands on its content rectangle through the
// real transforms (scale and rotation about the anchor) and inside every
// clipping ancestor (scroll, list and page views clip their items).
//
// Touch events to the widget's callback: BEGAN on the claim; MOVED while the
// finger moves; on release ENDED when the finger is still on the widget,
// CANCELED when it slid off (or the widget was disabled or hidden meanwhile). A widget
// inside a scroll container (scroll, list or page view) tells the nearest
// one about its touch; when the finger travels further than
// kDragHandOffDistance along the container's scroll axis, the container
// takes the touch over and scrolls, and the widget gets CANCELED and nothing
// after it, so a drag that starts on a button never presses it.
//
// A callback may remove (and release) its own widget, or its container: the
// widget holds itself and its container for the length of the call.
//
// Internal renderers (a button's pictures and title, a layout's background,
// a check box's pictures, a bar) are not children: they are drawn with the
// widget but removing all children keeps them. Only what the game adds
// appears in getChildren().
//
// Size: a widget that shows a picture takes the picture's size until the
// game sets a size (setContentSize) or enables nine-slice; from then on the
// size is the game's (ignoreContentAdaptWithSize(true) returns to the
// picture's size).
//
// Anchor: the centre, except layouts and the views built on them (lower-left).
#pragma once
#include <functional>
#include <string>

#include "engine/core/EventListenerTouch.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a file, or a frame of the loaded sheets.
    enum class TextureResType { LOCAL, PLIST };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // How far (design units, along the scroll axis) a finger must travel
    // before the enclosing scroll container takes the touch from a child.
    static constexpr float kDragHandOffDistance = 10.f;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- touch ----------------------------------------------------------------
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touch; it shows its disabled picture when it
    // has one.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright is the look of an enabled widget (set by setEnabled as well).
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look while a finger is down on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a world point would be claimed right now (visibility, enabled,
    // touch enabled, content rectangle, clipping ancestors).
    bool canClaimTouchAt(const Vec2& worldPoint) const;
    // The content-rectangle test alone (through the real transforms).
    virtual bool containsWorldPoint(const Vec2& worldPoint) const;
    // Whether every clipping ancestor contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // The touch listener (nullptr until touch is first enabled).
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    // --- size -----------------------------------------------------------------
    void setContentSize(const Size& size) override;
    // true: the size follows the shown picture; false: the size set by the game.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // The size of the picture the widget shows ((0,0) without one).
    virtual Size getVirtualRendererSize() const { return Size(); }

    // --- engine hooks ----------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void visit(RenderList& list, const AffineTransform& parentTransform) override;
    // A widget paints through its renderers and children only: its extent is
    // the renderers' (each reports its changes here).
    void draw(RenderList&, const AffineTransform&) final {}
    DrawExtent getDrawExtent() const final;

    // --- scroll containers -----------------------------------------------------
    // True for scroll, list and page views.
    virtual bool isScrollContainer() const { return false; }
    // Called on the nearest scroll container with each touch step of a child
    // widget (`sender`).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The container takes the touch from this widget: the widget drops its
    // claim and reports CANCELED.
    void loseTouchToContainer(Touch* touch);
    // The nearest ancestor that is a scroll container, or nullptr.
    Widget* findScrollContainer() const;

    // Texture name helpers for the subclasses' dumps.
    static const char* resTypeName(TextureResType type) { return type == TextureResType::PLIST ? "frame" : "file"; }

public:
    // Public for two-phase creation; use create().
    Widget();

    // The internal renderers, in draw order (see addRenderer).
    const RefVector<Node>& getRenderers() const { return renderers_; }

protected:
    // Internal renderers: drawn with the widget (before its children), kept
    // through removeAllChildren, not listed as children.
    void addRenderer(Node* renderer);
    // As addRenderer, at `index` in the draw order (clamped to the end).
    void insertRenderer(size_t index, Node* renderer);
    void removeRenderer(Node* renderer);
    // A picture node of `name` (a nine-slice one when `scale9`), or nullptr
    // when the picture cannot be found (logged once per name).
    static Node* createPicture(const std::string& name, TextureResType type, bool scale9);
    // Places a renderer at the centre of the widget (anchor centre).
    void centreRenderer(Node* renderer) const;

    // Sets the size without marking it as the game's own.
    void applyContentSize(const Size& size);
    // After any size change.
    virtual void onSizeChanged() {}
    // The widget shows a picture whose size it should take (while adapting).
    void adaptToRendererSize(const Size& pictureSize);
    // Look changes: bright / highlighted / enabled.
    virtual void onPressStateChanged() {}

    // Touch steps; subclasses extend (call the base).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The events themselves.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void sendTouchEvent(TouchEventType type);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool ignoreSize_ = true;
    // The touch this widget holds (-1 none) and whether a container took it.
    int touchId_ = -1;
    bool touchLost_ = false;

private:
    void registerListener();
    void unregisterListener();

    TouchCallback touchCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefVector<Node> renderers_;
};

}  // namespace engine::ui
