// The info screen: the game's title over "Credits" and "Options". "Credits"
// scrolls the credits up from below the window, then shows the studio's web
// address and, six seconds later, its e-mail line.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

#include <string>

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr const char* kCredits
    = "VALDRIN - The Next Generation of Tinmor Game / Programming: Radim Kocourek / Graphics: Vilma Strnadová"
      " / Idea: Bohdan Ječmínek / Creation: Radim Kocourek & Vilma Strnadová / Testers: Kuba Smetánka,"
      " Lída Vránová, Ota Šrámek, Hanka Kořínková / Quillard Games 2000";
constexpr const char* kWebAddress = "http://quillard.example.com";
constexpr const char* kContactAddress = "quillard@example.com";

constexpr const char* kOptionsPrompt
    = "You must click to creature and destroyed them, then you must buy new weapons and armor and thinks";

// How far the credits move up on each tick of Timer1.
constexpr Twips kScrollStep = 61;

// "Credits". Pressing it again changes nothing: both timers already run and
// keep their schedules.
void info_Command1_Click(Runtime& rt)
{
    rt.widget("info", "Timer1").set_enabled(true);
    rt.widget("info", "Timer4").set_enabled(true);
    rt.widget("info", "Image1").set_visible(false);
}

// "Options"
void info_Command2_Click(Runtime& rt)
{
    rt.msg_box(kOptionsPrompt, MsgBoxStyle::Information, "Options");
}

// "Close", shown once the credits have run.
void info_Command3_Click(Runtime& rt)
{
    rt.unload("info");
}

// The scroll goes on for as long as the screen lives, hidden or not.
void info_Timer1_Timer(Runtime& rt)
{
    WidgetRef credits = rt.widget("info", "Label3");
    credits.move(credits.left(), credits.top() - kScrollStep);
}

// The credits have run: the web address and "Close" take their place. Later
// ticks write the same again.
void info_Timer4_Timer(Runtime& rt)
{
    rt.widget("info", "Label3").set_visible(false);
    rt.widget("info", "Label1").set_visible(true);
    rt.widget("info", "Command3").set_visible(true);
    rt.widget("info", "Timer3").set_enabled(true);
}

void info_Timer3_Timer(Runtime& rt)
{
    rt.widget("info", "Label1").set_caption(std::string("E-mail: ") + kContactAddress);
}

} // namespace

const ScreenDefinition& info()
{
    static const ScreenDefinition definition {
        .name = "info",
        .window = { .title = "Valdrin - Info", .border = Border::Fixed, .width = 4650, .height = 2460,
            .back_color = kMenuText, .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::CommandButton, "Command3",
                { .left = 1680, .top = 2040, .width = 1215, .height = 375, .caption = "Close", .visible = false,
                    .font = arial_bold(11.25f) } },
            { WidgetKind::Timer, "Timer4", { .enabled = false, .interval = 11000 } },
            { WidgetKind::Timer, "Timer3", { .enabled = false, .interval = 6000 } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 3240, .top = 1200, .width = 1455, .height = 375, .caption = "Options",
                    .font = arial_bold(11.25f) } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 0, .top = 1200, .width = 1335, .height = 375, .caption = "Credits",
                    .font = arial_bold(11.25f) } },
            { WidgetKind::Timer, "Timer1", { .enabled = false, .interval = 161 } },
            { WidgetKind::Label, "Label1",
                { .left = 120, .top = 1680, .width = 4455, .height = 375, .caption = kWebAddress, .visible = false,
                    .back_color = kMenuText, .fore_color = kCyan, .font = arial_bold(11.25f),
                    .alignment = Alignment::Center } },
            // Starts just below the client area: it comes into view only by
            // scrolling.
            { WidgetKind::Label, "Label3",
                { .left = 840, .top = 2520, .width = 2895, .height = 3135, .caption = kCredits,
                    .back_color = kMenuText, .fore_color = kGreen, .font = arial_bold(12),
                    .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image1",
                { .left = 0, .top = 0, .width = 4650, .height = 1020, .picture = std::string(pictures::kTitle),
                    .stretch = true } },
        },
        .handlers = {
            { "Command1", Event::Click, &info_Command1_Click },
            { "Command2", Event::Click, &info_Command2_Click },
            { "Command3", Event::Click, &info_Command3_Click },
            { "Timer1", Event::Timer, &info_Timer1_Timer },
            { "Timer4", Event::Timer, &info_Timer4_Timer },
            { "Timer3", Event::Timer, &info_Timer3_Timer },
        },
    };
    return definition;
}

} // namespace valdrin::screens
