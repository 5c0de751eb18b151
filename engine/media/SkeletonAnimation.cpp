/*
 * Plays keyed bone animations on numbered tracks and turns the result into textured quads. Each
 * track holds a current entry, a queue behind it, an optional outgoing entry being mixed away, and
 * the last finished entry, whose pose stays on show. play moves the times on, starts queued
 * entries and fires events; it computes no pose, only sets poseDirty_. The const readers
 * (findBone, findSlot, getDrawOrder, getQuads) call updatePose, which rebuilds bones, slots, draw
 * order and quads when that flag is set. The animation, skin and region data belong to the
 * SkeletonData held in data_, so raw pointers into it rely on that reference.
 */
#include "engine/media/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/ActionManager.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Frame times add up in floating point; an end within this of the
// duration counts as reached.
constexpr double kEpsilon = 1e-6;

// The end of the loop cycle in progress at time t.
double cycleEnd(double t, double duration) {
    // A loop of no length has no cycle to finish, so it ends where it stands; this also avoids
    // dividing by zero.
    if (duration <= 0.0) return t;
    // With a duration of 1, t = 2.5 gives 3. A t of 1.9999999 counts as 2 already reached and also
    // gives 3, so rounding cannot produce a cycle end that is due at once.
    return (std::floor(t / duration + kEpsilon) + 1.0) * duration;
}

// NaN and infinities become 0, which means no mixing; negative times clamp to 0 as well.
float clampMix(float d) { return std::isfinite(d) ? std::clamp(d, 0.f, SkeletonAnimation::kMaxMix) : 0.f; }

// An angle in (-180, 180].
float wrapDegrees(float a) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: 270 becomes
    // -90, and -180 becomes 180.
    a = std::fmod(a, 360.f);
    if (a > 180.f) a -= 360.f;
    else if (a <= -180.f) a += 360.f;
    return a;
}

