#include "pictures.h"

#include "file_bytes.h"
#include "gif_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <tuple>

namespace valdrin::sdl {

namespace {

std::uint16_t u16(std::span<const unsigned char> b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const unsigned char> b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

constexpr unsigned char kPngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

SurfacePtr to_argb(SDL_Surface* decoded)
{
    if (!decoded)
        return nullptr;
    SurfacePtr owned(decoded);
    // A GIF's transparent colour becomes alpha 0 in the conversion.
    return SurfacePtr(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

std::uint32_t big32(std::span<const unsigned char> b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8
        | std::uint32_t(b[at + 3]);
}

// A JPEG's size, from its frame header, found as libjpeg finds it: bytes
// between markers are passed over, as are fill bytes (FF FF) and stuffed
// zeros (FF 00); the frame header comes before the first scan. Nothing when
// there is none.
std::optional<std::pair<long long, long long>> jpeg_frame_size(std::span<const unsigned char> b)
{
    for (std::size_t at = 2; at < b.size();) {
        if (b[at++] != 0xFF)
            continue;
        while (at < b.size() && b[at] == 0xFF)
            ++at;
        if (at == b.size())
            break;
        const int marker = b[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;  // no length follows
        if (marker == 0xD9 || marker == 0xDA || b.size() - at < 2)
            break;  // the end of the image, or its first scan
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && b.size() - at < 7)
            break;
        if (frame)
            return std::pair<long long, long long>((b[at + 5] << 8) | b[at + 6], (b[at + 3] << 8) | b[at + 4]);
        at += std::size_t((b[at] << 8) | b[at + 1]);
    }
    return std::nullopt;
}

// The size in pixels that a BMP, JPEG, PNG or icon image header claims,
// where it says one; (0, 0) when it does not, nothing for a JPEG without a
// frame header.
std::optional<std::pair<long long, long long>> claimed_size(std::span<const unsigned char> b)
{
    const auto i32 = [&](std::size_t at) { return static_cast<long long>(static_cast<std::int32_t>(u32(b, at))); };
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M')
        return std::pair { std::llabs(i32(18)), std::llabs(i32(22)) };
    if (b.size() >= 24 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), b.begin()))
        return std::pair<long long, long long> { big32(b, 16), big32(b, 20) };
    if (b.size() >= 12 && u32(b, 0) >= 12 && u32(b, 0) <= 124)  // an icon's own bitmap header
        return std::pair { std::llabs(i32(4)), std::llabs(i32(8)) / 2 };
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8)
        return jpeg_frame_size(b);
    return std::pair<long long, long long> { 0, 0 };
}

// A damaged header can claim a picture of gigabytes; SDL_image would try to
// make room for it. A JPEG whose frame header is not found could claim
// anything.
bool claims_too_much(std::span<const unsigned char> bytes)
{
    const auto size = claimed_size(bytes);
    if (!size) {
        SDL_SetError("the JPEG picture has no frame header");
        return true;
    }
    const auto [w, h] = *size;
    if (w <= kLargestPictureSide && h <= kLargestPictureSide)
        return false;
    SDL_SetError("the picture claims %lld x %lld pixels, more than any of the game's", w, h);
    return true;
}

// SDL_image's PNG reader takes a read that comes up short for a whole one:
// a chunk that claims more bytes than the file holds has libpng read the
// same stale bytes over and over, for minutes. Every chunk up to the last
// must lie within the file.
bool png_chunks_fit(std::span<const unsigned char> b)
{
    for (std::size_t at = std::size(kPngSignature); b.size() - at >= 12;) {
        const std::uint32_t length = big32(b, at);
        if (length > b.size() - at - 12)
            return false;
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + std::size_t(length);
    }
    return false;
}

using SdlImageReader = SDL_Surface* (*)(SDL_RWops*);

// The reader for the kinds of picture the game has, besides its GIFs.
// SDL_image on its own would try a dozen more on any bytes (SVG and XCF
// among them, with their own faults); none of them is a picture of the game.
SdlImageReader sdl_image_reader(std::span<const unsigned char> b)
{
    const auto starts = [&](std::initializer_list<unsigned char> magic) {
        return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
    };
    if (starts({ 'B', 'M' }))
        return IMG_LoadBMP_RW;
    if (starts({ 0xFF, 0xD8, 0xFF }))
        return IMG_LoadJPG_RW;
    if (b.size() >= std::size(kPngSignature) && std::equal(std::begin(kPngSignature), std::end(kPngSignature), b.begin()))
        return IMG_LoadPNG_RW;
    if (starts({ 0, 0, 1, 0 }))
        return IMG_LoadICO_RW;
    if (starts({ 0, 0, 2, 0 }))
        return IMG_LoadCUR_RW;
    return nullptr;
}

SurfacePtr decode_with_sdl_image(std::span<const unsigned char> bytes)
{
    if (claims_too_much(bytes))
        return nullptr;
    const SdlImageReader reader = sdl_image_reader(bytes);
    if (!reader) {
        SDL_SetError("not a BMP, GIF, JPEG, PNG, icon or cursor picture");
        return nullptr;
    }
    if (reader == IMG_LoadPNG_RW && !png_chunks_fit(bytes)) {
        SDL_SetError("the PNG picture is cut short");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw)
        return nullptr;
    SurfacePtr decoded = to_argb(reader(rw));
    SDL_RWclose(rw);
    return decoded;
}

} // namespace

std::optional<IconDirectory> read_icon_directory(std::span<const unsigned char> b)
{
    if (b.size() < 6 || u16(b, 0) != 0)
        return std::nullopt;
    const int type = u16(b, 2);
    const int count = u16(b, 4);
    if ((type != 1 && type != 2) || count == 0 || b.size() < 6 + 16 * std::size_t(count))
        return std::nullopt;
    IconDirectory dir;
    dir.cursor = type == 2;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * std::size_t(i);
        IconEntry e;
        e.width = b[at] == 0 ? 256 : b[at];
        e.height = b[at + 1] == 0 ? 256 : b[at + 1];
        e.size = u32(b, at + 8);
        e.offset = u32(b, at + 12);
        if (e.offset > b.size() || e.size > b.size() - e.offset || e.size < 8)
            return std::nullopt;
        const auto data = b.subspan(e.offset, e.size);
        e.png = std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.begin());
        if (dir.cursor) {
            e.hot_x = u16(b, at + 4);
            e.hot_y = u16(b, at + 6);
        }
        // The colour depth the image really has is in its own header.
        if (!e.png && e.size >= 16)
            e.bits = u16(data, 14);
        else if (!dir.cursor)
            e.bits = u16(b, at + 6);
        if (e.png && e.size >= 26)
            e.bits = data[24] * (data[25] == 6 ? 4 : data[25] == 2 ? 3 : 1);
        dir.entries.push_back(e);
    }
    return dir;
}

