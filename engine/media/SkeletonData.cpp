/*
 * Turns a JSON skeleton and its text atlas into the plain records of SkeletonData, and works out
 * from them how far a pose can reach. load() goes through a cache keyed by the two paths and hands
 * file contents to createFromJSON(), which runs parseAtlas() before parse() because attachments
 * are matched to atlas regions by name. parse() likewise fills bones, then slots, then skins and
 * animations, each stage resolving names against the tables before it. The reader helpers replace
 * or clamp bad values and note them in a shared Problems record, so a flawed file still loads with
 * one summary line. getReach() is computed lazily from the finished tables and kept.
 */
#include "engine/media/SkeletonData.h"
#include "engine/media/MediaCaches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/media/SkeletonJson.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Problems = SkeletonData::Problems;

// Atlas tables stop growing at these counts; what was read before the limit is kept and the rest
// of the atlas text is left unread.
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxRegions = 1u << 16;
// Upper bound for each number read from an atlas. It also keeps the digit loop in intPair from
// overflowing.
constexpr int kMaxAtlasPixels = 1 << 16;

// load() and purgeCache() both reach the shared entries through here.
SkeletonDataCache::Entries& cache() { return SkeletonDataCache::getInstance()->entries; }

using skeletonjson::Reader;

// Newlines are not stripped since callers have already split on them; '\r' is, so files with CRLF
// endings parse the same. Returns a view into the argument, so the text behind it must outlive the
// result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "a, b" into up to two integers in [0, kMaxAtlasPixels]; false when malformed.
bool intPair(std::string_view v, int& a, int& b) {
    // a and b are written only on success, so a caller's initial values survive a malformed pair.
    int out[2] = {0, 0};
    int n = 0;
    size_t i = 0;
    while (n < 2) {
        while (i < v.size() && (v[i] == ' ' || v[i] == ',')) ++i;
        // A minus sign or a letter stops the scan here; if no number came before it, the pair is
        // rejected below.
        if (i >= v.size() || v[i] < '0' || v[i] > '9') break;
        // The bound is tested before each digit is added, so x stays small however long the digit
        // run: "70000" passes 7000, becomes 70000, ends the loop and is refused.
        long x = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9' && x <= kMaxAtlasPixels) x = x * 10 + (v[i++] - '0');
        if (x > kMaxAtlasPixels) return false;
        out[n++] = static_cast<int>(x);
    }
    if (n == 0) return false;
    a = out[0];
    // A single number stands for both values: "90" gives 90 and 90, "12, 34" gives 12 and 34.
    b = n > 1 ? out[1] : out[0];
    return true;
}

}  // namespace

namespace skeletonjson {

// A missing or null key quietly yields the default. A value of the wrong type or a non-finite one
// yields the default and is noted, while one outside [lo, hi] is noted and clamped to the nearer
// end.
float Reader::num(const json& j, const char* key, float dflt, float lo, float hi) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return dflt;
    if (!it->is_number()) {
        problems.add(std::string("\"") + key + "\" is not a number");
        return dflt;
    }
    // Read as double so that a number too large for a float is still finite here: 1e40 is clamped
    // to hi instead of turning into infinity.
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
        problems.add(std::string("\"") + key + "\" is not finite");
        return dflt;
    }
    if (v < lo || v > hi) {
        problems.add(std::string("\"") + key + "\" out of range");
        return static_cast<float>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    }
    return static_cast<float>(v);
}
float Reader::coord(const json& j, const char* key, float dflt) {
    return num(j, key, dflt, -SkeletonData::kMaxCoordinate, SkeletonData::kMaxCoordinate);
}
// Negative scales are allowed, which mirrors the picture; a missing key means 1.
float Reader::scale(const json& j, const char* key) {
    return num(j, key, 1.f, -SkeletonData::kMaxScale, SkeletonData::kMaxScale);
}
// Unlike num(), a value of the wrong type falls back to the default without being noted.
std::string Reader::str(const json& j, const char* key, const std::string& dflt) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : dflt;
}
bool Reader::boolean(const json& j, const char* key, bool dflt) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : dflt;
}
Color4F Reader::color(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    // A value that is not a string becomes an empty one, which the length check then rejects.
    const std::string s = it->is_string() ? it->get<std::string>() : std::string();
    if (s.size() != 8 && s.size() != 6) {
        problems.add(std::string("bad colour in \"") + key + "\"");
        return {};
    }
    // Alpha starts at 1, so six digits give an opaque colour: "ff8000" becomes 1, 128/255 (about
    // 0.502), 0 and 1.
    float ch[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int v = 0;
        // Two hex digits make one channel, high digit first: "8" then "0" gives 8 * 16 + 0 = 128.
        // One bad digit discards the whole colour, not just its channel.
        for (size_t k = 0; k < 2; ++k) {
            const char c = s[i * 2 + k];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) {
                problems.add(std::string("bad colour in \"") + key + "\"");
                return {};
            }
            v = v * 16 + d;
        }
        ch[i] = static_cast<float>(v) / 255.f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}
