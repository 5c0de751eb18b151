// Every screen the game shows, drawn off-screen at a fixed clock and seed and
// compared with its reference picture under tests/e2e/screens/; none of them
// may log a file or frame it could not find.
//
// Each screen is one headless host run in a child process (fresh singletons,
// the game's own logs captured): scenes are reached the way a player reaches
// them (the runner's script), popups through the game's own show call, which
// the child's extra dump `show` makes (`show ID [PARAM]`, or `show rename`,
// `show waitfan`, `show buyfan` for the dialogs the settings and the stamina
// counter open; `show mail` posts a quiz paper's mail as the settlement does,
// `show paper` opens the newest mail's paper; `show toprole`, `show topskill`
// take the selected role or skill to its highest level, as its max button does).
//
// After a deliberate change of the drawing or the sample art, renew the
// references, the gallery in docs/screens/ and docs/run.png with one command:
//   scripts/refresh-screens
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppFactory.h"
#include "GameDumps.h"
#include "Host.h"
#include "bus/CUiManage.h"
#include "common/RunnerProcess.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "e2e/E2eSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/ImageWriter.h"
#include "engine/platform/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/video/Image.h"
#include "kit/CChangeName.h"
#include "ui/league/CRankLayout.h"
#include "ui/rewards/CBuyFan.h"
#include "ui/rewards/CWaitFanWidget.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 1280, kH = 720;
constexpr int kPaperMail = 11;  // the mail kind of quiz paper A
// The references are kept at half size (640 x 360: small in the repository, and
// a label or a button still shows), the gallery's at a quarter (320 x 180).
constexpr int kReference = 2, kGallery = 4;

// A new player: logos, loading, the intro (skipped by four touches), the tutorial run.
const std::string kIntro =
    "frames 210\nseconds 3\ntap 640 360\nframes 1\ntap 640 360\nframes 1\ntap 640 360\nframes 1\n"
    "tap 640 360\nframes 1\n";
// A returning player on the start screen, and a popup over it.
const std::string kMain = "seconds 6\n";
std::string popup(const std::string& what) { return kMain + "dump show " + what + "\nseconds 1\n"; }

struct Screen {
    const char* name;
    bool returning;  // a player past the guide (e2e::returningPlayerRecord), else a new player
    std::string script;
    std::vector<std::string> options = {};
    // For a tutorial screen: the hint picture of the spotlight to stop at; the
    // script is then the tutorial played up to it (and `script` after that).
    const char* spotlight = nullptr;
};

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"logo", false, "frames 90\n"},
        {"loading", false, "seconds 4.5\n"},
        {"intro", false, "frames 210\nseconds 3\n"},
        {"tutorial_run", false, kIntro + "frames 300\n"},
        {"tutorial_spotlight", false, "", {}, "ui_guide_01.png"},
        {"relay", false, "", {}, "ui_guide_27.png"},
        {"settlement", false, "", {}, "ui_guide_20.png"},
        {"run", true, "seconds 12\n", {"--start-run"}},
        {"pause", true, "seconds 10\nbackground\nframes 2\nforeground\nseconds 1\n", {"--start-run"}},
        {"start", true, kMain},
        {"props_panel", true, kMain + "tap 1115 70\nseconds 1\n"},
        {"daily_tasks", true, kMain + "dump show tasks_tab\nseconds 1\n"},
        {"lucky_draw", true, popup("110")},
        {"role", true, popup("108")},
        {"skill", true, popup("107")},
        // A page of a role and of a skill the player does not own: the unlock price on the action button.
        {"role_locked", true, popup("108 1002")},
        {"skill_locked", true, popup("107 1004")},
        // The selected role and skill at their highest level: both buttons say "满级".
        {"role_max", true, kMain + "dump show toprole\n" + popup("108").substr(kMain.size())},
        {"skill_max", true, kMain + "dump show topskill\n" + popup("107").substr(kMain.size())},
        // The shop before the pay-pack offer that follows it 0.2 s later.
        {"shop", true, kMain + "dump show 101\nframes 10\n"},
        {"shortage", true, popup("102")},
        {"vip", true, popup("115")},
        {"sign_in", true, popup("105")},
        {"tasks", true, popup("103")},
        {"mailbox", true, kMain + "dump show mail\n" + popup("104").substr(kMain.size())},
        {"quiz_paper", true, kMain + "dump show mail\n" + popup("paper").substr(kMain.size())},
        {"group", true, popup("112")},
        {"daily_rank", true, popup("113")},
        {"daily_award", true, popup("114")},
        {"settings", true, popup("106")},
        {"change_name", true, popup("106") + "dump show rename\nseconds 1\n"},
        {"gift_code", true, popup("119")},
        {"offer", true, popup("116")},
        {"stamina_wait", true, popup("waitfan")},
        {"stamina_buy", true, popup("buyfan")},
    };
    return all;
}

