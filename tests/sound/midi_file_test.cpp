// Reading MIDI files: event times through tempo changes, running status and
// merged tracks, and the damaged files that must be refused.
#include "midi_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace valdrin::sdl;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends b to a copy of a, so byte pieces such as a track body and kEnd can be joined in one
// expression.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lays out a chunk as its four-letter id, then the body's size as a big-endian 32-bit count, then
// the body; a 6-byte body gives 00 00 00 06.
Bytes chunk(const char* id, const Bytes& body)
{
    Bytes out(id, id + 4);
    const auto n = std::uint32_t(body.size());
    for (const int shift : { 24, 16, 8, 0 })
        out.push_back(std::uint8_t(n >> shift));
    return out + body;
}

Bytes file(std::uint16_t format, std::uint16_t division, const std::vector<Bytes>& tracks)
{
    // Only the low byte of the format and of the track count is written, so each must stay under
    // 256; the division goes in as two big-endian bytes.
    Bytes out = chunk("MThd",
        { 0, std::uint8_t(format), 0, std::uint8_t(tracks.size()), std::uint8_t(division >> 8),
            std::uint8_t(division) });
    for (const Bytes& t : tracks) {
        const Bytes c = chunk("MTrk", t);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// Delta time 0, then the meta event FF 2F with no data, which marks the end of a track.
const Bytes kEnd = { 0x00, 0xFF, 0x2F, 0x00 };

// "0.500 90 3c 64": time, status and data of each event.
std::vector<std::string> summary(const MidiSong& song)
{
    std::vector<std::string> out;
    for (const MidiEvent& e : song.events) {
        char buf[64];
        // Times print to the millisecond, and data2 is printed for every event, so events with one
        // data byte are expected with 00 there.
        std::snprintf(buf, sizeof buf, "%.3f %02x %02x %02x", e.seconds, e.status, e.data1, e.data2);
        out.push_back(buf);
    }
    return out;
}

TEST(MidiFile, ReadsEventsAtTheirTimes)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> events;
        double length;
    };
    // At 96 ticks a quarter and the default 120 bpm, a tick lasts 1/192 s: 0x60 is 96 ticks or 0.5
    // s, and 0x81 0x40 is 1*128+64 = 192 ticks or 1 s. In the SMPTE case, 0xE7 is -25 as a signed
    // byte and 0x28 is 40, which gives 1000 ticks a second; 0xDD 0x60 is 93*128+96 = 12000 ticks,
    // or 12 s.
    const Case cases[] = {
        { "running status and a two-byte time",
            file(0, 96,
                { Bytes { 0x00, 0xC0, 0x49, 0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00, 0x81, 0x40, 0x40, 0x50 } + kEnd }),
            { "0.000 c0 49 00", "0.000 90 3c 64", "0.500 90 3c 00", "1.500 90 40 50" }, 1.5 },
        { "a tempo change halfway",
            // 96 ticks at 120 bpm (0.5 s), then 60 bpm: the next 96 ticks take 1 s.
            file(0, 96,
                { Bytes { 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x91, 0x30, 0x40, 0x60, 0x81, 0x30, 0x00 }
                    + kEnd }),
            { "0.500 91 30 40", "1.500 81 30 00" }, 1.5 },
        { "tempo in the first track of a format 1 file applies to the others",
            file(1, 96,
                { Bytes { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90 } + kEnd,
                    Bytes { 0x60, 0x92, 0x40, 0x40 } + kEnd }),
            { "0.250 92 40 40" }, 0.25 },
        { "tracks merge in time order, earlier track first at the same time",
            file(1, 96,
                { Bytes { 0x60, 0x90, 0x3C, 0x64 } + kEnd, Bytes { 0x00, 0xB0, 0x07, 0x64, 0x60, 0xC0, 0x05 } + kEnd }),
            { "0.000 b0 07 64", "0.500 90 3c 64", "0.500 c0 05 00" }, 0.5 },
        { "system exclusive and other meta events are dropped",
            file(0, 96,
                { Bytes { 0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x03, 0x02, 'h', 'i', 0x00, 0xE0, 0x00, 0x40 }
                    + kEnd }),
            { "0.000 e0 00 40" }, 0 },
        { "SMPTE time: 25 frames of 40 ticks a second",
            file(0, 0xE728, { Bytes { 0xDD, 0x60, 0xD0, 0x20 } + kEnd }), { "12.000 d0 20 00" }, 12 },
        { "a track without an end marker ends with its chunk", file(0, 96, { Bytes { 0x60, 0x90, 0x3C, 0x64 } }),
            { "0.500 90 3c 64" }, 0.5 },
        { "the end marker's time counts in the length", file(0, 96, { Bytes { 0x00, 0x90, 0x3C, 0x64, 0x81, 0x40, 0xFF, 0x2F, 0x00 } }),
            { "0.000 90 3c 64" }, 1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        std::string error;
        // ASSERT ends the test at the first file that fails to parse, with the parser's message
        // attached.
        ASSERT_TRUE(parse_midi_file(c.bytes, song, error)) << error;
        EXPECT_EQ(summary(song), c.events);
        EXPECT_NEAR(song.length_seconds, c.length, 1e-6);
    }
}

TEST(MidiFile, RefusesDamagedFiles)
{
    const Bytes good = file(0, 96, { Bytes { 0x00, 0x90, 0x3C, 0x64 } + kEnd });
    Bytes truncated = good;
    // Dropping the last three bytes leaves a track shorter than its chunk header says.
    truncated.resize(good.size() - 3);
    Bytes no_division = good;
    // Bytes 12 and 13 are the division, because 8 bytes of chunk header, 2 of format and 2 of
    // track count come first.
    no_division[12] = no_division[13] = 0;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "not a MIDI file", Bytes { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0 } },
        { "cut off inside its track", truncated },
        { "no time division", no_division },
        { "no tracks", file(0, 96, {}) },
        { "a data byte before any status", file(0, 96, { Bytes { 0x00, 0x3C, 0x64 } + kEnd }) },
        { "a time of more than four bytes", file(0, 96, { Bytes { 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64 } }) },
        { "a note cut short by the end of its track", file(0, 96, { Bytes { 0x00, 0x90, 0x3C } }) },
        { "a status byte where data belongs", file(0, 96, { Bytes { 0x00, 0x90, 0x3C, 0x90, 0x3C, 0x64 } }) },
        { "a real-time status byte", file(0, 96, { Bytes { 0x00, 0xF8 } + kEnd }) },
        { "a system exclusive message longer than its track", file(0, 96, { Bytes { 0x00, 0xF0, 0x7F, 0x01 } }) },
        { "a meta event longer than its track", file(0, 96, { Bytes { 0x00, 0xFF, 0x01, 0x10, 'x' } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        std::string error;
        // Every case must fail and must also leave a message in error.
        EXPECT_FALSE(parse_midi_file(c.bytes, song, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