// Returns false when the key must be dropped, leaving out untouched. A missing time is valid and
// means 0, whereas a time that is present but not a number is refused.
bool Reader::time(const json& key, float& out) {
    auto it = key.find("time");
    if (it == key.end()) {
        out = 0.f;
        return true;
    }
    // NAN stands in for a non-number. It fails both comparisons below, and the negated test
    // therefore drops it along with negative and too large times.
    const double v = it->is_number() ? it->get<double>() : NAN;
    if (!(v >= 0.0 && v <= SkeletonData::kMaxKeyTime)) {
        problems.add("a key time out of range was dropped");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}
// Accepts the words "stepped" and "linear", an array of four handle values, or a number that is
// the first handle with the others beside it in "c2", "c3" and "c4". Anything else is noted and
// treated as linear.
SkeletonData::Curve Reader::curve(const json& key) {
    SkeletonData::Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string() && it->get<std::string>() == "stepped") {
        c.kind = SkeletonData::Curve::Kind::STEPPED;
    } else if (it->is_array() && it->size() == 4) {
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            const json& e = (*it)[i];
            const double d = e.is_number() ? e.get<double>() : NAN;
            if (!std::isfinite(d)) {
                problems.add("bad curve");
                // The kind is set only after all four values have been read, so c is still linear
                // here.
                return c;
            }
            v[i] = static_cast<float>(std::clamp(d, -static_cast<double>(SkeletonData::kMaxScale),
                                                 static_cast<double>(SkeletonData::kMaxScale)));
        }
        c.kind = SkeletonData::Curve::Kind::BEZIER;
        // The time handles must stay within the key span for time to be monotonic.
        c.cx1 = std::clamp(v[0], 0.f, 1.f), c.cy1 = v[1], c.cx2 = std::clamp(v[2], 0.f, 1.f), c.cy2 = v[3];
    } else if (it->is_number()) {
        c.kind = SkeletonData::Curve::Kind::BEZIER;
        // In this form the number under "curve" is cx1 itself. Missing companions default to 0, 1
        // and 1, the same handles a fresh Curve has.
        c.cx1 = std::clamp(num(key, "curve", 0.f, 0.f, 1.f), 0.f, 1.f);
        c.cy1 = num(key, "c2", 0.f, -SkeletonData::kMaxScale, SkeletonData::kMaxScale);
        c.cx2 = std::clamp(num(key, "c3", 1.f, 0.f, 1.f), 0.f, 1.f);
        c.cy2 = num(key, "c4", 1.f, -SkeletonData::kMaxScale, SkeletonData::kMaxScale);
    } else if (!it->is_null() && !(it->is_string() && it->get<std::string>() == "linear")) {
        problems.add("bad curve");
    }
    return c;
}

}  // namespace skeletonjson

