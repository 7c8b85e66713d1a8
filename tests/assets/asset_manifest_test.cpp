// Checks every generated asset file against assets/manifest.tsv by reading
// its header (and, where it is cheap, its contents), and checks that every
// picture a screen layout names is listed in the manifest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VALDRIN_ASSET_DIR
#error "VALDRIN_ASSET_DIR must name the assets directory"
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Root for every manifest path and every other file these tests read; the build must define
// VALDRIN_ASSET_DIR, or the preprocessor check above stops compilation.
const fs::path kAssets{VALDRIN_ASSET_DIR};

// ------------------------------------------------------------------ reading

Bytes read_file(const fs::path& path) {
    // Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector,
    // which the test's non-empty check rejects.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian read of n bytes (1 to 4) at offset at, built from the highest byte down so each
// shift moves the earlier byte lower; for example, bytes 0x34 0x12 with n=2 give 0x1234. Throws
// out_of_range rather than reading past the buffer, so a truncated header ends the test with an
// exception.
std::uint32_t le(const Bytes& b, std::size_t at, int n) {
    if (at + n > b.size()) throw std::out_of_range("read past the end of the file");
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}
std::uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(le(b, at, 2)); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le(b, at, 4); }
// Reinterprets the 32 bits as signed, which BMP heights need because a negative height marks
// top-down rows.
std::int32_t sle32(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(le32(b, at)); }

// Big-endian counterpart used for JPEG, PNG and MIDI: bytes 0x01 0x40 with n=2 give 320.
std::uint32_t be(const Bytes& b, std::size_t at, int n) {
    if (at + n > b.size()) throw std::out_of_range("read past the end of the file");
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
}

// True only when s fits inside b at offset at and matches byte for byte; the bounds test comes
// first, so a short file compares false instead of being read past its end.
bool starts_with(const Bytes& b, std::size_t at, const std::string& s) {
    return at + s.size() <= b.size() && std::equal(s.begin(), s.end(), b.begin() + at);
}

// getline drops a final empty field, so a trailing separator is added back by hand: "a,b," gives
// {"a","b",""}, while "" gives an empty vector.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

// ----------------------------------------------------------------- manifest

struct Image {
    // One image inside an icon or cursor, as the manifest's images= detail gives it: 32x32x4 means
    // width 32, height 32, bpp 4.
    int width = 0, height = 0, bpp = 0;
};

// One manifest row: the path relative to kAssets, the kind that picks the checker, the size column
// and the detail words. The structured words are parsed into the fields below, while the raw map
// keeps every word, so checkers can also look up keys such as bpp, pcm, tracks, programs and
// transparent.
struct Entry {
    std::string file, kind, subject;
    int width = 0, height = 0;
    std::map<std::string, std::string> detail;  // key=value words of the detail column
    std::vector<Image> images;                   // ico/cur: images=WxHxBPP,...
    int hot_x = -1, hot_y = -1;                  // cur: hotspot=X,Y
    double min_seconds = 0, max_seconds = 0;     // wav/mid: seconds=MIN-MAX
};

// Lets gtest print a parameter as its file path instead of a byte dump when a test fails.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.file; }

// Throws unless the text has exactly three x-separated parts; stoi throws on a part that is not
// numeric.
Image parse_image(const std::string& text) {
    auto p = split(text, 'x');
    if (p.size() != 3) throw std::runtime_error("bad image " + text);
    return {std::stoi(p[0]), std::stoi(p[1]), std::stoi(p[2])};
}

