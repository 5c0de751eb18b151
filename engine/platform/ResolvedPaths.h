// Full paths of relative file names, each looked up once while the resource
// root and the search paths stay the same (a miss is kept too): a caller that
// asks for the same few files many times a second asks the file system once
// a name. Absolute names are looked up every time, as FileUtils does.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

class ResolvedPaths {
public:
    // The full path of `file`, "" when it is not there.
    const std::string& find(const std::string& file);
    void clear();

private:
    std::map<std::string, std::string, std::less<>> paths_;
    std::vector<std::string> searchPaths_;
    std::string root_;
    std::string absolute_;
};

}  // namespace engine