// Maps the elapsed fraction of a key span to the fraction of the change in value. The input is
// clamped to [0, 1], but a Bezier result may leave that range when cy1 or cy2 does.
float SkeletonData::Curve::apply(float percent) const {
    percent = std::clamp(percent, 0.f, 1.f);
    if (kind == Kind::LINEAR) return percent;
    // The value stays at the span's starting key throughout; the jump comes when the next key
    // takes over.
    if (kind == Kind::STEPPED) return 0.f;
    // Find the Bezier parameter whose time is `percent` (time is monotonic
    // in it, its handles lying in [0, 1]), then read the value there.
    auto bez = [](float p1, float p2, float s) {
        // Cubic Bezier with end points 0 and 1, so the u * u * u term drops out and the last term
        // needs no factor.
        const float u = 1.f - s;
        return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
    };
    float lo = 0.f, hi = 1.f;
    // Bisection: 24 halvings narrow the interval to 2^-24, about the precision of a float near 1.
    // With cx1 = 0, cx2 = 1 and cy1 = cy2 = 1, a percent of 0.5 settles at s = 0.5 and returns
    // 0.375 + 0.375 + 0.125 = 0.875.
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2.f;
        (bez(cx1, cx2, mid) < percent ? lo : hi) = mid;
    }
    return bez(cy1, cy2, (lo + hi) / 2.f);
}

SkeletonData* SkeletonData::createFromJSON(std::string_view text, const std::string& label, std::string_view atlas,
                                           const std::string& atlasDir) {
    return initAutoreleasedBy(new SkeletonData(), [&](SkeletonData& data) {
        data.jsonFile_ = label;
        std::string error;
        Problems problems;
        // Must come before parse(), which looks attachment paths up in regions_. Atlas trouble is
        // only noted, so a skeleton with an unusable atlas still loads. With neither text nor
        // folder given, the step is skipped and attachments keep region -1.
        if (!atlas.empty() || !atlasDir.empty()) data.parseAtlas(atlas, atlasDir, problems);
        if (!data.parse(text, error, problems)) {
            log("skeleton: %s: %s", label.c_str(), error.c_str());
            return false;
        }
        // Only the first problem is spelled out; three of them log the first followed by " (and 2
        // more)".
        if (problems.count) {
            const std::string more =
                problems.count > 1 ? " (and " + std::to_string(problems.count - 1) + " more)" : std::string();
            log("skeleton: %s: %s%s", label.c_str(), problems.first.c_str(), more.c_str());
        }
        return true;
    });
}

// Reads line by line with two pieces of state: whether the next bare name is a page, and which
// region receives properties. A line without a colon is a name, the others are "key: value". After
// a blank line the next name opens a page, and the names that follow it are regions of that page.
void SkeletonData::parseAtlas(std::string_view text, const std::string& dir, Problems& problems) {
    if (text.size() > kMaxFileBytes) {
        problems.add("atlas too large");
        return;
    }
    bool expectPage = true;  // at the start and after a blank line
    AtlasRegion* region = nullptr;
    size_t pos = 0;
    // The <= lets an empty text, or one ending in a newline, pass through once more as a blank
    // line; pos = end + 1 then moves beyond the size and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (expectPage) {
                if (pages_.size() >= kMaxPages) {
                    problems.add("too many atlas pages");
                    break;
                }
                AtlasPage page;
                const std::string name(line);
                // Without a folder the name is kept as written and not looked up. A picture that
                // is not found leaves file empty, but the page is still added so that region page
                // indices stay right.
                page.file = dir.empty() ? name : FileUtils::getInstance()->fullPathForFilename(dir + name);
                if (page.file.empty()) problems.add("atlas page picture \"" + name + "\" not found");
                pages_.push_back(std::move(page));
                expectPage = false;
                region = nullptr;
            } else {
                if (regions_.size() >= kMaxRegions) {
                    problems.add("too many atlas regions");
                    break;
                }
                regions_.push_back(AtlasRegion{});
                // Points into the vector, so it is valid only until the next push_back, which is
                // followed by setting it afresh.
                region = &regions_.back();
                region->name = std::string(line);
                region->page = static_cast<int>(pages_.size()) - 1;
            }
            continue;
        }
        if (pages_.empty()) {
            problems.add("atlas property before any page");
            continue;
        }
        const std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        int a = 0, b = 0;
        // No region is open yet, so the property belongs to the page.
        if (!region) {
            if (key == "size") {
                // On a malformed size a and b are still 0, and the page is recorded as 0 x 0.
                if (!intPair(value, a, b)) problems.add("bad atlas page size");
                pages_.back().width = a, pages_.back().height = b;
            }
            continue;  // format, filter, repeat: the rasteriser has one way
        }
        if (key == "rotate") {
            region->rotate = value == "true" || value == "90";
        } else if (key == "xy" || key == "size" || key == "orig" || key == "offset") {
            // A bad pair leaves the region's field at its earlier value, and reading goes on with
            // the next line.
            if (!intPair(value, a, b)) {
                problems.add("bad atlas \"" + std::string(key) + "\" of " + region->name);
                continue;
            }
            if (key == "xy") region->x = a, region->y = b;
            else if (key == "size") region->width = a, region->height = b;
            else if (key == "orig") region->origWidth = a, region->origHeight = b;
            else region->offsetX = a, region->offsetY = b;
        }
    }
    // A region without a usable "orig" is taken as unstripped: its original size is its packed
    // size. This waits until the end because properties may come in any order.
    for (AtlasRegion& r : regions_) {
        if (r.origWidth <= 0) r.origWidth = r.width;
        if (r.origHeight <= 0) r.origHeight = r.height;
    }
    if (pages_.empty()) problems.add("the atlas has no pages");
}