// Each non-comment line must hold five tab-separated columns: file, kind, size ("WxH" or "-"),
// detail words and subject. A missing manifest gives an empty list.
std::vector<Entry> load_manifest() {
    std::vector<Entry> entries;
    std::ifstream in(kAssets / "manifest.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto cols = split(line, '\t');
        if (cols.size() != 5) throw std::runtime_error("manifest line needs five columns: " + line);
        Entry e;
        e.file = cols[0];
        e.kind = cols[1];
        e.subject = cols[4];
        // "-" means the row has no pixel size, so width and height stay 0; for picture kinds the
        // test then fails its positive-size check.
        if (cols[2] != "-") {
            auto wh = split(cols[2], 'x');
            e.width = std::stoi(wh.at(0));
            e.height = std::stoi(wh.at(1));
        }
        std::stringstream words(cols[3]);
        for (std::string word; words >> word;) {
            if (word == "-") continue;
            auto eq = word.find('=');
            // A word without "=" is stored with an empty value, so its presence alone counts, as
            // with transparent; a repeated key keeps its last value.
            e.detail[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
        }
        if (e.detail.count("images"))
            for (const auto& img : split(e.detail["images"], ',')) e.images.push_back(parse_image(img));
        if (e.detail.count("hotspot")) {
            auto xy = split(e.detail["hotspot"], ',');
            e.hot_x = std::stoi(xy.at(0));
            e.hot_y = std::stoi(xy.at(1));
        }
        if (e.detail.count("seconds")) {
            // Splitting on '-' turns "seconds=1.5-3" into a minimum of 1.5 and a maximum of 3.
            auto mm = split(e.detail["seconds"], '-');
            e.min_seconds = std::stod(mm.at(0));
            e.max_seconds = std::stod(mm.at(1));
        }
        entries.push_back(e);
    }
    return entries;
}

// Parsed once, on first use, and shared by the parameterised suite and the plain tests; a parse
// error throws while the tests are being registered.
const std::vector<Entry>& manifest() {
    static const std::vector<Entry> entries = load_manifest();
    return entries;
}

// Kinds that must have a positive size and that a screen layout may name; png is not among them,
// so a layout row naming a desktop icon fails its picture check.
const std::set<std::string> kPictureKinds{"bmp", "gif", "jpeg", "ico", "cur"};

// ------------------------------------------------------------------ checks

void check_bmp(const Entry& e, const Bytes& b) {
    // Offsets follow the 14-byte file header and BITMAPINFOHEADER: file size at 2, pixel offset at
    // 10, header size at 14, width at 18, height at 22, planes at 26, bits per pixel at 28 and
    // compression at 30.
    ASSERT_TRUE(starts_with(b, 0, "BM"));
    EXPECT_EQ(le32(b, 2), b.size()) << "file size field";
    const std::uint32_t offset = le32(b, 10);
    ASSERT_GE(le32(b, 14), 40u) << "info header size";
    EXPECT_EQ(sle32(b, 18), e.width);
    // abs accepts both bottom-up (positive) and top-down (negative) row order.
    EXPECT_EQ(std::abs(sle32(b, 22)), e.height);
    EXPECT_EQ(le16(b, 26), 1) << "planes";
    EXPECT_EQ(le16(b, 28), std::stoi(e.detail.at("bpp")));
    EXPECT_EQ(le32(b, 30), 0u) << "uncompressed";
    // Rows are padded to a multiple of 4 bytes: a 24-bit picture 101 pixels wide has 303 bytes of
    // pixels and a stride of 304.
    const std::size_t stride = (e.width * le16(b, 28) / 8 + 3) / 4 * 4;
    EXPECT_LE(offset + stride * e.height, b.size()) << "pixel rows fit in the file";
}

void check_gif(const Entry& e, const Bytes& b) {
    // Logical screen descriptor: width at 6, height at 8 and packed flags at 10; blocks start at
    // 13, after the global colour table when bit 7 of the flags is set.
    ASSERT_TRUE(starts_with(b, 0, "GIF89a") || starts_with(b, 0, "GIF87a"));
    EXPECT_EQ(le16(b, 6), e.width);
    EXPECT_EQ(le16(b, 8), e.height);
    std::size_t at = 13;
    // The table holds 2^(N+1) RGB triples, where N is the low three flag bits, so N=7 skips 3<<8 =
    // 768 bytes.
    if (b.at(10) & 0x80) at += 3u << ((b[10] & 7) + 1);
    bool transparent = false, trailer = false;
    int frames = 0;
    // Data sub-blocks are a length byte followed by that many bytes, ending with a zero length; at
    // is left just past the terminator, and b.at throws if the chain runs off the end.
    auto skip_sub_blocks = [&] {
        while (b.at(at) != 0) at += b[at] + 1;
        ++at;
    };
    while (at < b.size() && !trailer) {
        switch (b[at]) {
            case 0x21:  // extension
                // A graphic control extension (label 0xF9) has its block size at at+2 and its
                // packed flags at at+3, where bit 0 marks a transparent colour index.
                if (b.at(at + 1) == 0xF9 && (b.at(at + 3) & 1)) transparent = true;
                at += 2;
                skip_sub_blocks();
                break;
            case 0x2C:  // image
                ++frames;
                EXPECT_EQ(le16(b, at + 5), e.width) << "frame width";
                EXPECT_EQ(le16(b, at + 7), e.height) << "frame height";
                // Byte 9 of the image descriptor is its packed field; a local colour table follows
                // the descriptor, with the same 3<<(N+1) size rule.
                if (b.at(at + 9) & 0x80) at += 3u << ((b[at + 9] & 7) + 1);
                // 10-byte descriptor plus the LZW minimum code size byte, which come before the
                // image data sub-blocks.
                at += 11;  // descriptor and LZW code size
                skip_sub_blocks();
                break;
            case 0x3B:
                trailer = true;
                break;
            default:
                // FAIL returns from the function, so an unknown block ends the scan.
                FAIL() << "unknown GIF block " << int(b[at]) << " at " << at;
        }
    }
    EXPECT_TRUE(trailer) << "the file ends with the GIF trailer";
    // Exactly one image descriptor is allowed, so an animated GIF fails here.
    EXPECT_EQ(frames, 1);
    // The manifest's transparent word must appear exactly when some graphic control extension sets
    // its flag.
    EXPECT_EQ(transparent, e.detail.count("transparent") == 1) << "transparent colour";
}

void check_jpeg(const Entry& e, const Bytes& b) {
    // Segments are walked from just after SOI: each is 0xFF, a marker byte, then a big-endian
    // length that counts itself but not the marker, so the next segment starts at at+2+length.
    ASSERT_TRUE(b.size() > 4 && b[0] == 0xFF && b[1] == 0xD8) << "start of image";
    EXPECT_TRUE(b[b.size() - 2] == 0xFF && b.back() == 0xD9) << "end of image";
    std::size_t at = 2;
    bool frame = false;
    while (at + 4 <= b.size() && !frame) {
        ASSERT_EQ(b[at], 0xFF) << "segment marker at " << at;
        const int marker = b[at + 1];
        // APP1 and COM segments are rejected, but only those met before the first frame header,
        // because the walk stops there.
        EXPECT_NE(marker, 0xE1) << "Exif/XMP metadata left in the picture";
        EXPECT_NE(marker, 0xFE) << "comment left in the picture";
        // SOF0, SOF1 and SOF2 frame headers store precision at +4, height at +5, width at +7 and
        // the component count at +9.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            EXPECT_EQ(be(b, at + 5, 2), static_cast<std::uint32_t>(e.height));
            EXPECT_EQ(be(b, at + 7, 2), static_cast<std::uint32_t>(e.width));
            EXPECT_EQ(b.at(at + 9), 3) << "colour components";
            frame = true;
        }
        at += 2 + be(b, at + 2, 2);
    }
    EXPECT_TRUE(frame) << "no frame header";
}

