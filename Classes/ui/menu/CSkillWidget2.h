// The skill screen (popup 107): every skill of the skill table as a button
// in a list, one skill's page at a time. The action button unlocks a skill
// not owned, levels up the selected role's skill and selects any other
// owned skill for the selected role; the one-key button raises a skill to
// its highest level, owned or not. Changes go through the profile and are
// told to the start screen (refresh 13 after a level change, 14 after a
// selection, 12 on close; an unlock tells nothing); a shortage opens popup
// 102. It listens to message 6 (a skill granted elsewhere).
#pragma once
#include <map>

#include "bus/CUiManage.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CSkillWidget2 : public engine::PaintsNothing<engine::Layer> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    // The widgets of one skill; borrowed from the node tree.
    struct tagView {
        engine::ui::Layout* page = nullptr;
        engine::ui::Layout* attrPanel = nullptr;
        engine::ui::Layout* levelBox = nullptr;
        engine::ui::Button* listButton = nullptr;
        engine::ui::Button* actionButton = nullptr;
        engine::ui::Button* maxButton = nullptr;
    };

    // -1 shows the first skill by id; an id the table lacks does the same.
    static CSkillWidget2* createWithSkillId(int skillId);
    ~CSkillWidget2() override;
    virtual bool initWithSkillId(int skillId);

    int handleMsg(WIDGET_MSG msg, void* data);

    void touchSkillList(engine::Ref* sender, TouchType type);
    void touchUp(engine::Ref* sender, TouchType type);
    void touchMaxUp(engine::Ref* sender, TouchType type);
    void touchClose(engine::Ref* sender, TouchType type);

    void doUnlock(bool free);
    void doToMax(bool);

    void updataSkillState(int skillId, engine::ui::Button* button);
    void updataSkillAttr(int skillId, engine::ui::Layout* panel);
    engine::ui::Button* initMaxInfo(int skillId, engine::ui::Layout* box);
    void updateMaxBtState(engine::ui::Button* button);
    void updateSelectBtState(engine::ui::Button* button, bool owned);
    void updataView(int skillId);

    int getShowSkillId() const { return m_showSkillId; }
    const std::map<int, tagView>& getViews() const { return m_views; }
    engine::ui::Button* getCloseButton() const { return m_closeButton; }

private:
    void buildPage(int skillId, engine::ui::Layout* panel, engine::ui::Layout* list, float& listX);

    std::map<int, tagView> m_views;
    int m_showSkillId = -1;
    engine::ui::Button* m_closeButton = nullptr;
};