// Returns false with error set only for structural failures; lesser faults go to problems and the
// item is skipped or adjusted. The sections are read by dependency, not by their order in the
// file: slots need bones, skins need slots and regions, and animations come last.
bool SkeletonData::parse(std::string_view text, std::string& error, Problems& problems) {
    if (text.size() > kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    json root = parseJson(text);
    if (root.is_discarded()) {
        error = "malformed JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the skeleton is not a JSON object";
        return false;
    }
    Reader rd{problems};
    if (auto sk = root.find("skeleton"); sk != root.end() && sk->is_object())
        size_ = Size(rd.num(*sk, "width", 0.f, 0.f, kMaxCoordinate), rd.num(*sk, "height", 0.f, 0.f, kMaxCoordinate));

    if (auto bones = root.find("bones"); bones != root.end() && bones->is_array()) {
        for (const json& b : *bones) {
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
                // Children of a skipped bone do not find their parent and become roots.
                problems.add("a bone without a name was skipped");
                continue;
            }
            if (bones_.size() >= kMaxBones) {
                problems.add("too many bones");
                break;
            }
            Bone bone;
            bone.name = b["name"].get<std::string>();
            if (const std::string parent = Reader::str(b, "parent"); !parent.empty()) {
                // Searching only the bones stored so far means a parent's index is lower than its
                // child's, so a single forward pass, as in getReach(), sees parents first. An
                // unknown parent gives -1 and the bone is kept as a root.
                bone.parent = findBone(parent);  // parents come first
                if (bone.parent < 0) problems.add("bone " + bone.name + ": unknown parent " + parent);
            }
            bone.length = rd.coord(b, "length");
            bone.x = rd.coord(b, "x");
            bone.y = rd.coord(b, "y");
            bone.rotation = rd.num(b, "rotation", 0.f, -kMaxCoordinate, kMaxCoordinate);
            bone.scaleX = rd.scale(b, "scaleX");
            bone.scaleY = rd.scale(b, "scaleY");
            bone.inheritScale = Reader::boolean(b, "inheritScale", true);
            bone.inheritRotation = Reader::boolean(b, "inheritRotation", true);
            bones_.push_back(std::move(bone));
        }
    }
    if (auto slots = root.find("slots"); slots != root.end() && slots->is_array()) {
        for (const json& s : *slots) {
            if (!s.is_object()) continue;
            // The name is resolved to an index here, so later code can go from slot to bone
            // without a search.
            const int bone = findBone(Reader::str(s, "bone"));
            if (bone < 0 || !s.contains("name") || !s["name"].is_string()) {
                problems.add("a slot without a name or a known bone was skipped");
                continue;
            }
            if (slots_.size() >= kMaxSlots) {
                problems.add("too many slots");
                break;
            }
            Slot slot;
            slot.name = s["name"].get<std::string>();
            slot.bone = bone;
            slot.color = rd.color(s, "color");
            slot.attachment = Reader::str(s, "attachment");
            slot.additive = Reader::boolean(s, "additive", false) || Reader::str(s, "blend") == "additive";
            // A slot's index is its place in this vector, not in the file, since skipped slots
            // take no place.
            slots_.push_back(std::move(slot));
        }
    }
    if (auto skins = root.find("skins"); skins != root.end() && skins->is_object()) {
        for (const auto& [skinName, skinJson] : skins->items()) {
            if (!skinJson.is_object()) continue;
            Skin skin;
            skin.name = skinName;
            for (const auto& [slotName, atts] : skinJson.items()) {
                // Slots that were skipped above are unknown here too, and their attachments are
                // dropped with them.
                const int slot = findSlot(slotName);
                if (slot < 0 || !atts.is_object()) {
                    problems.add("skin " + skinName + ": unknown slot " + slotName);
                    continue;
                }
                for (const auto& [attName, a] : atts.items()) {
                    if (!a.is_object()) continue;
                    const std::string type = Reader::str(a, "type", "region");
                    if (type != "region") {
                        problems.add(type + " attachment " + attName + " is not drawn");
                        continue;
                    }
                    RegionAttachment att;
                    att.name = attName;
                    // The atlas name comes from "path", else "name", else the attachment's own
                    // key. att.name keeps the key, which is what findAttachment() compares.
                    att.path = Reader::str(a, "path", Reader::str(a, "name", attName));
                    att.x = rd.coord(a, "x");
                    att.y = rd.coord(a, "y");
                    att.rotation = rd.num(a, "rotation", 0.f, -kMaxCoordinate, kMaxCoordinate);
                    att.scaleX = rd.scale(a, "scaleX");
                    att.scaleY = rd.scale(a, "scaleY");
                    att.width = rd.num(a, "width", 32.f, 0.f, kMaxCoordinate);
                    att.height = rd.num(a, "height", 32.f, 0.f, kMaxCoordinate);
                    att.color = rd.color(a, "color");
                    // The first region of that name wins; without a match att.region stays -1.
                    for (size_t i = 0; i < regions_.size(); ++i)
                        if (regions_[i].name == att.path) {
                            att.region = static_cast<int>(i);
                            break;
                        }
                    // Noted only when there is an atlas, so a skeleton parsed without one does not
                    // report each attachment.
                    if (att.region < 0 && !pages_.empty()) problems.add("no atlas region " + att.path);
                    skin.entries.push_back({slot, std::move(att)});
                }
            }
            skins_.push_back(std::move(skin));
        }
    }

    // Event defaults, overridden per key.
    std::map<std::string, Event> eventDefaults;
    if (auto events = root.find("events"); events != root.end() && events->is_object())
        for (const auto& [name, e] : events->items()) {
            if (!e.is_object()) continue;
            Event ev;
            ev.name = name;
            // The limits keep the value within int, so the cast is well defined.
            ev.intValue = static_cast<int>(rd.num(e, "int", 0.f, -1e9f, 1e9f));
            ev.floatValue = rd.num(e, "float", 0.f, -kMaxCoordinate, kMaxCoordinate);
            ev.stringValue = Reader::str(e, "string");
            eventDefaults[name] = std::move(ev);
        }

    // A missing "animations" is fine and leaves the list empty, but one of the wrong type fails
    // the load, whereas the other sections are passed over in that case.
    auto anims = root.find("animations");
    if (anims != root.end() && !anims->is_object()) {
        error = "\"animations\" is not an object";
        return false;
    }
    if (anims != root.end()) animations_ = skeletonjson::readAnimations(*anims, *this, eventDefaults, rd);
    return true;
}