std::size_t choose_icon_entry(const std::vector<IconEntry>& entries, int want_w, int want_h)
{
    auto rank = [&](const IconEntry& e) {
        const bool wanted = want_w > 0 && e.width == want_w && e.height == want_h;
        const bool standard = e.width == 32 && e.height == 32;
        return std::make_tuple(wanted, standard, e.width * e.height, e.bits);
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (rank(entries[i]) > rank(entries[best]))
            best = i;
    return best;
}

std::optional<Picture> decode_picture(std::span<const unsigned char> bytes, int want_w, int want_h, std::string& error)
{
    Picture picture;
    if (const auto dir = read_icon_directory(bytes)) {
        const IconEntry& e = dir->entries[choose_icon_entry(dir->entries, want_w, want_h)];
        const auto data = bytes.subspan(e.offset, e.size);
        if (claims_too_much(data)) {
            // picture.surface stays empty: the error below says why
        } else if (e.png) {
            picture.surface = decode_with_sdl_image(data);
        } else {
            // A file with just this image, which SDL_image reads as it should.
            std::vector<unsigned char> single;
            single.reserve(22 + data.size());
            put16(single, 0);
            put16(single, dir->cursor ? 2 : 1);
            put16(single, 1);
            const std::size_t entry_at = 6 + 16 * std::size_t(&e - dir->entries.data());
            single.insert(single.end(), bytes.begin() + entry_at, bytes.begin() + entry_at + 8);
            put32(single, std::uint32_t(data.size()));
            put32(single, 22);
            single.insert(single.end(), data.begin(), data.end());
            picture.surface = decode_with_sdl_image(single);
        }
        if (picture.surface) {
            picture.hot_x = dir->cursor ? std::min(e.hot_x, picture.surface->w - 1) : picture.surface->w / 2;
            picture.hot_y = dir->cursor ? std::min(e.hot_y, picture.surface->h - 1) : picture.surface->h / 2;
        }
    } else if (bytes.size() >= 4 && u16(bytes, 0) == 0 && (u16(bytes, 2) == 1 || u16(bytes, 2) == 2)) {
        // An icon whose directory does not hold together; SDL_image's own
        // reader would trust whatever it says.
        error = "the icon or cursor file is damaged";
        return std::nullopt;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) {
        std::string gif_error;
        picture.surface = decode_gif(bytes, gif_error);
        if (!picture.surface) {
            error = gif_error;
            return std::nullopt;
        }
        picture.hot_x = picture.surface->w / 2;
        picture.hot_y = picture.surface->h / 2;
    } else {
        picture.surface = decode_with_sdl_image(bytes);
        if (picture.surface) {
            picture.hot_x = picture.surface->w / 2;
            picture.hot_y = picture.surface->h / 2;
        }
    }
    if (picture.surface && (picture.surface->w == 0 || picture.surface->h == 0)) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    if (!picture.surface) {
        const char* why = SDL_GetError();
        error = why && *why ? why : "not a picture SDL_image can read";
        return std::nullopt;
    }
    return picture;
}

std::optional<std::vector<unsigned char>> read_file(const std::string& path, std::string* why)
{
    std::string reason;
    auto bytes = read_file_bytes(path, kLargestPictureFile, reason);
    if (why)
        *why = reason;
    return bytes;
}

PictureStore::PictureStore(std::vector<std::string> picture_dirs, std::vector<std::string> pointer_dirs)
    : m_picture_dirs(std::move(picture_dirs))
    , m_pointer_dirs(std::move(pointer_dirs))
{
}

const Picture* PictureStore::layout_picture(std::string_view name, int want_w, int want_h)
{
    if (name.empty())
        return nullptr;
    const std::string key = std::string(name) + "@" + std::to_string(want_w) + "x" + std::to_string(want_h);
    return load(key, std::string(name), m_picture_dirs, want_w, want_h, IfMissing::Report);
}

const Picture* PictureStore::pointer_file(const std::string& file)
{
    if (file.empty())
        return nullptr;
    // The runtime says once when a pointer file is unusable.
    return load("file:" + file, file, m_pointer_dirs, 32, 32, IfMissing::Quiet);
}

const Picture* PictureStore::load(const std::string& key, const std::string& name,
    const std::vector<std::string>& dirs, int want_w, int want_h, IfMissing if_missing)
{
    if (const auto it = m_cache.find(key); it != m_cache.end())
        return it->second ? &*it->second : nullptr;
    std::optional<Picture> picture;
    std::string problem = "not found in";
    for (const std::string& dir : dirs)
        problem += " " + dir;
    for (const std::string& dir : dirs) {
        const std::string path = dir.empty() || name.starts_with('/') ? name : dir + "/" + name;
        std::string unusable;
        const auto bytes = read_file(path, &unusable);
        if (!bytes && unusable.empty())
            continue;
        if (!bytes) {
            problem = path + ": " + unusable;
            break;
        }
        std::string error;
        picture = decode_picture(*bytes, want_w, want_h, error);
        if (!picture)
            problem = path + ": " + error;
        break;
    }
    if (!picture && if_missing == IfMissing::Report && m_reported.insert(name).second)
        std::cerr << "valdrin: cannot show the picture " << name << " (" << problem << "); drawing an empty frame\n";
    auto& slot = m_cache[key];
    slot = std::move(picture);
    return slot ? &*slot : nullptr;
}

} // namespace valdrin::sdl
