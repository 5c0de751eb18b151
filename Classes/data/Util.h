// Static helpers shared by every screen and by the run: sounds and music,
// the clock, text splitting and number conversions, two small math helpers
// and the screenshot put under pushed scenes.
#pragma once
#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class Util {
public:
    // Degrees to radians (pi / 180 in single precision).
    static constexpr float RATE_ATR = 0.017453292f;

    static float SoundVolume;
    static float MusicVolume;

    // Plays "<name>.wav" (each name's file is joined once). A looping effect
    // starts only once per file name.
    static void playSound(std::string_view name, bool loop = false);
    // Forgets every looping effect and stops all effects.
    static void stopAllSound();
    // Plays "<name>.mp3" as the background track.
    static void playMusic(const std::string& name, bool loop = true);
    static void setSoundVolume(float v);
    static void setMusicVolume(float v);

    // Seconds since the epoch; with `today` the local midnight that began today.
    static int getCurTime(bool today);

    // Pieces between delimiters, empty pieces kept; an empty text gives none.
    static std::vector<std::string> spilt(const std::string& text, const std::string& delimiter);
    // The leading number of the text (white space skipped, optional sign); 0 when none.
    static int stoi(const std::string& text);
    static long stol(const std::string& text);
    static float stof(const std::string& text);
    static std::string itos(int value);

    // Uniform in [0, 1) in steps of 1/10000.
    static float randf();
    static float ator(float degrees);

    // A 1280x720 snapshot of the running scene as a new sprite (flipped upright).
    static engine::Sprite* getScreenSprite();

    // The sounds' state for the game's lifetime (owned by the game context):
    // each sound name's file, joined once (sounds play on every landing and
    // coin), and the looping effects started, by file, with the player's id.
    struct Sounds {
        static Sounds* get();
        std::map<std::string, std::string, std::less<>> files;
        std::map<std::string, unsigned> looping;
    };
};
