/*
 * Defines four screens for the window tests and snapshot tables, each a function-local static
 * ScreenDefinition, and gathers them into one catalogue built on first use. The screens reuse the
 * game's screen names but carry their own widgets, laid out in twips, and their own handler tables
 * of widget name, event and function. Most handlers only write the name of the widget that fired
 * into their screen's Label9 through note, so a test can drive input through the real windows and
 * then read the caption back. "Pass" counts clicks instead, and "vyber" opens a message box.
 */
#include "test_screens.h"

#include "runtime/runtime.h"

namespace valdrin::sdl_test {

namespace {

constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000C000;
constexpr Color kBlue = 0x00FF0000;
constexpr Color kYellow = 0x0000FFFF;

// Replaces the caption rather than appending to it, so a test clears Label9 before each action to
// tell a missed click from an earlier one.
void note(Runtime& rt, std::string_view screen, std::string_view what)
{
    rt.widget(screen, "Label9").set_caption(what);
}

void start1_Image3_Click(Runtime& rt) { note(rt, "start1", "Image3"); }
void start1_Image8_Click(Runtime& rt) { note(rt, "start1", "Image8"); }
void start1_Command2_Click(Runtime& rt) { note(rt, "start1", "Command2"); }
void start1_Command3_Click(Runtime& rt) { note(rt, "start1", "Command3"); }
void start1_Command6_Click(Runtime& rt) { note(rt, "start1", "Command6"); }
void start1_Command2_MouseMove(Runtime& rt) { note(rt, "start1", "over Command2"); }
// Adds to the label instead of replacing it. The label starts as "0", so two clicks leave "2",
// which the keyboard test checks.
void Pass_Command1_Click(Runtime& rt) { rt.widget("Pass", "Label9").add(1); }
void Shop_Command2_Click(Runtime& rt) { note(rt, "Shop", "Command2"); }
void Shop_Command3_Click(Runtime& rt) { note(rt, "Shop", "Command3"); }

// Opens an Information message box through the runtime. "vyber" has no Label9, so the open box is
// what a test looks for.
void box_Command1_Click(Runtime& rt)
{
    rt.msg_box("Something to read", MsgBoxStyle::Information, "Note");
}

// "start1" holds each widget kind in several states. Command1 comes first, so it takes the focus.
// Command3 is disabled, and Command4 and Image8 are hidden. Image8 and Command3 still have Click
// handlers, so a test can show that no click reaches them. Label5 starts where Image1 starts and
// spans the pictures laid over it, so transparent parts show its green. Command6 overlaps Label6,
// and a click there must reach the button.
const ScreenDefinition& kinds()
{
    // Built once on the first call, under the language's rule for local statics, and returned by
    // reference for the rest of the program.
    static const ScreenDefinition d {
        .name = "start1",
        .window = { .title = "Kinds", .border = Border::Fixed, .width = 9000, .height = 6000, .back_color = kWhite },
        .widgets = {
            // Labels: wrapped and left, centred, over a coloured back.
            { WidgetKind::Label, "Label1",
                { .left = 120, .top = 120, .width = 1800, .height = 900,
                    .caption = "A caption long enough to wrap at word boundaries and be clipped below",
                    .back_color = kYellow, .fore_color = kBlue, .font = arial_bold(8.25f) } },
            { WidgetKind::Label, "Label2",
                { .left = 2040, .top = 120, .width = 2400, .height = 495, .caption = "Centred 12 pt",
                    .back_color = 0x00000000, .fore_color = 0x0000FF00, .font = arial_bold(12),
                    .alignment = Alignment::Center } },
            { WidgetKind::Label, "Label3",
                { .left = 2040, .top = 720, .width = 2400, .height = 300, .caption = "Default dialog font" } },
            { WidgetKind::Label, "Label4",
                { .left = 4560, .top = 120, .width = 4320, .height = 495, .caption = "Script face",
                    .back_color = 0x00000000, .fore_color = 0x0000FF00, .font = { "Viner Hand ITC", 15.75f, true },
                    .alignment = Alignment::Center } },
            // Pictures: stretched JPEG, BMP at its own size with a frame,
            // icons and a GIF whose transparent parts show the label below.
            { WidgetKind::Label, "Label5",
                { .left = 120, .top = 1200, .width = 4200, .height = 1500, .back_color = kGreen } },
            { WidgetKind::Image, "Image1",
                { .left = 120, .top = 1200, .width = 2400, .height = 600, .picture = "title_valdrin.jpg",
                    .stretch = true } },
            { WidgetKind::Image, "Image2",
                { .left = 2640, .top = 1200, .width = 1815, .height = 915, .picture = "studio_logo.bmp",
                    .border_style = 1 } },
            { WidgetKind::Image, "Image3",
                { .left = 120, .top = 1920, .width = 480, .height = 480, .picture = "alien_creature.ico" } },
            { WidgetKind::Image, "Image4",
                { .left = 720, .top = 1920, .width = 720, .height = 720, .picture = "animal_creature_a.ico" } },
            { WidgetKind::Image, "Image5",
                { .left = 1560, .top = 1920, .width = 1665, .height = 915, .picture = "mission1_picture.gif" } },
            { WidgetKind::Image, "Image6",
                { .left = 4560, .top = 1200, .width = 900, .height = 600, .picture = "no_such_picture.bmp" } },
            { WidgetKind::Image, "Image7",
                { .left = 5640, .top = 1200, .width = 480, .height = 480, .picture = "world_cursor.cur",
                    .stretch = true } },
            { WidgetKind::Image, "Image8",
                { .left = 6240, .top = 1200, .width = 480, .height = 480, .visible = false,
                    .picture = "alien_creature.ico" } },
            // Lines: across, down and slanted.
            { WidgetKind::Line, "Line1", { .x1 = 120, .y1 = 3000, .x2 = 8880, .y2 = 3000, .line_color = kRed } },
            { WidgetKind::Line, "Line2", { .x1 = 8760, .y1 = 120, .x2 = 8760, .y2 = 5880, .line_color = kBlue } },
            { WidgetKind::Line, "Line3", { .x1 = 4560, .y1 = 1920, .x2 = 8520, .y2 = 2880, .line_color = kGreen } },
            // Buttons: focused first in tab order, plain, disabled, hidden;
            // one lies over a label, as buttons always draw above.
            { WidgetKind::CommandButton, "Command1",
                { .left = 120, .top = 3240, .width = 1815, .height = 495, .caption = "Start Game",
                    .font = arial_bold(11.25f) } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 2040, .top = 3240, .width = 1815, .height = 495, .caption = "Plain",
                    .font = arial_bold(8.25f) } },
            { WidgetKind::CommandButton, "Command3",
                { .left = 3960, .top = 3240, .width = 1815, .height = 495, .caption = "Disabled",
                    .enabled = false, .font = arial_bold(8.25f) } },
            { WidgetKind::CommandButton, "Command4",
                { .left = 5880, .top = 3240, .width = 1815, .height = 495, .caption = "Hidden", .visible = false } },
            { WidgetKind::CommandButton, "Command5",
                { .left = 120, .top = 3960, .width = 1335, .height = 735,
                    .caption = "A caption on two lines", .font = arial_bold(8.25f) } },
            { WidgetKind::Label, "Label6",
                { .left = 1560, .top = 3960, .width = 2400, .height = 495, .caption = "Under the button",
                    .back_color = kYellow } },
            { WidgetKind::CommandButton, "Command6",
                { .left = 2640, .top = 4080, .width = 1215, .height = 375, .caption = "Over" } },
            { WidgetKind::TextBox, "Text1",
                { .left = 4080, .top = 3960, .width = 2895, .height = 375, .text = "Typed text" } },
            { WidgetKind::Label, "Label9", { .left = 120, .top = 5400, .width = 4000, .height = 300 } },
        },
        .handlers = {
            { "Image3", Event::Click, &start1_Image3_Click },
            { "Image8", Event::Click, &start1_Image8_Click },
            { "Command2", Event::Click, &start1_Command2_Click },
            { "Command2", Event::MouseMove, &start1_Command2_MouseMove },
            { "Command3", Event::Click, &start1_Command3_Click },
            { "Command6", Event::Click, &start1_Command6_Click },
        },
    };
    return d;
}

// "Pass": the text box comes first and so holds the focus when the screen is shown. Command1
// counts into Label9, while Command2 has no handler at all. The window is Sizable, unlike start1.
const ScreenDefinition& text_box()
{
    static const ScreenDefinition d {
        .name = "Pass",
        .window = { .title = "Text", .border = Border::Sizable, .width = 4680, .height = 1485 },
        .widgets = {
            { WidgetKind::TextBox, "Text1", { .left = 120, .top = 120, .width = 4455, .height = 375 } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 120, .top = 720, .width = 1215, .height = 375, .caption = "OK", .font = arial_bold(8.25f) } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 1440, .top = 720, .width = 1215, .height = 375, .caption = "Cancel",
                    .font = arial_bold(8.25f) } },
            { WidgetKind::Label, "Label9", { .left = 2880, .top = 720, .width = 1200, .height = 375, .caption = "0" } },
        },
        .handlers = {
            { "Command1", Event::Click, &Pass_Command1_Click },
        },
    };
    return d;
}

