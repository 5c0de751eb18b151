// The role screen (popup 108): every role of the role table as an avatar in
// a strip, one role's page at a time. The action button unlocks a role not
// owned, levels up the selected role and selects any other owned role; the
// one-key button raises a role to its highest level, owned or not. Changes
// go through the profile and are told to the start screen (refresh 11 after
// a level change or unlock, 12 after a selection); a shortage opens popup
// 102. Every redraw reads the profile and the level rows afresh.
#pragma once
#include <map>

#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
class LoadingBar;
}  // namespace engine::ui
namespace engine {
class Label;
}

class CRoleWidget2 : public engine::PaintsNothing<engine::Layer> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    // The widgets of one role; borrowed from the node tree.
    struct tagView {
        engine::ui::Layout* page = nullptr;
        engine::ui::Layout* attrPanel = nullptr;
        engine::ui::Layout* levelNode = nullptr;
        engine::ui::Button* avatar = nullptr;
        engine::ui::Button* actionButton = nullptr;
        engine::ui::Button* maxButton = nullptr;
        engine::ui::LoadingBar* lifeBar = nullptr;
        engine::Label* coinLabel = nullptr;
        engine::Label* scoreLabel = nullptr;
    };

    // -1 shows the first role by Order; an id the table lacks does the same.
    static CRoleWidget2* createWithRoleId(int roleId);
    ~CRoleWidget2() override;
    virtual bool initWithRoleId(int roleId);

    engine::ui::Button* initMaxInfo(int roleId, engine::ui::Layout* box);
    void updateMaxBtState(engine::ui::Button* button);
    void updataSkillAttr(int roleId, engine::ui::Layout* panel);
    void updataSkillState(int roleId, engine::ui::Button* button);
    void updataView(int roleId);

    void touchSkillList(engine::Ref* sender, TouchType type);
    void touchUp(engine::Ref* sender, TouchType type);
    void touchMaxUp(engine::Ref* sender, TouchType type);
    void touchClose(engine::Ref* sender, TouchType type);

    void doUnlock(bool free);
    void doToMax(bool);

    void showRoleGuide();
    void showUseGuide();
    void finishRoleGuide();

    int getShowRoleId() const { return m_showRoleId; }
    const std::map<int, tagView>& getViews() const { return m_views; }
    engine::ui::Button* getCloseButton() const { return m_closeButton; }

private:
    void buildPage(int roleId, engine::ui::Layout* panel, engine::ui::Layout* strip, float& avatarX);
    void setAvatarOwned(int roleId);

    std::map<int, tagView> m_views;
    int m_showRoleId = -1;
    engine::ui::Button* m_closeButton = nullptr;
};
