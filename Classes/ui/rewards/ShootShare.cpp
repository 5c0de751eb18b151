/*
 * Forwards a share request to the SDK delegate's share menu.
 */
#include "ui/rewards/ShootShare.h"

#include "app/SDKDelegateUmengMobClick.h"

void ShootShare(const engine::Rect&) { SDKDelegateUmengMobClick::openShareMenu(""); }
