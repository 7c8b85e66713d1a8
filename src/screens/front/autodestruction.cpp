// The self-destruction ending of a lost battle: an explosion and a line of
// text over the whole screen, gone again after 5.1 seconds. The hub, open
// beneath the world that blew up, is what remains.
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

namespace valdrin::screens {

using namespace colors;

namespace {

void autodestruction_Form_Load(Runtime& rt) { PlaySound(rt, "autodestruction", "MMControl2", "Explode.wav", Notify::Off); }

void autodestruction_Form_Unload(Runtime& rt) { CloseSound(rt, "autodestruction", "MMControl2"); }

void autodestruction_Timer1_Timer(Runtime& rt) { rt.unload("autodestruction"); }

} // namespace

const ScreenDefinition& autodestruction()
{
    static const ScreenDefinition definition {
        .name = "autodestruction",
        .window = { .title = "VALDRIN - Autodestruction", .border = Border::None, .width = 12000, .height = 9000,
            .back_color = kWhite, .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Label, "Label1",
                { .left = 480, .top = 3600, .width = 10695, .height = 1695,
                    .caption = "EARTH DEFEAT - YOU DESTROY ALL CREATURES AND YOU TOO! BUT YOU SAVE OTHER "
                               "CIVILIZATION BEFORE THIS CREATURE...",
                    .back_color = kWhite, .fore_color = kRed, .font = arial_bold(21.75f),
                    .alignment = Alignment::Center } },
            { WidgetKind::Timer, "Timer1", { .interval = 5100 } },
            { WidgetKind::MediaPlayer, "MMControl2", { .visible = false } },
        },
        .handlers = {
            { kForm, Event::Load, &autodestruction_Form_Load },
            { kForm, Event::Unload, &autodestruction_Form_Unload },
            { "Timer1", Event::Timer, &autodestruction_Timer1_Timer },
        },
    };
    return definition;
}

} // namespace valdrin::screens
