// The audio player over an output device: what it forwards (resolved paths,
// clamped pan and gain, volumes, pause and resume), what it keeps to itself
// (missing files, its own answers), and a machine without an audio device.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/Audio.h"
#include "engine/audio/MixerOutput.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/MediaSupport.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

namespace {

// Every call as one line.
class RecordingOutput : public AudioOutput {
public:
    explicit RecordingOutput(std::vector<std::string>& calls, bool& closed) : calls_(calls), closed_(closed) {}
    ~RecordingOutput() override { closed_ = true; }
    void playEffect(unsigned id, const std::string& path, bool loop, float pan, float gain) override {
        calls_.push_back("effect " + std::to_string(id) + " " + path + (loop ? " loop" : "") + " pan " +
                         std::to_string(pan) + " gain " + std::to_string(gain));
    }
    void stopEffect(unsigned id) override { calls_.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls_.push_back("stop all"); }
    void setEffectsVolume(float v) override { calls_.push_back("effects volume " + std::to_string(v)); }
    void playMusic(const std::string& path, bool loop) override {
        calls_.push_back("music " + path + (loop ? " loop" : ""));
    }
    void stopMusic() override { calls_.push_back("music stop"); }
    void pauseMusic() override { calls_.push_back("music pause"); }
    void resumeMusic() override { calls_.push_back("music resume"); }
    void setMusicVolume(float v) override { calls_.push_back("music volume " + std::to_string(v)); }

private:
    std::vector<std::string>& calls_;
    bool& closed_;
};

class AudioOutputTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        // The game's own sounds.
        FileUtils::getInstance()->setResourceRoot(TEST_RESOURCES);
        FileUtils::getInstance()->setSearchPaths({"ui"});
        audio.reset();
        audio.setEffectsVolume(0.5f);
        audio.setOutput(std::make_unique<RecordingOutput>(calls, closed));
    }
    void TearDown() override {
        audio.reset();
        MediaAssetsTest::TearDown();
    }
    std::string full(const std::string& file) { return FileUtils::getInstance()->fullPathForFilename(file); }

    Audio& audio = *Audio::getInstance();
    std::vector<std::string> calls;
    bool closed = false;
};

TEST_F(AudioOutputTest, EffectsGoOutWithTheirPathIdAndClampedPanAndGain) {
    ASSERT_FALSE(full("sound/stepmushroom.wav").empty());
    const unsigned id = audio.playEffect("sound/stepmushroom.wav", true, 1.5f, -3.f, 2.f);
    audio.stopEffect(id);
    audio.stopAllEffects();
    audio.setEffectsVolume(7.f);
    const std::vector<std::string> want = {
        "effects volume 0.500000",  // handed over with the output
        "music volume 1.000000",
        "effect " + std::to_string(id) + " " + full("sound/stepmushroom.wav") + " loop pan -1.000000 gain 1.000000",
        "stop " + std::to_string(id),
        "stop all",
        "effects volume 1.000000",
    };
    EXPECT_EQ(calls, want);
}

TEST_F(AudioOutputTest, MissingFilesAreRecordedButNotSentAndAnswersStayTheSame) {
    calls.clear();
    const unsigned id = audio.playEffect("sound/nope.wav");
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(audio.isEffectPlaying(id));  // a one-shot is finished at once, heard or not
    audio.playMusic("music/nope.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(calls, std::vector<std::string>{"music stop"}) << "a track that is not there silences the old one";
    EXPECT_EQ(audio.drainStarted().size(), 2u);
}

TEST_F(AudioOutputTest, MusicPausesResumesAndStopsAndResetClosesTheOutput) {
    calls.clear();
    audio.playMusic("music/run.mp3", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.25f);
    audio.stopMusic();
    const std::vector<std::string> want = {"music " + full("music/run.mp3") + " loop", "music pause", "music resume",
                                           "music volume 0.250000", "music stop"};
    EXPECT_EQ(calls, want);
    EXPECT_FALSE(closed);
    audio.reset();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(audio.hasOutput());
}

TEST_F(AudioOutputTest, NoAudioDeviceIsOneLogLineAndSilence) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<AudioOutput> out = openMixerOutput();
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(logs.count("no audio device"), 1u);
    EXPECT_EQ(logs.lines.size(), 1u);
}

}  // namespace
