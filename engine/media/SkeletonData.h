// A skeleton file (Spine 2.1 JSON) and its atlas (libgdx text format), read
// into plain records the skeletal animation node poses and draws.
//
// What is read: bones with their setup pose, slots with colour and
// attachment, skins with region attachments, the atlas's pages and regions
// (rotated ones included), and per animation the bone rotate, translate and
// scale timelines, slot colour and attachment timelines, draw order and
// events. Mesh attachments, deform and IK timelines are not drawn (one log
// line per file names the first thing skipped).
//
// Input is bounded: every number is finite and clamped into a sane range,
// keys whose time is not in [0, kMaxKeyTime] are dropped, and a file with
// such values loads with one log line. Structural failures (not JSON, not an
// object) fail the load.
//
// The duration of an animation is the largest key time over all of its
// timelines, read or not (deform, IK, ...); keys without a time sit at 0.
//
// Loaded data is cached by (JSON path, atlas path): every node made from
// the same files shares one SkeletonData.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class SkeletonData : public Ref {
public:
    static constexpr size_t kMaxFileBytes = 16u << 20;
    // Deeper JSON is still accepted, but keys below this depth are ignored.
    static constexpr int kMaxScanDepth = 32;
    static constexpr float kMaxKeyTime = 600.f;  // seconds
    static constexpr float kMaxCoordinate = 1e5f;
    static constexpr float kMaxScale = 1e3f;
    static constexpr size_t kMaxBones = 1024;
    static constexpr size_t kMaxSlots = 1024;

    struct Bone {
        std::string name;
        int parent = -1;  // index of an earlier bone, -1 for a root
        float length = 0.f, x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
        bool inheritScale = true, inheritRotation = true;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        Color4F color;
        std::string attachment;  // "" = none
        bool additive = false;
    };
    struct AtlasPage {
        std::string file;  // full path of the picture ("" when it cannot be found)
        int width = 0, height = 0;
    };
    // A picture packed in a page. x, y from the page's top-left; width and
    // height are the picture's own (upright) size; a rotated one occupies
    // height x width pixels of the page, turned a quarter counter-clockwise.
    // orig is the size before whitespace was stripped, offset the stripped
    // picture's lower-left corner within it.
    struct AtlasRegion {
        std::string name;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool rotate = false;
        int origWidth = 0, origHeight = 0, offsetX = 0, offsetY = 0;
    };
    struct RegionAttachment {
        std::string name;  // the key in its slot
        std::string path;  // the atlas region's name
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
        Color4F color;
        int region = -1;  // index into getRegions(), -1 when the atlas lacks it
    };
    struct SkinEntry {
        int slot = 0;
        RegionAttachment attachment;
    };
    struct Skin {
        std::string name;
        std::vector<SkinEntry> entries;
    };

    // Interpolation into the next key: linear, held until it, or a cubic
    // Bezier (0,0)-(cx1,cy1)-(cx2,cy2)-(1,1) over time and value.
    struct Curve {
        enum class Kind { LINEAR, STEPPED, BEZIER } kind = Kind::LINEAR;
        float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;
        float apply(float percent) const;
    };
    struct Key {
        float time = 0.f;
        std::array<float, 4> v{};  // angle | x, y | r, g, b, a
        Curve curve;
    };
    struct BoneTimeline {
        enum class Kind { ROTATE, TRANSLATE, SCALE } kind = Kind::ROTATE;
        int bone = 0;
        std::vector<Key> keys;  // sorted by time
    };
    struct ColorTimeline {
        int slot = 0;
        std::vector<Key> keys;
    };
    struct AttachmentKey {
        float time = 0.f;
        std::string name;  // "" = none
    };
    struct AttachmentTimeline {
        int slot = 0;
        std::vector<AttachmentKey> keys;
    };
    struct DrawOrderKey {
        float time = 0.f;
        std::vector<int> order;  // slot indices back to front; empty = the setup order
    };
    struct Event {
        std::string name;
        int intValue = 0;
        float floatValue = 0.f;
        std::string stringValue;
    };
    struct EventKey {
        float time = 0.f;
        Event event;
    };
    struct Animation {
        std::string name;
        float duration = 0.f;  // seconds
        std::vector<BoneTimeline> bones;
        std::vector<ColorTimeline> colors;
        std::vector<AttachmentTimeline> attachments;
        std::vector<DrawOrderKey> drawOrder;
        std::vector<EventKey> events;  // sorted by time
    };

    // Cached load of a JSON skeleton and its atlas; nullptr (and one log
    // line) when either file is missing or the JSON is malformed. A failure
    // is kept as well: the pair is looked up and logged once.
    static SkeletonData* load(const std::string& jsonFile, const std::string& atlasFile);
    // Parses a JSON skeleton from memory, with the atlas text when given
    // (picture paths relative to `atlasDir`). Not cached. Autoreleased;
    // nullptr and one log line on malformed input.
    static SkeletonData* createFromJSON(std::string_view json, const std::string& label, std::string_view atlas = {},
                                        const std::string& atlasDir = {});
    // Drops the cache (data still held by nodes stays alive).
    static void purgeCache();

    const std::vector<Animation>& getAnimations() const { return animations_; }
    // nullptr when the skeleton has no animation of that name.
    const Animation* findAnimation(const std::string& name) const;
    // The skeleton's bounds as written in its "skeleton" header (0 x 0 when absent).
    const Size& getSize() const { return size_; }
    const std::string& getJsonFile() const { return jsonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }

    const std::vector<Bone>& getBones() const { return bones_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    const std::vector<Skin>& getSkins() const { return skins_; }
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    // The attachment of a slot by name: the named skin first, then "default".
    const RegionAttachment* findAttachment(const Skin* skin, int slot, std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    // How far from the skeleton's origin any drawn region can reach in any
    // pose (the skeleton's own units): every attachment a slot may show, every
    // bone value the animations and their mixes can give, at any rotation.
    float getReach() const;

    struct Problems;

private:
    SkeletonData() = default;
    bool parse(std::string_view json, std::string& error, Problems& problems);
    void parseAtlas(std::string_view text, const std::string& dir, Problems& problems);

    std::vector<Animation> animations_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Skin> skins_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    Size size_;
    mutable float reach_ = -1.f;  // computed when first asked for
    std::string jsonFile_;
    std::string atlasFile_;
};

}  // namespace engine
