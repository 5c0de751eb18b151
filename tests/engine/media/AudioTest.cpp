// The headless audio player: the record of started sounds, effect ids,
// music state, volumes and missing files.
#include <gtest/gtest.h>

#include "engine/media/Audio.h"
#include "engine/media/MediaSupport.h"

using namespace engine;

namespace {

class AudioTest : public media_test::MediaAssetsTest {
protected:
    void SetUp() override {
        MediaAssetsTest::SetUp();
        Audio::getInstance()->reset();
    }
    void TearDown() override {
        Audio::getInstance()->reset();
        MediaAssetsTest::TearDown();
    }
    Audio& audio = *Audio::getInstance();
};

TEST_F(AudioTest, RecordsStartedSoundsInOrderAndDrains) {
    const unsigned a = audio.playEffect("sound/key.wav", false, 1.f, 0.f, 1.f);
    audio.playMusic("music/run.mp3", true);
    const unsigned b = audio.playEffect("sound/turn.wav", true, 0.5f, -2.f, 3.f);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);

    auto started = audio.drainStarted();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].kind, Audio::Started::Kind::Effect);
    EXPECT_EQ(started[0].file, "sound/key.wav");
    EXPECT_EQ(started[0].id, a);
    EXPECT_FALSE(started[0].loop);
    EXPECT_EQ(started[1].kind, Audio::Started::Kind::Music);
    EXPECT_EQ(started[1].file, "music/run.mp3");
    EXPECT_TRUE(started[1].loop);
    EXPECT_EQ(started[2].id, b);
    EXPECT_FLOAT_EQ(started[2].pitch, 0.5f);
    EXPECT_FLOAT_EQ(started[2].pan, -1.f);  // clamped
    EXPECT_FLOAT_EQ(started[2].gain, 1.f);  // clamped
    EXPECT_TRUE(audio.drainStarted().empty());

    audio.playEffect("sound/buy.wav");
    ASSERT_EQ(audio.peekStarted().size(), 1u);
    EXPECT_EQ(audio.peekStarted()[0].file, "sound/buy.wav");
}

TEST_F(AudioTest, LoopingEffectsPlayUntilStopped) {
    const unsigned once = audio.playEffect("a.wav", false);
    const unsigned l1 = audio.playEffect("b.wav", true);
    const unsigned l2 = audio.playEffect("c.wav", true);
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(l1));
    audio.stopEffect(l1);
    audio.stopEffect(9999);  // unknown ids are ignored
    EXPECT_FALSE(audio.isEffectPlaying(l1));
    EXPECT_TRUE(audio.isEffectPlaying(l2));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(l2));
}

TEST_F(AudioTest, MusicStopKeepsItsDataAndPauseLeavesEffectsAlone) {
    audio.playMusic("music/ui.mp3", true);
    const unsigned fx = audio.playEffect("loop.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_TRUE(audio.isEffectPlaying(fx));
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_EQ(audio.getMusicFile(), "music/ui.mp3");
    audio.pauseMusic();  // nothing playing: stays stopped
    EXPECT_FALSE(audio.isMusicPaused());
    audio.stopMusic(true);
    EXPECT_EQ(audio.getMusicFile(), "");
}

TEST_F(AudioTest, VolumesAreClamped) {
    audio.setEffectsVolume(0.f);
    audio.setMusicVolume(1.f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.f);
    audio.setEffectsVolume(7.f);
    audio.setMusicVolume(-1.f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.f);
}

TEST_F(AudioTest, MissingFilesArePlayedAnywayAndLoggedOncePerName) {
    audio.preloadEffect("sound/none.wav");
    EXPECT_TRUE(audio.isEffectPreloaded("sound/none.wav"));
    const unsigned id = audio.playEffect("sound/none.wav");
    audio.playEffect("sound/none.wav");
    audio.playMusic("music/none.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio.peekStarted().size(), 3u);
    EXPECT_EQ(logs.count("sound/none.wav"), 1u) << logs.joined();
    EXPECT_EQ(logs.count("music/none.mp3"), 1u) << logs.joined();
    // A file that exists logs nothing.
    logs.lines.clear();
    audio.playEffect("spine/effect.json");
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

TEST_F(AudioTest, EndStopsEverything) {
    audio.playMusic("music/run.mp3", true);
    const unsigned fx = audio.playEffect("x.wav", true);
    audio.preloadEffect("y.wav");
    audio.end();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isEffectPlaying(fx));
    EXPECT_FALSE(audio.isEffectPreloaded("y.wav"));
    // Usable again afterwards.
    EXPECT_GT(audio.playEffect("x.wav"), fx);
}

TEST_F(AudioTest, ARecordFullSinceTheLastDrainKeepsTheNewestStartsAndSaysSoOnce) {
    const size_t extra = 5;
    for (size_t i = 0; i < Audio::kRecordCapacity + extra; ++i) audio.playEffect(i % 2 ? "sound/a.wav" : "sound/b.wav");
    EXPECT_EQ(logs.count("the oldest are dropped"), 1u);
    const auto started = audio.drainStarted();
    ASSERT_EQ(started.size(), Audio::kRecordCapacity);
    EXPECT_EQ(started.front().id, extra + 1) << "the oldest went first";
    EXPECT_EQ(started.back().id, Audio::kRecordCapacity + extra);
    EXPECT_EQ(started.back().file, "sound/b.wav");
    EXPECT_TRUE(audio.drainStarted().empty());
    // Drained, the record takes the next starts again and would say so again.
    audio.playEffect("sound/a.wav");
    EXPECT_EQ(audio.peekStarted().size(), 1u);
}

}  // namespace
