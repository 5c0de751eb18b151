/*
 * Keeps a list of target and member-function pairs for each widget message and calls them when
 * that message is sent. The first registration for a message creates its list, and the destructor
 * frees them all.
 */
#include "app/CUiManage.h"

CUiManage* CUiManage::getInstance() {
    static CUiManage instance;
    return &instance;
}

CUiManage::~CUiManage() {
    for (auto& [kind, list] : m_handlers) {
        list->clear();
        delete list;
    }
    m_handlers.clear();
}

int CUiManage::sendMessage(WIDGET_MSG msg, void* data) {
    auto it = m_handlers.find(msg);
    if (it == m_handlers.end()) return 0;
    // Handlers run inside this call, in the order they were registered. The result is 0 whether or
    // not anyone was listening.
    for (const tagMsgCb& cb : *it->second) {
        if (cb.target && cb.handler) (cb.target->*cb.handler)(msg, data);
    }
    return 0;
}

int CUiManage::registerMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target) {
    auto it = m_handlers.find(msg);
    if (it == m_handlers.end()) it = m_handlers.emplace(msg, new std::list<tagMsgCb>()).first;
    it->second->emplace_back(target, handler);
    return 0;
}

int CUiManage::unRegisterMessage(WIDGET_MSG msg, MsgHandler handler, engine::Ref* target) {
    auto it = m_handlers.find(msg);
    if (it == m_handlers.end()) return 0;
    auto& list = *it->second;
    for (auto cb = list.begin(); cb != list.end(); ++cb) {
        // Only the first match goes, so a pair registered twice needs two calls to disappear.
        if (cb->handler == handler && cb->target == target) {
            list.erase(cb);
            break;
        }
    }
    return 0;
}

// A list emptied by unregistering stays in the map, so 0 covers both that and a message never
// registered.
size_t CUiManage::handlerCount(WIDGET_MSG msg) const {
    auto it = m_handlers.find(msg);
    return it == m_handlers.end() ? 0 : it->second->size();
}
