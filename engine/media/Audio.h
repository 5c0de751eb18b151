// The audio player: short effects and one background music track.
//
// Headless, nothing is decoded or heard: the player keeps its state and a
// record of every effect and music track started, in order, which the host's
// `dump sounds` and the tests drain. The record holds the last kRecordCapacity
// starts (older ones are dropped, with one log line until the next drain) and
// keeps each name once, so starting a sound allocates nothing. A file that cannot be found is still
// "played" (the call succeeds and is recorded); the first miss of each name
// logs one line. With an output (AudioOutput.h, the window's SDL_mixer
// device) the same calls are also heard; the player's answers (what is
// playing) stay the ones above, so a game runs the same either way. Game
// thread only.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/ResolvedPaths.h"

namespace engine {

class AudioOutput;

class Audio {
public:
    static Audio* getInstance();

    // One started sound, as `dump sounds` prints it.
    struct Started {
        enum class Kind { Effect, Music };
        Kind kind = Kind::Effect;
        std::string file;
        bool loop = false;
        unsigned id = 0;  // the effect id; 0 for music
        float pitch = 1.f, pan = 0.f, gain = 1.f;
    };

    // --- effects ------------------------------------------------------------
    // Starts an effect ("sound/key.wav") and returns its id (never 0; ids
    // grow from 1). Pitch, pan and gain are recorded as given; pan is clamped
    // to -1..1 and gain to 0..1. A non-looping effect counts as finished at
    // once (its length is unknown headless); a looping one plays until stopped.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    // Unknown or finished ids are ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;
    // Remembers the name as loaded; a missing file is accepted (and logged once).
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    bool isEffectPreloaded(const std::string& file) const;
    // 0..1 (clamped).
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // --- music --------------------------------------------------------------
    // Replaces the current track ("music/run.mp3"); playing starts unpaused.
    void playMusic(const std::string& file, bool loop = true);
    // Stops the track. The track's data stays loaded unless `releaseData`,
    // so playing the same file again is cheap.
    void stopMusic(bool releaseData = false);
    // Effects are not affected by pausing the music.
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
    // The file of the current or last track ("" when none or released).
    const std::string& getMusicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }
    // 0..1 (clamped).
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }

    // Stops everything and frees all data (application shut-down). The
    // player can be used again afterwards.
    void end();

    // --- the output ---------------------------------------------------------
    // Replaces the output (nullptr: none); the old one is closed now.
    void setOutput(std::unique_ptr<AudioOutput> output);
    bool hasOutput() const { return output_ != nullptr; }

    // --- the record ---------------------------------------------------------
    static constexpr size_t kRecordCapacity = 16384;
    // Everything started since the last drain, oldest first; clears it.
    std::vector<Started> drainStarted();
    // The same, without clearing (valid until the next call on the player).
    const std::vector<Started>& peekStarted() const;

    // Back to the initial state (volumes 1, nothing playing, empty record,
    // ids from 1 again, missing-file log lines re-armed, no output).
    void reset();

    ~Audio();

private:
    friend class EngineContext;
    Audio();
    void noteMissing(const std::string& file);
    // The file as the output can open it; "" when it is not there. Looked up
    // once a name: a run starts effects many times a second.
    const std::string& resolved(const std::string& file) { return resolvedFiles_.find(file); }
    // One start as recorded: the name is kept once in names_.
    struct Record {
        Started::Kind kind = Started::Kind::Effect;
        const std::string* file = nullptr;
        bool loop = false;
        unsigned id = 0;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
    };
    void record(const Record& r);
    const std::string* intern(const std::string& name);

    unsigned nextId_ = 1;
    std::set<unsigned> loopingEffects_;
    std::set<std::string> preloaded_;
    std::set<std::string> reportedMissing_;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    // A ring: the oldest record at recordStart_, recordCount_ of them.
    std::vector<Record> records_;
    size_t recordStart_ = 0;
    size_t recordCount_ = 0;
    bool overflowReported_ = false;
    std::set<std::string, std::less<>> names_;
    mutable std::vector<Started> peeked_;
    ResolvedPaths resolvedFiles_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