// On success the cache holds a reference of its own, so the returned pointer stays valid until
// purgeCache() unless the caller retains it.
SkeletonData* SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile) {
    auto& c = cache();
    // Looking up with a pair of views avoids building two strings on a hit. A remembered failure
    // is an entry holding null, so a hit may return nullptr.
    if (auto it = c.find(std::pair<std::string_view, std::string_view>(jsonFile, atlasFile)); it != c.end())
        return it->second.get();

    // A failure is kept too: a missing or broken skeleton is looked up and logged once.
    auto& slot = c[std::make_pair(jsonFile, atlasFile)];
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(jsonFile)) {
        log("skeleton: %s: file not found", jsonFile.c_str());
        return nullptr;
    }
    if (!fu->isFileExist(atlasFile)) {
        log("skeleton: %s: atlas \"%s\" not found", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    const std::string text = fu->getStringFromFile(jsonFile);
    const std::string atlas = fu->getStringFromFile(atlasFile);
    const size_t slash = atlasFile.find_last_of('/');
    // The slash is kept because parseAtlas() joins folder and picture name directly: "a/b.atlas"
    // gives "a/".
    const std::string dir = slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1);
    // An atlas in the resource root has no folder part: its pages are looked up from "./".
    SkeletonData* data = createFromJSON(text, jsonFile, atlas, dir.empty() ? std::string("./") : dir);
    if (!data) return nullptr;
    data->atlasFile_ = atlasFile;
    // Filled only on success; the early returns above leave the entry null, which is how a failure
    // is remembered.
    slot = RefPtr<SkeletonData>(data);
    return data;
}