// The desktop icon: an 8-bit RGBA picture of the size its folder names, so
// that the icon theme scales none of them.
void check_png(const Entry& e, const Bytes& b) {
    // After the 8-byte signature, the first chunk must be IHDR: its length at 8, type at 12, width
    // at 16, height at 20, bit depth at 24 and colour type at 25.
    ASSERT_TRUE(b.size() > 33 && b[0] == 0x89 && starts_with(b, 1, "PNG\r\n\x1a\n")) << "PNG signature";
    ASSERT_TRUE(starts_with(b, 12, "IHDR"));
    EXPECT_EQ(be(b, 16, 4), static_cast<std::uint32_t>(e.width));
    EXPECT_EQ(be(b, 20, 4), static_cast<std::uint32_t>(e.height));
    EXPECT_EQ(b.at(24), 8) << "bits a channel";
    EXPECT_EQ(b.at(25), 6) << "colour type RGBA";
    // For example, a 48x48 icon must sit under a path containing "/48x48/".
    EXPECT_NE(e.file.find("/" + std::to_string(e.width) + "x" + std::to_string(e.height) + "/"), std::string::npos)
        << "the folder names the size";
    // IEND carries no data, so its 4-byte type followed by its 4-byte CRC make up the last 8 bytes
    // of the file.
    EXPECT_TRUE(starts_with(b, b.size() - 8, "IEND")) << "the file ends with IEND";
}

