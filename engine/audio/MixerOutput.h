// The sound device of the window build: an AudioOutput (AudioOutput.h) over
// SDL_mixer. Kept apart from the player so only this folder links SDL.
#pragma once
#include <memory>

#include "engine/media/AudioOutput.h"

namespace engine {

// The SDL_mixer device, or nullptr (with one log line) when there is no
// audio device; then the game is silent, which is no error.
std::unique_ptr<AudioOutput> openMixerOutput();

}  // namespace engine