// "Shop": each widget's tab_page puts it on one page of SSTab1, whose caption holds three names
// split by '|'. Command1 on page 0 is disabled and has no handler, while Command2 and Command3
// note their clicks. Command3's click therefore tells whether page 2 is really showing.
const ScreenDefinition& tabs()
{
    static const ScreenDefinition d {
        .name = "Shop",
        .window = { .title = "Tabs", .border = Border::Sizable, .width = 5025, .height = 3960,
            .back_color = kButtonText, .place_centered = false },
        .widgets = {
            { WidgetKind::TabStrip, "SSTab1",
                { .left = 0, .top = 0, .width = 5175, .height = 3855, .caption = "ARMOR|GUNS|THINKS",
                    .back_color = kButtonText } },
            { WidgetKind::Image, "Image1",
                { .left = 0, .top = 360, .width = 5520, .height = 3480, .picture = "shop_background.jpg",
                    .stretch = true, .tab_page = 0 } },
            { WidgetKind::Label, "Label1",
                { .left = 120, .top = 1200, .width = 1695, .height = 255, .caption = "First page",
                    .tab_page = 0 } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 3480, .top = 840, .width = 1335, .height = 375, .caption = "BUY", .enabled = false,
                    .tab_page = 0 } },
            { WidgetKind::Line, "Line1",
                { .x1 = 0, .y1 = 1560, .x2 = 5160, .y2 = 1560, .line_color = kYellow, .tab_page = 0 } },
            { WidgetKind::Label, "Label2",
                { .left = 120, .top = 1200, .width = 1695, .height = 255, .caption = "Second page",
                    .tab_page = 1 } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 3480, .top = 960, .width = 1335, .height = 375, .caption = "BUY", .tab_page = 1 } },
            { WidgetKind::Label, "Label3",
                { .left = 120, .top = 1200, .width = 1695, .height = 255, .caption = "Third page",
                    .tab_page = 2 } },
            { WidgetKind::CommandButton, "Command3",
                { .left = 3480, .top = 840, .width = 1335, .height = 375, .caption = "BUY", .tab_page = 2 } },
            { WidgetKind::Label, "Label9",
                { .left = 120, .top = 3480, .width = 2000, .height = 255, .back_color = kWhite } },
        },
        .handlers = {
            { "Command2", Event::Click, &Shop_Command2_Click },
            { "Command3", Event::Click, &Shop_Command3_Click },
        },
    };
    return d;
}

