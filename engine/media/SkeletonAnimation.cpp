#include "engine/media/SkeletonAnimation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ActionManager.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Frame times add up in floating point; an end within this of the
// duration counts as reached.
constexpr double kEpsilon = 1e-6;

// The end of the loop cycle in progress at time t.
double cycleEnd(double t, double duration) {
    if (duration <= 0.0) return t;
    return (std::floor(t / duration + kEpsilon) + 1.0) * duration;
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale) {
    SkeletonData* data = SkeletonData::load(jsonFile, atlasFile);
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation();
    if (!node->initWithData(data, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(SkeletonData* data, float scale) {
    if (!Node::init()) return false;
    data_ = RefPtr<SkeletonData>(data);
    skeletonScale_ = std::isfinite(scale) && scale > 0.f ? scale : 1.f;
    const Size& s = data->getSize();
    setContentSize(Size(s.width * skeletonScale_, s.height * skeletonScale_));
    tracks_.resize(1);
    getActionManager()->addAnimator(this, [this](float dt) { advance(dt); }, !isRunning());
    animatorAdded_ = true;
    return true;
}

SkeletonAnimation::~SkeletonAnimation() {
    if (animatorAdded_) getActionManager()->removeAnimator(this);
}

SkeletonAnimation::Track* SkeletonAnimation::trackAt(int track, const char* op) {
    if (track < 0 || track >= kMaxTracks) {
        log("skeleton: %s: %s on track %d (out of range)", data_->getJsonFile().c_str(), op, track);
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return &tracks_[static_cast<size_t>(track)];
}

void SkeletonAnimation::start(Track& t, TrackEntry entry) {
    t.pose = entry.animation;
    t.current = std::move(entry);
    t.endTime.reset();
    if (t.current->loop && !t.queue.empty()) t.endTime = cycleEnd(t.current->time, t.current->duration);
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    Track* t = trackAt(track, "setAnimation");
    if (!t) return nullptr;
    const SkeletonData::Animation* anim = data_->findAnimation(name);
    if (!anim) {
        log("skeleton: %s has no animation \"%s\"", data_->getJsonFile().c_str(), name.c_str());
        return nullptr;
    }
    t->queue.clear();
    start(*t, TrackEntry{anim->name, anim->duration, loop, 0.0});
    return &*t->current;
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop) {
    Track* t = trackAt(track, "addAnimation");
    if (!t) return nullptr;
    const SkeletonData::Animation* anim = data_->findAnimation(name);
    if (!anim) {
        log("skeleton: %s has no animation \"%s\"", data_->getJsonFile().c_str(), name.c_str());
        return nullptr;
    }
    TrackEntry entry{anim->name, anim->duration, loop, 0.0};
    if (!t->current) {
        start(*t, std::move(entry));
        return &*t->current;
    }
    t->queue.push_back(std::move(entry));
    if (t->current->loop && !t->endTime) t->endTime = cycleEnd(t->current->time, t->current->duration);
    return &t->queue.back();
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.current ? &*t.current : nullptr;
}

void SkeletonAnimation::clearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(track)];
    t.current.reset();
    t.queue.clear();
    t.endTime.reset();
}

void SkeletonAnimation::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

size_t SkeletonAnimation::getQueuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].queue.size();
}

std::string SkeletonAnimation::getPoseAnimationName(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return std::string();
    return tracks_[static_cast<size_t>(track)].pose;
}

const SkeletonData::Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return data_->findAnimation(name);
}

void SkeletonAnimation::advance(float dt) {
    if (!(dt > 0.f)) return;
    for (Track& t : tracks_) {
        if (!t.current) continue;
        t.current->time += dt;
        // Each pass either stops or takes one entry off the queue, so this ends.
        while (t.current) {
            TrackEntry& cur = *t.current;
            double end;
            if (!cur.loop)
                end = cur.duration;
            else if (t.endTime)
                end = *t.endTime;
            else
                break;  // loops on
            if (cur.time + kEpsilon < end) break;
            const double overflow = cur.time - end;
            if (t.queue.empty()) {
                t.current.reset();
                t.endTime.reset();
                break;
            }
            TrackEntry next = std::move(t.queue.front());
            t.queue.pop_front();
            next.time = overflow > 0.0 ? overflow : 0.0;
            start(t, std::move(next));
        }
    }
}

void SkeletonAnimation::draw(RenderList& list, const AffineTransform& transform) {
    list.add(DrawKind::SKELETON, this, transform, getOpacity());
}

void SkeletonAnimation::dumpState(nlohmann::json& out) const {
    Node::dumpState(out);
    out["file"] = data_->getJsonFile();
    const TrackEntry* cur = getCurrent(0);
    out["animation"] = cur ? nlohmann::json(cur->animation) : nlohmann::json(nullptr);
    out["loop"] = cur ? cur->loop : false;
    out["pose"] = getPoseAnimationName(0);
}

}  // namespace engine
