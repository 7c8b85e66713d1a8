/*
 * Decodes the first image of a GIF87a or GIF89a file into a 32-bit ARGB SDL surface. decode_gif()
 * walks the blocks after the header and the global colour table with a Reader. It notes the
 * transparent index from a graphic control block and skips any other extension. At the first image
 * descriptor it gathers the image's data and lets decode_lzw() write one palette index per pixel;
 * these are then turned into colours row by row, in interlaced order when flagged. A failure
 * returns null with a message in error.
 */
#include "gif_decoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace valdrin::sdl {

namespace {

constexpr int kMaxCodes = 4096;

// has() tests at <= size first, so size - at cannot wrap. byte() and u16() check nothing, and
// callers call has() before them. u16() reads low byte first.
struct Reader {
    std::span<const unsigned char> b;
    std::size_t at { 0 };

    bool has(std::size_t n) const { return at <= b.size() && b.size() - at >= n; }
    int byte() { return b[at++]; }
    int u16()
    {
        const int v = b[at] | (b[at + 1] << 8);
        at += 2;
        return v;
    }
};

// A run of data sub-blocks (length byte, then that many bytes), ended by a
// zero length. Appends the data to `out` when given, else skips it.
bool read_sub_blocks(Reader& r, std::vector<unsigned char>* out)
{
    for (;;) {
        if (!r.has(1))
            return false;
        const int n = r.byte();
        if (n == 0)
            return true;
        if (!r.has(std::size_t(n)))
            return false;
        if (out)
            out->insert(out->end(), r.b.begin() + std::ptrdiff_t(r.at), r.b.begin() + std::ptrdiff_t(r.at + n));
        r.at += std::size_t(n);
    }
}

bool read_colour_table(Reader& r, int flags, std::vector<std::uint32_t>& table)
{
    if (!(flags & 0x80))
        return true;
    // The low three bits give the size: 7 means 2 << 7 = 256 entries, and 0 means 2.
    const std::size_t n = std::size_t(2) << (flags & 7);
    if (!r.has(3 * n))
        return false;
    table.resize(n);
    for (std::uint32_t& c : table) {
        const int red = r.byte(), green = r.byte(), blue = r.byte();
        // Every table colour is opaque.
        c = 0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
    }
    return true;
}

// LZW as GIF uses it: codes of 3 to 12 bits, least significant bit first.
// Fills `out` as far as the codes go; a code that the table cannot hold yet
// is an error. Pixels the data never reaches stay 0.
bool decode_lzw(const std::vector<unsigned char>& data, int min_code_size, std::vector<std::uint8_t>& out,
    std::string& error)
{
    // With a minimum code size of 8, clear is 256, end is 257, the first free code is 258, and
    // codes start at 9 bits.
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    std::array<std::uint16_t, kMaxCodes> prefix {};
    std::array<std::uint8_t, kMaxCodes> suffix {};
    // One slot more than the code table, for the first byte pushed in the code == next case.
    std::array<std::uint8_t, kMaxCodes + 1> stack {};
    for (int i = 0; i < clear; ++i)
        suffix[std::size_t(i)] = std::uint8_t(i);

    int code_size = min_code_size + 1;
    int next = clear + 2;
    int old = -1;
    std::uint8_t first = 0;
    std::size_t bit = 0;
    std::size_t written = 0;
    const std::size_t total_bits = data.size() * 8;
    while (written < out.size()) {
        if (bit + std::size_t(code_size) > total_bits)
            break;  // the data ends early: the rest stays blank
        int code = 0;
        for (int i = 0; i < code_size; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            code_size = min_code_size + 1;
            next = clear + 2;
            old = -1;
            continue;
        }
        if (code == end)
            break;
        // The first code after a clear must be a literal index, since there is no earlier string
        // to extend.
        if (old < 0) {
            if (code >= clear) {
                error = "damaged image data";
                return false;
            }
            out[written++] = std::uint8_t(code);
            old = code;
            first = std::uint8_t(code);
            continue;
        }
        const int in = code;
        std::size_t depth = 0;
        // code == next stands for the string of old followed by its own first byte. A higher code,
        // or next once the table is full, cannot be decoded.
        if (code > next || (code == next && next >= kMaxCodes)) {
            error = "damaged image data";
            return false;
        }
        if (code == next) {
            stack[depth++] = first;
            code = old;
        }
        // The prefix chain yields the string backwards, so it is pushed and then popped in order.
        // The depth check caps the walk at the stack's size.
        while (code >= clear) {
            if (depth >= kMaxCodes) {
                error = "damaged image data";
                return false;
            }
            stack[depth++] = suffix[std::size_t(code)];
            code = prefix[std::size_t(code)];
        }
        first = suffix[std::size_t(code)];
        stack[depth++] = first;
        // Bytes past the picture's last pixel are dropped.
        while (depth > 0 && written < out.size())
            out[written++] = stack[--depth];
        // The new entry is old's string plus this string's first byte. When next reaches 1 <<
        // code_size, codes widen: at 9 bits, next 512 moves to 10 bits, up to 12. A full table
        // adds nothing more until a clear code.
        if (next < kMaxCodes) {
            prefix[std::size_t(next)] = std::uint16_t(old);
            suffix[std::size_t(next)] = first;
            ++next;
            if (next == (1 << code_size) && code_size < 12)
                ++code_size;
        }
        // old takes the code as read, not where the chain walk ended.
        old = in;
    }
    return true;
}

} // namespace

