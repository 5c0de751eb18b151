/*
 * Logs the caption and returns 0; the award list and onClose go unused.
 */
#include "ui/rewards/AwardGrant.h"

#include "engine/platform/Log.h"

int getAwardById(std::string caption, const AwardList& awards, std::function<void()> onClose) {
    engine::log("award granting is not built yet (%s)", caption.c_str());
    return 0;
}
