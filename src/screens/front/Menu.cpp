// The main menu: the studio logo over four buttons, with the menu music
// playing from the moment the menu is created until it is unloaded.
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/screens.h"

namespace valdrin::screens {

namespace {

void Menu_Form_Load(Runtime& rt)
{
    PlaySound(rt, "Menu", "MMControl1", "Explode.mid", Notify::On);
}

void Menu_Form_Unload(Runtime& rt)
{
    CloseSound(rt, "Menu", "MMControl1");
}

// "Start Game"
void Menu_Command1_Click(Runtime& rt)
{
    rt.unload("Menu");
    rt.show("vybguner");
}

// "Info": the menu stays open behind it.
void Menu_Command2_Click(Runtime& rt)
{
    rt.show("info");
}

// "Intro": the menu stays open, and its music goes on under the intro.
void Menu_Command3_Click(Runtime& rt)
{
    rt.show("INTRO");
}

// "Exit" leaves at once, whatever else is open; no Unload handler runs.
void Menu_Command4_Click(Runtime& rt)
{
    rt.end_program();
}

} // namespace

const ScreenDefinition& Menu()
{
    // Rows are listed back to front; the focus still starts on "Start Game"
    // and goes down the buttons in the order the player sees them.
    static const ScreenDefinition definition {
        .name = "Menu",
        .window = { .title = "Valdrin", .border = Border::Sizable, .width = 1800, .height = 3180,
            .icon = pictures::kWindowIcon, .mouse_pointer = 99, .mouse_icon = pictures::kPointerGunsight },
        .widgets = {
            { WidgetKind::MediaPlayer, "MMControl1",
                { .left = -480, .top = 720, .width = 3615, .height = 375, .visible = false } },
            { WidgetKind::CommandButton, "Command4",
                { .left = 0, .top = 2400, .width = 1815, .height = 495, .caption = "Exit",
                    .font = arial_bold(11.25f), .tab_index = 3 } },
            { WidgetKind::CommandButton, "Command3",
                { .left = 0, .top = 1920, .width = 1815, .height = 495, .caption = "Intro",
                    .font = arial_bold(11.25f), .tab_index = 2 } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 0, .top = 1440, .width = 1815, .height = 495, .caption = "Info",
                    .font = arial_bold(11.25f), .tab_index = 1 } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 0, .top = 960, .width = 1815, .height = 495, .caption = "Start Game",
                    .font = arial_bold(11.25f), .tab_index = 0 } },
            { WidgetKind::Image, "Image1",
                { .left = 0, .top = 0, .width = 1815, .height = 1035,
                    .picture = std::string(pictures::kStudioLogo), .stretch = true } },
        },
        .handlers = {
            { kForm, Event::Load, &Menu_Form_Load },
            { kForm, Event::Unload, &Menu_Form_Unload },
            { "Command1", Event::Click, &Menu_Command1_Click },
            { "Command2", Event::Click, &Menu_Command2_Click },
            { "Command3", Event::Click, &Menu_Command3_Click },
            { "Command4", Event::Click, &Menu_Command4_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