// Icons and cursors: a directory of BMP-style images (never PNG), each with
// its colour bitmap and a 1-bit AND mask whose holes match the alpha.
void check_icon(const Entry& e, const Bytes& b) {
    // ICONDIR holds a reserved 0, type 1 for icons or 2 for cursors, then the image count; 16-byte
    // directory entries follow from offset 6.
    const bool cursor = e.kind == "cur";
    ASSERT_EQ(le16(b, 0), 0);
    ASSERT_EQ(le16(b, 2), cursor ? 2 : 1) << "resource type";
    const int count = le16(b, 4);
    // The directory must list the images in the manifest's order, and the first image must have
    // the size the size column gives.
    ASSERT_EQ(count, static_cast<int>(e.images.size()));
    ASSERT_FALSE(e.images.empty());
    EXPECT_EQ(e.images[0].width, e.width);
    EXPECT_EQ(e.images[0].height, e.height);

    int picked = -1, most = 0;  // the image a reader that wants the most colours shows
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const std::size_t dir = 6 + 16 * i;
        const Image& want = e.images[i];
        // A width or height byte of 0 stands for 256.
        const int w = b.at(dir) ? b[dir] : 256, h = b.at(dir + 1) ? b[dir + 1] : 256;
        EXPECT_EQ(w, want.width);
        EXPECT_EQ(h, want.height);
        // A colour-count byte of 0 is taken as 256 when choosing the picked image; the manifest
        // demands 16 for 4-bit images and 0 for every other depth.
        const int colours = b.at(dir + 2) ? b[dir + 2] : 256;
        EXPECT_EQ(b[dir + 2], want.bpp == 4 ? 16 : 0) << "colour count";
        EXPECT_EQ(b.at(dir + 3), 0) << "reserved";
        // In a cursor, the planes and bit-count fields hold the hotspot instead.
        if (cursor) {
            EXPECT_EQ(le16(b, dir + 4), e.hot_x) << "hot spot x";
            EXPECT_EQ(le16(b, dir + 6), e.hot_y) << "hot spot y";
            EXPECT_LT(e.hot_x, want.width);
            EXPECT_LT(e.hot_y, want.height);
        } else {
            EXPECT_EQ(le16(b, dir + 4), 1) << "planes";
            EXPECT_EQ(le16(b, dir + 6), want.bpp) << "bit count";
        }
        // Strict greater-than keeps the earliest of equally colourful images; with a 32-bit image
        // then a 4-bit one, the first wins with 256 against 16.
        if (colours > most) most = colours, picked = i;

        // Entry bytes 8 and 12 give the size and file offset of the image data; the sum is widened
        // to size_t before it is compared with the file size.
        const std::uint32_t size = le32(b, dir + 8), at = le32(b, dir + 12);
        ASSERT_LE(static_cast<std::size_t>(at) + size, b.size()) << "image data inside the file";
        ASSERT_FALSE(starts_with(b, at, "\x89PNG")) << "PNG images cannot be read by every loader";
        ASSERT_EQ(le32(b, at), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(sle32(b, at + 4), want.width);
        // The stored height is doubled because the colour bitmap and the AND mask are stacked, so
        // a 32-pixel icon stores 64.
        EXPECT_EQ(sle32(b, at + 8), 2 * want.height) << "height counts the colour bitmap and the mask";
        EXPECT_EQ(le16(b, at + 12), 1);
        ASSERT_EQ(le16(b, at + 14), want.bpp);
        EXPECT_EQ(le32(b, at + 16), 0u) << "uncompressed";

        // Paletted images carry 2^bpp four-byte entries, so 4 bpp gives 64 bytes and 8 bpp gives
        // 1024; 24 and 32 bpp have no palette.
        const std::size_t palette = want.bpp <= 8 ? 4u << want.bpp : 0;
        // Both bitmaps pad rows to 32 bits: 32 pixels at 4 bpp give 16 bytes, and the 1-bit mask
        // of a 32-pixel row gives 4. The resource size must be exactly the header, the palette and
        // both bitmaps.
        const std::size_t xor_stride = (want.width * want.bpp + 31) / 32 * 4;
        const std::size_t and_stride = (want.width + 31) / 32 * 4;
        const std::size_t pixels = at + 40 + palette, mask = pixels + xor_stride * want.height;
        ASSERT_EQ(size, 40 + palette + (xor_stride + and_stride) * want.height) << "bytes in resource";

        int holes = 0;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) {
                // Mask bits run most significant first, so pixel x is bit 7-(x%8) of byte x/8; a
                // set bit is a hole.
                const bool hole = b[mask + y * and_stride + x / 8] & (0x80 >> (x % 8));
                holes += hole;
                // Only 32-bit images carry alpha, in the fourth byte of each BGRA pixel; alpha
                // below 128 must coincide with a mask hole.
                if (want.bpp == 32) {
                    const int alpha = b[pixels + y * xor_stride + 4 * x + 3];
                    ASSERT_EQ(hole, alpha < 128) << "mask and alpha disagree at " << x << "," << y;
                }
            }
        // The mask must make some pixels transparent, but not all of them.
        EXPECT_GT(holes, 0) << "the mask leaves nothing transparent";
        EXPECT_LT(holes, want.width * want.height) << "the mask hides the whole picture";
    }
    EXPECT_EQ(picked, 0) << "the image with the most colours must be the first, full-size one";
}