std::vector<engine::Node*> descendants(engine::Node* root) {
    std::vector<engine::Node*> nodes = {root};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (engine::Node* child : nodes[i]->getChildren()) nodes.push_back(child);
    return nodes;
}

// The child's `dump show WHAT`: the game's own call for that screen.
nlohmann::json show(const std::string& what) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return {{"show", what}, {"error", "no running scene"}};
    engine::Node* added = nullptr;
    UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
    if (what == "mail") {
        // A quiz paper taken in a run, as the settlement posts it.
        profile->pushOneMail(_mailMsg(kPaperMail, "", ""), false);
        return {{"show", what}};
    }
    if (what == "toprole" || what == "topskill") {
        // A player with coins enough for the price.
        const int selected = 1001;
        profile->addCoin(20000, false);
        const int result =
            what == "toprole" ? profile->doRoleUp(selected, true, false) : profile->doSkillUp(selected, true, false);
        if (result != USER_OK) return {{"show", what}, {"error", "level-up refused: " + std::to_string(result)}};
        return {{"show", what}};
    }
    if (what == "paper") {
        if (profile->getMails().empty()) return {{"show", what}, {"error", "no mail"}};
        int id = profile->getMails().rbegin()->first;
        CUiManage::getInstance()->show(UI_POPUP_PAPER, UI_OPERATOR_SHOW, &id);
        return {{"show", what}};
    }
    if (what == "rename") added = CChangeName::create();
    else if (what == "waitfan") added = CWaitFanWidget::create();
    else if (what == "buyfan") added = CBuyFan::create();
    else if (what == "tasks_tab") {
        // The league panel's daily-task tab, pressed as a player would.
        for (engine::Node* node : descendants(running))
            if (auto* panel = dynamic_cast<CRankLayout*>(node))
                for (engine::Node* inner : descendants(panel))
                    if (auto* tab = dynamic_cast<engine::ui::CheckBox*>(inner);
                        tab && tab->getTag() == CRankLayout::kTaskTabTag) {
                        tab->setSelected(true);
                        panel->checkTouch(tab, engine::ui::CheckBox::EventType::SELECTED);
                        return {{"show", what}};
                    }
        return {{"show", what}, {"error", "no league panel"}};
    } else {
        std::istringstream in(what);
        int id = 0, param = 0;
        in >> id;
        const bool hasParam = static_cast<bool>(in >> param);
        CUiManage::getInstance()->show(id, UI_OPERATOR_SHOW, hasParam ? &param : nullptr);
        return {{"show", id}};
    }
    if (added) running->addChild(added);
    return {{"show", what}};
}

struct Shot {
    int status = -1;
    std::string log;  // the error stream: the game's log lines
    std::string out;  // the dumps
    engine::Image image;
    bool loaded = false;
};

// Plays `screen` in a child process and returns its picture and log.
Shot play(const Screen& screen, const fs::path& dir) {
    const fs::path data = dir / "data", script = dir / "script.txt", picture = dir / "shot.png", log = dir / "log.txt",
                   dumps = dir / "out.txt";
    runnerprocess::writeText(script, screen.script + "shot " + picture.string() + "\n");
    std::vector<std::string> args = runnerprocess::headlessArgs(script, data);
    args.insert(args.end(), screen.options.begin(), screen.options.end());
    const pid_t child = fork();
    if (child == 0) {
        // The game's day stamps are local midnights of its zone.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        if (screen.returning) {
            fs::create_directories(data);
            engine::FileUtils::getInstance()->setWritablePath(data.string());
            engine::UserDefault::getInstance()->setStringForKey("defaultuser",
                                                                engine::Base64::encode(e2e::returningPlayerRecord()));
            engine::UserDefault::destroyInstance();
        }
        // The engine's log lines (they go to the error stream by default) collected with the host's.
        std::ostringstream logged;
        engine::setLogSink([&logged](const std::string&, const std::string& text) { logged << text << "\n"; });
        Host host(createApplication);
        registerGameDumps(host);
        host.registerDump("show", true, show, "the game's own call that opens a screen (gallery test)");
        std::ostringstream out, err;
        const int status = host.main(args, out, err);
        std::ofstream(log, std::ios::binary) << logged.str() << err.str();
        std::ofstream(dumps, std::ios::binary) << out.str();
        std::fflush(nullptr);
        _exit(status);
    }
    Shot shot;
    int raw = 0;
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) shot.status = WEXITSTATUS(raw);
    shot.log = runnerprocess::readAll(log);
    shot.out = runnerprocess::readAll(dumps);
    shot.loaded = engine::Image::load(picture.string(), shot.image);
    return shot;
}

// Log lines that say a file or a frame the game asked for is not there.
std::vector<std::string> missingFiles(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& line : runnerprocess::textLines(log))
        for (const char* needle : {"not found", "is missing", "not in any loaded sheet"})
            if (line.find(needle) != std::string::npos) {
                out.push_back(line);
                break;
            }
    return out;
}

