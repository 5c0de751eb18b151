/*
 * Keeps the state of effects and music, records each start in a ring buffer, and forwards the
 * calls to an output when one is set. Starting a sound first notes a missing file, then updates
 * the state and the record, and only then reaches the output. Questions about what is playing are
 * answered from the player's own fields, not by the output, so they do not depend on one being
 * present.
 */
#include "engine/media/Audio.h"
#include "engine/platform/ServiceSlot.h"

#include <algorithm>

#include "engine/media/AudioOutput.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// NaN reads as silence rather than slipping through the clamp.
float clampUnit(float v, float lo) { return v == v ? std::clamp(v, lo, 1.f) : 0.f; }
}  // namespace

// Defined here rather than in the header, where AudioOutput is only declared: destroying the
// unique_ptr needs the full type.
Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (!output_) return;
    // A new output is given the volumes already set; music and loops started before are not
    // started again on it.
    output_->setEffectsVolume(effectsVolume_);
    output_->setMusicVolume(musicVolume_);
}

const std::string* Audio::intern(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.insert(name).first;
    // Set nodes do not move when others are inserted, and names_ is not erased from, even by
    // reset, so the pointers held in records stay valid.
    return &*it;
}

void Audio::record(const Record& r) {
    if (records_.empty()) records_.resize(kRecordCapacity);
    if (recordCount_ == records_.size()) {
        if (!overflowReported_)
            log("audio: more than %zu sounds since the last drain; the oldest are dropped", records_.size());
        overflowReported_ = true;
        // When full, the oldest entry gives up its slot. With 16384 records and start 0, start
        // becomes 1 and the count 16383, so the new record goes to (1 + 16383) % 16384 = slot 0.
        recordStart_ = (recordStart_ + 1) % records_.size();
        --recordCount_;
    }
    records_[(recordStart_ + recordCount_) % records_.size()] = r;
    ++recordCount_;
}

Audio* Audio::getInstance() { return ServiceSlot<Audio>::current(); }

void Audio::noteMissing(const std::string& file) {
    if (!resolved(file).empty()) return;
    // Once per name: a button sound missing from the assets must not flood the log.
    if (reportedMissing_.insert(file).second) log("audio: sound file \"%s\" not found", file.c_str());
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    noteMissing(file);
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 stays "no effect"
    Record s;
    s.kind = Started::Kind::Effect;
    s.file = intern(file);
    s.loop = loop;
    s.id = id;
    s.pitch = pitch;
    s.pan = clampUnit(pan, -1.f);
    s.gain = clampUnit(gain, 0.f);
    record(s);
    // Only loops are tracked, so isEffectPlaying is false for a one-shot effect right after it
    // starts.
    if (loop) loopingEffects_.insert(id);
    if (output_) {
        // A file that was not found still has its id and record; just the output is skipped.
        if (const std::string& path = resolved(file); !path.empty()) output_->playEffect(id, path, loop, s.pan, s.gain);
    }
    return id;
}

void Audio::stopEffect(unsigned id) {
    loopingEffects_.erase(id);
    if (output_) output_->stopEffect(id);
}

void Audio::stopAllEffects() {
    loopingEffects_.clear();
    if (output_) output_->stopAllEffects();
}

bool Audio::isEffectPlaying(unsigned id) const { return loopingEffects_.count(id) != 0; }

void Audio::preloadEffect(const std::string& file) {
    noteMissing(file);
    preloaded_.insert(file);
}

void Audio::unloadEffect(const std::string& file) { preloaded_.erase(file); }

bool Audio::isEffectPreloaded(const std::string& file) const { return preloaded_.count(file) != 0; }

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume, 0.f);
    if (output_) output_->setEffectsVolume(effectsVolume_);
}

void Audio::playMusic(const std::string& file, bool loop) {
    noteMissing(file);
    musicFile_ = file;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    Record s;
    s.kind = Started::Kind::Music;
    s.file = intern(file);
    s.loop = loop;
    record(s);
    if (output_) {
        // The new track has replaced the old one in the state, so with no file to play the output
        // must stop, or the old track would still be heard.
        if (const std::string& path = resolved(file); !path.empty()) output_->playMusic(path, loop);
        else output_->stopMusic();
    }
}

void Audio::stopMusic(bool releaseData) {
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) musicFile_.clear();
    if (output_) output_->stopMusic();
}

void Audio::pauseMusic() {
    // Pausing with no music playing leaves no flag behind.
    if (musicPlaying_) musicPaused_ = true;
    if (output_) output_->pauseMusic();
}

void Audio::resumeMusic() {
    musicPaused_ = false;
    if (output_) output_->resumeMusic();
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume, 0.f);
    if (output_) output_->setMusicVolume(musicVolume_);
}

// The output stays attached and the record is kept, so sounds started before can still be drained.
void Audio::end() {
    if (output_) output_->stopAllEffects();
    loopingEffects_.clear();
    preloaded_.clear();
    stopMusic(true);
    musicLoop_ = false;
}

const std::vector<Audio::Started>& Audio::peekStarted() const {
    // The same buffer is refilled on each call, which is why an earlier result does not outlast
    // the next one.
    peeked_.clear();
    peeked_.reserve(recordCount_);
    for (size_t i = 0; i < recordCount_; ++i) {
        const Record& r = records_[(recordStart_ + i) % records_.size()];
        Started s;
        s.kind = r.kind;
        s.file = *r.file;
        s.loop = r.loop;
        s.id = r.id;
        s.pitch = r.pitch;
        s.pan = r.pan;
        s.gain = r.gain;
        peeked_.push_back(std::move(s));
    }
    return peeked_;
}

std::vector<Audio::Started> Audio::drainStarted() {
    // This copies the entries out before the buffer and the ring are emptied. The ring's storage
    // stays allocated for the next starts.
    std::vector<Started> out = peekStarted();
    peeked_.clear();
    recordStart_ = 0;
    recordCount_ = 0;
    overflowReported_ = false;
    return out;
}

void Audio::reset() {
    // Runs while the output is still attached, so it is told to stop before it is destroyed at the
    // end.
    end();
    nextId_ = 1;
    reportedMissing_.clear();
    resolvedFiles_.clear();
    effectsVolume_ = 1.f;
    musicVolume_ = 1.f;
    recordStart_ = 0;
    recordCount_ = 0;
    overflowReported_ = false;
    peeked_.clear();
    output_.reset();
}

}  // namespace engine
