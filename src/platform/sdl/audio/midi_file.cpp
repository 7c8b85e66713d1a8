/*
 * Reads a whole standard MIDI file into timed channel events. The header is checked, each MTrk
 * chunk is parsed by parse_track through a Reader bounded to that chunk, and other chunks are
 * skipped. Events from all tracks, tempo changes among them, are gathered with their tick, track
 * and order, sorted, and then turned into seconds by walking the tempo map, or by a fixed step for
 * SMPTE time.
 */
#include "midi_file.h"

#include <algorithm>
#include <tuple>

namespace valdrin::sdl {

namespace {

// Applies from tick 0 until the first tempo event.
constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

// seq is the event's position within its own track, so sorting can keep each track's order at
// equal ticks.
struct RawEvent {
    std::uint64_t tick { 0 };
    std::uint32_t track { 0 };
    std::uint32_t seq { 0 };
    bool is_tempo { false };
    std::uint32_t tempo { 0 };
    std::uint8_t status { 0 }, data1 { 0 }, data2 { 0 };
};

// Every read fails instead of going past `end`, so a damaged track cannot read into the next
// chunk.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t end)
        : m_bytes(bytes)
        , m_pos(pos)
        , m_end(end)
    {
    }
    bool at_end() const { return m_pos >= m_end; }
    bool byte(std::uint8_t& out)
    {
        if (m_pos >= m_end)
            return false;
        out = m_bytes[m_pos++];
        return true;
    }
    bool peek(std::uint8_t& out) const
    {
        if (m_pos >= m_end)
            return false;
        out = m_bytes[m_pos];
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool vlq(std::uint32_t& out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b))
                return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    // Steps over `n` bytes; `data` points at the first of them.
    bool skip(std::uint32_t n, const std::uint8_t** data = nullptr)
    {
        // Written as a subtraction so that a huge `n` cannot wrap `m_pos + n` past the check.
        if (n > m_end - m_pos)
            return false;
        if (data)
            *data = m_bytes.data() + m_pos;
        m_pos += n;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
};

// Big-endian; the caller must have checked that four bytes are there.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::uint16_t be16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] << 8 | b[at + 1]);
}

bool chunk_is(std::span<const std::uint8_t> b, std::size_t at, const char* id)
{
    return std::equal(id, id + 4, b.begin() + at);
}

// Appends the track's channel and tempo events to `out` and raises `end_tick` to the track's last
// tick, including the end-of-track delta.
bool parse_track(Reader in, std::uint32_t track, std::vector<RawEvent>& out, std::uint64_t& end_tick,
    std::string& error)
{
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    std::uint32_t seq = 0;
    while (!in.at_end()) {
        std::uint32_t delta = 0;
        if (!in.vlq(delta)) {
            error = "a track ends inside an event time";
            return false;
        }
        tick += delta;
        std::uint8_t status = 0;
        if (!in.peek(status)) {
            error = "a track ends after an event time";
            return false;
        }
        // A byte with the high bit set is a new status and is consumed; otherwise the running
        // status is reused and the byte is left to be read as data.
        if (status & 0x80)
            in.byte(status);
        else if (running)
            status = running;
        else {
            error = "a data byte without a status byte";
            return false;
        }

        if (status < 0xF0) {
            running = status;
            RawEvent ev { .tick = tick, .track = track, .seq = seq++, .status = status };
            // Masking with 0xE0 catches both 0xC0 and 0xD0: 0xC3 gives 0xC0, one data byte; 0xB3
            // gives 0xA0, two.
            const int count = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure
            std::uint8_t data[2] {};
            for (int i = 0; i < count; ++i)
                if (!in.byte(data[i]) || (data[i] & 0x80)) {
                    error = "a channel message is cut short";
                    return false;
                }
            ev.data1 = data[0];
            ev.data2 = data[1];
            out.push_back(ev);
        } else if (status == 0xF0 || status == 0xF7) {
            // A system exclusive message cancels running status, so a data byte after it with no
            // status is an error.
            running = 0;
            std::uint32_t length = 0;
            if (!in.vlq(length) || !in.skip(length)) {
                error = "a system exclusive message runs past its track";
                return false;
            }
        } else if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!in.byte(type) || !in.vlq(length)) {
                error = "a meta event is cut short";
                return false;
            }
            const std::uint8_t* data = nullptr;
            if (!in.skip(length, &data)) {
                error = "a meta event runs past its track";
                return false;
            }
            // Bytes after the end-of-track event in the same chunk are never read.
            if (type == 0x2F)
                break;  // end of track
            // Three big-endian bytes of microseconds per quarter note; a tempo event of any other
            // length is dropped.
            if (type == 0x51 && length == 3) {
                const std::uint32_t tempo = std::uint32_t(data[0]) << 16 | std::uint32_t(data[1]) << 8 | data[2];
                out.push_back({ .tick = tick, .track = track, .seq = seq++, .is_tempo = true, .tempo = tempo });
            }
        } else {
            error = "an unexpected status byte";
            return false;
        }
    }
    end_tick = std::max(end_tick, tick);
    return true;
}

} // namespace