// Remembered failures go as well, so the next load() of such a pair tries the files again.
void SkeletonData::purgeCache() { cache().clear(); }

const SkeletonData::Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// Returns the index of the first match, or -1. This is a linear search, so keep the index rather
// than looking a name up every frame.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SkeletonData::Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& s : skins_)
        if (s.name == name) return &s;
    return nullptr;
}

// skin may be null, in which case only "default" is searched. An empty name means the slot shows
// nothing and returns at once, without falling back. The pointer is into the skin's entries and
// lives as long as this data.
const SkeletonData::RegionAttachment* SkeletonData::findAttachment(const Skin* skin, int slot,
                                                                   std::string_view name) const {
    if (name.empty()) return nullptr;
    auto in = [&](const Skin* s) -> const RegionAttachment* {
        if (!s) return nullptr;
        for (const SkinEntry& e : s->entries)
            if (e.slot == slot && e.attachment.name == name) return &e.attachment;
        return nullptr;
    };
    if (const RegionAttachment* a = in(skin)) return a;
    return in(findSkin("default"));
}

namespace {
// The largest |value| an interpolation from `from` to `to` can give: a Bezier
// curve's value stays inside the hull of its handles, which may overshoot.
float interpolatedReach(float from, float to, const SkeletonData::Curve& curve) {
    // How far the curve leaves [0, 1] on either side, as a share of the change. From 10 to 20 with
    // cy2 = 1.5, over is 0.5 and the bound is 20 + 10 * 0.5 = 25.
    float over = 0.f;
    if (curve.kind == SkeletonData::Curve::Kind::BEZIER)
        over = std::max({0.f, -curve.cy1, -curve.cy2, curve.cy1 - 1.f, curve.cy2 - 1.f});
    return std::max(std::fabs(from), std::fabs(to)) + std::fabs(to - from) * over;
}

// The largest |value| over a timeline's keys (channel c) and the spans between them.
float timelineReach(const std::vector<SkeletonData::Key>& keys, size_t c) {
    // An empty timeline gives 0. The last key counts by its value alone, as no span follows it.
    float reach = 0.f;
    for (size_t k = 0; k < keys.size(); ++k) {
        const float v = keys[k].v[c];
        reach = std::max(reach, std::fabs(v));
        if (k + 1 < keys.size()) reach = std::max(reach, interpolatedReach(v, keys[k + 1].v[c], keys[k].curve));
    }
    return reach;
}
}  // namespace