void check_wav(const Entry& e, const Bytes& b) {
    // Chunks after the 12-byte RIFF header are walked by id and size, each padded to an even
    // length, so a 17-byte chunk advances the walk by 8+18.
    ASSERT_TRUE(starts_with(b, 0, "RIFF") && starts_with(b, 8, "WAVE"));
    EXPECT_EQ(le32(b, 4) + 8, b.size()) << "RIFF size";
    // The pcm detail is RATE/CHANNELS/BITS; for example, 22050/1/16 has a byte rate of 44100 and a
    // block align of 2.
    auto pcm = split(e.detail.at("pcm"), '/');
    const int rate = std::stoi(pcm.at(0)), channels = std::stoi(pcm.at(1)), bits = std::stoi(pcm.at(2));
    bool format = false;
    std::size_t data = 0, data_size = 0;
    for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + ((le32(b, at + 4) + 1) & ~1u)) {
        if (starts_with(b, at, "fmt ")) {
            format = true;
            EXPECT_EQ(le16(b, at + 8), 1) << "PCM";
            EXPECT_EQ(le16(b, at + 10), channels);
            EXPECT_EQ(le32(b, at + 12), static_cast<std::uint32_t>(rate));
            EXPECT_EQ(le32(b, at + 16), static_cast<std::uint32_t>(rate * channels * bits / 8)) << "byte rate";
            EXPECT_EQ(le16(b, at + 20), channels * bits / 8) << "block align";
            EXPECT_EQ(le16(b, at + 22), bits);
        } else if (starts_with(b, at, "data")) {
            data = at + 8;
            data_size = le32(b, at + 4);
        }
    }
    ASSERT_TRUE(format) << "no fmt chunk";
    ASSERT_NE(data, 0u) << "no data chunk";
    ASSERT_LE(data + data_size, b.size());
    // Duration is the data chunk's bytes over the byte rate: 88200 bytes at 44100 bytes a second
    // is 2 seconds.
    const double seconds = double(data_size) / (rate * channels * bits / 8);
    EXPECT_GE(seconds, e.min_seconds);
    EXPECT_LE(seconds, e.max_seconds);
    // The peak scan below reads 16-bit signed samples, so any other depth stops the check here.
    ASSERT_EQ(bits, 16);
    int peak = 0;
    for (std::size_t at = data; at + 1 < data + data_size; at += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le16(b, at)))));
    // -20 dBFS is a tenth of full scale, 3276 after integer division. A peak of 32767 counts as
    // clipped, and -32768 becomes 32768 after abs, which also fails.
    EXPECT_GT(peak, 32768 / 10) << "quieter than -20 dBFS: nearly silent";
    EXPECT_LT(peak, 32767) << "samples at full scale: clipped";
}

// MIDI variable-length quantity: seven bits a byte, with the high bit set on every byte but the
// last, at most four bytes; 0x81 0x00 gives 128. at is advanced past the number.
std::uint32_t vlq(const Bytes& b, std::size_t& at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t byte = b.at(at++);
        v = (v << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return v;
    }
    throw std::runtime_error("variable-length number too long");
}

