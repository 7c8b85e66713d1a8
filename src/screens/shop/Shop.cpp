// The shop: seven goods on three pages, paid from the hub's balance. Armour
// gives every world more time per creature, a weapon gives every world a
// pointer, a credit maker switches on one of the hub's payment timers. The
// world effects last until each world is next unloaded, that is one round.
//
// Every BUY button starts disabled; a fast timer enables them by fixed
// ranges of the balance and never disables one. No purchase looks at the
// balance again, so it may go below zero. The shop closes after every
// purchase.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/hub/hub_balance.h"
#include "screens/screens.h"
#include "screens/worlds/world_list.h"

#include <array>

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr std::string_view kBackground = "shop_background.jpg";  // 360 x 200, all three pages
constexpr std::string_view kEasyArmour = "armour_easy.jpg";        // 111 x 61
constexpr std::string_view kMediumArmour = "armour_medium.jpg";    // 111 x 61
constexpr std::string_view kSuperArmour = "armour_super.jpg";      // 111 x 61
constexpr std::string_view kBazooka = "shop_bazooka.jpg";          // 111 x 61
constexpr std::string_view kFlameThrower = "shop_flame_thrower.jpg";  // 111 x 61
constexpr std::string_view kMaker36 = "credit_maker_36.jpg";       // 111 x 61
constexpr std::string_view kMaker21 = "credit_maker_21.jpg";       // 111 x 61

// The weapons' pointers, read from beside the program at each purchase; the
// GUNS page shows the same icons.
constexpr std::string_view kBazookaPointer = "Shop01.ico";
constexpr std::string_view kFlameThrowerPointer = "Shop02.ico";

enum Page { kArmour = 0, kGuns = 1, kThinks = 2 };

// Which BUY buttons a balance opens: each rule whose range holds (bounds
// strict) enables its buttons; the rules overlap and leave gaps, and the
// union is what counts.
struct EnablingRule {
    double above;
    double below;
    std::array<std::string_view, 7> buttons;  // empty past the last
};

constexpr std::array<EnablingRule, 5> kEnablingRules { {
    { 336, 661, { "Command1", "Command4", "Command5" } },
    { 731, 1036, { "Command1", "Command2", "Command4", "Command5" } },
    { 1097, 111111, { "Command1", "Command2", "Command3", "Command4", "Command5", "Command6" } },
    { 1463, 1821, { "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7" } },
    { 1829, 2111, { "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7" } },
} };

void deduct(Runtime& rt, double price) { hub_balance(rt).add(-price); }

void Shop_Timer1_Timer(Runtime& rt)
{
    const double b = hub_balance(rt).number();
    for (const EnablingRule& rule : kEnablingRules)
        if (b > rule.above && b < rule.below)
            for (const std::string_view button : rule.buttons)
                if (!button.empty())
                    rt.widget("Shop", button).set_enabled(true);
}

// Armour: more time for each creature in every world, a world that does not
// exist yet created hidden to receive it; the time is added once the player
// has read the box.
void add_armour(Runtime& rt, int extra_ms)
{
    for (const WorldEntry& world : kWorlds) {
        WidgetRef limit = rt.widget(world.screen, "Timer1");
        limit.set_interval(static_cast<long long>(limit.interval()) + extra_ms);
    }
    rt.unload("Shop");
}

void Shop_Command1_Click(Runtime& rt)
{
    deduct(rt, 366);
    rt.msg_box("YOU HAVE EASY ARMOR (+ 200)", MsgBoxStyle::Plain, "Valdrin", "easy armour");
}

void Shop_Command2_Click(Runtime& rt)
{
    deduct(rt, 732);
    rt.msg_box("YOU HAVE MEDIUM ARMOR (+ 500)", MsgBoxStyle::Plain, "Valdrin", "medium armour");
}

void Shop_Command3_Click(Runtime& rt)
{
    deduct(rt, 1098);
    rt.msg_box("YOU HAVE SUPER ARMOR (+ 1000)", MsgBoxStyle::Plain, "Valdrin", "super armour");
}

void arm_the_worlds(Runtime& rt, std::string_view pointer)
{
    for (const WorldEntry& world : kWorlds)
        rt.set_pointer_from_file(world.screen, std::string(pointer));
}

