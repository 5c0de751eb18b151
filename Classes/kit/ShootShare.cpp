/*
 * Draws the running scene off screen, cuts a rectangle out of it, saves that as a picture and
 * passes it to the share menu. ShootShare starts the chain: ScreenShoot renders into two textures
 * in turn, and once the file is saved ScreenShootCallBack copies it into the device folder. The
 * callback ends in openShareMenu whether or not the copy succeeds, with an empty path on failure.
 */
#include "kit/ShootShare.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/SDKDelegateUmengMobClick.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/RenderTexture.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {
constexpr float kScreenW = 1280.f;
constexpr float kScreenH = 720.f;

// Trailing slashes are cut first, because lstat on "sdcard/" would follow a link and describe the
// folder behind it. A path that does not exist counts as no link.
bool isSymlink(const std::string& path) {
    struct stat st;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Copies from to to in 1024-byte blocks; false when either could not be
// opened. The target is never opened through a symbolic link.
bool copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    // Opened only once the source is open, because O_TRUNC would otherwise empty an earlier copy
    // for nothing. O_NOFOLLOW refuses a link in the last path component only, so the caller checks
    // the folders.
    const int fd = in ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
    FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    // When fdopen fails the descriptor still belongs to this function; after it succeeds, fclose
    // closes both.
    if (fd >= 0 && !out) ::close(fd);
    bool ok = in && out;
    if (ok) {
        char block[1024];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, in)) > 0)
            if (std::fwrite(block, 1, n, out) != n) {
                ok = false;
                break;
            }
    }
    // Closing flushes the buffered bytes, so a full disk may show only here.
    if (out && std::fclose(out) != 0) ok = false;
    if (in) std::fclose(in);
    return ok;
}
}  // namespace

std::string DeviceRoot() {
    std::string root = FileUtils::getInstance()->getWritablePath();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + "sdcard/";
}

void ScreenShoot(ScreenShootDone done, const Rect& rect, const std::string& fileName, bool withAlpha) {
    Rect area = rect;
    // One negative side is enough to select the whole screen.
    if (area.size.width < 0 || area.size.height < 0) area = Rect(0, 0, kScreenW, kScreenH);
    RenderTexture* screen = RenderTexture::create(int(kScreenW), int(kScreenH));
    RenderTexture* cropped = RenderTexture::create(int(area.size.width), int(area.size.height));
    if (!screen || !cropped) {
        log("screenshot: no picture of %g x %g", area.size.width, area.size.height);
        return;
    }
    screen->beginWithClear(0, 0, 0, 0);
    if (Scene* running = Director::getInstance()->getRunningScene()) screen->record(running);
    screen->end();

    Sprite* part = Sprite::createWithTexture(screen->getTexture(), area);
    part->setAnchorPoint(Vec2(0, 0));
    part->setPosition(Vec2(0, 0));
    part->setFlippedY(true);
    cropped->beginWithClear(0, 0, 0, 0);
    cropped->record(part);
    cropped->end();

    // Without a file name the function ends here and done is not called.
    if (fileName.empty()) return;
    cropped->saveToFile(fileName, withAlpha, [done](RenderTexture* texture, const std::string& path) {
        if (done) done(texture, path);
    });
}

void ShootShare(const Rect& rect) { ScreenShoot(ScreenShootCallBack, rect, "_tempshoot_.jpg", false); }

void ScreenShootCallBack(RenderTexture*, const std::string& savedPath) {
    FileUtils* files = FileUtils::getInstance();
    std::string folder = DeviceRoot() + "qmvxdata/";
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder)) {
        folder = DeviceRoot();
        if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    }
    // The name is fixed, so each share overwrites the copy of the one before.
    const std::string copy = folder + "_shareShoot_.jpg";
    // A link planted in the device folder would have the copy written over its target.
    for (const std::string& path : {DeviceRoot(), folder, copy}) {
        // With the fallback folder the first two paths are the same and are merely checked twice.
        if (isSymlink(path)) {
            log("share: %s is a symbolic link; the shot is not copied there", path.c_str());
            SDKDelegateUmengMobClick::openShareMenu("");
            return;
        }
    }
    if (copyFile(savedPath, copy)) {
        SDKDelegateUmengMobClick::openShareMenu(copy);
    } else {
        log("share: cannot copy %s to %s", savedPath.c_str(), copy.c_str());
        SDKDelegateUmengMobClick::openShareMenu("");
    }
}
