// The popup manager and widget message bus. Popups open by id on the active
// scene (or a given one); screens register a member function for a message
// kind, and any code sends a kind with a data pointer that is delivered at
// once, in registration order, to every handler of it.
#pragma once
#include <cstddef>
#include <list>
#include <map>

#include "engine/core/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The popup ids of CUiManage::show (the popup's tag on its scene).
enum UiPopupId {
    UI_POPUP_START = 100,
    UI_POPUP_SHOP = 101,
    UI_POPUP_TIP_SHOP = 102,
    UI_POPUP_TASK = 103,
    UI_POPUP_EMAIL = 104,
    UI_POPUP_SIGN_IN = 105,
    UI_POPUP_SET = 106,
    UI_POPUP_SKILL = 107,
    UI_POPUP_ROLE = 108,
    UI_POPUP_NONE_109 = 109,
    UI_POPUP_AWARD_EGG = 110,
    UI_POPUP_PAPER = 111,
    UI_POPUP_GROUP = 112,
    UI_POPUP_DAILY_RANK = 113,
    UI_POPUP_DAILY_AWARD = 114,
    UI_POPUP_VIP = 115,
    UI_POPUP_SHOW_PAY = 116,
    UI_POPUP_CODE = 119,
};

// What show does to a popup that is already on the scene.
enum UiOperator {
    UI_OPERATOR_SHOW = 0,
    UI_OPERATOR_HIDE = 1,
    UI_OPERATOR_REMOVE = 2,  // and any other value
};

// Message kinds a handler registers for.
enum WIDGET_MSG {
    WIDGET_MSG_START_REFRESH = 2,  // data: MSGDATA*
    WIDGET_MSG_RELAY_RESUME = 4,   // data: null
    WIDGET_MSG_MAIL_ANSWERED = 5,  // data: int* mail id
    WIDGET_MSG_SKILL_GRANTED = 6,  // data: int* skill id
};

// What a start-screen refresh (kind 2) concerns.
enum MsgDataId {
    MSGDATA_TASK_CLOSED = 10,
    MSGDATA_ROLE_CHANGED = 11,
    MSGDATA_ROLE_CHOSEN = 12,
    MSGDATA_SKILL_CHANGED = 13,
    MSGDATA_SKILL_CHOSEN = 14,
    MSGDATA_LEAGUE = 15,
    MSGDATA_TOOL_COUNT = 16,
    MSGDATA_DAILY_TASK = 17,
    MSGDATA_DAILY_BADGE = 18,
    MSGDATA_ROLES_ALL = 19,
    MSGDATA_MAIL_BADGE = 20,
    MSGDATA_GUIDE_ROLE = 23,
};

// The payload of kind 2. Built on the sender's stack just before sending;
// it and what it points to live only during the send.
class MSGDATA {
public:
    MSGDATA(int msgId, void* data) : m_msgId(msgId), m_data(data) {}
    int getMsgId() const { return m_msgId; }
    void* getData() const { return m_data; }

private:
    int m_msgId;
    void* m_data;
};

class CUiManage : public engine::Ref {
public:
    using MsgHandler = int (engine::Ref::*)(WIDGET_MSG, void*);

    // One registered handler.
    struct tagMsgCb {
        tagMsgCb(engine::Ref* target_, MsgHandler handler_) : target(target_), handler(handler_) {}
        engine::Ref* target;
        MsgHandler handler;
    };

    // The game context's manager.
    static CUiManage* getInstance();

    // The scene popups open on when show names none; null clears it.
    void setActiveScene(engine::Scene* scene) { m_activeScene = scene; }
    engine::Scene* getActiveScene() const { return m_activeScene; }

    // What each popup id creates (autoreleased; null for an id without a
    // popup) and whether it grows in: the shell's popup table, which the
    // shell installs at start, as the screens it opens sit above this bus.
    using PopupMaker = engine::Node* (*)(int id, const void* param);
    using PopupGrowsIn = bool (*)(int id);
    void setPopupTable(PopupMaker make, PopupGrowsIn growsIn) {
        m_make = make;
        m_growsIn = growsIn;
    }

    // Opens popup id on scene (null: the active scene; none: nothing), or
    // applies op to the popup of that id already there. param points to the
    // popup's int parameter, or is null for its default.
    void show(int id, int op = UI_OPERATOR_SHOW, const void* param = nullptr, engine::Scene* scene = nullptr);

    // Always 0. Nobody registered for msg: nothing happens.
    int sendMessage(WIDGET_MSG msg, void* data);
    // Appends; no duplicate check (twice registered, twice called).
    int registerMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target);
    // Removes the first equal entry only.
    int unRegisterMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target);

    // The same for a member of the target's own class.
    template <class T>
    int registerMessage(WIDGET_MSG msg, int (T::*handler)(WIDGET_MSG, void*), T* target) {
        return registerMessage(msg, static_cast<MsgHandler>(handler), static_cast<engine::Ref*>(target));
    }
    template <class T>
    int unRegisterMessage(WIDGET_MSG msg, int (T::*handler)(WIDGET_MSG, void*), T* target) {
        return unRegisterMessage(msg, static_cast<MsgHandler>(handler), static_cast<engine::Ref*>(target));
    }

    // Handlers registered for msg (0 when none).
    size_t handlerCount(WIDGET_MSG msg) const;

    // Made by the game context, which owns it.
    CUiManage() = default;
    ~CUiManage() override = default;

private:
    // Borrowed: the scene clears it in its destructor.
    engine::Scene* m_activeScene = nullptr;
    PopupMaker m_make = nullptr;
    PopupGrowsIn m_growsIn = nullptr;

    // A list per message (stable while a send walks it and handlers come and go).
    std::map<int, std::list<tagMsgCb>> m_handlers;
};