// "vyber": the window carries a pointer setting and an icon file name, and its single button opens
// the message box that the modal tests rely on.
const ScreenDefinition& pointer_and_box()
{
    static const ScreenDefinition d {
        .name = "vyber",
        .window = { .title = "Pointer", .border = Border::Fixed, .width = 3630, .height = 2000,
            .back_color = kWhite, .mouse_pointer = 99, .mouse_icon = "pointer_gunsight.ico" },
        .widgets = {
            { WidgetKind::CommandButton, "Command1",
                { .left = 120, .top = 120, .width = 1815, .height = 495, .caption = "Tell me" } },
        },
        .handlers = {
            { "Command1", Event::Click, &box_Command1_Click },
        },
    };
    return d;
}

} // namespace

// Returns the same catalogue on every call. Many tests share it, and it is const, so none of them
// can change it.
const ScreenCatalog& test_catalog()
{
    // The lambda, called at once, lets the static be built with all its screens in one
    // initialisation. That initialisation runs once, even if several threads call at the same
    // moment.
    static const ScreenCatalog catalog = [] {
        ScreenCatalog c;
        // Each definition is itself a static, so the object passed to add outlives the catalogue
        // whether add keeps a copy or a reference.
        for (const ScreenDefinition* d : { &kinds(), &text_box(), &tabs(), &pointer_and_box() })
            c.add(*d);
        return c;
    }();
    return catalog;
}

} // namespace valdrin::sdl_test
