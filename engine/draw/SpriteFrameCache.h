// The sprite frames of the loaded sheets, by frame name.
//
// A sheet is a property list with a "frames" dictionary (frame name ->
// frame description) and an optional "metadata" dictionary whose "format"
// says how frames are described:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2: as 1, plus rotated (bool)
//   3: textureRect, spriteOffset, spriteSourceSize, textureRotated, and
//      aliases (more names for the same frame)
// The picture is metadata "realTextureFileName", else "textureFileName",
// else the sheet's name with ".png"; it is looked for beside the sheet
// first, then as given. A missing picture logs one line and the frames are
// still served (on a placeholder texture), sized by the sheet.
// When two sheets name the same frame, the first loaded stays. A frame
// description that cannot be read, or whose numbers pass 100000 pixels, is
// skipped with one log line. A sheet of another format is refused: one log
// line, no frame, false, and it is not marked loaded.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/platform/Value.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet once; true when it is (now or already) loaded. A missing
    // or malformed sheet logs one line and gives false.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture given (skips the metadata lookup).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Frames from an already read sheet, on `texture`; returns how many were
    // added. `sheetName` only names the sheet in log lines.
    int addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetName = "");
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

    // nullptr when no loaded sheet has the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }
    // True the first time a missing frame or picture is reported under
    // `what`: the line about it is logged once for the engine's lifetime.
    bool firstMissingReport(const std::string& what) { return missingReported_.insert(what).second; }

    // Parse "{a,b}" / "{{a,b},{c,d}}" texts: false when the count of numbers is wrong.
    static bool parseVec2(const std::string& text, Vec2& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);

private:
    friend class EngineContext;
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> its frame names
    std::vector<std::string>* loading_ = nullptr;             // names added by the current load
    std::set<std::string> reported_;
    std::set<std::string> missingReported_;
};

}  // namespace engine
