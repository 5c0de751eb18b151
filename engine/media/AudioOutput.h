// Where the audio player's sounds are heard: an output device behind the
// player (Audio.h). The player keeps every rule and record; the output only
// plays what it is told, with resolved file paths. A sound it cannot decode
// stays silent (its own log line); it never reports back, so a game runs the
// same with or without one.
#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `id` is the player's effect id; gain and pan as the player clamped them.
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