void check_midi(const Entry& e, const Bytes& b) {
    ASSERT_TRUE(starts_with(b, 0, "MThd"));
    // The MThd length must be 6; the format, track count and division follow, big-endian.
    ASSERT_EQ(be(b, 4, 4), 6u);
    EXPECT_EQ(be(b, 8, 2), 1u) << "format 1";
    const int tracks = be(b, 10, 2), division = be(b, 12, 2);
    EXPECT_EQ(tracks, std::stoi(e.detail.at("tracks")));
    ASSERT_GT(division, 0);
    ASSERT_LT(division, 0x8000) << "ticks per quarter note, not SMPTE";

    // Tempo changes from every track are gathered, so the duration can be worked out over the
    // merged timeline.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
    std::set<int> programs, voiced_channels;
    std::uint64_t last_tick = 0;
    std::size_t at = 14;
    for (int t = 0; t < tracks; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        ASSERT_TRUE(starts_with(b, at, "MTrk"));
        // Each MTrk chunk's end bounds its event loop, and at must land exactly there once End of
        // Track is read.
        const std::size_t end = at + 8 + be(b, at + 4, 4);
        ASSERT_LE(end, b.size());
        at += 8;
        std::uint64_t tick = 0;
        std::uint8_t status = 0;
        bool end_of_track = false;
        while (at < end && !end_of_track) {
            tick += vlq(b, at);
            std::uint8_t byte = b.at(at);
            // A meta event is a type byte, a VLQ length, then the data; type 0x51 carries a 3-byte
            // tempo in microseconds per quarter note, and 0x2F ends the track.
            if (byte == 0xFF) {
                const std::uint8_t type = b.at(at + 1);
                at += 2;
                const std::uint32_t len = vlq(b, at);
                if (type == 0x51) tempos.emplace_back(tick, be(b, at, 3));
                if (type == 0x2F) end_of_track = true;
                at += len;
            } else if (byte == 0xF0 || byte == 0xF7) {
                ++at;
                at += vlq(b, at);
            } else {
                // Running status: a data byte reuses the previous channel status, so a status byte
                // is consumed only when its high bit is set.
                if (byte & 0x80) status = byte, ++at;
                ASSERT_TRUE(status & 0x80) << "running status without a status";
                const int kind = status & 0xF0, channel = status & 0x0F;
                if (kind == 0xC0) programs.insert(b.at(at));
                // A note-on with velocity 0 acts as a note-off, so it does not count as the
                // channel playing.
                if (kind == 0x90 && b.at(at + 1) > 0) voiced_channels.insert(channel);
                // Program change and channel pressure take one data byte; the other channel
                // messages take two.
                at += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            }
        }
        EXPECT_TRUE(end_of_track);
        EXPECT_EQ(at, end) << "events fill the track chunk exactly";
        at = end;
        // The song lasts until the latest track ends, measured in ticks.
        last_tick = std::max(last_tick, tick);
    }
    std::sort(tempos.begin(), tempos.end());
    double seconds = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = 500000;
    // Each span is summed at the tempo in force, starting from the default of 500000 µs a quarter
    // note; with division 480, 960 ticks at the default tempo are 1 second.
    for (auto [tick, us] : tempos) {
        // Tempo changes after the last event do not lengthen the song.
        if (tick > last_tick) break;
        seconds += double(tick - from) * tempo / division / 1e6;
        from = tick, tempo = us;
    }
    seconds += double(last_tick - from) * tempo / division / 1e6;
    EXPECT_GE(seconds, e.min_seconds);
    EXPECT_LE(seconds, e.max_seconds);
    EXPECT_EQ(static_cast<int>(programs.size()), std::stoi(e.detail.at("programs"))) << "instruments";
    // There must be at least as many channels sounding notes as there are distinct program
    // numbers.
    EXPECT_GE(voiced_channels.size(), programs.size()) << "every instrument plays";
}

// ------------------------------------------------------------------- tests

class AssetFile : public testing::TestWithParam<Entry> {};

