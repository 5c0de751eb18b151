// End-to-end runs of the built `runner` on the shipped resources: a private
// temporary folder per test holding the scripts, the captured output and the
// data folders, and helpers to read the JSON dumps and the save record.
#pragma once
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/RunnerProcess.h"
#include "engine/platform/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

// The runner's wall clock when --clock is not given (Monday 2015-06-01
// 00:00 UTC), which is 08:00 in the game's time zone.
constexpr long long kDefaultClock = 1433116800;
constexpr long long kDefaultClockMidnight = kDefaultClock - 8 * 3600;
// The logo shows 3.5 s: 210 frames of 1/60 s.
constexpr int kLogoFrames = 210;

using runnerprocess::findClass;
using runnerprocess::readAll;
using runnerprocess::RunResult;

// The loading bar's percent in a `dump tree` line, -1 when there is no bar.
inline double barPercent(const json& treeLine) {
    const json* bar = treeLine.contains("tree") ? findClass(treeLine["tree"], "LoadingBar") : nullptr;
    return bar && bar->contains("percent") ? (*bar)["percent"].get<double>() : -1.0;
}

// A version-28 record of a player past the guide (step 5) with 10 stamina,
// the given balances, who signed in at today's midnight of the default clock, in a
// full league of 30 rows.
inline std::string returningPlayerRecord(int diamonds = 100, int coins = 4321) {
    std::string rows;
    for (int i = 0; i < 30; ++i) {
        const int id = i == 29 ? 1000 : 1001 + i;
        if (!rows.empty()) rows += "+";
        rows += std::to_string(id) + "*1001*" + std::to_string(i == 29 ? 0 : 9000 - i * 100) + "*1*1001*" +
                std::to_string(i + 1) + "*n" + std::to_string(i) + "*0";
    }
    return "28#" + std::to_string(diamonds) + "+" + std::to_string(coins) +
           "+0+0+1001+1433088000+0+0+0+0+0+1433116800#0+10+10+0+me+5+30+0+0+0+0+17#"
           "0+0+0+0+0+-1+0+1433088000+0+0+0+0+0#1001*1*1001##1001001*0##1001*1##" +
           rows + "##";
}

// Every piece between the separators, empty ones included ("a##" -> a, "", "").
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