// The picture shrunk `factor` times by averaging each factor x factor block.
std::vector<uint8_t> shrunk(const engine::Image& img, int factor) {
    const int w = img.width / factor, h = img.height / factor;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) sum += img.pixel(x * factor + dx, y * factor + dy)[c];
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum / (factor * factor));
            }
    return out;
}

fs::path referenceOf(const std::string& name) {
    return fs::path(TEST_SOURCE_DIR) / "e2e" / "screens" / (name + ".png");
}
const fs::path& docs() {
    static const fs::path dir = fs::path(TEST_SOURCE_DIR).parent_path() / "docs";
    return dir;
}
fs::path galleryOf(const std::string& name) { return docs() / "screens" / (name + ".png"); }

class ScreenGallery : public e2e::RunnerE2eTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The new player's script through the tutorial, touching each spotlight in
    // its hole, up to the first spotlight showing `hint` ("" when none does).
    std::string tutorialUpTo(const std::string& hint) {
        std::string script = kIntro, scene;
        for (int spot = 0; spot < 30; ++spot) {
            const int frames = framesToNextStop(script, scene);
            if (frames <= 0 || scene != "GuideScene") return "";
            script += "frames " + std::to_string(frames) + "\n";
            const e2e::RunResult r = fresh(script + "dump tree\n");
            if (r.lines.empty()) return "";
            const e2e::json& tree = r.lines.back()["tree"];
            if (spotlightHint(tree) == hint) return script;
            int x = 0, y = 0;
            if (!spotlightHole(tree, x, y)) return "";
            script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
            // The relay's first card may be a video offer: the host answers watched.
            if (x == 220 && y == 355) script += "frames 2\nvideo 0\n";
        }
        return "";
    }
};

TEST_P(ScreenGallery, MatchesItsReferenceAndFindsEveryFile) {
    Screen screen = GetParam();
    if (screen.spotlight) {
        const std::string walk = tutorialUpTo(screen.spotlight);
        ASSERT_FALSE(walk.empty()) << "the tutorial never shows " << screen.spotlight;
        screen.script = walk + screen.script;
    }
    const fs::path dir = root_ / "shot";
    fs::create_directories(dir);
    const Shot shot = play(screen, dir);
    ASSERT_EQ(shot.status, 0) << shot.log;
    EXPECT_EQ(shot.out.find("\"error\""), std::string::npos) << "a show dump failed:\n" << shot.out;
    const std::vector<std::string> missing = missingFiles(shot.log);
    EXPECT_TRUE(missing.empty()) << screen.name << " asked for files that are not there:\n"
                                 << [&] {
                                        std::string all;
                                        for (const std::string& line : missing) all += "  " + line + "\n";
                                        return all;
                                    }();
    ASSERT_TRUE(shot.loaded) << "no shot";
    const engine::Image& img = shot.image;
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    const int w = kW / kReference, h = kH / kReference;
    const std::vector<uint8_t> half = shrunk(img, kReference);
    if (const char* update = std::getenv("UPDATE_REFERENCE_IMAGES"); update && *update == '1') {
        fs::create_directories(referenceOf(screen.name).parent_path());
        fs::create_directories(galleryOf(screen.name).parent_path());
        ASSERT_TRUE(engine::ImageWriter::writePng(referenceOf(screen.name).string(), w, h, half.data()));
        const std::vector<uint8_t> small = shrunk(img, kGallery);
        ASSERT_TRUE(
            engine::ImageWriter::writePng(galleryOf(screen.name).string(), kW / kGallery, kH / kGallery, small.data()));
        // The README's first picture: the run at full size.
        if (std::string(screen.name) == "run") {
            ASSERT_TRUE(engine::ImageWriter::writePng((docs() / "run.png").string(), kW, kH, img.rgba.data()));
        }
        GTEST_SKIP() << "reference and gallery picture written for " << screen.name;
    }
    engine::Image ref;
    ASSERT_TRUE(engine::Image::load(referenceOf(screen.name).string(), ref))
        << referenceOf(screen.name) << " (scripts/refresh-screens writes it)";
    ASSERT_EQ(ref.width, w);
    ASSERT_EQ(ref.height, h);
    // Font rasterisers differ a little between versions: a few slightly
    // different pixels pass, a moved, missing or recoloured shape does not.
    long differing = 0;
    double total = 0;
    for (size_t i = 0; i < half.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(half[i + c]) - int(ref.rgba[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > 48) ++differing;
    }
    const long pixels = long(w) * h;
    EXPECT_LT(differing, pixels / 200) << screen.name << ": pixels far from the reference";
    EXPECT_LT(total / (pixels * 3.0), 1.5) << screen.name << ": mean difference per channel";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGallery, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& param) { return std::string(param.param.name); });

}  // namespace