// Each manifest row becomes one test: the file must exist and be non-empty, and its kind picks the
// format checker. A fatal assertion inside a checker returns only from that checker, and the test
// is still marked failed.
TEST_P(AssetFile, MatchesTheManifest) {
    const Entry& e = GetParam();
    const fs::path path = kAssets / e.file;
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    const Bytes bytes = read_file(path);
    ASSERT_FALSE(bytes.empty());
    // Picture kinds need a positive size; other kinds may leave the size column as "-".
    if (kPictureKinds.count(e.kind)) {
        EXPECT_GT(e.width, 0);
        EXPECT_GT(e.height, 0);
    }
    if (e.kind == "bmp") check_bmp(e, bytes);
    else if (e.kind == "gif") check_gif(e, bytes);
    else if (e.kind == "jpeg") check_jpeg(e, bytes);
    else if (e.kind == "ico" || e.kind == "cur") check_icon(e, bytes);
    else if (e.kind == "png") check_png(e, bytes);
    else if (e.kind == "wav") check_wav(e, bytes);
    else if (e.kind == "mid") check_midi(e, bytes);
    else FAIL() << "unknown kind " << e.kind;
}

// Test names come from file paths with every non-alphanumeric character replaced by '_', so
// "files/16.wav" becomes "files_16_wav".
INSTANTIATE_TEST_SUITE_P(Manifest, AssetFile, testing::ValuesIn(manifest()),
                         [](const testing::TestParamInfo<Entry>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The manifest must list each path once, and every file under pictures, files and icons must be
// listed. Paths are compared relative to kAssets, in generic form with '/' separators, and
// recursive_directory_iterator throws if one of these folders is missing.
TEST(AssetManifest, ListsEachFileOnceAndEveryFileOnDisk) {
    std::set<std::string> listed;
    for (const auto& e : manifest()) EXPECT_TRUE(listed.insert(e.file).second) << e.file << " listed twice";
    for (const char* dir : {"pictures", "files", "icons"})
        for (const auto& f : fs::recursive_directory_iterator(kAssets / dir)) {
            if (f.is_directory()) continue;
            EXPECT_TRUE(listed.count(fs::relative(f.path(), kAssets).generic_string()))
                << f.path() << " is not in the manifest";
        }
}

// Only rows under files/ count, with that prefix cut off, and the resulting set must equal this
// list exactly, in spelling and in case.
TEST(AssetManifest, FilesBesideTheProgramHaveTheNamesTheGameOpens) {
    const std::set<std::string> names{"oldfield.mid", "Explode.mid", "pal01.wav", "16.wav",
                                      "applause.wav", "offworldact.wav", "Explode.wav", "EXPLORE.cur",
                                      "zamer1.cur", "Shop01.ico", "Shop02.ico"};
    std::set<std::string> listed;
    for (const auto& e : manifest())
        if (e.file.rfind("files/", 0) == 0) listed.insert(e.file.substr(6));
    EXPECT_EQ(listed, names);
}

// Each layout row is screen, widget and file. The file must be a manifest path of a picture kind,
// the rows must name 21 distinct screens, and every picture-kind file in the manifest must be
// named by some row.
TEST(AssetManifest, EveryLayoutPictureIsListedAndEveryPictureIsUsed) {
    std::map<std::string, std::string> kinds;
    for (const auto& e : manifest()) kinds[e.file] = e.kind;
    std::ifstream in(kAssets / "layout-pictures.txt");
    ASSERT_TRUE(in) << "layout-pictures.txt is missing";
    std::set<std::string> used, screens;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto cols = split(line, '\t');
        ASSERT_EQ(cols.size(), 3u) << line;
        screens.insert(cols[0]);
        used.insert(cols[2]);
        // ASSERT stops at the first unlisted file, because kinds[...] on the next line would
        // otherwise add an empty entry for it.
        ASSERT_TRUE(kinds.count(cols[2])) << cols[2] << " (" << cols[0] << " " << cols[1] << ") is not in the manifest";
        EXPECT_TRUE(kPictureKinds.count(kinds[cols[2]])) << cols[2] << " is not a picture";
    }
    EXPECT_EQ(screens.size(), 21u) << "every screen has at least a window icon or a picture";
    for (const auto& [file, kind] : kinds)
        if (kPictureKinds.count(kind)) {
            EXPECT_TRUE(used.count(file)) << file << " is on no screen";
        }
}

}  // namespace