// The index of the last key at or before t; -1 when t is before the first.
template <class K>
int keyAt(const std::vector<K>& keys, float t) {
    // The keys must be sorted by time. Of several keys at the same time the last one wins, since
    // upper_bound stops behind all of them.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// The values of a key timeline at t (none before its first key).
bool sample(const std::vector<SkeletonData::Key>& keys, float t, int count, float out[4], bool angles) {
    const int i = keyAt(keys, t);
    // The caller must skip the timeline on false: `out` has not been written.
    if (i < 0) return false;
    const SkeletonData::Key& k = keys[static_cast<size_t>(i)];
    // From the last key on its values are held; there is no next key to blend towards.
    if (static_cast<size_t>(i) + 1 >= keys.size()) {
        for (int c = 0; c < count; ++c) out[c] = k.v[static_cast<size_t>(c)];
        return true;
    }
    const SkeletonData::Key& n = keys[static_cast<size_t>(i) + 1];
    const float span = n.time - k.time;
    // The curve belongs to the earlier key and shapes the way to the next one. A span of 0 counts
    // as fully across instead of dividing by zero.
    const float p = k.curve.apply(span > 0.f ? (t - k.time) / span : 1.f);
    for (int c = 0; c < count; ++c) {
        const float from = k.v[static_cast<size_t>(c)], to = n.v[static_cast<size_t>(c)];
        // Angles take the shorter way round: from 170 to -170 the difference of -340 wraps to 20,
        // so the bone turns on through 180 instead of nearly a full turn back.
        out[c] = from + (angles ? wrapDegrees(to - from) : to - from) * p;
    }
    return true;
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    return createWithData(SkeletonData::load(jsonFile, atlasFile), scale);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, float scale) {
    // Passes a failed load on as nullptr, so createWithJsonFile needs no check of its own.
    if (!data) return nullptr;
    return initAutoreleasedWith(new SkeletonAnimation(), &SkeletonAnimation::initWithData, data, scale);
}

bool SkeletonAnimation::initWithData(SkeletonData* data, float scale) {
    if (!Node::init()) return false;
    data_ = RefPtr<SkeletonData>(data);
    // A scale that is zero, negative or not finite falls back to 1, which keeps the content size
    // and the quads usable.
    skeletonScale_ = std::isfinite(scale) && scale > 0.f ? scale : 1.f;
    const Size& s = data->getSize();
    setContentSize(Size(s.width * skeletonScale_, s.height * skeletonScale_));
    // Track 0 exists from here on; restart and the short path in play use tracks_.front() without
    // a check.
    tracks_.resize(1);
    skin_ = data->findSkin("default");
    addStep();
    return true;
}

void SkeletonAnimation::addStep() {
    // The callback gets the node back as a plain Node, and the cast holds because it is registered
    // for `this` only. isRunning() is read at this moment, so the last argument reflects the
    // node's state at registration.
    getActionManager()->addAnimator(
        this, [](Node* node, float dt) { static_cast<SkeletonAnimation*>(node)->advance(dt); }, !isRunning());
    animatorAdded_ = true;
}

// Returns the node to its state just after initWithData, keeping the data, scale and content size.
// Mix times, the chosen skin and the event listener are dropped too, so a caller that reuses the
// node must set them again.
void SkeletonAnimation::restart() {
    tracks_.resize(1);
    Track& t = tracks_.front();
    t.current.reset();
    t.queue.clear();
    t.endTime.reset();
    t.pose.clear();
    t.last.reset();
    t.previous.reset();
    t.mixTime = 0.f;
    t.mixDuration = 0.f;
    mixes_.clear();
    defaultMix_ = 0.f;
    skin_ = data_->findSkin("default");
    eventListener_ = nullptr;
    poseDirty_ = true;
    // The old registration goes first, otherwise the node could be stepped twice per frame.
    if (animatorAdded_) getActionManager()->removeAnimator(this);
    addStep();
}

SkeletonAnimation::~SkeletonAnimation() {
    // The registered callback works on this node's address, so it must not outlive the node.
    if (animatorAdded_) getActionManager()->removeAnimator(this);
}

SkeletonAnimation::Track* SkeletonAnimation::trackAt(int track, const char* op) {
    if (track < 0 || track >= kMaxTracks) {
        log("skeleton: %s: %s on track %d (out of range)", data_->getJsonFile().c_str(), op, track);
        return nullptr;
    }
    // Tracks are made on demand, including those in between: asking for track 3 when only track 0
    // exists also creates empty tracks 1 and 2.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return &tracks_[static_cast<size_t>(track)];
}

// Makes `entry` the current one, mixing out the entry it replaces if a mix time is set for the
// pair. At most two entries mix: starting during a mix drops the older outgoing one at once. A
// track whose entry has already run out has no current one, so the new entry starts without a mix.
void SkeletonAnimation::start(Track& t, TrackEntry entry) {
    t.previous.reset();
    if (t.current) {
        // The mix time must be looked up before either entry is moved from, as it needs both
        // names.
        const float mix = mixFor(t.current->animation, entry.animation);
        if (mix > 0.f) {
            t.previous = std::move(*t.current);
            t.mixTime = 0.f;
            t.mixDuration = mix;
        }
    }
    t.pose = entry.animation;
    t.current = std::move(entry);
    t.last.reset();
    // An end time belongs to the entry it was computed for; left in place, it would cut the new
    // one short. A looping entry gets its own only if something waits behind it, otherwise it
    // would never give way to the queue.
    t.endTime.reset();
    if (t.current->loop && !t.queue.empty()) t.endTime = cycleEnd(t.current->time, t.current->duration);
    poseDirty_ = true;
}

float SkeletonAnimation::mixFor(const std::string& from, const std::string& to) const {
    // The pair is ordered: a mix set from A to B does not apply from B to A. A stored 0 counts as
    // an answer and switches the default mix off for that pair.
    auto it = mixes_.find({from, to});
    return it != mixes_.end() ? it->second : defaultMix_;
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    mixes_[{from, to}] = clampMix(duration);
}

void SkeletonAnimation::setDefaultMix(float duration) { defaultMix_ = clampMix(duration); }

bool SkeletonAnimation::setSkin(const std::string& name) {
    const SkeletonData::Skin* skin = data_->findSkin(name);
    if (!skin) {
        log("skeleton: %s has no skin \"%s\"", data_->getJsonFile().c_str(), name.c_str());
        return false;
    }
    skin_ = skin;
    // Attachments are looked up through the skin while posing, so the new skin shows at the next
    // updatePose without touching the tracks.
    poseDirty_ = true;
    return true;
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    Track* t = trackAt(track, "setAnimation");
    if (!t) return nullptr;
    const SkeletonData::Animation* anim = data_->findAnimation(name);
    if (!anim) {
        log("skeleton: %s has no animation \"%s\"", data_->getJsonFile().c_str(), name.c_str());
        return nullptr;
    }
    // The queue is emptied only once the name is known to be good, so a wrong name leaves the
    // track playing as before. It must be empty before start, which would otherwise give a looping
    // entry an end time.
    t->queue.clear();
    start(*t, TrackEntry{anim->name, anim->duration, loop, 0.0, anim});
    // Points into the track's own storage: the next entry started on this track overwrites what it
    // shows.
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
    TrackEntry entry{anim->name, anim->duration, loop, 0.0, anim};
    // On an idle track the entry starts at once instead of waiting for an end that will not come.
    if (!t->current) {
        start(*t, std::move(entry));
        return &*t->current;
    }
    t->queue.push_back(std::move(entry));
    // A looping entry finishes the cycle it is in and then gives way: with a duration of 1 and a
    // time of 2.3 it ends at 3. An end time already set by an earlier queued entry stays.
    if (t->current->loop && !t->endTime) t->endTime = cycleEnd(t->current->time, t->current->duration);
    // This pointer is good only while the entry waits; when its turn comes it is moved out of the
    // queue.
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
    // The stopped entry is kept as `last`, so the track holds its pose instead of falling back to
    // the setup pose. Moving from an optional leaves it engaged, hence the explicit reset below.
    if (t.current) t.last = std::move(t.current);
    t.previous.reset();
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

// The time at which the current entry gives way; the track must have one. Non-looping entries end
// at their duration, looping ones at endTime if it is set.
double SkeletonAnimation::endOf(const Track& t) {
    const TrackEntry& cur = *t.current;
    if (!cur.loop) return cur.duration;
    return t.endTime ? *t.endTime : INFINITY;  // loops on without one
}

void SkeletonAnimation::play(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    // The usual step: one track going on short of its end, nothing mixing
    // out, no event keys.
    if (tracks_.size() == 1) {
        Track& t = tracks_.front();
        // The test stops short of the end on purpose: reaching it takes playTracks, which carries
        // the surplus time over and starts the next entry.
        if (t.current && !t.previous && t.current->data->events.empty() && t.current->time + dt + kEpsilon < endOf(t)) {
            t.current->time += dt;
            poseDirty_ = true;
            return;
        }
    }
    playTracks(dt);
}

void SkeletonAnimation::playTracks(float dt) {
    std::vector<FiredEvent> fired;
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track& t = tracks_[ti];
        if (t.previous) {
            // The outgoing entry keeps moving while it fades. Once the mix time is used up it is
            // dropped, and the current entry applies in full.
            t.previous->time += dt;
            t.mixTime += dt;
            if (t.mixTime >= t.mixDuration) t.previous.reset();
            poseDirty_ = true;
        }
        if (!t.current) continue;
        poseDirty_ = true;
        double before = t.current->time;
        t.current->time += dt;
        // Each pass either stops or takes one entry off the queue, so this ends.
        while (t.current) {
            TrackEntry& cur = *t.current;
            const double end = endOf(t);
            if (cur.time + kEpsilon < end) {
                // Most animations carry no events: the usual step makes no call.
                if (!cur.data->events.empty()) collectEvents(static_cast<int>(ti), cur, before, cur.time, fired);
                break;
            }
            collectEvents(static_cast<int>(ti), cur, before, end, fired);
            // Surplus time goes to the next entry, so a chain keeps its timing whatever the frame
            // rate: a 1 s entry at 0.9 stepped by 0.3 ends with 0.2 left over, and the next one
            // starts at 0.2. If that one is shorter still, the loop passes it too.
            const double overflow = cur.time - end;
            cur.time = end;
            if (t.queue.empty()) {
                // Nothing follows, so the finished entry stays as the pose to hold, with its time
                // set exactly to its end.
                t.last = std::move(t.current);
                t.current.reset();
                t.previous.reset();
                t.endTime.reset();
                break;
            }
            TrackEntry next = std::move(t.queue.front());
            t.queue.pop_front();
            next.time = overflow > 0.0 ? overflow : 0.0;
            start(t, std::move(next));
            before = 0.0;
        }
    }
    // Events are delivered only after every track has moved, so a listener that starts or clears
    // animations does not change the tracks while they are being walked.
    if (eventListener_)
        for (const FiredEvent& e : fired) eventListener_(e.track, *e.event);
}

// Gathers the event keys in the half-open span (from, to]. A key exactly on a step's edge thus
// fires in the step that reaches it and not again in the next. For looping entries `from` and `to`
// are running times that go on past the duration.
void SkeletonAnimation::collectEvents(int track, const TrackEntry& entry, double from, double to,
                                      std::vector<FiredEvent>& out) const {
    const SkeletonData::Animation* anim = entry.data;
    if (anim->events.empty()) return;
    // A key at the very start of an entry fires with its first advance.
    if (from <= 0.0) from = -1.0;
    const double d = entry.duration;
    if (!entry.loop || d <= 0.0) {
        for (const SkeletonData::EventKey& k : anim->events)
            if (k.time > from && k.time <= to) out.push_back({track, &k.event});
        return;
    }
    // Cycle by cycle; a step longer than a whole cycle fires each key once.
    const double c0 = std::floor(std::max(from, 0.0) / d), c1 = std::floor(to / d);
    // Taken when the step reaches at least two cycles on, as from 0.5 to 2.1 with a duration of 1
    // (cycles 0 and 2).
    if (c1 - c0 > 1.0) {
        for (const SkeletonData::EventKey& k : anim->events) out.push_back({track, &k.event});
        return;
    }
    for (double c = c0; c <= c1; c += 1.0)
        for (const SkeletonData::EventKey& k : anim->events) {
            // The key's time within its cycle becomes running time: with a duration of 1, a step
            // from 0.9 to 1.1 finds a key at 0 in cycle 1, at 1.0.
            const double at = c * d + k.time;
            if (at > from && at <= to) out.push_back({track, &k.event});
        }
}

// --- posing ---------------------------------------------------------------------

void SkeletonAnimation::applyAnimation(const TrackEntry& entry, float alpha) const {
    // Lays one entry over the pose built so far. An alpha of 1 replaces the values its timelines
    // cover, and less moves them part of the way; whatever has no key yet at this time keeps what
    // earlier layers left.
    const SkeletonData::Animation* anim = entry.data;
    float t = static_cast<float>(entry.time);
    if (entry.loop && entry.duration > 0.f)
        t = static_cast<float>(std::fmod(entry.time, static_cast<double>(entry.duration)));
    else if (t > entry.duration) t = entry.duration;
    const auto& setupBones = data_->getBones();
    float v[4];
    for (const SkeletonData::BoneTimeline& tl : anim->bones) {
        Bone& b = bones_[static_cast<size_t>(tl.bone)];
        const SkeletonData::Bone& setup = setupBones[static_cast<size_t>(tl.bone)];
        using Kind = SkeletonData::BoneTimeline::Kind;
        if (!sample(tl.keys, t, tl.kind == Kind::ROTATE ? 1 : 2, v, tl.kind == Kind::ROTATE)) continue;
        switch (tl.kind) {
            // Bone keys are relative to the setup pose: rotation and translation add to it, scale
            // multiplies it. The turn takes the shorter way, so half a mix from 170 to -170 gives
            // 180.
            case Kind::ROTATE: b.rotation += wrapDegrees(setup.rotation + v[0] - b.rotation) * alpha; break;
            case Kind::TRANSLATE:
                b.x += (setup.x + v[0] - b.x) * alpha;
                b.y += (setup.y + v[1] - b.y) * alpha;
                break;
            case Kind::SCALE:
                b.scaleX += (setup.scaleX * v[0] - b.scaleX) * alpha;
                b.scaleY += (setup.scaleY * v[1] - b.scaleY) * alpha;
                break;
        }
    }
    for (const SkeletonData::ColorTimeline& tl : anim->colors) {
        if (!sample(tl.keys, t, 4, v, false)) continue;
        Color4F& c = slots_[static_cast<size_t>(tl.slot)].color;
        // Colour keys are absolute and replace the setup colour instead of building on it.
        c.r += (v[0] - c.r) * alpha, c.g += (v[1] - c.g) * alpha;
        c.b += (v[2] - c.b) * alpha, c.a += (v[3] - c.a) * alpha;
    }
    for (const SkeletonData::AttachmentTimeline& tl : anim->attachments) {
        const int i = keyAt(tl.keys, t);
        if (i < 0) continue;
        // Attachments cannot be blended, so they switch at once whatever alpha is. The key holds a
        // name, which is resolved through the current skin.
        slots_[static_cast<size_t>(tl.slot)].attachment =
            data_->findAttachment(skin_, tl.slot, tl.keys[static_cast<size_t>(i)].name);
    }
    if (const int i = keyAt(anim->drawOrder, t); i >= 0) {
        const std::vector<int>& order = anim->drawOrder[static_cast<size_t>(i)].order;
        // An empty order stands for the setup order. One of the wrong length is ignored, since
        // drawOrder_ must keep one entry per slot.
        if (order.empty()) {
            for (size_t s = 0; s < drawOrder_.size(); ++s) drawOrder_[s] = static_cast<int>(s);
        } else if (order.size() == drawOrder_.size()) {
            drawOrder_ = order;
        }
    }
}

void SkeletonAnimation::updatePose() const {
    if (!poseDirty_) return;
    poseDirty_ = false;
    const auto& setupBones = data_->getBones();
    const auto& setupSlots = data_->getSlots();
    // Each rebuild starts from the setup pose, so layers never pile up from one frame to the next.
    bones_.assign(setupBones.size(), Bone{});
    for (size_t i = 0; i < setupBones.size(); ++i) {
        const SkeletonData::Bone& s = setupBones[i];
        bones_[i].x = s.x, bones_[i].y = s.y, bones_[i].rotation = s.rotation;
        bones_[i].scaleX = s.scaleX, bones_[i].scaleY = s.scaleY;
    }
    slots_.assign(setupSlots.size(), Slot{});
    drawOrder_.resize(setupSlots.size());
    for (size_t i = 0; i < setupSlots.size(); ++i) {
        slots_[i].color = setupSlots[i].color;
        slots_[i].attachment = data_->findAttachment(skin_, static_cast<int>(i), setupSlots[i].attachment);
        drawOrder_[i] = static_cast<int>(i);
    }
    // Tracks apply in rising order, so a higher track overrides a lower one wherever both have
    // keys.
    for (const Track& t : tracks_) {
        const TrackEntry* entry = t.current ? &*t.current : t.last ? &*t.last : nullptr;
        if (!entry) continue;
        float alpha = 1.f;
        if (t.previous && t.mixDuration > 0.f) {
            // The outgoing entry goes on in full and the current one is then mixed over it: 0.05 s
            // into a 0.2 s mix, alpha is 0.25.
            applyAnimation(*t.previous, 1.f);
            alpha = std::min(1.f, t.mixTime / t.mixDuration);
        }
        applyAnimation(*entry, alpha);
    }

    // World transforms, parents first (a bone's parent always comes before it).
    constexpr float kRadians = 3.14159265358979f / 180.f;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const SkeletonData::Bone& s = setupBones[i];
        if (s.parent >= 0) {
            const Bone& p = bones_[static_cast<size_t>(s.parent)];
            // A bone's position always goes through the parent's full matrix; the inherit flags
            // affect only its own scale and rotation. Under a parent turned by 90 degrees at scale
            // 1, a child at (10, 0) lands at (0, 10) from the parent.
            b.worldX = b.x * p.a + b.y * p.b + p.worldX;
            b.worldY = b.x * p.c + b.y * p.d + p.worldY;
            b.worldScaleX = s.inheritScale ? p.worldScaleX * b.scaleX : b.scaleX;
            b.worldScaleY = s.inheritScale ? p.worldScaleY * b.scaleY : b.scaleY;
            b.worldRotation = s.inheritRotation ? p.worldRotation + b.rotation : b.rotation;
        } else {
            b.worldX = b.x, b.worldY = b.y;
            b.worldScaleX = b.scaleX, b.worldScaleY = b.scaleY;
            b.worldRotation = b.rotation;
        }
        const float cs = std::cos(b.worldRotation * kRadians), sn = std::sin(b.worldRotation * kRadians);
        // (a, c) is where the bone's x axis points and (b, d) its y axis, each stretched by its
        // own scale.
        b.a = cs * b.worldScaleX, b.c = sn * b.worldScaleX;
        b.b = -sn * b.worldScaleY, b.d = cs * b.worldScaleY;
    }

    // The quads, slot by slot in draw order.
    quads_.clear();
    const auto& regions = data_->getRegions();
    const auto& pages = data_->getPages();
    for (int si : drawOrder_) {
        const Slot& slot = slots_[static_cast<size_t>(si)];
        const SkeletonData::RegionAttachment* att = slot.attachment;
        if (!att || att->region < 0) continue;
        const SkeletonData::AtlasRegion& r = regions[static_cast<size_t>(att->region)];
        // The original size is a divisor below, so a region without one is skipped, as is one
        // whose page does not exist.
        if (r.page < 0 || static_cast<size_t>(r.page) >= pages.size() || r.origWidth <= 0 || r.origHeight <= 0)
            continue;
        const Bone& bone = bones_[static_cast<size_t>(setupSlots[static_cast<size_t>(si)].bone)];
        // The stripped picture inside the attachment's box, centred on (x, y) of the bone.
        const float rsx = att->width / static_cast<float>(r.origWidth) * att->scaleX;
        const float rsy = att->height / static_cast<float>(r.origHeight) * att->scaleY;
        // rsx and rsy are the size of one picture pixel in the attachment's box. For a width of
        // 100 and an original width of 50, rsx is 2 at scale 1; a stripped picture 40 wide at
        // offset 5 then spans -40 to 40, with the stripped margins left empty.
        const float x0 = -att->width / 2.f * att->scaleX + static_cast<float>(r.offsetX) * rsx;
        const float y0 = -att->height / 2.f * att->scaleY + static_cast<float>(r.offsetY) * rsy;
        const float x1 = x0 + static_cast<float>(r.width) * rsx, y1 = y0 + static_cast<float>(r.height) * rsy;
        const float cs = std::cos(att->rotation * kRadians), sn = std::sin(att->rotation * kRadians);
        SkeletonQuad q;
        // Points into the pages of data_, so a copied quad must not be used after that data is
        // gone.
        q.texture = &pages[static_cast<size_t>(r.page)];
        q.source = Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                        static_cast<float>(r.height));
        // Width and height in `source` are not swapped for a rotated region; whoever draws the
        // quad has to take this flag into account.
        q.rotated = r.rotate;
        const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int k = 0; k < 4; ++k) {
            // The attachment's own turn and offset come first, then the bone's world matrix, and
            // the skeleton scale last, so bone positions stay in unscaled units.
            const float px = local[k].x * cs - local[k].y * sn + att->x;
            const float py = local[k].x * sn + local[k].y * cs + att->y;
            q.corners[k] = Vec2((px * bone.a + py * bone.b + bone.worldX) * skeletonScale_,
                                (px * bone.c + py * bone.d + bone.worldY) * skeletonScale_);
        }
        q.color = Color4F(slot.color.r * att->color.r, slot.color.g * att->color.g, slot.color.b * att->color.b,
                          slot.color.a * att->color.a);
        q.additive = setupSlots[static_cast<size_t>(si)].additive;
        quads_.push_back(q);
    }
}

