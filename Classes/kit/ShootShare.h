// Sharing a picture of part of the screen: a screenshot of the running scene,
// cropped to a rectangle and saved in the writable folder, then copied into
// the device's shared folder and handed to the share menu.
//
// The device root "/sdcard/" is a folder inside the writable folder on the
// desktop (DeviceRoot), so nothing is ever created at the host's filesystem
// root.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class RenderTexture;
}

using ScreenShootDone = std::function<void(engine::RenderTexture*, const std::string& savedPath)>;

// Renders the running scene, crops rect (a negative width or height: the
// whole 1280 x 720 screen) and, when fileName is not empty, saves it in the
// writable folder (PNG with alpha when withAlpha, else JPEG) and calls done
// with the saved file's full path once it is written.
void ScreenShoot(ScreenShootDone done, const engine::Rect& rect, const std::string& fileName, bool withAlpha);

// ScreenShoot with ScreenShootCallBack, "_tempshoot_.jpg" and no alpha.
void ShootShare(const engine::Rect& rect);

// Copies the saved picture to "<device root>/qmvxdata/_shareShoot_.jpg" (or
// "<device root>/_shareShoot_.jpg" when that folder cannot be made) in blocks
// of 1024 bytes and opens the share menu with the copy, or with an empty path
// (the web picture) when the copy could not be made.
void ScreenShootCallBack(engine::RenderTexture* texture, const std::string& savedPath);

// The desktop's stand-in for the device root "/sdcard/": "<writable>/sdcard/".
std::string DeviceRoot();
