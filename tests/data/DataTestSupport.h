// Helpers for the data tests: CSV text built with "\r\n" line ends, written
// to a private temporary folder, and the resource tree of the build.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/FileUtils.h"

namespace datatest {

// Title line, names line, types line, then the rows, each ended by "\r\n".
inline std::string csv(const std::string& names, const std::string& types, std::initializer_list<std::string> rows) {
    std::string text = "table\r\n" + names + "\r\n" + types + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// A folder under the system temp folder, removed with its files.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("data_tests_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes the text byte for byte and returns the file's absolute path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string full = (path_ / name).string();
        std::ofstream out(full, std::ios::binary);
        out << text;
        return full;
    }
    std::string path() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// Points the file utilities at the build's resource tree, as the game does.
inline void useGameResources() {
    engine::FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
    engine::FileUtils::getInstance()->setSearchPaths({"ui"});
}

}  // namespace datatest
