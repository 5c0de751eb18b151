// A run on hostile tables through the built `runner`: every numeric cell of
// every table but the keys set to one hostile number, then 60 s of run at the
// host's 1/60 s. The run completes with finite positions, and no frame stalls
// (the whole run stays far from the test's time-out). Under the sanitizers no
// line of theirs may appear.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/GameWorld.h"
#include "common/RunnerProcess.h"
#include "data/Util.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every numeric cell of the data rows but the first (the key), set to `value`.
std::string hostileTable(const std::string& text, const std::string& value) {
    std::vector<std::string> lines = Util::spilt(text, "\r\n");
    if (lines.size() <= 3) return text;
    const std::vector<std::string> types = Util::spilt(lines[2], ",");
    for (size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::vector<std::string> cells = Util::spilt(lines[i], ",");
        std::string joined;
        for (size_t j = 0; j < cells.size(); ++j) {
            const bool numeric = j > 0 && j < types.size() && (types[j] == "int" || types[j] == "float");
            joined += (j ? "," : "") + (numeric ? value : cells[j]);
        }
        lines[i] = joined;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

class BadTablesRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        root_ = runnerprocess::makeTempDir("bad_tables");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { runnerprocess::removeTree(root_); }
    fs::path root_;
};

void expectFinite(const json& run, const char* section, const char* key) {
    const json& v = section ? run.at(section).at(key) : run.at(key);
    ASSERT_TRUE(v.is_number()) << (section ? section : "") << "." << key << " = " << v.dump();
    EXPECT_TRUE(std::isfinite(v.get<double>())) << key;
    EXPECT_LT(std::fabs(v.get<double>()), 1e12) << key;
}

TEST_P(BadTablesRunTest, SixtySecondsOfRunCompleteWithFinitePositions) {
    const fs::path resources = root_ / "resources";
    fs::copy(TEST_RESOURCES, resources, fs::copy_options::recursive);
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(resources / "ui" / "data")) {
        if (entry.path().extension() != ".csv") continue;
        runnerprocess::writeText(entry.path(), hostileTable(runnerprocess::readAll(entry.path()), GetParam()));
        ++tables;
    }
    ASSERT_EQ(tables, 20);

    // Past the tutorial (whose guide would hold the run), loading, then 60 s of run at 60 frames a second.
    gameworld::seedProfilePastTutorial(root_ / "data", root_);
    runnerprocess::writeText(root_ / "script", "seconds 6\nframes 3600\ndump scene\ndump run\nquit\n");
    const runnerprocess::RunResult r =
        runnerprocess::runRunner({"--headless", "--start-run", "--script", (root_ / "script").string(), "--data-dir",
                                  (root_ / "data").string(), "--resources", resources.string()},
                                 root_);
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    // The tables were read with their clamped cells named (NaN and infinity read as 0, no clamp).
    const std::string value = GetParam();
    if (value != "nan" && value != "inf") {
        EXPECT_NE(r.err.find("data/global.csv: row 1 column runspeed: "), std::string::npos);
    }

    const std::vector<std::string> lines = runnerprocess::textLines(r.out);
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(runnerprocess::parseLine(lines[lines.size() - 2]).value("stack", json::array()).size(), 1u)
        << "the run was not held by a guide or popup";
    const json run = runnerprocess::parseLine(lines.back());
    ASSERT_TRUE(run.is_object());
    expectFinite(run, nullptr, "moveDistance");
    expectFinite(run, nullptr, "viewX");
    if (run.contains("runner") && run["runner"].is_object()) {
        expectFinite(run, "runner", "x");
        expectFinite(run, "runner", "y");
        expectFinite(run, "runner", "speed");
    }
    for (const json& object : run.value("objectList", json::array())) {
        EXPECT_TRUE(object.at("x").is_number() && std::isfinite(object.at("x").get<double>())) << object.dump();
        EXPECT_TRUE(object.at("y").is_number() && std::isfinite(object.at("y").get<double>())) << object.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(HostileNumbers, BadTablesRunTest,
                         ::testing::Values("2147483647", "-2147483647", "1e38", "nan", "inf"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             const std::string v = param.param;
                             if (v == "2147483647") return std::string("IntMax");
                             if (v == "-2147483647") return std::string("MinusIntMax");
                             if (v == "1e38") return std::string("TenToThe38");
                             return v == "nan" ? std::string("NaN") : std::string("Infinity");
                         });

}  // namespace
