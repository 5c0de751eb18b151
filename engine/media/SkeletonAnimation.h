// A skeletal animation node (JSON skeleton plus atlas), headless: it plays
// animations by name and time on tracks, without drawing bones.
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
//   it (a death animation stops on its last frame).
// - clearTrack empties the track and its queue at once (the pose stays).
//
// Timing: the node advances in the action step of each frame (an animator
// of the ActionManager, step 4 in Director.h) by that frame's dt, and only
// while the node is running; a covered scene's skeletons stand still. So a
// node that polls getCurrent(0) in its per-frame update (step 3) sees a
// one-shot animation's end in the frame after the one where it ended.
//
// Tint (setColor), opacity, visibility and rotation are the node's own
// properties (Node.h).
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/media/SkeletonData.h"

namespace engine {

class SkeletonAnimation : public Node {
public:
    static constexpr int kMaxTracks = 8;

    struct TrackEntry {
        std::string animation;
        float duration = 0.f;
        bool loop = false;
        double time = 0.0;  // seconds played
    };

    // nullptr (one log line) when the JSON or the atlas is missing, or the
    // JSON is malformed. `scale` scales the skeleton's own size.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.f);
    static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile,
                                     float scale = 1.f) {
        return createWithJsonFile(jsonFile, atlasFile, scale);
    }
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

    // nullptr when the skeleton has no such animation.
    const SkeletonData::Animation* findAnimation(const std::string& name) const;
    SkeletonData* getSkeletonData() const { return data_.get(); }
    float getSkeletonScale() const { return skeletonScale_; }

    // Plays every track on by dt seconds (the animator calls it each frame).
    void advance(float dt);

    void draw(RenderList& list, const AffineTransform& transform) override;
    void dumpState(nlohmann::json& out) const override;

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
        // Looping current with a queue: when the current entry gives way.
        std::optional<double> endTime;
        std::string pose;
    };

    SkeletonAnimation() = default;
    bool initWithData(SkeletonData* data, float scale);
    Track* trackAt(int track, const char* op);
    void start(Track& t, TrackEntry entry);

    RefPtr<SkeletonData> data_;
    float skeletonScale_ = 1.f;
    std::vector<Track> tracks_;
    bool animatorAdded_ = false;
};

}  // namespace engine
