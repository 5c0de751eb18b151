/*
 * Opens, shows, hides and removes popups, and delivers messages to registered member functions.
 * The scene is the record of what is open: show looks for a child tagged with the popup id and
 * asks the installed table for a new one only when it finds none. Handlers are stored as plain
 * target pointers with a member function, so a target must unregister before it is destroyed.
 */
#include "bus/CUiManage.h"

#include "engine/core/Action.h"
#include "engine/core/Scene.h"
#include "engine/platform/ServiceSlot.h"

CUiManage* CUiManage::getInstance() { return engine::ServiceSlot<CUiManage>::current(); }

void CUiManage::show(int id, int op, const void* param, engine::Scene* scene) {
    if (!scene) scene = m_activeScene;
    if (!scene) return;
    if (engine::Node* existing = scene->getChildByTag(id)) {
        if (op == UI_OPERATOR_SHOW) existing->setVisible(true);
        else if (op == UI_OPERATOR_HIDE) existing->setVisible(false);
        else scene->removeChildByTag(id, true);
        return;
    }
    // Until setPopupTable has been called m_make is null and nothing opens.
    engine::Node* popup = m_make ? m_make(id, param) : nullptr;
    if (!popup) return;
    scene->addChild(popup);
    popup->setTag(id);
    if (m_growsIn && m_growsIn(id)) {
        popup->setScale(0.5f);
        popup->runAction(engine::ScaleTo::create(0.2f, 1.0f));
    }
}

int CUiManage::sendMessage(WIDGET_MSG msg, void* data) {
    auto it = m_handlers.find(msg);
    if (it == m_handlers.end()) return 0;
    for (const tagMsgCb& cb : it->second) {
        // The handler's result is dropped. data has no type of its own, so sender and handler must
        // agree on it by msg.
        if (cb.target && cb.handler) (cb.target->*cb.handler)(msg, data);
    }
    return 0;
}

int CUiManage::registerMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target) {
    m_handlers[msg].emplace_back(target, handler);
    return 0;
}

int CUiManage::unRegisterMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target) {
    auto it = m_handlers.find(msg);
    if (it == m_handlers.end()) return 0;
    auto& list = it->second;
    for (auto cb = list.begin(); cb != list.end(); ++cb) {
        if (cb->handler == handler && cb->target == target) {
            list.erase(cb);
            break;
        }
    }
    return 0;
}

size_t CUiManage::handlerCount(WIDGET_MSG msg) const {
    auto it = m_handlers.find(msg);
    return it == m_handlers.end() ? 0 : it->second.size();
}
