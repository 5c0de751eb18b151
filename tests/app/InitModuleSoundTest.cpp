/*
 * Checks how the sound module turns a CSV-like list into preloaded effects, one step for each
 * Init() call. Each test writes a list into a private resource tree, drives the module with run(),
 * and compares the recorded progress and done flags with the expected series. The first call reads
 * the list, each further call preloads one name, and a last call reports done, so n names take n +
 * 2 calls. The final test leaves the private tree and goes through the shipped list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/InitModuleSound.h"
#include "engine/media/Audio.h"
#include "engine/platform/FileUtils.h"

namespace {

using namespace engine;

// A resource tree of its own, holding only ui/sound/soundlist.txt (when given).
class InitModuleSoundTest : public apptest::AppEnv {
protected:
    void SetUp() override {
        AppEnv::SetUp();
        // The process id and a counter give each test its own folder, so a list from an earlier
        // test can never be read by mistake.
        root_ = std::filesystem::temp_directory_path() /
                ("app_sound_" + std::to_string(::getpid()) + "_" + std::to_string(++counter_));
        std::filesystem::create_directories(root_ / "ui" / "sound");
        FileUtils::getInstance()->setResourceRoot(root_.string());
    }
    void TearDown() override {
        // The resource root is pointed back to the shared resources before the folder is deleted.
        // The error code form of remove_all reports trouble without throwing, so the base class
        // still gets its turn.
        FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        AppEnv::TearDown();
    }
    void writeList(const std::string& text) {
        // Binary mode keeps line ends exactly as written. The tests depend on the difference
        // between CR LF and a bare LF.
        std::ofstream out(root_ / "ui" / "sound" / "soundlist.txt", std::ios::binary);
        out << text;
    }

    struct Step {
        bool done;
        float progress;
    };
    // Calls Init until it reports done (and once more), at most `limit` times.
    static std::vector<Step> run(InitModuleSound& module, int limit = 100) {
        std::vector<Step> steps;
        for (int i = 0; i < limit; ++i) {
            // Init() never reports a negative progress, so a -1 in the results would show a call
            // that left the value unset.
            float progress = -1.f;
            const bool done = module.Init(progress);
            steps.push_back({done, progress});
            if (done) break;
        }
        return steps;
    }

    std::filesystem::path root_;
    static inline int counter_ = 0;
};

TEST_F(InitModuleSoundTest, NineNamesGiveTheDocumentedProgressValues) {
    writeList("sound name\r\nkey,turn,levelup\r\njump,run\r\ndie,water,eagle,buy\r\n");
    InitModuleSound module(50.f);
    EXPECT_EQ(module.GetWeight(), 50.f);
    const std::vector<Step> steps = run(module);
    // Reading the list gives 5, and name i of 9 gives 10 + i * 90 / 9, so 20 for the first and 100
    // for the ninth. The finishing call repeats 100, which makes 11 calls.
    const std::vector<float> expected = {5, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].progress, expected[i]) << "call " << i + 1;
        EXPECT_EQ(steps[i].done, i + 1 == steps.size()) << "call " << i + 1;
    }
    const std::vector<std::string> names = {"key", "turn", "levelup", "jump", "run", "die", "water", "eagle", "buy"};
    EXPECT_EQ(module.getNames(), names);
    // The private tree holds no sound files, so this checks that each name was handed to the audio
    // engine under the right path, not that a file was found.
    for (const std::string& name : names)
        EXPECT_TRUE(Audio::getInstance()->isEffectPreloaded("sound/" + name + ".wav"));
    EXPECT_FALSE(Audio::getInstance()->isEffectPreloaded("sound/sound name.wav")) << "the header is no name";

    // Finished: later calls report done and leave the progress alone.
    float untouched = 42.f;
    EXPECT_TRUE(module.Init(untouched));
    EXPECT_EQ(untouched, 42.f);
}

TEST_F(InitModuleSoundTest, ProgressDropsTheRemainderOfTheDivision) {
    // 7 names: 1 * 90 / 7 = 12 (12.86 in exact arithmetic), 2 * 90 / 7 = 25 ...
    writeList("h\r\na,b,c,d,e,f,g");
    InitModuleSound module(50.f);
    const std::vector<Step> steps = run(module);
    // The whole-number quotient is added to 10: 12 gives 22, 25 gives 35, and 7 * 90 / 7 = 90
    // gives the 100 of the last name.
    const std::vector<float> expected = {5, 22, 35, 48, 61, 74, 87, 100, 100};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].progress, expected[i]) << "call " << i + 1;
}

TEST_F(InitModuleSoundTest, EmptyCellsAreNamesButEmptyLinesAreNot) {
    writeList("h\r\na,,b\r\n\r\nc,\r\n");
    InitModuleSound module(50.f);
    const std::vector<Step> steps = run(module);
    EXPECT_EQ(module.getNames(), (std::vector<std::string>{"a", "", "b", "c", ""}));
    // Five names come out: three from "a,,b", none from the empty line and two from "c,". With the
    // reading and the finishing call that makes seven steps.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_TRUE(steps.back().done);
    EXPECT_TRUE(Audio::getInstance()->isEffectPreloaded("sound/.wav"));
}

TEST_F(InitModuleSoundTest, NothingToPreloadFinishesOnTheFirstOrSecondCall) {
    struct Case {
        const char* label;
        std::optional<std::string> list;  // nullopt: no file at all
        std::vector<float> progress;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, {100}},
        {"empty", std::string(""), {100}},
        {"header only", std::string("names"), {100}},
        // An LF-only file is one line: only a header.
        {"LF line ends", std::string("names\nkey\nturn\n"), {100}},
        // The header and an empty line: the list is read, but names none.
        {"header and line break", std::string("names\r\n"), {5, 100}},
    };
    for (const Case& c : cases) {
        // Removes the list of the previous case. Without this the "missing" case would depend on
        // its place in the table; removing a file that is not there is no error.
        std::filesystem::remove(root_ / "ui" / "sound" / "soundlist.txt");
        if (c.list) writeList(*c.list);
        InitModuleSound module(50.f);
        const std::vector<Step> steps = run(module);
        ASSERT_EQ(steps.size(), c.progress.size()) << c.label;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].progress, c.progress[i]) << c.label << ", call " << i + 1;
            EXPECT_EQ(steps[i].done, i + 1 == steps.size()) << c.label << ", call " << i + 1;
        }
        EXPECT_TRUE(module.getNames().empty()) << c.label;
    }
}

TEST_F(InitModuleSoundTest, LongNamesAreNotCutShort) {
    // With its folder and extension the path is 310 characters long, and all of it must reach the
    // audio engine.
    const std::string name(300, 'x');
    writeList("h\r\n" + name);
    InitModuleSound module(50.f);
    run(module);
    EXPECT_TRUE(Audio::getInstance()->isEffectPreloaded("sound/" + name + ".wav"));
}

TEST_F(InitModuleSoundTest, TheShippedListNamesEveryShippedSound) {
    FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
    InitModuleSound module(50.f);
    const std::vector<Step> steps = run(module);
    // run() stops after 100 calls, so this holds for a shipped list of up to 98 names; a longer
    // one needs a higher limit.
    ASSERT_TRUE(steps.back().done);
    ASSERT_GE(module.getNames().size(), 9u);
    for (const std::string& name : module.getNames()) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist("sound/" + name + ".wav")) << name;
    }
    EXPECT_EQ(logsContaining("sound/"), 0) << "no missing sound";
}

}  // namespace
