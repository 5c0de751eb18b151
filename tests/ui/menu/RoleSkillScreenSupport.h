// The role and the skill screens as their shared tests drive them: one
// fixture opens either (popup 108 or 107) and reads either's page of an id
// through the same questions, so a behaviour both screens share is one table
// of cases over the two.
#pragma once
#include <string>

#include "data/RoleUpManager.h"
#include "data/SkillUpConfigManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "ui/UiTestSupport.h"
#include "ui/menu/CRoleWidget2.h"
#include "ui/menu/CSkillWidget2.h"

namespace roleskilltest {

enum class Kind { Role, Skill };

inline const char* nameOf(Kind kind) { return kind == Kind::Role ? "role" : "skill"; }

// One open screen of either kind.
struct Screen {
    Kind kind;
    CRoleWidget2* role = nullptr;
    CSkillWidget2* skill = nullptr;

    bool open() const { return role || skill; }
    int shownId() const { return role ? role->getShowRoleId() : skill->getShowSkillId(); }
    engine::ui::Layout* page(int id) const { return role ? roleView(id).page : skillView(id).page; }
    engine::ui::Layout* attrPanel(int id) const { return role ? roleView(id).attrPanel : skillView(id).attrPanel; }
    engine::ui::Button* action(int id) const { return role ? roleView(id).actionButton : skillView(id).actionButton; }
    engine::ui::Button* max(int id) const { return role ? roleView(id).maxButton : skillView(id).maxButton; }
    // The avatar or the list button of the strip.
    engine::ui::Button* stripButton(int id) const { return role ? roleView(id).avatar : skillView(id).listButton; }
    std::string levelDigits(int id) const {
        engine::ui::Layout* box = role ? roleView(id).levelNode : skillView(id).levelBox;
        return static_cast<engine::LabelAtlas*>(box->getChildByTag(id))->getString();
    }
    // The strip button's picture of an owned id.
    std::string ownedPicture(int id) const {
        return (role ? "roleskill/touxiang_" : "roleskill/skill_") + std::to_string(id) + "_01.png";
    }
    template <class F>
    void forEachPage(F&& f) const {
        if (role)
            for (const auto& [id, v] : role->getViews()) f(id, v.page, v.avatar);
        else
            for (const auto& [id, v] : skill->getViews()) f(id, v.page, v.listButton);
    }
    void remove() const {
        if (role) role->removeFromParent();
        else skill->removeFromParent();
    }

private:
    const CRoleWidget2::tagView& roleView(int id) const { return role->getViews().at(id); }
    const CSkillWidget2::tagView& skillView(int id) const { return skill->getViews().at(id); }
};

class RoleSkillTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        user().setGuideStep(5, true);  // past the role screen's guide
    }

    // Opens popup `popupId` with `param` and lets its first frame pass; the
    // sounds and messages of opening are dropped.
    template <class W>
    W* openScreen(int popupId, const int* param) {
        CUiManage::getInstance()->show(popupId, UI_OPERATOR_SHOW, param);
        auto* screen = popup<W>(popupId);
        frames(1);
        sounds();
        recorder->clear();
        return screen;
    }
    Screen open(Kind kind, const int* param) {
        Screen s{kind};
        if (kind == Kind::Role) s.role = openScreen<CRoleWidget2>(UI_POPUP_ROLE, param);
        else s.skill = openScreen<CSkillWidget2>(UI_POPUP_SKILL, param);
        return s;
    }
    Screen open(Kind kind, int id) { return open(kind, &id); }

    // A new player past the guide.
    static void newPlayer() {
        user().initDefaultUserData();
        user().setGuideStep(5, false);
    }
    // The profile's level of an id: 0 for a role not owned, 1 for a skill not owned.
    static int level(Kind kind, int id) {
        if (kind == Kind::Skill) return user().getSkillLevel(id);
        const _role_user* owned = user().getRoleUser(id);
        return owned ? owned->level : 0;
    }
    static int highest(Kind kind, int id) {
        DataManager* dm = DataManager::getInstance();
        return (kind == Kind::Role ? dm->getRoleUpManager()->getMaxRoleupID(id)
                                   : dm->getSkillUpConfigManager()->getMaxSkillUpID(id)) %
               100;
    }
    static int selected(Kind kind) { return kind == Kind::Role ? user().getCurSelRole() : user().getCurSkill(); }
    static int changedMessage(Kind kind) { return kind == Kind::Role ? MSGDATA_ROLE_CHANGED : MSGDATA_SKILL_CHANGED; }
    static int chosenMessage(Kind kind) { return kind == Kind::Role ? MSGDATA_ROLE_CHOSEN : MSGDATA_SKILL_CHOSEN; }
    static void unlockFree(Kind kind, int id) {
        if (kind == Kind::Role) user().unlockRole(id, true, false);
        else user().unlockSkill(id, true, false);
    }
};

}  // namespace roleskilltest
