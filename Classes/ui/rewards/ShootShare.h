// Sharing a picture of part of the screen.
//
// SEAM: the screenshot, its crop and the copy into the shared folder are not
// built yet; ShootShare opens the share menu with an empty picture path, which
// shares the web picture for the current role and skill (the same fallback a
// failed copy takes). It writes no file and touches no saved data.
#pragma once
#include "engine/core/Types.h"

void ShootShare(const engine::Rect& rect);