class RunnerE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runner inherits the zone: day stamps are local midnights of Asia/Shanghai.
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        root_ = runnerprocess::makeTempDir("e2e_runner");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }

    fs::path dataDir(const std::string& name = "data") const { return root_ / name; }

    // A new player's record with the tutorial done (guide step 5).
    // (Made by a first start in data folder "fresh".)
    std::string recordPastTheTutorial() {
        RunResult fresh = run("seconds 6\ndump store defaultuser\n", {}, "fresh");
        EXPECT_EQ(fresh.status, 0) << fresh.err;
        if (fresh.lines.size() != 1) return "";
        std::vector<std::string> sections = split(decodedRecord(fresh.lines[0]), '#');
        if (sections.size() < 3) return "";
        std::vector<std::string> fields = split(sections[2], '+');
        if (fields.size() < 6) return "";
        fields[5] = "5";
        std::string player;
        for (size_t i = 0; i < fields.size(); ++i) player += (i ? "+" : "") + fields[i];
        sections[2] = player;
        std::string text;
        for (size_t i = 0; i < sections.size(); ++i) text += (i ? "#" : "") + sections[i];
        return engine::Base64::encode(text);
    }

    // Puts `raw` under `key` in the store of data folder `name`, as an earlier
    // start would have left it.
    void storeBeforeStart(const std::string& name, const std::string& key, const std::string& raw) {
        fs::create_directories(dataDir(name));
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dataDir(name).string());
        engine::UserDefault::getInstance()->setStringForKey(key, raw);
        engine::UserDefault::destroyInstance();
    }

    // Runs `script` headless on the shipped resources with the data folder
    // `dataName` (kept between runs of one test) and `extra` arguments.
    RunResult run(const std::string& script, const std::vector<std::string>& extra = {},
                  const std::string& dataName = "data") {
        const fs::path scriptPath = root_ / ("script" + std::to_string(++runs_) + ".txt");
        runnerprocess::writeText(scriptPath, script);
        std::vector<std::string> args = runnerprocess::headlessArgs(scriptPath, dataDir(dataName));
        args.insert(args.end(), extra.begin(), extra.end());
        return runnerprocess::runJson(args, root_);
    }

    // The script's lines on a data folder of its own (each probe starts anew).
    RunResult fresh(const std::string& script) { return run(script, {}, "p" + std::to_string(++probes_)); }

    // Frames after `script` until a spotlight or the main scene is running
    // (-1 when neither comes), and which one.
    int framesToNextStop(const std::string& script, std::string& scene) {
        constexpr int kLooks = 2400;
        std::string probe = script;
        for (int i = 0; i < kLooks; ++i) probe += "frames 1\ndump scene\n";
        RunResult r = fresh(probe);
        EXPECT_EQ(r.status, 0) << r.err;
        const size_t first = r.lines.size() >= kLooks ? r.lines.size() - kLooks : 0;
        for (size_t i = first; i < r.lines.size(); ++i) {
            scene = r.lines[i].value("scene", "");
            if (scene == "GuideScene" || scene == "MainScene") return static_cast<int>(i - first) + 1;
        }
        return -1;
    }

    // The hole of the spotlight showing after `script`: where its hand points,
    // or for a spotlight without a hand the place its hint picture names.
    bool holeOf(const std::string& script, int& x, int& y) {
        RunResult r = fresh(script + "dump tree\n");
        return !r.lines.empty() && spotlightHole(r.lines.back()["tree"], x, y);
    }

    // Where the spotlight in `tree` (a `dump tree` value) wants its touch.
    static bool spotlightHole(const json& tree, int& x, int& y) {
        std::vector<const json*> nodes = {&tree};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const json& n = *nodes[i];
            if (n.value("class", "") == "ShowEffectSpine" && n.contains("children"))
                for (const json& c : n["children"])
                    if (c.value("file", "") == "spine/effect/Hand.json") {
                        x = static_cast<int>(n["position"][0].get<double>());
                        y = static_cast<int>(n["position"][1].get<double>());
                        return true;
                    }
            if (n.contains("children"))
                for (const json& c : n["children"]) nodes.push_back(&c);
        }
        // The tutorial's spotlights without a hand (steps 7 to 10).
        const std::vector<std::pair<std::string, std::pair<int, int>>> plain = {{"ui_guide_07.png", {1220, 550}},
                                                                                {"ui_guide_08.png", {1000, 180}},
                                                                                {"ui_guide_09.png", {640, 70}},
                                                                                {"ui_guide_10.png", {1160, 500}}};
        for (const json* n : nodes)
            for (const auto& [frame, at] : plain)
                if (n->value("frame", "") == frame) {
                    x = at.first;
                    y = at.second;
                    return true;
                }
        return false;
    }

    // The hint picture of the spotlight in `tree`, or "".
    static std::string spotlightHint(const json& tree) {
        std::vector<const json*> nodes = {&tree};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string frame = nodes[i]->value("frame", "");
            if (frame.rfind("ui_guide_", 0) == 0 && frame != "ui_guide_hand.png") return frame;
            if (nodes[i]->contains("children"))
                for (const json& c : (*nodes[i])["children"]) nodes.push_back(&c);
        }
        return "";
    }

    // The decoded text of a `dump store` line's value; fails the test when
    // the value is missing or not Base64.
    static std::string decodedRecord(const json& storeLine) {
        if (!storeLine.contains("value") || !storeLine["value"].is_string()) {
            ADD_FAILURE() << "no stored record: " << storeLine.dump();
            return "";
        }
        std::string text;
        EXPECT_TRUE(engine::Base64::decode(storeLine["value"].get<std::string>(), text)) << storeLine.dump();
        return text;
    }

    fs::path root_;
    int runs_ = 0;
    int probes_ = 0;
};

}  // namespace e2e
