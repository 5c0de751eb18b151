/*
 * Turns the animations object of a skeleton's JSON into Animation records holding time-sorted key
 * lists for bones, slot colours, attachments, draw order and events. The bone and slot names are
 * looked up in the SkeletonData passed in, so its bones and slots have to be filled before this
 * runs. Each animation gets its duration from a scan of its raw JSON, then its sections are read
 * one after another through the shared Reader, which parses the values and gathers the problems.
 * An unknown name or kind costs only its own entry, and reading goes on with the next.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/media/SkeletonJson.h"

namespace engine::skeletonjson {

namespace {

// The sort is stable, so keys with equal times keep their file order: two events both at 0.5 stay
// in the order they were written.
template <class K>
void sortByTime(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// The largest in-range "time" of any key object inside one animation.
// Iterative, so hostile nesting cannot exhaust the stack.
float maxKeyTime(const json& animation) {
    // Looks at the raw JSON rather than the keys kept, so timelines that are not applied still
    // lengthen the animation: rotate keys up to 1.0 and a deform key at 1.5 give 1.5. With no
    // usable time the result is 0.
    float best = 0.f;
    std::vector<std::pair<const json*, int>> stack{{&animation, 0}};
    while (!stack.empty()) {
        // Copies the pair out, because pop_back destroys the element and a reference to it would
        // dangle.
        auto [node, depth] = stack.back();
        stack.pop_back();
        // A node below the depth limit is dropped along with all it contains, so times nested
        // deeper do not count.
        if (depth > SkeletonData::kMaxScanDepth) continue;
        if (node->is_object()) {
            auto t = node->find("time");
            if (t != node->end() && t->is_number()) {
                const double v = t->get<double>();
                if (v >= 0.0 && v <= SkeletonData::kMaxKeyTime && v > best) best = static_cast<float>(v);
            }
            for (const auto& item : node->items())
                if (item.value().is_structured()) stack.emplace_back(&item.value(), depth + 1);
        } else if (node->is_array()) {
            for (const auto& v : *node)
                if (v.is_structured()) stack.emplace_back(&v, depth + 1);
        }
    }
    return best;
}

}  // namespace

std::vector<SkeletonData::Animation> readAnimations(const json& animations, const SkeletonData& data,
                                                    const std::map<std::string, SkeletonData::Event>& eventDefaults,
                                                    Reader& rd) {
    using Animation = SkeletonData::Animation;
    using AttachmentTimeline = SkeletonData::AttachmentTimeline;
    using BoneTimeline = SkeletonData::BoneTimeline;
    using ColorTimeline = SkeletonData::ColorTimeline;
    using DrawOrderKey = SkeletonData::DrawOrderKey;
    using EventKey = SkeletonData::EventKey;
    using Key = SkeletonData::Key;
    constexpr float kMaxCoordinate = SkeletonData::kMaxCoordinate;
    std::vector<Animation> out;
    for (const auto& item : animations.items()) {
        const json& aj = item.value();
        if (!aj.is_object()) continue;
        Animation anim;
        anim.name = item.key();
        anim.duration = maxKeyTime(aj);
        // Hands each key object whose time the Reader accepts to the callback, in file order, and
        // passes over the others. A value that is not an array yields no keys. Nothing is ordered
        // here, which is why the lists are sorted afterwards.
        auto keysOf = [&](const json& list, auto&& read) {
            if (!list.is_array()) return;
            for (const json& k : list) {
                float t = 0.f;
                if (k.is_object() && rd.time(k, t)) read(k, t);
            }
        };
        if (auto bones = aj.find("bones"); bones != aj.end() && bones->is_object())
            for (const auto& [boneName, timelines] : bones->items()) {
                const int bone = data.findBone(boneName);
                if (bone < 0 || !timelines.is_object()) {
                    rd.problems.add("animation " + anim.name + ": unknown bone " + boneName);
                    continue;
                }
                for (const auto& [kind, keys] : timelines.items()) {
                    BoneTimeline tl;
                    tl.bone = bone;
                    if (kind == "rotate") tl.kind = BoneTimeline::Kind::ROTATE;
                    else if (kind == "translate") tl.kind = BoneTimeline::Kind::TRANSLATE;
                    else if (kind == "scale") tl.kind = BoneTimeline::Kind::SCALE;
                    else {
                        rd.problems.add("bone timeline " + kind + " is not applied");
                        continue;
                    }
                    keysOf(keys, [&](const json& k, float t) {
                        Key key;
                        key.time = t;
                        key.curve = rd.curve(k);
                        if (tl.kind == BoneTimeline::Kind::ROTATE) {
                            key.v[0] = rd.num(k, "angle", 0.f, -kMaxCoordinate, kMaxCoordinate);
                        } else if (tl.kind == BoneTimeline::Kind::TRANSLATE) {
                            key.v[0] = rd.coord(k, "x"), key.v[1] = rd.coord(k, "y");
                        } else {
                            key.v[0] = rd.scale(k, "x"), key.v[1] = rd.scale(k, "y");
                        }
                        tl.keys.push_back(key);
                    });
                    sortByTime(tl.keys);
                    // A timeline left without keys is not stored, so a stored one has at least one
                    // key.
                    if (!tl.keys.empty()) anim.bones.push_back(std::move(tl));
                }
            }
        if (auto slots = aj.find("slots"); slots != aj.end() && slots->is_object())
            for (const auto& [slotName, timelines] : slots->items()) {
                const int slot = data.findSlot(slotName);
                if (slot < 0 || !timelines.is_object()) {
                    rd.problems.add("animation " + anim.name + ": unknown slot " + slotName);
                    continue;
                }
                for (const auto& [kind, keys] : timelines.items()) {
                    if (kind == "color") {
                        ColorTimeline tl;
                        tl.slot = slot;
                        keysOf(keys, [&](const json& k, float t) {
                            Key key;
                            key.time = t;
                            key.curve = rd.curve(k);
                            const Color4F c = rd.color(k, "color");
                            key.v = {c.r, c.g, c.b, c.a};
                            tl.keys.push_back(key);
                        });
                        sortByTime(tl.keys);
                        if (!tl.keys.empty()) anim.colors.push_back(std::move(tl));
                    } else if (kind == "attachment") {
                        AttachmentTimeline tl;
                        tl.slot = slot;
                        // The attachment stays a name here; no skin is consulted and an unknown
                        // name is not reported.
                        keysOf(keys, [&](const json& k, float t) { tl.keys.push_back({t, Reader::str(k, "name")}); });
                        sortByTime(tl.keys);
                        if (!tl.keys.empty()) anim.attachments.push_back(std::move(tl));
                    } else {
                        rd.problems.add("slot timeline " + kind + " is not applied");
                    }
                }
            }
        // Both spellings of the section are accepted; the lowercase one is looked up only when the
        // other is absent.
        auto drawOrder = aj.find("drawOrder");
        if (drawOrder == aj.end()) drawOrder = aj.find("draworder");
        if (drawOrder != aj.end())
            keysOf(*drawOrder, [&](const json& k, float t) {
                DrawOrderKey key;
                key.time = t;
                // Without a non-empty offsets array the key is still stored, with its order left
                // unset.
                auto offsets = k.find("offsets");
                if (offsets != k.end() && offsets->is_array() && !offsets->empty()) {
                    // Slots named by an offset move; the rest keep their order in the gaps.
                    const int n = static_cast<int>(data.getSlots().size());
                    // order[position] holds a slot index, with -1 for a gap. With four slots and
                    // slot 0 offset by 2, order[2] becomes 0, slots 1, 2 and 3 go to unchanged,
                    // and filling the gaps gives 1, 2, 0, 3.
                    std::vector<int> order(n, -1), unchanged;
                    int original = 0;
                    bool ok = true;
                    for (const json& o : *offsets) {
                        const int slot = o.is_object() ? data.findSlot(Reader::str(o, "slot")) : -1;
                        const float off = o.is_object() ? rd.num(o, "offset", 0.f, -1e6f, 1e6f) : 0.f;
                        // original is the next slot not yet dealt with, so offsets must come in
                        // rising slot order. A slot named twice is refused too, since original has
                        // already moved past it.
                        if (slot < original || slot < 0) {
                            ok = false;  // unknown, or not in slot order
                            break;
                        }
                        while (original != slot) unchanged.push_back(original++);
                        // The fraction of an offset is cut off, so 1.7 moves a slot by 1. The
                        // target is checked against the range and for being taken before it is
                        // used as an index.
                        const long at = static_cast<long>(original) + static_cast<long>(off);
                        if (at < 0 || at >= n || order[at] != -1) {
                            ok = false;
                            break;
                        }
                        order[at] = original++;
                    }
                    if (ok) {
                        while (original < n) unchanged.push_back(original++);
                        // Each slot was either placed or put in unchanged, so there are as many
                        // gaps as slots left over. Going from the back lets pop_back take the
                        // highest one first, which keeps their relative order.
                        for (int i = n - 1; i >= 0 && !unchanged.empty(); --i)
                            if (order[i] == -1) {
                                order[i] = unchanged.back();
                                unchanged.pop_back();
                            }
                        key.order = std::move(order);
                    } else {
                        // A bad key is reported but still stored below, with no order of its own;
                        // a partly filled order never reaches it.
                        rd.problems.add("animation " + anim.name + ": bad draw order key");
                    }
                }
                anim.drawOrder.push_back(std::move(key));
            });
        sortByTime(anim.drawOrder);
        if (auto events = aj.find("events"); events != aj.end())
            keysOf(*events, [&](const json& k, float t) {
                EventKey key;
                key.time = t;
                const std::string name = Reader::str(k, "name");
                auto d = eventDefaults.find(name);
                // The defaults are copied first so that they can serve as fallbacks for the values
                // the key leaves out. The name is set after the copy, so an event with no defaults
                // entry still carries its name.
                if (d != eventDefaults.end()) key.event = d->second;
                key.event.name = name;
                key.event.intValue =
                    static_cast<int>(rd.num(k, "int", static_cast<float>(key.event.intValue), -1e9f, 1e9f));
                key.event.floatValue = rd.num(k, "float", key.event.floatValue, -kMaxCoordinate, kMaxCoordinate);
                key.event.stringValue = Reader::str(k, "string", key.event.stringValue);
                anim.events.push_back(std::move(key));
            });
        sortByTime(anim.events);
        // Reported once per section and animation. Their keys are not read, though their times
        // already count in the duration.
        for (const char* skipped : {"ffd", "deform", "ik"})
            if (aj.contains(skipped)) rd.problems.add(std::string(skipped) + " timelines are not applied");
        // An animation is kept even when none of its timelines were usable, so it can still be
        // found by name and has its duration.
        out.push_back(std::move(anim));
    }
    return out;
}

}  // namespace engine::skeletonjson