const SkeletonAnimation::Bone* SkeletonAnimation::findBone(const std::string& name) const {
    const int i = data_->findBone(name);
    if (i < 0) return nullptr;
    // Posing waits until the name is found. The returned bone lives in bones_, which the next
    // rebuild rewrites, so it is no lasting snapshot; findSlot works the same way.
    updatePose();
    return &bones_[static_cast<size_t>(i)];
}

const SkeletonAnimation::Slot* SkeletonAnimation::findSlot(const std::string& name) const {
    const int i = data_->findSlot(name);
    if (i < 0) return nullptr;
    updatePose();
    return &slots_[static_cast<size_t>(i)];
}

const std::vector<int>& SkeletonAnimation::getDrawOrder() const {
    updatePose();
    return drawOrder_;
}

const std::vector<SkeletonQuad>& SkeletonAnimation::getQuads() const {
    updatePose();
    return quads_;
}

void SkeletonAnimation::draw(RenderList& list, const AffineTransform& transform) {
    // Opacity travels with the list entry because the quad colours hold only slot times attachment
    // colour.
    list.add(DrawKind::SKELETON, this, transform, getOpacity());
}

DrawExtent SkeletonAnimation::getDrawExtent() const {
    // A subclass may draw more than the skeleton.
    if (typeid(*this) != typeid(SkeletonAnimation)) return Node::getDrawExtent();
    const float r = data_->getReach() * skeletonScale_;
    // A finite r can still overflow when doubled, so both are tested before the box is built.
    if (!std::isfinite(r) || !std::isfinite(2.f * r)) return DrawExtent{};
    // A square around the origin reaching r each way: a reach of 100 at scale 0.5 gives a box from
    // -50 to 50. It does not depend on the current pose, so no updatePose is needed.
    return DrawExtent{DrawExtent::Box, Rect(-r, -r, 2.f * r, 2.f * r)};
}

}  // namespace engine
