// The scale chosen for the displays players have, and where the windows go
// on them: numbers only, no display needed.
#include "platform/sdl/display_fit.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <optional>

namespace valdrin::sdl {
namespace {

// Built once on the first call, from the screens in the game catalog, and shared by every test
// below, so the catalog's window sizes are read only one time.
const std::vector<WindowExtent>& game_windows()
{
    static const std::vector<WindowExtent> windows = window_extents(screens::game_catalog());
    return windows;
}

// One row of the scale table: an empty requested value means no scale was asked for, and noted
// says whether a note to the player is expected.
struct ScaleCase {
    const char* what;
    DisplayArea usable;
    std::optional<float> requested;
    float chosen;
    bool noted;
};

TEST(DisplayFit, TheScaleIsTheOneAskedForWhenTheScreensFitAndTheLargestThatFitsOtherwise)
{
    const std::optional<float> none;
    for (const ScaleCase& c : {
             // Asked for and fitting, whole or fractional: kept, nothing said.
             ScaleCase { "1 on 1280x1024", { 0, 0, 1280, 1024 }, 1.0f, 1.0f, false },
             ScaleCase { "1.5 on 1280x1024", { 0, 0, 1280, 1024 }, 1.5f, 1.5f, false },
             ScaleCase { "1.6 fills 1280x1024 to the edge", { 0, 0, 1280, 1024 }, 1.6f, 1.6f, false },
             ScaleCase { "1.25 on 1024x768", { 0, 0, 1024, 768 }, 1.25f, 1.25f, false },
             ScaleCase { "3 on 3840x2160", { 0, 0, 3840, 2160 }, 3.0f, 3.0f, false },
             ScaleCase { "4 on 7680x4320", { 0, 0, 7680, 4320 }, 4.0f, 4.0f, false },
             // Asked for and too large: the largest that fits, to a hundredth.
             ScaleCase { "2 on 1280x1024: the width sets it", { 0, 0, 1280, 1024 }, 2.0f, 1.6f, true },
             ScaleCase { "1.61 on 1280x1024", { 0, 0, 1280, 1024 }, 1.61f, 1.6f, true },
             ScaleCase { "2 on 1920x1080: the height sets it", { 0, 0, 1920, 1080 }, 2.0f, 1.8f, true },
             ScaleCase { "2 on 1920x1080 less a 40 pixel panel", { 0, 0, 1920, 1040 }, 2.0f, 1.73f, true },
             ScaleCase { "1.3 on 1024x768", { 0, 0, 1024, 768 }, 1.3f, 1.28f, true },
             ScaleCase { "4 on 3840x2160", { 0, 0, 3840, 2160 }, 4.0f, 3.6f, true },
             ScaleCase { "2 on exactly 800x600", { 0, 0, 800, 600 }, 2.0f, 1.0f, true },
             ScaleCase { "2 on a second display", { 1920, 0, 1280, 1024 }, 2.0f, 1.6f, true },
             // None asked for: the largest scale in quarters that leaves a
             // quarter of the display free.
             ScaleCase { "none on 1280x1024", { 0, 0, 1280, 1024 }, none, 1.0f, false },
             ScaleCase { "none on 1366x768", { 0, 0, 1366, 768 }, none, 1.0f, false },
             ScaleCase { "none on 1920x1080", { 0, 0, 1920, 1080 }, none, 1.25f, false },
             ScaleCase { "none on 1920x1080 less a 40 pixel panel", { 0, 40, 1920, 1040 }, none, 1.25f, false },
             ScaleCase { "none on 1920x1200", { 0, 0, 1920, 1200 }, none, 1.5f, false },
             ScaleCase { "none on 2560x1440", { 0, 0, 2560, 1440 }, none, 1.75f, false },
             ScaleCase { "none on 3840x2160", { 0, 0, 3840, 2160 }, none, 2.5f, false },
             ScaleCase { "none on 3840x2160 less a panel", { 0, 32, 3840, 2128 }, none, 2.5f, false },
             ScaleCase { "none on 5120x2880", { 0, 0, 5120, 2880 }, none, 3.5f, false },
             ScaleCase { "none on 7680x4320: never above 4", { 0, 0, 7680, 4320 }, none, 4.0f, false },
             // Smaller than the screens: 1 all the same, and said.
             ScaleCase { "none on 640x480", { 0, 0, 640, 480 }, none, 1.0f, true },
             ScaleCase { "2 on 640x480", { 0, 0, 640, 480 }, 2.0f, 1.0f, true },
             ScaleCase { "1 on 1024x576", { 0, 0, 1024, 576 }, 1.0f, 1.0f, true },
             ScaleCase { "none on 800x600 less a panel", { 0, 0, 800, 560 }, none, 1.0f, true },
         }) {
        // The numbers follow from the note checked below, where the screens are 800 x 600 at scale
        // 1. On 1920 x 1080 a request of 2 gives 1920 / 800 = 2.4 across but 1080 / 600 = 1.8
        // down, so the height sets 1.8. On 1920 x 1040 it gives 1.733, cut down to 1.73. With none
        // asked on 1920 x 1080, 1.25 makes 750 rows, within three quarters of 1080, while 1.5
        // makes 900 and does not.
        const ScaleChoice choice = choose_scale(c.requested, c.usable, game_windows());
        EXPECT_FLOAT_EQ(choice.scale, c.chosen) << c.what;
        // A note is expected exactly when the row says so: a kept request or a free choice stays
        // silent.
        EXPECT_EQ(!choice.note.empty(), c.noted) << c.what << ": " << choice.note;
        // The note must fit on one line whether or not it is empty.
        EXPECT_EQ(choice.note.find('\n'), std::string::npos) << "one line: " << choice.note;
    }
}

TEST(DisplayFit, TheNoteSaysWhatDidNotFitAndWhatIsUsed)
{
    // The note names the scale asked for, the screen size at that scale, the free area and the
    // scale used instead.
    EXPECT_EQ(choose_scale(2.0f, { 0, 0, 1280, 1024 }, game_windows()).note,
        "valdrin: at scale 2 the 1600 x 1200 screens do not fit the 1280 x 1024 free on this display; "
        "they are drawn at scale 1.6");
    // With no scale asked for, the note says the screens fail even at 1 and still reports 1 as the
    // scale used.
    EXPECT_EQ(choose_scale(std::nullopt, { 0, 0, 640, 480 }, game_windows()).note,
        "valdrin: the 800 x 600 screens do not fit the 640 x 480 free on this display even at scale 1; "
        "they are drawn at scale 1");
}

TEST(DisplayFit, AFramedWindowNeedsRoomForItsFrameAtEveryScale)
{
    // A tall framed window: its title bar does not grow with the scale.
    const WindowSpec tall { .title = "tall", .border = Border::Fixed, .width = 3000, .height = 7500 };
    // The frame sizes come from the spec's fixed border, and frame_height must be nonzero for this
    // test to mean anything.
    const std::vector<WindowExtent> windows { window_extent(tall) };
    const WindowExtent e = windows.front();
    ASSERT_GT(e.frame_height, 0);
    // The usable height is the window's scale-1 height plus its frame, so the window fits at scale
    // 1 with no pixel to spare.
    const DisplayArea usable { 0, 0, 1000, 500 + e.frame_height };  // 500 pixels tall at scale 1
    EXPECT_FLOAT_EQ(choose_scale(1.0f, usable, windows).scale, 1.0f);
    // Any step above 1 grows the client area while the frame stays the same, so 1.01 no longer
    // fits and the choice falls back to 1 with a note.
    EXPECT_FLOAT_EQ(choose_scale(1.01f, usable, windows).scale, 1.0f);
    EXPECT_FALSE(choose_scale(1.01f, usable, windows).note.empty());
}

TEST(DisplayFit, EveryWindowAtTheChosenScaleStandsInsideTheUsableArea)
{
    const std::optional<float> none;
    // The areas include a top panel, a left offset, a second display to the right and one with a
    // negative x to the left of the first, so placement must work from any origin.
    for (const DisplayArea usable : { DisplayArea { 0, 0, 1280, 1024 }, DisplayArea { 0, 32, 1920, 1048 },
             DisplayArea { 64, 0, 1856, 1080 }, DisplayArea { 1920, 0, 1280, 1024 }, DisplayArea { 0, 0, 3840, 2160 },
             DisplayArea { -1280, 200, 1280, 800 } }) {
        // Every request is tried, including ones far too large, and whatever scale comes back must
        // place every window inside the area.
        for (const std::optional<float> requested : { none, std::optional(1.0f), std::optional(2.0f), std::optional(4.0f) }) {
            const float scale = choose_scale(requested, usable, game_windows()).scale;
            for (const WindowExtent& w : game_windows()) {
                // The outer size is the scaled client area plus the unscaled frame, matching the
                // fit check in the framed-window test.
                const int width = scaled_pixels(w.width, scale) + w.frame_width;
                const int height = scaled_pixels(w.height, scale) + w.frame_height;
                const WindowPlace at = centred_place(usable, width, height);
                EXPECT_GE(at.x, usable.x);
                EXPECT_GE(at.y, usable.y);
                EXPECT_LE(at.x + width, usable.x + usable.width) << "at scale " << scale;
                EXPECT_LE(at.y + height, usable.y + usable.height) << "at scale " << scale;
            }
        }
    }
}

TEST(DisplayFit, AWindowIsCentredOnTheUsableAreaOrKeepsItsTopLeftCornerInIt)
{
    struct Case {
        const char* what;
        DisplayArea usable;
        int width, height;
        int x, y;
    };
    for (const Case& c : {
             // The window is centred inside the usable area, starting from its origin. For
             // example, (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212, and below the panel 32
             // + (1048 - 600) / 2 = 256. When the window is too large, it is placed at the area's
             // top-left corner.
             Case { "the middle", { 0, 0, 1280, 1024 }, 800, 600, 240, 212 },
             Case { "below a top panel", { 0, 32, 1920, 1048 }, 800, 600, 560, 256 },
             Case { "on a second display", { 1920, 0, 1280, 1024 }, 1280, 960, 1920, 32 },
             Case { "too large: its corner stays", { 0, 24, 640, 456 }, 800, 600, 0, 24 },
         }) {
        const WindowPlace at = centred_place(c.usable, c.width, c.height);
        EXPECT_EQ(at.x, c.x) << c.what;
        EXPECT_EQ(at.y, c.y) << c.what;
    }
}

} // namespace
} // namespace valdrin::sdl