bool parse_midi_file(std::span<const std::uint8_t> bytes, MidiSong& song, std::string& error)
{
    song = {};
    if (bytes.size() < 14 || !chunk_is(bytes, 0, "MThd")) {
        error = "no MIDI file header";
        return false;
    }
    const std::uint32_t header_length = be32(bytes, 4);
    // The size is at least 14 here, so `bytes.size() - 8` cannot wrap.
    if (header_length < 6 || header_length > bytes.size() - 8) {
        error = "a damaged MIDI file header";
        return false;
    }
    const std::uint16_t division = be16(bytes, 12);
    // Rejects zero ticks per quarter and SMPTE time with zero ticks per frame, either of which
    // would divide by zero below.
    if (division == 0 || ((division & 0x8000) && (division & 0xFF) == 0)) {
        error = "no time division";
        return false;
    }

    std::vector<RawEvent> raw;
    std::uint64_t end_tick = 0;
    std::uint32_t tracks = 0;
    std::size_t at = 8 + header_length;
    // Chunks follow one another, each with an 8-byte head; fewer than 8 bytes left at the end are
    // ignored.
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = be32(bytes, at + 4);
        if (length > bytes.size() - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (chunk_is(bytes, at, "MTrk")) {
            // Track numbers count only MTrk chunks, in file order.
            if (!parse_track(Reader(bytes, at + 8, at + 8 + length), tracks, raw, end_tick, error))
                return false;
            ++tracks;
        }
        at += 8 + std::size_t(length);
    }
    if (tracks == 0) {
        error = "no tracks";
        return false;
    }
    // Events at the same tick keep the order of their tracks, so that a
    // program change in one track comes before the notes it applies to.
    std::stable_sort(raw.begin(), raw.end(), [](const RawEvent& a, const RawEvent& b) {
        // The key orders ties completely: tick first, then track, then place in the track.
        return std::tie(a.tick, a.track, a.seq) < std::tie(b.tick, b.track, b.seq);
    });

    // Ticks to seconds: metrical time follows the tempo map, SMPTE time is fixed.
    const bool smpte = division & 0x8000;
    double smpte_tick = 0;
    if (smpte) {
        // The high byte holds minus the frame rate as a signed byte: 0xE7 is -25, so 25 frames per
        // second; 29 stands for 29.97.
        const int fps = -static_cast<std::int8_t>(division >> 8);
        const double frames = fps == 29 ? 29.97 : fps;
        if (frames <= 0) {
            error = "no time division";
            return false;
        }
        // At 25 frames per second and 40 ticks per frame, each tick is 1 / 1000 of a second.
        smpte_tick = 1.0 / (frames * (division & 0xFF));
    }
    std::uint64_t base_tick = 0;
    double base_seconds = 0;
    std::uint32_t tempo = kDefaultTempo;
    const auto seconds_at = [&](std::uint64_t tick) {
        if (smpte)
            return double(tick) * smpte_tick;
        // At tempo 500000 and 480 ticks per quarter, 960 ticks past the base add 960 × 500000 /
        // (1e6 × 480) = 1 second.
        return base_seconds + double(tick - base_tick) * tempo / (1e6 * division);
    };
    song.events.reserve(raw.size());
    for (const RawEvent& ev : raw) {
        const double t = seconds_at(ev.tick);
        // A tempo change rebases the map at its own tick, timed under the old tempo, so earlier
        // events keep their times; events come in tick order, so `tick - base_tick` is never
        // negative. A tempo of zero is ignored.
        if (ev.is_tempo) {
            if (ev.tempo > 0) {
                base_seconds = t;
                base_tick = ev.tick;
                tempo = ev.tempo;
            }
            continue;
        }
        song.events.push_back({ t, ev.status, ev.data1, ev.data2 });
    }
    // The latest tick of any track, under the tempo in force at the end.
    song.length_seconds = seconds_at(end_tick);
    return true;
}

} // namespace valdrin::sdl
