// Standard MIDI files, read completely when a player opens one, so that the
// audio callback only has to hand timed events to the synthesiser.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace valdrin::sdl {

// One channel message (note, controller, program, pressure, pitch bend) at
// its time from the start of the song. `status` carries the channel 0-15.
struct MidiEvent {
    double seconds { 0 };
    std::uint8_t status { 0 };
    std::uint8_t data1 { 0 };
    std::uint8_t data2 { 0 };
};

struct MidiSong {
    std::vector<MidiEvent> events;  // all tracks merged, in time order
    double length_seconds { 0 };    // the last event or end of track
};

// Parses a format 0, 1 or 2 file (all tracks are played together). Tempo
// changes are applied; system exclusive and meta events other than tempo
// are dropped. Returns false with a short reason when the file is not a
// well-formed MIDI file.
bool parse_midi_file(std::span<const std::uint8_t> bytes, MidiSong& song, std::string& error);

} // namespace valdrin::sdl
