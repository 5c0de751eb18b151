// A skeletal animation node (JSON skeleton plus atlas): plays animations by
// name and time on tracks, poses its bones from them every frame and offers
// the frame's picture as a list of textured quads, back to front.
//
// Tracks (0 .. kMaxTracks - 1; the game uses track 0):
// - setAnimation replaces what the track plays at once and drops its queue;
//   setting the animation that is playing starts it again from time 0.
// - addAnimation queues an animation: on an empty track it starts at once;
//   after a non-looping one it starts when that one ends; after a looping
//   one it starts when the loop cycle in progress ends.
// - A non-looping animation ends when its time reaches its duration; the
//   track then plays the next queued entry or becomes empty (getCurrent
//   returns nullptr). The last pose stays: getPoseAnimationName still names
//   it and the figure stays drawn in it (a death animation stops on its
//   last frame).
// - clearTrack empties the track and its queue at once (the pose stays).
//
// Posing: each frame the skeleton starts from its setup pose and every track
// in turn applies its animation at the entry's time (a looping one wrapped
// into its cycle). When an entry replaces another and a mix duration is set
// for the pair (setMix, or setDefaultMix), the one replaced goes on playing
// under it and the new one is blended in over that time. Mixing changes no
// timing: entries end and start exactly as without it. World transforms are
// computed parent first.
//
// Events: each key an animation's time passes fires once (once per cycle of a
// loop) to the event listener, after the frame's advance.
//
// Timing: the node advances in the action step of each frame (an animator
// of the ActionManager, step 4 in Director.h) by that frame's dt, and only
// while the node is running; a covered scene's skeletons stand still. So a
// node that polls getCurrent(0) in its per-frame update (step 3) sees a
// one-shot animation's end in the frame after the one where it ended.
//
// Tint (setColor), opacity, visibility and rotation are the node's own
// properties (Node.h); the renderer multiplies each quad's colour by them.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/media/SkeletonData.h"

namespace engine {

// One region of the frame's picture: the part `source` of the atlas page
// `texture` drawn over the quad `corners` of node space.
struct SkeletonQuad {
    const SkeletonData::AtlasPage* texture = nullptr;
    // In page pixels from its top-left: the region's corner and its upright
    // size; a rotated region occupies height x width pixels of the page.
    Rect source;
    bool rotated = false;
    // Node space: the picture's bottom-left, bottom-right, top-right, top-left.
    Vec2 corners[4];
    Color4F color;  // slot colour times attachment colour
    bool additive = false;
};

class SkeletonAnimation : public Node {
public:
    static constexpr int kMaxTracks = 8;
    static constexpr float kMaxMix = 60.f;  // seconds

    struct TrackEntry {
        std::string animation;
        float duration = 0.f;
        bool loop = false;
        double time = 0.0;                              // seconds played
        const SkeletonData::Animation* data = nullptr;  // the animation named, found once (never null on a track)
    };

    // A bone's pose: its local values and its world transform in the
    // skeleton's space (before the node's scale).
    struct Bone {
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
        float a = 1.f, b = 0.f, c = 0.f, d = 1.f;  // world x = a px + b py + worldX
        float worldX = 0.f, worldY = 0.f, worldRotation = 0.f, worldScaleX = 1.f, worldScaleY = 1.f;
    };
    struct Slot {
        Color4F color;
        const SkeletonData::RegionAttachment* attachment = nullptr;
    };

    using EventListener = std::function<void(int track, const SkeletonData::Event& event)>;

    // nullptr (one log line) when the JSON or the atlas is missing, or the
    // JSON is malformed. `scale` scales the skeleton's own size.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.f);
    static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.f) {
        return createWithJsonFile(jsonFile, atlasFile, scale);
    }
    // A node over data already read (nullptr when `data` is null).
    static SkeletonAnimation* createWithData(SkeletonData* data, float scale = 1.f);
    ~SkeletonAnimation() override;

