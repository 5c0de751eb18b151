/*
 * Keeps found paths in a map, together with the search paths and root they were resolved under,
 * and empties it when either differs.
 */
#include "engine/platform/ResolvedPaths.h"

#include "engine/platform/FileUtils.h"

namespace engine {

const std::string& ResolvedPaths::find(const std::string& file) {
    const FileUtils* files = FileUtils::getInstance();
    if (!file.empty() && file.front() == '/') {
        // Absolute names share one string, so the next such lookup changes what an earlier
        // returned reference shows.
        absolute_ = files->fullPathForFilename(file);
        return absolute_;
    }
    if (files->getSearchPaths() != searchPaths_ || files->getResourceRoot() != root_) {
        paths_.clear();
        searchPaths_ = files->getSearchPaths();
        root_ = files->getResourceRoot();
    }
    auto it = paths_.find(file);
    if (it == paths_.end()) it = paths_.emplace(file, files->fullPathForFilename(file)).first;
    return it->second;
}

void ResolvedPaths::clear() {
    paths_.clear();
    searchPaths_.clear();
    root_.clear();
}

}  // namespace engine
