// The intro: about twelve seconds of animation under "EARTH - YEAR 2011",
// driven only by its seven timers, then back to the main menu.
//
// Two timers keep re-enabling others (Timer4 enables Timer3 every 1611 ms,
// Timer6 enables Timer5 every 11 ms once the landed saucer shows). This only
// works because enabling a running timer leaves its next tick where it was;
// otherwise Timer3 would never get to its 6000 ms tick.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// How far the flying saucer moves right on each tick of Timer1.
constexpr Twips kFlightStep = 111;

void INTRO_Timer1_Timer(Runtime& rt)
{
    WidgetRef saucer = rt.widget("INTRO", "Image1");
    saucer.move(saucer.left() + kFlightStep);
}

// The saucer appears and starts its flight.
void INTRO_Timer2_Timer(Runtime& rt)
{
    rt.widget("INTRO", "Timer1").set_enabled(true);
    rt.widget("INTRO", "Timer2").set_enabled(false);
    rt.widget("INTRO", "Image1").set_visible(true);
}

// The saucer has landed.
void INTRO_Timer3_Timer(Runtime& rt)
{
    rt.widget("INTRO", "Image1").set_visible(false);
    rt.widget("INTRO", "Image2").set_visible(true);
}

void INTRO_Timer4_Timer(Runtime& rt)
{
    rt.widget("INTRO", "Timer3").set_enabled(true);
}

// The invasion: creatures and six saucers, and the call to arms.
void INTRO_Timer5_Timer(Runtime& rt)
{
    for (const char* creature : { "Image3", "Image4", "Image5", "Image6" })
        rt.widget("INTRO", creature).set_visible(true);
    rt.widget("INTRO", "Label1").set_caption("YOU MUST DESTROY U.F.O");
    rt.widget("INTRO", "Timer7").set_enabled(true);
    rt.widget("INTRO", "Timer5").set_enabled(false);
    for (const char* saucer : { "Image7", "Image8", "Image9", "Image10", "Image11", "Image12" })
        rt.widget("INTRO", saucer).set_visible(true);
}

void INTRO_Timer6_Timer(Runtime& rt)
{
    if (rt.widget("INTRO", "Image2").visible())
        rt.widget("INTRO", "Timer5").set_enabled(true);
}

// Timer7's 2000 ms beat Timer5's next 2111 ms, so the invasion is seen once.
void INTRO_Timer7_Timer(Runtime& rt)
{
    rt.unload("INTRO");
    rt.show("Menu");
}

Props saucer_at(Twips left, Twips top)
{
    return { .left = left, .top = top, .width = 1665, .height = 915, .visible = false,
        .picture = std::string(pictures::kFlyingObject) };
}

Props creature_at(Twips left, std::string_view icon)
{
    return { .left = left, .top = 7560, .width = 480, .height = 480, .visible = false, .picture = std::string(icon) };
}

} // namespace

const ScreenDefinition& INTRO()
{
    static const ScreenDefinition definition {
        .name = "INTRO",
        .window = { .title = "INTRO1", .border = Border::None, .width = 12000, .height = 9000,
            .back_color = kMenuText, .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Timer, "Timer7", { .enabled = false, .interval = 2000 } },
            { WidgetKind::Timer, "Timer6", { .interval = 11 } },
            { WidgetKind::Timer, "Timer5", { .enabled = false, .interval = 2111 } },
            { WidgetKind::Timer, "Timer4", { .interval = 1611 } },
            { WidgetKind::Timer, "Timer3", { .enabled = false, .interval = 6000 } },
            { WidgetKind::Timer, "Timer2", { .interval = 2000 } },
            { WidgetKind::Timer, "Timer1", { .enabled = false, .interval = 65 } },
            { WidgetKind::Image, "Image12", saucer_at(3480, 2400) },
            { WidgetKind::Image, "Image11", saucer_at(6480, 840) },
            { WidgetKind::Image, "Image10", saucer_at(9600, 2040) },
            { WidgetKind::Image, "Image9", saucer_at(1320, 4440) },
            { WidgetKind::Image, "Image8", saucer_at(6960, 4200) },
            { WidgetKind::Image, "Image7", saucer_at(600, 480) },
            { WidgetKind::Image, "Image6", creature_at(10080, pictures::kSwampCreature) },
            { WidgetKind::Image, "Image5", creature_at(9360, pictures::kAlienCreature) },
            { WidgetKind::Image, "Image4", creature_at(8040, pictures::kSwampCreature) },
            { WidgetKind::Image, "Image3", creature_at(8760, pictures::kAlienCreature) },
            { WidgetKind::Label, "Label1",
                { .left = 240, .top = 8160, .width = 11535, .height = 735, .caption = "EARTH - YEAR 2011",
                    .back_color = kMenuText, .fore_color = kGreen, .font = arial_bold(36),
                    .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image2",
                { .left = 6360, .top = 7080, .width = 1665, .height = 915, .visible = false,
                    .picture = std::string(pictures::kUfoLanded) } },
            { WidgetKind::Line, "Line1", { .x1 = 0, .y1 = 8040, .x2 = 12000, .y2 = 8040, .line_color = kGreen } },
            // The saucer that flies along the bottom of the screen.
            { WidgetKind::Image, "Image1", saucer_at(-120, 7080) },
        },
        .handlers = {
            { "Timer1", Event::Timer, &INTRO_Timer1_Timer },
            { "Timer2", Event::Timer, &INTRO_Timer2_Timer },
            { "Timer3", Event::Timer, &INTRO_Timer3_Timer },
            { "Timer4", Event::Timer, &INTRO_Timer4_Timer },
            { "Timer5", Event::Timer, &INTRO_Timer5_Timer },
            { "Timer6", Event::Timer, &INTRO_Timer6_Timer },
            { "Timer7", Event::Timer, &INTRO_Timer7_Timer },
        },
    };
    return definition;
}

} // namespace valdrin::screens