// Computes an upper bound, not the exact extent, in three passes: the largest local translation
// and scale of each bone, those combined down the hierarchy, and the farthest corner of each
// attachment. Angles are ignored by working with radii. The result is kept, so the tables must be
// complete before the first call.
float SkeletonData::getReach() const {
    if (reach_ >= 0.f) return reach_;
    // A pose starts from the setup values and moves each one towards an
    // animation's by a fraction in [0, 1], so each bone's translation and
    // scale stay within the largest of the setup's and the keys' (a rotation
    // is left free: any angle is assumed).
    struct Bound {
        float x = 0.f, y = 0.f, scale = 0.f;
    };
    std::vector<Bound> local(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        local[i] = {std::fabs(b.x), std::fabs(b.y), std::max(std::fabs(b.scaleX), std::fabs(b.scaleY))};
    }
    for (const Animation& anim : animations_) {
        for (const BoneTimeline& tl : anim.bones) {
            if (tl.bone < 0 || static_cast<size_t>(tl.bone) >= bones_.size()) continue;
            Bound& l = local[static_cast<size_t>(tl.bone)];
            const Bone& b = bones_[static_cast<size_t>(tl.bone)];
            switch (tl.kind) {
                case BoneTimeline::Kind::ROTATE: break;
                case BoneTimeline::Kind::TRANSLATE:
                    // Translation keys are offsets added to the setup position: a setup x of 10
                    // with keys reaching 20 bounds x at 30.
                    l.x = std::max(l.x, std::fabs(b.x) + timelineReach(tl.keys, 0));
                    l.y = std::max(l.y, std::fabs(b.y) + timelineReach(tl.keys, 1));
                    break;
                case BoneTimeline::Kind::SCALE:
                    // Scale keys multiply the setup scale instead. One bound covers both axes,
                    // since a rotation can turn either towards any direction.
                    l.scale = std::max({l.scale, std::fabs(b.scaleX) * timelineReach(tl.keys, 0),
                                        std::fabs(b.scaleY) * timelineReach(tl.keys, 1)});
                    break;
            }
        }
    }
    // Where each bone's origin can be (radius) and how much its matrix can stretch.
    std::vector<float> origin(bones_.size()), stretch(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        const float step = std::hypot(local[i].x, local[i].y);
        // The parent's entries are already final because its index is lower; any other value makes
        // the bone a root.
        if (b.parent >= 0 && static_cast<size_t>(b.parent) < i) {
            const size_t p = static_cast<size_t>(b.parent);
            // The child's offset is stretched by its parent. With a parent at radius 10 and
            // stretch 2, a child 5 away can be at most 10 + 5 * 2 = 20 from the origin.
            origin[i] = origin[p] + step * stretch[p];
            // Without inherited scale the parent's stretch still moves the bone's origin, but no
            // longer enlarges what hangs on it.
            stretch[i] = (b.inheritScale ? stretch[p] : 1.f) * local[i].scale;
        } else {
            origin[i] = step;
            stretch[i] = local[i].scale;
        }
    }
    float reach = 0.f;
    for (const Skin& skin : skins_) {
        for (const SkinEntry& e : skin.entries) {
            const RegionAttachment& att = e.attachment;
            // An attachment without an atlas region has no picture, so it adds nothing to the
            // reach.
            if (att.region < 0 || static_cast<size_t>(att.region) >= regions_.size()) continue;
            if (e.slot < 0 || static_cast<size_t>(e.slot) >= slots_.size()) continue;
            const size_t bone = static_cast<size_t>(slots_[static_cast<size_t>(e.slot)].bone);
            if (bone >= bones_.size()) continue;
            const AtlasRegion& r = regions_[static_cast<size_t>(att.region)];
            // Guards the divisions below.
            if (r.origWidth <= 0 || r.origHeight <= 0) continue;
            // The picture's corners as posing places them around the attachment's centre.
            const float rsx = att.width / static_cast<float>(r.origWidth) * att.scaleX;
            const float rsy = att.height / static_cast<float>(r.origHeight) * att.scaleY;
            // The stripped picture is placed inside its original frame. With width 100, origWidth
            // 50, scaleX 1, offsetX 5 and a region 30 wide, rsx is 2, x0 is -50 + 10 = -40 and x1
            // is -40 + 60 = 20, so the left edge decides.
            const float x0 = -att.width / 2.f * att.scaleX + static_cast<float>(r.offsetX) * rsx;
            const float y0 = -att.height / 2.f * att.scaleY + static_cast<float>(r.offsetY) * rsy;
            const float x1 = x0 + static_cast<float>(r.width) * rsx, y1 = y0 + static_cast<float>(r.height) * rsy;
            const float corner =
                std::hypot(std::max(std::fabs(x0), std::fabs(x1)), std::max(std::fabs(y0), std::fabs(y1)));
            // Offset length plus corner distance bounds the corner at any attachment rotation, so
            // att.rotation is not needed.
            const float part = std::hypot(att.x, att.y) + corner;
            reach = std::max(reach, origin[bone] + part * stretch[bone]);
        }
    }
    // Room for the rounding of the pose's own arithmetic.
    reach_ = std::isfinite(reach) ? reach * 1.001f + 1.f : std::numeric_limits<float>::max();
    return reach_;
}

}  // namespace engine
