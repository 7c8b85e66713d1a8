// Sound for the real game: WAV effects and MIDI music mixed live on SDL's
// audio device.
#pragma once

#include "runtime/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace valdrin::sdl {

struct AudioOptions {
    bool mute { false };
    // Folders searched, in order, for a file the game names by bare name.
    std::vector<std::string> search_dirs { "." };
};

// Never fails: without a sound device, soundfont or files the game is silent
// and says once on stderr what was missing.
std::unique_ptr<AudioDevice> make_sdl_audio(const AudioOptions& options);

} // namespace valdrin::sdl
