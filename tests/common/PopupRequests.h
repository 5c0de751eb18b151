// Records every popup the popup manager builds while the object lives (the
// ids in order), through the popup table's stand-in hook; the popups are
// still built by the table as usual.
#pragma once
#include <algorithm>
#include <vector>

#include "app/UiPopupTable.h"

namespace popuprequests {

class PopupRequests {
public:
    PopupRequests() {
        UiPopupTable::setStandIn([this](int id, const void*) -> engine::Node* {
            ids_.push_back(id);
            return nullptr;
        });
    }
    ~PopupRequests() { UiPopupTable::setStandIn(nullptr); }
    PopupRequests(const PopupRequests&) = delete;
    PopupRequests& operator=(const PopupRequests&) = delete;

    // How many times popup `id` was built.
    int count(int id) const { return static_cast<int>(std::count(ids_.begin(), ids_.end(), id)); }
    const std::vector<int>& ids() const { return ids_; }

private:
    std::vector<int> ids_;
};

}  // namespace popuprequests
