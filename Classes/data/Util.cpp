#include "data/Util.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Numbers.h"
#include "engine/platform/ServiceSlot.h"
#include "engine/draw/RenderTexture.h"

using namespace engine;

float Util::SoundVolume = 1.0f;
float Util::MusicVolume = 1.0f;

namespace {
// A sound name's file, joined once per name (sounds play on every landing and coin).
const std::string& soundFile(std::string_view name) {
    auto& files = Util::Sounds::get()->files;
    auto it = files.find(name);
    if (it == files.end()) it = files.emplace(std::string(name), std::string(name) + ".wav").first;
    return it->second;
}
}  // namespace

Util::Sounds* Util::Sounds::get() { return ServiceSlot<Sounds>::current(); }

void Util::playSound(std::string_view name, bool loop) {
    const std::string& file = soundFile(name);
    if (!loop) {
        Audio::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
        return;
    }
    auto& looping = Sounds::get()->looping;
    if (looping.count(file)) return;
    looping[file] = Audio::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void Util::stopAllSound() {
    Sounds::get()->looping.clear();
    Audio::getInstance()->stopAllEffects();
}

void Util::playMusic(const std::string& name, bool loop) { Audio::getInstance()->playMusic(name + ".mp3", loop); }

void Util::setSoundVolume(float v) {
    SoundVolume = v;
    Audio::getInstance()->setEffectsVolume(v);
}

void Util::setMusicVolume(float v) {
    MusicVolume = v;
    Audio::getInstance()->setMusicVolume(v);
}

int Util::getCurTime(bool today) {
    const time_t now = Clock::nowSeconds();
    // Saturated, not wrapped, past 2038: the profile keeps its times in ints.
    if (!today) return saturateToInt(now);
    std::tm local = Clock::localTime(now);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Let the C library decide whether daylight saving applies at midnight.
    local.tm_isdst = -1;
    return saturateToInt(std::mktime(&local));
}

std::vector<std::string> Util::spilt(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    return pieces;
}

namespace {

template <class T>
T readLeading(const std::string& text) {
    std::istringstream in(text);
    T value{};
    in >> value;  // 0 when the text does not start with a number
    return value;
}

}  // namespace

int Util::stoi(const std::string& text) { return readLeading<int>(text); }

long Util::stol(const std::string& text) { return readLeading<long>(text); }

float Util::stof(const std::string& text) { return readLeading<float>(text); }

std::string Util::itos(int value) { return std::to_string(value); }

float Util::randf() { return static_cast<float>(lrand48() % 10000) / 10000.0f; }

float Util::ator(float degrees) { return degrees * RATE_ATR; }

Sprite* Util::getScreenSprite() {
    // 1280x720 RGBA with depth and stencil, the running scene drawn into it,
    // flipped upright (render textures come out upside down).
    return RenderTexture::createScreenSprite();
}
