#include "ui/rewards/CTaskView.h"

CTaskView* CTaskView::create() { return engine::createAutoreleased<CTaskView>(); }

bool CTaskView::init() {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(542.f, 460.f));
    return true;
}