    // The entry now playing; nullptr (track unchanged, one log line) when the
    // skeleton has no animation of that name or the track is out of range.
    // The pointer stays valid until the track changes.
    const TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // The queued (or started) entry; nullptr as for setAnimation.
    const TrackEntry* addAnimation(int track, const std::string& name, bool loop);
    // nullptr when the track is empty.
    const TrackEntry* getCurrent(int track = 0) const;
    void clearTrack(int track = 0);
    void clearTracks();
    // Entries waiting on a track.
    size_t getQueuedCount(int track = 0) const;
    // The animation whose pose is shown on the track ("" when none ever played).
    std::string getPoseAnimationName(int track = 0) const;

    // Crossfade time from one animation to another (clamped to [0, kMaxMix]).
    void setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);
    // false (one log line, skin unchanged) when the skeleton has no such skin.
    bool setSkin(const std::string& name);
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

    // nullptr when the skeleton has no such animation.
    const SkeletonData::Animation* findAnimation(const std::string& name) const;
    SkeletonData* getSkeletonData() const { return data_.get(); }
    float getSkeletonScale() const { return skeletonScale_; }

    // The pose of this frame (nullptr for an unknown name).
    const Bone* findBone(const std::string& name) const;
    const Slot* findSlot(const std::string& name) const;
    // Slot indices back to front.
    const std::vector<int>& getDrawOrder() const;
    // The frame's picture, back to front, in node space (the node's scale applied).
    const std::vector<SkeletonQuad>& getQuads() const;

    // Back to the state of a node just made over the same data, for a node
    // that is used again: one empty track with no pose, no mixes, no
    // listener, the default skin, and its animator registered anew (it first
    // plays in the frame after, as a new node's does). Its buffers are kept.
    void restart();

    // Plays every track on by dt seconds (the animator calls it each frame).
    void advance(float dt) {
        // Most skeletons of a frame stand in their last pose: nothing to step.
        for (const Track& t : tracks_)
            if (t.current || t.previous) return play(dt);
    }

    void draw(RenderList& list, const AffineTransform& transform) override;
    // A square around the origin that every pose's regions stay inside.
    DrawExtent getDrawExtent() const override;

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
        // Looping current with a queue: when the current entry gives way.
        std::optional<double> endTime;
        std::string pose;
        // What is drawn once the track is empty: its last entry, at its end.
        std::optional<TrackEntry> last;
        // The entry being mixed out, and how far the mix is.
        std::optional<TrackEntry> previous;
        float mixTime = 0.f, mixDuration = 0.f;
    };
    struct FiredEvent {
        int track;
        const SkeletonData::Event* event;
    };

    SkeletonAnimation() = default;
    bool initWithData(SkeletonData* data, float scale);
    // Registers advance() as the node's animator, new this frame.
    void addStep();
    Track* trackAt(int track, const char* op);
    void start(Track& t, TrackEntry entry);
    float mixFor(const std::string& from, const std::string& to) const;
    void collectEvents(int track, const TrackEntry& entry, double from, double to, std::vector<FiredEvent>& out) const;
    void applyAnimation(const TrackEntry& entry, float alpha) const;
    void updatePose() const;
    void play(float dt);
    // Every track's step, its ends, queue and events included.
    void playTracks(float dt);
    // Where the track's current entry stops: a one-shot's end, the time a
    // looping entry was given to stop at, or never.
    static double endOf(const Track& t);

    RefPtr<SkeletonData> data_;
    float skeletonScale_ = 1.f;
    std::vector<Track> tracks_;
    bool animatorAdded_ = false;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0.f;
    const SkeletonData::Skin* skin_ = nullptr;
    EventListener eventListener_;

    // The pose, computed when first asked for after a change.
    mutable bool poseDirty_ = true;
    mutable std::vector<Bone> bones_;
    mutable std::vector<Slot> slots_;
    mutable std::vector<int> drawOrder_;
    mutable std::vector<SkeletonQuad> quads_;
};

}  // namespace engine
