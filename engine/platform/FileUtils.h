// File access for the game: a resource root with search paths, and the
// writable data folder. All game asset paths are relative ("data/role.csv")
// and are looked up under root/<search path>/.
#pragma once
#include <string>
#include <vector>
#include "engine/platform/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder that holds the search paths (the build's resource tree by default).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const;

    // Replaces (never appends to) the search paths; relative ones are under the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;

    // The first existing file for a relative name, or "" when none exists.
    // An absolute path is returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // The whole file; "" when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // Files opened for reading through this class since program start: a
    // run's frames should open none (what they need is parsed once and kept).
    static unsigned long long getFilesOpened();

    // Property list (XML) into a value map; empty when missing or malformed
    // (a malformed one logs a line). The top element is <plist> holding a
    // <dict>, or a bare <dict>. Elements map as: dict -> map, array -> vector,
    // string and date -> text, integer -> int (saturated), real -> float,
    // true/false -> bool, data -> its Base64-decoded bytes as text. Nesting
    // deeper than kMaxPlistDepth is dropped (with a log line).
    static constexpr int kMaxPlistDepth = 64;
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, size_t size) const;

    // The writable folder (ends with '/'); the key-value store lives here.
    // Until set, $HOME/.local/share/runner_game/ (or ./ without a HOME); it is
    // created when something is first written there, not by asking for it.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    bool isDirectoryExist(const std::string& dir) const;
    bool createDirectory(const std::string& dir) const;
    // Writes the whole file through a temporary and a rename, so readers see
    // the old file or the new one, never half of one. Any bytes may be in `text`.
    // A symbolic link at either name is replaced, never written through.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;

private:
    friend class EngineContext;
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

}  // namespace engine
