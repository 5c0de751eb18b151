/*
 * Finds files under the resource root and search paths, reads them whole, parses XML property
 * lists and replaces files by way of a temporary. Reads by name resolve it through
 * fullPathForFilename first, and a name that resolves to nothing gives an empty result. A property
 * list goes from getStringFromFile through pugixml to PlistReader, which walks the tree. Writing,
 * removing and the directory calls take their path as given, without root or search paths. Folder
 * settings that are not empty are stored with a trailing slash, so paths are joined by plain
 * concatenation.
 */
#include "engine/platform/FileUtils.h"

#include "engine/platform/ServiceSlot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <cerrno>

#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "engine/platform/Base64.h"
#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty dir stays empty: a slash would turn a relative lookup into one from the file system's
// root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// With an error_code, a failed query gives false instead of throwing. A directory of that name
// does not count.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// One count for the whole process, raised by readWhole before it tries to open the file.
unsigned long long g_filesOpened = 0;

template <class Container>
bool readWhole(const std::string& path, Container& out) {
    out.clear();
    ++g_filesOpened;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the stream's position cannot be told.
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    // A short read drops everything, so the caller gets the whole file or nothing.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

// Turns a tree of plist elements into Values. read and readDict call each other, going one level
// deeper per nested container. tooDeep stays set once raised, so the caller can log once after the
// walk, however many elements were cut.
struct PlistReader {
    bool tooDeep = false;

    Value read(const pugi::xml_node& node, int depth) {
        // Bounds the recursion. The top dict is depth 0 and its values depth 1, so a value at
        // depth 64 is still read, while one at 65 becomes a null Value that keeps its key or array
        // position.
        if (depth > FileUtils::kMaxPlistDepth) {
            tooDeep = true;
            return Value();
        }
        const std::string_view name = node.name();
        if (name == "dict") return Value(readDict(node, depth));
        if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                items.push_back(read(child, depth + 1));
            }
            return Value(std::move(items));
        }
        if (name == "string" || name == "date") return Value(std::string(node.child_value()));
        // The text is wrapped in a Value so that its own conversion parses the number.
        if (name == "integer") return Value(Value(std::string(node.child_value())).asInt());
        if (name == "real") return Value(Value(std::string(node.child_value())).asFloat());
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        // Text that is not valid Base64 gives an empty string, just as an empty element does.
        if (name == "data") return Value(Base64::decodeToString(node.child_value()));
        // An unknown element still takes its array position or uses up its key, as a null Value.
        return Value();
    }

    ValueMap readDict(const pugi::xml_node& dict, int depth) {
        ValueMap map;
        std::string key;
        // Kept apart from `key`, because an empty key is a key too. Of two keys in a row, the
        // later one counts.
        bool haveKey = false;
        for (pugi::xml_node child : dict.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;  // a value without a key is dropped
            // The first of two equal keys stays, as in the CSV reader.
            map.emplace(key, read(child, depth + 1));
            haveKey = false;
        }
        return map;
    }
};

std::string defaultWritablePath() {
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/runner_game/";
    return "./";
}

}  // namespace

FileUtils* FileUtils::getInstance() { return ServiceSlot<FileUtils>::current(); }

// The single empty search path makes names resolve directly under the root until setSearchPaths is
// called.
FileUtils::FileUtils() : searchPaths_{""}, writable_(defaultWritablePath()) {}

void FileUtils::setResourceRoot(const std::string& dir) { root_ = dir.empty() ? dir : withSlash(dir); }

const std::string& FileUtils::getResourceRoot() const { return root_; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // An empty list leaves nothing to try, so then only absolute names resolve.
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(p.empty() ? p : withSlash(p));
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();
    for (const auto& sp : searchPaths_) {
        // Root "res/", search path "hd/" and name "a.png" give "res/hd/a.png". An absolute search
        // path leaves the root out.
        std::string candidate = (!sp.empty() && sp.front() == '/') ? sp + filename : root_ + sp + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

unsigned long long FileUtils::getFilesOpened() { return g_filesOpened; }

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    const std::string path = fullPathForFilename(filename);
    // The result can be ignored, since readWhole leaves `out` empty when it fails.
    if (!path.empty()) readWhole(path, out);
    return out;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> out;
    const std::string path = fullPathForFilename(filename);
    if (!path.empty()) readWhole(path, out);
    return out;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string text = getStringFromFile(filename);
    if (text.empty()) return ValueMap();
    return getValueMapFromData(text.data(), text.size());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
    if (!data || size == 0) return ValueMap();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(data, size);
    if (!result) {
        log("plist: malformed XML (%s at byte %lld)", result.description(), static_cast<long long>(result.offset));
        return ValueMap();
    }
    pugi::xml_node top = doc.document_element();
    if (std::string_view(top.name()) == "plist") {
        // Takes the first child that is an element. Without one, `first` stays a null node, which
        // the check below turns away.
        pugi::xml_node first;
        for (pugi::xml_node child : top.children())
            if (child.type() == pugi::node_element) {
                first = child;
                break;
            }
        top = first;
    }
    if (!top || std::string_view(top.name()) != "dict") {
        log("plist: the top element is not a dict");
        return ValueMap();
    }
    PlistReader reader;
    ValueMap map = reader.readDict(top, 0);
    if (reader.tooDeep) log("plist: nesting deeper than %d levels was dropped", kMaxPlistDepth);
    return map;
}

void FileUtils::setWritablePath(const std::string& dir) { writable_ = dir.empty() ? "./" : withSlash(dir); }

std::string FileUtils::getWritablePath() const { return writable_; }

bool FileUtils::isDirectoryExist(const std::string& dir) const {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

bool FileUtils::createDirectory(const std::string& dir) const {
    if (dir.empty()) return false;
    std::error_code ec;
    // The answer comes from the query below, because create_directories also returns false when
    // the folder was already there.
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    // The temporary sits beside the target, so the rename stays within one directory and can swap
    // the file in one step. The process id keeps two processes from using the same temporary.
    const std::string temp = fullPath + ".tmp" + std::to_string(::getpid());
    // A leftover temporary (or a link planted at its name) is removed, never
    // written through: the new one is made afresh and links are not followed.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("cannot write %s", fullPath.c_str());
        return false;
    }
    bool ok = true;
    // write may take only part of the text, so each pass goes on from `done`. An interrupted call
    // is repeated, and a return of 0 counts as failure, so the loop cannot spin without progress.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the final name does not come to stand for contents
    // that are not yet on disk. Both calls stand left of the &&, so they run even after a failed
    // write and the descriptor is closed on every path.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // The rename replaces whatever is at fullPath, a link included, and never its target.
    if (ok) ok = std::rename(temp.c_str(), fullPath.c_str()) == 0;
    // Whatever was at fullPath is still there after a failure; only the temporary is cleared away.
    if (!ok) {
        ::unlink(temp.c_str());
        log("cannot write %s", fullPath.c_str());
    }
    return ok;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // True only when something was removed: a missing file gives false, as an error does. An empty
    // directory is removed as well.
    return fs::remove(fullPath, ec);
}

}  // namespace engine
