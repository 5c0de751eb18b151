/*
 * Creates an autoreleased list, or deletes it and returns null when init fails.
 */
#include "ui/league/CNewListview.h"

CNewListview* CNewListview::create() {
    auto* list = new CNewListview();
    if (list->init()) {
        list->autorelease();
        return list;
    }
    delete list;
    return nullptr;
}
