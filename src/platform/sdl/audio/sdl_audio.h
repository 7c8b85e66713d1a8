// Sound for the real game: WAV effects and MIDI music mixed live on SDL's
// audio device.
#pragma once

#include "runtime/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace valdrin::sdl {

struct AudioOptions {
    // Start with music and sound off (the player may turn them on).
    bool mute { false };
    // Where a file that the game names by bare name is looked for: the
    // working directory first, then these folders in order ("." is the
    // working directory).
    std::vector<std::string> search_dirs { "." };
    // A General MIDI soundfont to use instead of the one installed in the
    // usual places (/usr/share/sounds/sf2/TimGM6mb.sf2 and the like).
    std::string soundfont {};
};

// Never fails: without a sound device, soundfont or files the game is silent
// and says once on stderr what was missing. Opens SDL's audio subsystem
// itself; destroy the device before SDL_Quit.
std::unique_ptr<AudioDevice> make_sdl_audio(const AudioOptions& options);

} // namespace valdrin::sdl
