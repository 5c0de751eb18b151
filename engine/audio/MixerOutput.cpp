// The SDL_mixer audio output (MixerOutput.h).
#include "engine/audio/MixerOutput.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <set>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;

class MixerOutput : public AudioOutput {
public:
    ~MixerOutput() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last user of SDL also frees SDL's own state (its D-Bus connection).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    void playEffect(unsigned id, const std::string& path, bool loop, float pan, float gain) override {
        Mix_Chunk* chunk = load(path);
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return;  // every channel busy: this one is not heard
        owner_[channel] = id;
        Mix_Volume(channel, static_cast<int>(gain * effectsVolume_ * MIX_MAX_VOLUME));
        gains_[channel] = gain;
        const float right = (pan + 1.f) / 2.f;
        Mix_SetPanning(channel, static_cast<Uint8>(255 * (1.f - right)), static_cast<Uint8>(255 * right));
    }
    void stopEffect(unsigned id) override {
        for (auto& [channel, owner] : owner_)
            if (owner == id && Mix_Playing(channel)) Mix_HaltChannel(channel);
    }
    void stopAllEffects() override { Mix_HaltChannel(-1); }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        for (auto& [channel, gain] : gains_) Mix_Volume(channel, static_cast<int>(gain * volume * MIX_MAX_VOLUME));
    }
    void playMusic(const std::string& path, bool loop) override {
        if (path != musicPath_) {
            Mix_HaltMusic();
            if (music_) Mix_FreeMusic(music_);
            music_ = Mix_LoadMUS(path.c_str());
            musicPath_ = path;
            if (!music_) log("audio: cannot decode music %s: %s", path.c_str(), Mix_GetError());
        }
        if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME)); }

private:
    Mix_Chunk* load(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) log("audio: cannot decode sound %s: %s", path.c_str(), Mix_GetError());
        return chunks_.emplace(path, chunk).first->second;
    }

    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: cannot be decoded
    std::map<int, unsigned> owner_;             // channel -> the effect id it last played
    std::map<int, float> gains_;
    float effectsVolume_ = 1.f;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

}  // namespace

// The sound libraries (ALSA's above all) print their own lines on standard
// error while a device is looked for. They are caught for that moment: kept
// when a device opens, folded into the one "no audio device" line when none
// does (lines of the engine's own log are kept either way).
class StderrCatch {
public:
    StderrCatch() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) restore();
    }
    ~StderrCatch() { restore(); }
    // Puts standard error back and writes what was caught, or with `fold`
    // only the engine's own lines.
    void release(bool fold) {
        if (saved_ < 0) return;
        std::fflush(stderr);
        restore();
        std::rewind(file_);
        char buf[1024];
        while (std::fgets(buf, sizeof buf, file_))
            if (!fold || std::strncmp(buf, "[engine]", 8) == 0) std::fputs(buf, stderr);
        std::fclose(file_);
        file_ = nullptr;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

std::unique_ptr<AudioOutput> openMixerOutput() {
    StderrCatch libraries;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        libraries.release(true);
        log("audio: no audio device (%s); the game plays silently", why.c_str());
        return nullptr;
    }
    libraries.release(false);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerOutput>();
}

}  // namespace engine
