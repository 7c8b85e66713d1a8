// The password screen. There is nothing to confirm: a timer looks at the text
// box every 26 ms, and while the text is one of the passwords it opens the
// "COMPLETE" button of the worlds that password names. The player still
// has to press it there to be paid and to mark the world on the hub.
//
// A password counts only in its three written forms (title, lower and upper
// case), compared byte for byte with the whole text: no trimming, no other
// mixture of cases. Whatever else the player types or pastes simply never
// matches.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::screens {

using namespace colors;

namespace {

// "I dedicate this game to Lumora Vránová, my dear girl."
constexpr std::string_view kDedication = "Tuto hru věnuji Lumoře Vránové, mé milé dívce.";

constexpr std::size_t utf8_length(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
static_assert(utf8_length(kDedication) == 46, "the dedication is one sentence of 46 characters");

struct PasswordCheck {
    std::array<std::string_view, 3> accepted;  // title, lower and upper case
    std::vector<std::string_view> worlds;      // whose COMPLETE opens, in this order
    std::string_view message;
};

// In the order they are checked on every tick; no two share a text.
const std::array<PasswordCheck, 7>& checks()
{
    static const std::array<PasswordCheck, 7> table { {
        { { "Ohdkm Fluyqxwc", "ohdkm fluyqxwc", "OHDKM FLUYQXWC" }, { "Alien" },
            "OK, YOU HAVE ALIEN WORLD COMPLETE" },
        { { "Miqml Ybxcohgq", "miqml ybxcohgq", "MIQML YBXCOHGQ" }, { "water" },
            "OK, YOU HAVE WATER WORLD COMPLETE" },
        { { "Biyvrj Ightcxfp", "biyvrj ightcxfp", "BIYVRJ IGHTCXFP" }, { "Animal" },
            "OK, YOU HAVE ANIMAL WORLD COMPLETE" },
        { { "Lumora", "lumora", "LUMORA" }, { "Alien" }, kDedication },
        { { "Daxeq Gmcuaguw", "daxeq gmcuaguw", "DAXEQ GMCUAGUW" }, { "swamp" },
            "OK, YOU HAVE SWAMP WORLD COMPLETE" },
        { { "Hisdgc Dddzmbyd", "hisdgc dddzmbyd", "HISDGC DDDZMBYD" }, { "forest" },
            "OK, YOU HAVE FOREST WORLD COMPLETE" },
        { { "Ktw Htwlasbq", "ktw htwlasbq", "KTW HTWLASBQ" }, { "Animal", "forest", "water", "Alien", "swamp" },
            "CONGRATULATION, YOU HAVE ALL WORLD COMPLETE" },
    } };
    return table;
}

void Pass_Timer1_Timer(Runtime& rt)
{
    // Looked at in place rather than copied, as this runs every 26 ms. No two
    // checks share a text, so the first match is the only one and the text
    // is not looked at again once the worlds it opens have been touched.
    const std::string_view text = rt.widget("Pass", "Text1").text();
    for (const PasswordCheck& check : checks()) {
        if (std::find(check.accepted.begin(), check.accepted.end(), text) == check.accepted.end())
            continue;
        // A world that does not exist yet is created, hidden, and keeps the
        // open button until it is unloaded.
        for (const std::string_view world : check.worlds)
            rt.widget(world, "Command4").set_visible(true);
        rt.widget("Pass", "Label1").set_caption(check.message);
        return;
    }
}

// "Exit"
void Pass_Command1_Click(Runtime& rt) { rt.unload("Pass"); }

} // namespace

const ScreenDefinition& Pass()
{
    static const ScreenDefinition definition {
        .name = "Pass",
        .window = { .title = "PASSWORD", .border = Border::Sizable, .width = 4680, .height = 1485,
            .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Label, "Label1",
                { .left = 0, .top = 120, .width = 4575, .height = 615, .caption = "Please, Enter Password",
                    .fore_color = kBlue, .font = arial_bold(12.0f), .alignment = Alignment::Center } },
            // First in the keyboard order: the player can type at once.
            { WidgetKind::TextBox, "Text1", { .left = 240, .top = 840, .width = 1935, .height = 495, .tab_index = 0 } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 2400, .top = 840, .width = 1935, .height = 495, .caption = "Exit",
                    .font = arial_bold(15.75f), .tab_index = 1 } },
            { WidgetKind::Timer, "Timer1", { .interval = 26 } },
        },
        .handlers = {
            { "Timer1", Event::Timer, &Pass_Timer1_Timer },
            { "Command1", Event::Click, &Pass_Command1_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