// The bazooka's message comes before the payment, the flame thrower's after.
void Shop_Command4_Click(Runtime& rt)
{
    rt.msg_box(" YOU BUY BAZOOKA ONLY FOR ONE ROUND", MsgBoxStyle::Plain, "BUY", "bazooka");
}

void Shop_Command5_Click(Runtime& rt)
{
    deduct(rt, 366);
    rt.msg_box("YOU BUY FLAME THROWER ONLY FOR ONE ROUND", MsgBoxStyle::Plain, "BUY", "flame thrower");
}

// A credit maker switches on one of the hub's payment timers; one already
// running keeps its schedule, so a second purchase only costs.
void buy_credit_maker(Runtime& rt, double price, std::string_view hub_timer, std::string_view message)
{
    deduct(rt, price);
    rt.widget("vyber", hub_timer).set_enabled(true);
    rt.msg_box(message, MsgBoxStyle::Plain, "BUY", "credit maker");
}

void Shop_Command6_Click(Runtime& rt)
{
    buy_credit_maker(rt, 1098, "Timer2", " YOU BUY KREDIT MAKER - 366 PER 36 SECOND");
}

void Shop_Command7_Click(Runtime& rt)
{
    buy_credit_maker(rt, 1464, "Timer3", " YOU BUY KREDIT MAKER - 366 PER 21 SECOND");
}

// The rows of the pages share their look: red prices, cyan descriptions and
// dividing lines, all on the window's black.
WidgetSpec price(std::string_view name, Twips left, Twips top, Twips width, std::string_view text, Page page)
{
    return { WidgetKind::Label, name,
        { .left = left, .top = top, .width = width, .height = 375, .caption = std::string(text),
            .back_color = kButtonText, .fore_color = kRed, .font = arial_bold(15.75f),
            .alignment = Alignment::Center, .tab_page = page } };
}

WidgetSpec description(std::string_view name, Twips left, Twips top, Twips width, std::string_view text, float points,
    Page page)
{
    return { WidgetKind::Label, name,
        { .left = left, .top = top, .width = width, .height = 255, .caption = std::string(text),
            .back_color = kButtonText, .fore_color = kCyan, .font = arial_bold(points),
            .alignment = Alignment::Center, .tab_page = page } };
}

WidgetSpec buy(std::string_view name, Twips left, Twips top, Twips width, Page page)
{
    return { WidgetKind::CommandButton, name,
        { .left = left, .top = top, .width = width, .height = 375, .caption = "BUY", .enabled = false,
            .tab_page = page } };
}

WidgetSpec divider(std::string_view name, Twips y, Twips x2, Page page)
{
    return { WidgetKind::Line, name, { .x1 = 0, .y1 = y, .x2 = x2, .y2 = y, .line_color = kCyan, .tab_page = page } };
}

// A row's picture (111 x 61) or a weapon's icon (32 x 32).
WidgetSpec picture(std::string_view name, Twips left, Twips top, std::string_view file, Page page)
{
    return { WidgetKind::Image, name,
        { .left = left, .top = top, .width = 1665, .height = 915, .picture = std::string(file), .tab_page = page } };
}

WidgetSpec icon(std::string_view name, Twips left, Twips top, std::string_view file, Page page)
{
    return { WidgetKind::Image, name,
        { .left = left, .top = top, .width = 480, .height = 480, .picture = std::string(file), .tab_page = page } };
}

// The page's background, behind every other widget of the page; wider than
// the window, it is cut off at its right edge.
WidgetSpec background(std::string_view name, Twips width, Page page)
{
    return { WidgetKind::Image, name,
        { .left = 0, .top = 360, .width = width, .height = 3480, .picture = std::string(kBackground),
            .stretch = true, .tab_page = page } };
}

} // namespace

