/*
 * Reads sprite sheets into frames kept by name, and remembers which names each sheet brought in.
 * Loading from a file chooses the picture, gets its texture or makes a placeholder, and passes the
 * sheet to addSpriteFramesWithDictionary, which turns frame descriptions into SpriteFrames
 * according to the sheet's format. New frames go through addSpriteFrame, which also notes their
 * names in the list loading_ points to while a file load is running. That list ends up in sheets_,
 * which both marks the sheet as loaded and tells removeSpriteFramesFromFile what to drop.
 */
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/ServiceSlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/draw/TextureCache.h"

namespace engine {

namespace {

// A sheet's numbers are pixels of one picture (or small format numbers): beyond this they are not,
// and converting them to ints would overflow.
constexpr double kMaxSheetNumber = 100000.0;

bool sheetNumber(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxSheetNumber; }

// The numbers of a "{{1,2},{3,4}}" text, in order; false on anything else (a number out of range too).
bool numbersOf(const std::string& text, std::vector<float>& out) {
    out.clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        // Braces, commas and blanks are skipped alike, so nesting is not checked: "{{1,2},{3,4}}"
        // and "1,2,3,4" both give 1, 2, 3, 4. The callers judge a text by its count of numbers.
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        size_t j = i;
        if (text[j] == '+') ++j;  // from_chars takes no plus sign
        double v = 0.0;
        auto res = std::from_chars(text.data() + j, text.data() + n, v, std::chars_format::general);
        if (res.ec != std::errc() || !sheetNumber(v)) return false;
        const char* end = res.ptr;
        // A number must end at a brace, a comma, a space or the end of the text, so "12px" fails
        // instead of reading as 12.
        if (end != text.data() + n && !(*end == '{' || *end == '}' || *end == ',' || *end == ' ')) return false;
        out.push_back(static_cast<float>(v));
        if (out.size() > 8) return false;
        i = static_cast<size_t>(end - text.data());
    }
    return true;
}

// The number under `key`, or `fallback` when there is none; false when it is out of range.
bool numberAt(const ValueMap& m, const char* key, float& out, float fallback = 0.f) {
    auto it = m.find(key);
    // A missing key is not an error here; only a value out of range is, and then `out` keeps what
    // it had.
    const double v = it == m.end() ? fallback : it->second.asDouble();
    if (!sheetNumber(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The pointer refers into the map, so it is good only while that map lives and the entry stays in
// it.
const Value* find(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// A missing key gives an empty text, which holds no numbers, so parsing it as a rect, size or
// point fails.
std::string textAt(const ValueMap& m, const char* key) {
    const Value* v = find(m, key);
    return v ? v->asString() : std::string();
}

// The sheet's metadata "format" (0 without one); false, with one log line, for one this cache cannot read.
bool sheetFormat(const ValueMap& sheet, const std::string& sheetName, int& format) {
    double f = 0.0;
    if (const Value* meta = find(sheet, "metadata"); meta && meta->getType() == Value::Type::MAP) {
        auto it = meta->asValueMap().find("format");
        if (it != meta->asValueMap().end()) f = it->second.asDouble();
    }
    // Written as a negated range so that NaN is refused too. The bounds also keep the cast below
    // within 0..3: 2.0 gives 2, 3.9 gives 3 and -0.5 gives 0.
    if (!(f > -1.0 && f < 4.0)) {  // truncated toward zero, as a format 2.0 written as a real
        log("sprite sheet %s: format %g is not supported; the sheet is refused", sheetName.c_str(), f);
        return false;
    }
    format = static_cast<int>(f);
    return true;
}

}  // namespace

// As in the two parsers below, `out` is written only on success, so a caller's default survives a
// bad text.
bool SpriteFrameCache::parseVec2(const std::string& text, Vec2& out) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 2) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool SpriteFrameCache::parseSize(const std::string& text, Size& out) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 2) return false;
    out = Size(n[0], n[1]);
    return true;
}

// The order is x, y, width, height: "{{2,4},{30,16}}" is a 30 by 16 rect at (2,4).
bool SpriteFrameCache::parseRect(const std::string& text, Rect& out) {
    std::vector<float> n;
    if (!numbersOf(text, n) || n.size() != 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() { return ServiceSlot<SpriteFrameCache>::current(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A loaded sheet is not read again, even when this call names a different picture.
    if (isSheetLoaded(plist)) return true;
    const ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(plist);
    const Value* framesValue = find(sheet, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::MAP) {
        // Each sheet name is logged once until removeSpriteFrames clears the set; the file itself
        // is looked for again on each call.
        if (reported_.insert(plist).second)
            log("sprite sheet %s is missing or has no frames dictionary", plist.c_str());
        return false;
    }

    std::string picture = textureFile;
    Size declared;
    if (const Value* meta = find(sheet, "metadata"); meta && meta->getType() == Value::Type::MAP) {
        const ValueMap& m = meta->asValueMap();
        if (picture.empty()) picture = textAt(m, "realTextureFileName");
        if (picture.empty()) picture = textAt(m, "textureFileName");
        // The result is ignored on purpose of the fallback: the size only matters for a
        // placeholder, and without a readable one `declared` keeps its default.
        parseSize(textAt(m, "size"), declared);
    }
    int format = 0;
    if (!sheetFormat(sheet, plist, format)) return false;  // refused: not marked loaded, tried again next time
    if (picture.empty()) {
        // Only a dot after the last slash starts an extension: "ui/hero.plist" gives
        // "ui/hero.png", while "ui.v2/hero" has its dot in the folder and gives "ui.v2/hero.png".
        const size_t dot = plist.rfind('.');
        const size_t slash = plist.rfind('/');
        picture = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                      ? plist + ".png"
                      : plist.substr(0, dot) + ".png";
    } else if (const size_t slash = plist.rfind('/'); slash != std::string::npos && picture.front() != '/') {
        // For "ui/hero.plist" and picture "hero.png" this tries "ui/hero.png" and keeps "hero.png"
        // if that does not exist. A picture passed in by the caller goes through the same step.
        const std::string beside = plist.substr(0, slash + 1) + picture;
        if (FileUtils::getInstance()->isFileExist(beside)) picture = beside;
    }

    FileUtils* files = FileUtils::getInstance();
    // addImage logs a missing file itself, so checking first leaves just the line below for that
    // case.
    Texture2D* texture = files->isFileExist(picture) ? TextureCache::getInstance()->addImage(picture) : nullptr;
    if (!texture) {
        log("sprite sheet %s: picture %s is missing or unreadable; its frames are still served", plist.c_str(),
            picture.c_str());
        // parseSize lets through nothing beyond 100000, so a parsed size converts to int without
        // overflow; create turns a negative one into 0.
        texture = Texture2D::create(picture, "", static_cast<int>(declared.width), static_cast<int>(declared.height));
        texture->setPlaceholder(true);
    }

    std::vector<std::string> names;
    // addSpriteFrame appends to this local list during the call, so the pointer must be cleared
    // again before `names` is moved away and goes out of scope.
    loading_ = &names;
    addSpriteFramesWithDictionary(sheet, texture, plist);
    loading_ = nullptr;
    // Only names this load really added are listed. If an earlier sheet already had "coin", this
    // sheet's list lacks it, and removing this sheet leaves the earlier frame in place. A sheet
    // that added nothing still counts as loaded.
    sheets_[plist] = std::move(names);
    return true;
}

// Called directly, with no file load running, this leaves loading_ null: the frames belong to no
// sheet and removeSpriteFramesFromFile does not reach them. The format is checked here again
// because such a caller has not done so.
int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                    const std::string& sheetName) {
    const Value* framesValue = find(sheet, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::MAP) return 0;
    int format = 0;
    if (!sheetFormat(sheet, sheetName, format)) return 0;

    // Sorted, so log lines and alias clashes come out the same on every run.
    const ValueMap& frames = framesValue->asValueMap();
    std::vector<std::string> names;
    names.reserve(frames.size());
    for (const auto& [name, _] : frames) names.push_back(name);
    std::sort(names.begin(), names.end());

    int added = 0;
    for (const std::string& name : names) {
        const Value& descValue = frames.at(name);
        if (descValue.getType() != Value::Type::MAP) {
            log("sprite sheet %s: frame %s is not a dictionary", sheetName.c_str(), name.c_str());
            continue;
        }
        const ValueMap& d = descValue.asValueMap();
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        bool ok = true;
        std::vector<std::string> aliases;
        switch (format) {
            case 0: {
                // The && chain runs left to right, so width and height are already read when they
                // serve as fallbacks for the original size. A frame 30 wide without originalWidth
                // gets an original width of 30.
                ok = numberAt(d, "x", rect.origin.x) && numberAt(d, "y", rect.origin.y) &&
                     numberAt(d, "width", rect.size.width) && numberAt(d, "height", rect.size.height) &&
                     numberAt(d, "offsetX", offset.x) && numberAt(d, "offsetY", offset.y) &&
                     numberAt(d, "originalWidth", original.width, rect.size.width) &&
                     numberAt(d, "originalHeight", original.height, rect.size.height);
                break;
            }
            case 1:
            case 2: {
                // The rect is required. The offset and source size may be absent, but when present
                // they must parse or the frame is skipped.
                ok = parseRect(textAt(d, "frame"), rect);
                if (ok && find(d, "offset")) ok = parseVec2(textAt(d, "offset"), offset);
                original = rect.size;
                if (ok && find(d, "sourceSize")) ok = parseSize(textAt(d, "sourceSize"), original);
                if (format == 2)
                    if (const Value* r = find(d, "rotated")) rotated = r->asBool();
                break;
            }
            case 3: {
                ok = parseRect(textAt(d, "textureRect"), rect);
                if (ok && find(d, "spriteOffset")) ok = parseVec2(textAt(d, "spriteOffset"), offset);
                // Without a source size the frame counts as untrimmed, so its original size is
                // that of its rect.
                original = rect.size;
                if (ok && find(d, "spriteSourceSize")) ok = parseSize(textAt(d, "spriteSourceSize"), original);
                if (const Value* r = find(d, "textureRotated")) rotated = r->asBool();
                if (const Value* a = find(d, "aliases"))
                    for (const Value& alias : a->asValueVector())
                        if (alias.getType() == Value::Type::STRING) aliases.push_back(alias.asString());
                break;
            }
        }
        if (!ok || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height) ||
            !std::isfinite(original.width) || !std::isfinite(original.height)) {
            log("sprite sheet %s: frame %s cannot be read", sheetName.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        // The check keeps the first frame of a name, since addSpriteFrame itself overwrites.
        // Aliases follow the same rule but are not counted in the result. With sorted names, an
        // alias "b" of frame "a" is registered before a frame "b" in the same sheet, and keeps the
        // name.
        if (!frames_.count(name)) {
            addSpriteFrame(frame, name);
            ++added;
        }
        for (const std::string& alias : aliases)
            if (!frames_.count(alias)) addSpriteFrame(frame, alias);
    }
    return added;
}

// The cache keeps its own reference; a caller that wants the frame beyond its removal must retain
// it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Replaces any frame already under this name, and the map holds a reference to the new one.
    frames_[name] = RefPtr<SpriteFrame>(frame);
    if (loading_) loading_->push_back(name);
}

// The frame's sheet stays marked as loaded, so loading that sheet again does not bring the frame
// back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // Erasing is by name: one already removed is passed over, and a frame put under a listed name
    // later goes too.
    for (const std::string& name : it->second) frames_.erase(name);
    sheets_.erase(it);
}

// missingReported_ is left alone, because its lines are meant to appear once for the engine's
// lifetime.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    reported_.clear();
}

}  // namespace engine
