#include "platform/sdl/gif_decoder.h"
#include "platform/sdl/pictures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace valdrin::sdl {
namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, int v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

// A 32-bit icon image in one colour, its top left pixel transparent.
Bytes dib_image(int w, int h, std::uint32_t argb)
{
    Bytes b;
    put32(b, 40);
    put32(b, w);
    put32(b, 2 * h);  // colour and mask
    put16(b, 1);
    put16(b, 32);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            put32(b, x == 0 && y == 0 ? 0 : argb);
    const int mask_row = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y)
        for (int i = 0; i < mask_row; ++i)
            b.push_back(y == 0 && i == 0 ? 0x80 : 0);
    return b;
}

Bytes png_image(int w, int h, std::uint32_t argb)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, argb);
    Bytes buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    EXPECT_EQ(IMG_SavePNG_RW(s.get(), rw, 0), 0);
    buffer.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return buffer;
}

struct Image {
    int w;
    int h;
    Bytes data;
    int hot_x { 0 };
    int hot_y { 0 };
};

Bytes icon_file(bool cursor, const std::vector<Image>& images)
{
    Bytes b;
    put16(b, 0);
    put16(b, cursor ? 2 : 1);
    put16(b, int(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const Image& i : images) {
        b.push_back(std::uint8_t(i.w));
        b.push_back(std::uint8_t(i.h));
        b.push_back(0);
        b.push_back(0);
        put16(b, cursor ? i.hot_x : 1);
        put16(b, cursor ? i.hot_y : 32);
        put32(b, std::uint32_t(i.data.size()));
        put32(b, offset);
        offset += std::uint32_t(i.data.size());
    }
    for (const Image& i : images)
        b.insert(b.end(), i.data.begin(), i.data.end());
    return b;
}

std::uint32_t pixel(const Picture& p, int x, int y)
{
    const auto* row = static_cast<const std::uint8_t*>(p.surface->pixels) + y * p.surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Picture decode(const Bytes& bytes, int want_w = 0, int want_h = 0)
{
    std::string error;
    auto p = decode_picture(bytes, want_w, want_h, error);
    EXPECT_TRUE(p) << error;
    return p ? std::move(*p) : Picture {};
}

TEST(ChooseIconEntry, PrefersTheWantedSizeThenThirtyTwoThenTheLargest)
{
    const std::vector<IconEntry> animal = { { 48, 48, 8 }, { 32, 32, 8 }, { 16, 16, 8 }, { 48, 48, 4 },
        { 32, 32, 4 }, { 16, 16, 4 } };
    const std::vector<IconEntry> no_32 = { { 16, 16, 32 }, { 64, 64, 4 }, { 24, 24, 32 } };
    struct Case {
        const std::vector<IconEntry>* entries;
        int want_w;
        int want_h;
        std::size_t chosen;
    };
    for (const Case& c : {
             Case { &animal, 48, 48, 0 },  // the wanted size, most colours
             Case { &animal, 16, 16, 2 },
             Case { &animal, 0, 0, 1 },    // no wish: the desktop's icon size
             Case { &animal, 40, 40, 1 },  // no such size: 32 x 32
             Case { &no_32, 0, 0, 1 },     // no 32 x 32: the largest
             Case { &no_32, 24, 24, 2 },
         })
        EXPECT_EQ(choose_icon_entry(*c.entries, c.want_w, c.want_h), c.chosen)
            << "want " << c.want_w << "x" << c.want_h;
}

TEST(DecodePicture, IconPicksTheImageOfTheWantedSize)
{
    const Bytes ico = icon_file(false, { { 16, 16, dib_image(16, 16, 0xFFFF0000) },
                                           { 32, 32, dib_image(32, 32, 0xFF00FF00) },
                                           { 48, 48, dib_image(48, 48, 0xFF0000FF) } });
    const Picture large = decode(ico, 48, 48);
    ASSERT_TRUE(large.surface);
    EXPECT_EQ(large.surface->w, 48);
    EXPECT_EQ(pixel(large, 10, 10), 0xFF0000FFu);
    const Picture standard = decode(ico);
    ASSERT_TRUE(standard.surface);
    EXPECT_EQ(standard.surface->w, 32);
    EXPECT_EQ(pixel(standard, 10, 10), 0xFF00FF00u);
    // An icon points at its centre.
    EXPECT_EQ(standard.hot_x, 16);
    EXPECT_EQ(standard.hot_y, 16);
}

TEST(DecodePicture, IconImageTransparencyIsKept)
{
    const Picture p = decode(icon_file(false, { { 32, 32, dib_image(32, 32, 0xFF123456) } }));
    ASSERT_TRUE(p.surface);
    EXPECT_EQ(pixel(p, 0, 0) >> 24, 0u);
    EXPECT_EQ(pixel(p, 1, 0), 0xFF123456u);
}

TEST(DecodePicture, ReadsPngCompressedIconImages)
{
    const Picture p = decode(icon_file(false, { { 16, 16, dib_image(16, 16, 0xFFFF0000) },
                                         { 48, 48, png_image(48, 48, 0xFF336699) } }),
        48, 48);
    ASSERT_TRUE(p.surface);
    EXPECT_EQ(p.surface->w, 48);
    EXPECT_EQ(pixel(p, 20, 20), 0xFF336699u);
}

TEST(DecodePicture, CursorKeepsItsHotSpot)
{
    const Picture p = decode(icon_file(true, { { 24, 24, dib_image(24, 24, 0xFFFFFFFF), 5, 7 } }));
    ASSERT_TRUE(p.surface);
    EXPECT_EQ(p.surface->w, 24);
    EXPECT_EQ(p.hot_x, 5);
    EXPECT_EQ(p.hot_y, 7);
}

TEST(DecodePicture, BadBytesAreRefusedWithAReason)
{
    Bytes truncated = icon_file(false, { { 32, 32, dib_image(32, 32, 0xFF000000) } });
    truncated.resize(truncated.size() / 2);
    Bytes pointing_outside = icon_file(false, { { 32, 32, dib_image(32, 32, 0xFF000000) } });
    pointing_outside[18] = 0xFF;  // the image's offset
    Bytes text = { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' };
    Bytes empty;
    // A compressed image cut off inside its header, at the last byte of the file.
    Bytes short_png_bytes = png_image(32, 32, 0xFF000000);
    short_png_bytes.resize(25);
    Bytes short_png = icon_file(false, { { 32, 32, short_png_bytes } });
    for (const Bytes* bytes : { &truncated, &pointing_outside, &text, &empty, &short_png }) {
        std::string error;
        EXPECT_FALSE(decode_picture(*bytes, 0, 0, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(read_icon_directory(pointing_outside));
}

// The game's own pictures, as the layouts use them.
class GamePictures : public testing::Test {
protected:
    PictureStore store { { std::string(VALDRIN_SOURCE_DIR) + "/assets/pictures",
                             std::string(VALDRIN_SOURCE_DIR) + "/assets/files" },
        { std::string(VALDRIN_SOURCE_DIR) + "/assets/files" } };
};

TEST_F(GamePictures, IconsAndGifsAreTransparentAroundTheirSubject)
{
    for (const char* name : { "alien_creature.ico", "animal_creature_b.ico", "mission1_picture.gif" }) {
        const Picture* p = store.layout_picture(name);
        ASSERT_NE(p, nullptr) << name;
        int clear = 0;
        int solid = 0;
        for (int y = 0; y < p->surface->h; ++y)
            for (int x = 0; x < p->surface->w; ++x)
                (pixel(*p, x, y) >> 24 == 0 ? clear : solid) += 1;
        EXPECT_GT(clear, 0) << name;
        EXPECT_GT(solid, 0) << name;
    }
}

// Our GIF reader against SDL_image on every GIF of the game: the same
// pixels, the transparent colour as alpha 0.
TEST_F(GamePictures, GifsReadAsSdlImageReadsThem)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VALDRIN_SOURCE_DIR) + "/assets/pictures"))
        if (entry.path().extension() == ".gif")
            files.push_back(entry.path());
    // The game's GIFs are not interlaced; this one, made from one of them, is.
    files.push_back(std::string(VALDRIN_SOURCE_DIR) + "/tests/sdl/fixtures/interlaced_pagoda.gif");
    int gifs = 0;
    for (const auto& path : files) {
        ++gifs;
        const std::string name = path.filename().string();
        const auto bytes = read_file(path.string());
        ASSERT_TRUE(bytes) << name;
        std::string error;
        const SurfacePtr ours = decode_gif(*bytes, error);
        ASSERT_TRUE(ours) << name << ": " << error;
        const SurfacePtr loaded(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, "GIF"));
        ASSERT_TRUE(loaded) << name;
        const SurfacePtr theirs(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        ASSERT_TRUE(theirs) << name;
        ASSERT_EQ(ours->w, theirs->w) << name;
        ASSERT_EQ(ours->h, theirs->h) << name;
        int differing = 0;
        for (int y = 0; y < ours->h; ++y)
            for (int x = 0; x < ours->w; ++x) {
                const auto at = [&](const SDL_Surface* s) {
                    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const unsigned char*>(s->pixels) + y * s->pitch)[x];
                    return p >> 24 == 0 ? 0u : p;  // any colour where it is clear
                };
                if (at(ours.get()) != at(theirs.get()) && differing++ < 3)
                    ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << at(ours.get())
                                  << " against " << at(theirs.get());
            }
        EXPECT_EQ(differing, 0) << name;
    }
    EXPECT_GE(gifs, 10);
}

// A damaged GIF is refused or drawn as far as it goes, never more: every
// byte of one of the game's GIFs spoilt in turn, and every shorter cut.
TEST_F(GamePictures, DamagedGifsNeverReadPastTheirBytes)
{
    const auto good = read_file(std::string(VALDRIN_SOURCE_DIR) + "/assets/pictures/mission1_picture.gif");
    ASSERT_TRUE(good);
    int refused = 0;
    for (std::size_t at = 0; at < good->size(); ++at) {
        for (const unsigned char spoilt : { 0x00, 0x0C, 0x80, 0xFF }) {
            Bytes bytes = *good;
            bytes[at] = spoilt;
            std::string error;
            if (!decode_gif(bytes, error)) {
                ++refused;
                EXPECT_FALSE(error.empty());
            }
        }
        const Bytes cut(good->begin(), good->begin() + std::ptrdiff_t(at));
        std::string error;
        if (!decode_gif(cut, error))
            ++refused;
    }
    EXPECT_GT(refused, 0);
}

// Headers that claim far more pixels than any picture of the game are
// refused before anything makes room for them.
TEST(DecodePicture, HugeClaimsAreRefused)
{
    Bytes bmp = { 'B', 'M' };
    put32(bmp, 54 + 4);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, 30000);
    put32(bmp, 30000);
    put16(bmp, 1);
    put16(bmp, 24);
    for (int i = 0; i < 6; ++i)
        put32(bmp, 0);
    put32(bmp, 0);
    Bytes png = png_image(4, 4, 0xFF000000);
    png[16] = png[20] = 0x7F;  // width and height in the IHDR chunk
    const Bytes jpeg = { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x75, 0x30, 0x75, 0x30, 0x03, 0, 0, 0, 0, 0 };
    Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 0,
        2, 0, 0x3B };
    Bytes icon_dib = dib_image(32, 32, 0xFF000000);
    icon_dib[4] = 0x30, icon_dib[5] = 0x75;  // the bitmap's own width
    const Bytes icon = icon_file(false, { { 32, 32, icon_dib } });
    using Case = std::pair<const char*, const Bytes*>;
    for (const auto& [what, bytes] :
        { Case { "BMP", &bmp }, Case { "PNG", &png }, Case { "JPEG", &jpeg }, Case { "GIF", &gif }, Case { "icon", &icon } }) {
        std::string error;
        EXPECT_FALSE(decode_picture(*bytes, 0, 0, error)) << what;
        EXPECT_NE(error.find("claims"), std::string::npos) << what << ": " << error;
    }
}