SurfacePtr decode_gif(std::span<const unsigned char> bytes, std::string& error)
{
    Reader r { bytes };
    // 13 bytes: the 6-byte signature, the logical screen's width and height, flags, background and
    // aspect.
    if (!r.has(13) || (std::string_view(reinterpret_cast<const char*>(bytes.data()), 6) != "GIF87a"
                          && std::string_view(reinterpret_cast<const char*>(bytes.data()), 6) != "GIF89a")) {
        error = "not a GIF picture";
        return nullptr;
    }
    // Offset 10 is the logical screen's flags byte.
    r.at = 10;
    const int screen_flags = r.byte();
    r.at += 2;  // background colour and aspect ratio
    std::vector<std::uint32_t> global;
    if (!read_colour_table(r, screen_flags, global)) {
        error = "the GIF picture is cut short";
        return nullptr;
    }
    int transparent = -1;
    for (;;) {
        if (!r.has(1)) {
            error = "the GIF picture is cut short";
            return nullptr;
        }
        const int block = r.byte();
        if (block == 0x3B) {
            error = "the GIF picture holds no image";
            return nullptr;
        }
        if (block == 0x21) {
            if (!r.has(1)) {
                error = "the GIF picture is cut short";
                return nullptr;
            }
            const int label = r.byte();
            // The graphic control block says which colour is transparent.
            if (label == 0xF9 && r.has(6) && r.b[r.at] == 4) {
                const int flags = r.b[r.at + 1];
                if (flags & 1)
                    transparent = r.b[r.at + 4];
            }
            if (!read_sub_blocks(r, nullptr)) {
                error = "the GIF picture is cut short";
                return nullptr;
            }
            continue;
        }
        // Only 0x2C, an image descriptor, is left.
        if (block != 0x2C) {
            error = "damaged GIF picture";
            return nullptr;
        }
        if (!r.has(9)) {
            error = "the GIF picture is cut short";
            return nullptr;
        }
        r.at += 4;  // the image's place on the logical screen
        const int width = r.u16();
        const int height = r.u16();
        const int flags = r.byte();
        if (width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide) {
            error = "the GIF picture claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
            return nullptr;
        }
        std::vector<std::uint32_t> local;
        if (!read_colour_table(r, flags, local) || !r.has(1)) {
            error = "the GIF picture is cut short";
            return nullptr;
        }
        // A local table replaces the global one. With neither, every pixel that is not transparent
        // becomes opaque black.
        const std::vector<std::uint32_t>& colours = local.empty() ? global : local;
        const int min_code_size = r.byte();
        if (min_code_size < 2 || min_code_size > 8) {
            error = "damaged GIF picture";
            return nullptr;
        }
        std::vector<unsigned char> data;
        if (!read_sub_blocks(r, &data)) {
            error = "the GIF picture is cut short";
            return nullptr;
        }
        // Zero-filled, so data that ends early leaves index 0.
        std::vector<std::uint8_t> indices(std::size_t(width) * std::size_t(height), 0);
        if (!decode_lzw(data, min_code_size, indices, error))
            return nullptr;

        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) {
            error = SDL_GetError();
            return nullptr;
        }
        // Interlaced images come in four passes of rows.
        std::vector<int> rows;
        rows.reserve(std::size_t(height));
        // rows[i] is the picture row of the i-th decoded row. For a height of 10 that is 0, 8, 4,
        // 2, 6, 1, 3, 5, 7, 9.
        if (flags & 0x40) {
            for (const auto& [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int y = start; y < height; y += step)
                    rows.push_back(y);
        } else {
            for (int y = 0; y < height; ++y)
                rows.push_back(y);
        }
        for (int i = 0; i < height; ++i) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<unsigned char*>(surface->pixels) + std::ptrdiff_t(rows[std::size_t(i)]) * surface->pitch);
            for (int x = 0; x < width; ++x) {
                const int index = indices[std::size_t(i) * std::size_t(width) + std::size_t(x)];
                // The transparent index becomes 0, which is fully transparent, and an index past
                // the table becomes opaque black.
                row[x] = index == transparent ? 0u
                    : std::size_t(index) < colours.size() ? colours[std::size_t(index)]
                                                          : 0xFF000000u;
            }
        }
        // Images after the first are not read.
        return surface;
    }
}

} // namespace valdrin::sdl
