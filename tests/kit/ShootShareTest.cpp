// The screenshot share: a cropped picture of the running scene saved in the
// writable folder, copied into the device folder inside it, and handed to the
// share menu; a copy that cannot be made shares the web picture instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/SDKDelegateUmengMobClick.h"
#include "common/DecodedImage.h"
#include "engine/platform/FileUtils.h"
#include "ui/UiTestSupport.h"
#include "kit/ShootShare.h"

namespace {

namespace fs = std::filesystem;

// Only the openShare hook is set. It notes the picture path of each share, so the size of
// pictures_ is also the number of shares.
class ShootShareTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SDKDelegateUmengMobClick::ShareClient share;
        share.openShare = [this](const std::string&, const std::string& picture,
                                 SDKDelegateUmengMobClick::ShareClient::Result) { pictures_.push_back(picture); };
        SDKDelegateUmengMobClick::setShareClient(std::move(share));
        // Starts without a device folder, so a copy found later was made by this test.
        fs::remove_all(DeviceRoot());
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is.
        SDKDelegateUmengMobClick::setShareClient({});
        fs::remove_all(DeviceRoot());
        UiTest::TearDown();
    }
    // Reads the whole file in binary mode, so no byte is changed on the way. A file that cannot be
    // opened gives an empty string.
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> pictures_;
};

TEST_F(ShootShareTest, TheCroppedShotIsCopiedIntoTheDeviceFolderAndShared) {
    // The picture is taken in a coming frame. Sharing at once would hand on a path whose file is
    // not yet written.
    ShootShare(engine::Rect(285, 170, 714, 298));
    EXPECT_TRUE(pictures_.empty()) << "the share waits for the file";
    frames(1);
    const std::string saved = engine::FileUtils::getInstance()->getWritablePath() + "/_tempshoot_.jpg";
    const std::string copy = DeviceRoot() + "qmvxdata/_shareShoot_.jpg";
    ASSERT_EQ(pictures_.size(), 1u);
    // Paths are compared in normal form because joining folder and name can leave a double slash.
    EXPECT_EQ(fs::path(pictures_[0]).lexically_normal(), fs::path(copy).lexically_normal());
    // Needed before the comparison below: two unreadable files would both give empty strings and
    // count as equal.
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(bytesOf(copy), bytesOf(fs::path(saved).lexically_normal().string())) << "a byte-for-byte copy";
    const decodedimage::Image picture = decodedimage::decodeJpeg(bytesOf(copy));
    // The picture has exactly the rectangle's 714 by 298, so the crop is saved without scaling.
    EXPECT_EQ(picture.width, 714);
    EXPECT_EQ(picture.height, 298);
    // rfind() with position 0 can match only at the very start, so a result of 0 means the copy's
    // path begins with the writable folder.
    EXPECT_EQ(fs::path(copy).lexically_normal().string().rfind(
                  fs::path(engine::FileUtils::getInstance()->getWritablePath()).lexically_normal().string(), 0),
              0u)
        << "the device root lies inside the writable folder";
}

TEST_F(ShootShareTest, ANegativeRectangleSharesTheWholeScreen) {
    // One negative side is enough: the height of 100 is valid, yet the whole 1280 by 720 screen is
    // saved.
    ShootShare(engine::Rect(0, 0, -1, 100));
    frames(1);
    ASSERT_EQ(pictures_.size(), 1u);
    const decodedimage::Image picture = decodedimage::decodeJpeg(bytesOf(DeviceRoot() + "qmvxdata/_shareShoot_.jpg"));
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
}

TEST_F(ShootShareTest, AFileThatCannotBeCopiedSharesTheWebPicture) {
    // The callback is called directly with a path that has no file, which makes the copy fail
    // without taking a screenshot. One share must still go out.
    ScreenShootCallBack(nullptr, engine::FileUtils::getInstance()->getWritablePath() + "/no_such_shot.jpg");
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_EQ(pictures_[0].find("_shareShoot_"), std::string::npos) << pictures_[0];
}

TEST_F(ShootShareTest, ALinkPlantedAtTheCopyOrItsFolderIsRefusedWithOneLine) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath() + "/";
    const std::string shot = writable + "shot.jpg";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the callback copies it.
    std::ofstream(shot, std::ios::binary) << "new picture";
    const fs::path outside = fs::path(writable) / "outside";
    fs::create_directories(outside);
    const fs::path precious = outside / "precious.txt";
    // One obstacle: link is where the symbolic link is placed, and target is what a write through
    // it would reach.
    struct Plant {
        const char* what;
        fs::path link;
        fs::path target;
    };
    // Following the first link would overwrite precious.txt; following the second would put a new
    // file into the outside folder. Both results are checked below.
    const std::vector<Plant> plants = {
        {"the copy", DeviceRoot() + "qmvxdata/_shareShoot_.jpg", precious},
        {"its folder", DeviceRoot() + "qmvxdata", outside},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        // Clears the previous link, which remove_all() deletes without following it. Only the
        // link's parent is then created, since create_symlink() fails if the link's own path
        // already exists.
        fs::remove_all(DeviceRoot());
        fs::create_directories(fs::path(p.link).parent_path());
        std::ofstream(precious, std::ios::binary) << "keep me";
        fs::create_symlink(p.target, p.link);
        pictures_.clear();
        // Emptied so that the single log line expected below is the one from this callback.
        logs_.clear();
        ScreenShootCallBack(nullptr, shot);
        EXPECT_EQ(bytesOf(precious.string()), "keep me");
        EXPECT_FALSE(fs::exists(outside / "_shareShoot_.jpg"));
        ASSERT_EQ(pictures_.size(), 1u);
        EXPECT_EQ(pictures_[0].find("_shareShoot_"), std::string::npos) << "the web picture instead: " << pictures_[0];
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find("is a symbolic link"), std::string::npos) << logs_[0];
    }
}

}  // namespace