// Files the fuzzer (tests/fuzz) found, kept as it found them. Each is
// refused at once, with a reason.
TEST(DecodePicture, FilesTheFuzzerFoundAreRefusedAtOnce)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        // A chunk that claims 2 GB: SDL_image's PNG reader went on reading
        // past the end of the file for minutes.
        { "png_chunk_past_the_end.png", "cut short" },
        { "icon_png_chunk_past_the_end.ico", "cut short" },
        // SDL_image's SVG reader leaks on it, and the game has no SVG pictures.
        { "svg_picture.svg", "not a BMP, GIF, JPEG, PNG, icon or cursor picture" },
        // A damaged JPEG with "<svg" inside, which SDL_image took for an SVG:
        // it is refused as the JPEG it says it is.
        { "jpeg_holding_svg.jpg", "JPEG" },
        // A frame header of 111 x 16445 pixels after bytes that are no
        // marker: libjpeg passes over them, and so must the size check.
        { "jpeg_frame_after_stray_bytes.jpg", "claims 111 x 16445" },
        // A cursor image of no height, which SDL_image reads as a picture of
        // no pixels, its hot spot outside it.
        { "cursor_of_no_height.cur", "no pixels" },
        // An icon whose image runs past the end of the file, its bitmap's
        // height damaged: SDL_image's icon reader, handed the whole file,
        // asked for 531 GB.
        { "icon_past_the_end_claiming_531gb.ico", "damaged" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = read_file(std::string(VALDRIN_SOURCE_DIR) + "/tests/sdl/fixtures/" + c.file);
        ASSERT_TRUE(bytes);
        std::string error;
        EXPECT_FALSE(decode_picture(*bytes, 0, 0, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Under a picture's name: a folder, a pipe that nobody writes, a device
// that never ends. Each is refused at once with a reason, and no file at
// all is simply not there.
TEST(ReadFile, OnlyPlainFilesOfAPictureSizeAreRead)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("valdrin-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.gif");
    ASSERT_EQ(::mkfifo((dir / "pipe.cur").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "endless.bmp");
    for (const char* name : { "folder.gif", "pipe.cur", "endless.bmp" }) {
        std::string why;
        EXPECT_FALSE(read_file((dir / name).string(), &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    std::string why;
    EXPECT_FALSE(read_file((dir / "missing.gif").string(), &why));
    EXPECT_TRUE(why.empty()) << "a missing file is looked for elsewhere";
    fs::remove_all(dir);
}

TEST_F(GamePictures, MultiSizeIconAndCursorHotSpot)
{
    const Picture* animal = store.layout_picture("animal_creature_a.ico", 48, 48);
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->surface->w, 48);
    const Picture* cursor = store.layout_picture("world_cursor.cur", 32, 32);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->hot_x, 16);
    EXPECT_EQ(cursor->hot_y, 14);
    const Picture* pointer = store.pointer_file("zamer1.cur");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->surface->w, 24);
    EXPECT_EQ(pointer->hot_x, 11);
}

TEST_F(GamePictures, MissingPictureIsReportedOnceAndDrawsNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.layout_picture("nothing_here.bmp"), nullptr);
    EXPECT_EQ(store.layout_picture("nothing_here.bmp", 32, 32), nullptr);
    EXPECT_EQ(store.pointer_file("nothing_here.cur"), nullptr);  // the runtime says this one
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("nothing_here.bmp"), said.rfind("nothing_here.bmp")) << said;
    EXPECT_NE(said.find("nothing_here.bmp"), std::string::npos) << said;
    EXPECT_EQ(said.find("nothing_here.cur"), std::string::npos) << said;
}

} // namespace
} // namespace valdrin::sdl