const ScreenDefinition& Shop()
{
    static const ScreenDefinition definition {
        .name = "Shop",
        .window = { .title = "Valdrin - Shop", .border = Border::Sizable, .width = 5025, .height = 3960,
            .back_color = kButtonText, .icon = pictures::kWindowIcon, .place_centered = false },
        .widgets = {
            { WidgetKind::TabStrip, "SSTab1",
                { .left = 0, .top = 0, .width = 5175, .height = 3855, .caption = "ARMOR|GUNS|THINKS",
                    .back_color = kButtonText } },
            { WidgetKind::Timer, "Timer1", { .interval = 36 } },

            background("Image1", 5520, kArmour),
            picture("Image2", 120, 360, kEasyArmour, kArmour),
            description("Label4", 120, 1200, 1695, "Easy Armor + 200", 8.25f, kArmour),
            price("Label1", 2040, 840, 855, "366", kArmour),
            buy("Command1", 3480, 840, 1335, kArmour),
            divider("Line1", 1560, 5160, kArmour),
            picture("Image3", 120, 1560, kMediumArmour, kArmour),
            description("Label5", 120, 2400, 1815, "Medium Armor + 500", 8.25f, kArmour),
            price("Label2", 2040, 2040, 855, "732", kArmour),
            buy("Command2", 3480, 2040, 1335, kArmour),
            divider("Line2", 2760, 5160, kArmour),
            picture("Image4", 240, 2760, kSuperArmour, kArmour),
            description("Label7", 120, 3600, 1815, "Super Armor + 1000", 8.25f, kArmour),
            price("Label3", 2040, 3240, 855, "1098", kArmour),
            buy("Command3", 3480, 3240, 1335, kArmour),

            background("Image8", 5400, kGuns),
            picture("Image9", 120, 360, kBazooka, kGuns),
            icon("Image13", 2400, 720, kBazookaPointer, kGuns),
            price("Label8", 3600, 360, 1215, "366", kGuns),
            buy("Command4", 3480, 960, 1335, kGuns),
            description("Label10", 0, 1200, 2895, "Bazooka - Only for 1 round", 9.75f, kGuns),
            divider("Line3", 1560, 5160, kGuns),
            picture("Image10", 120, 1560, kFlameThrower, kGuns),
            icon("Image14", 2400, 1800, kFlameThrowerPointer, kGuns),
            price("Label9", 3600, 1680, 1095, "366", kGuns),
            buy("Command5", 3480, 2160, 1335, kGuns),
            description("Label11", 0, 2520, 3375, "Flame Thrower - Only for 1 round", 9.75f, kGuns),
            divider("Line4", 2880, 5160, kGuns),

            background("Image15", 5520, kThinks),
            picture("Image16", 120, 360, kMaker36, kThinks),
            price("Label12", 2040, 960, 1095, "1098", kThinks),
            buy("Command6", 3360, 960, 1455, kThinks),
            description("Label14", 120, 1440, 3015, "KREDIT MAKER - (366 per 36 second)", 8.25f, kThinks),
            divider("Line5", 1800, 5040, kThinks),
            picture("Image17", 120, 1920, kMaker21, kThinks),
            price("Label13", 2040, 2400, 1095, "1464", kThinks),
            buy("Command7", 3360, 2520, 1455, kThinks),
            description("Label15", 120, 3000, 3015, "KREDIT MAKER - (366 per 21 second)", 8.25f, kThinks),
            divider("Line6", 3360, 5040, kThinks),
        },
        .handlers = {
            { "Timer1", Event::Timer, &Shop_Timer1_Timer },
            { "Command1", Event::Click, &Shop_Command1_Click },
            { "Command2", Event::Click, &Shop_Command2_Click },
            { "Command3", Event::Click, &Shop_Command3_Click },
            { "Command4", Event::Click, &Shop_Command4_Click },
            { "Command5", Event::Click, &Shop_Command5_Click },
            { "Command6", Event::Click, &Shop_Command6_Click },
            { "Command7", Event::Click, &Shop_Command7_Click },
        },
        .after_box = {
            { "easy armour", [](Runtime& rt) { add_armour(rt, 200); } },
            { "medium armour", [](Runtime& rt) { add_armour(rt, 500); } },
            { "super armour", [](Runtime& rt) { add_armour(rt, 1000); } },
            { "bazooka", [](Runtime& rt) {
                deduct(rt, 366);
                arm_the_worlds(rt, kBazookaPointer);
                rt.unload("Shop");
            } },
            { "flame thrower", [](Runtime& rt) {
                arm_the_worlds(rt, kFlameThrowerPointer);
                rt.unload("Shop");
            } },
            { "credit maker", [](Runtime& rt) { rt.unload("Shop"); } },
        },
    };
    return definition;
}

} // namespace valdrin::screens
