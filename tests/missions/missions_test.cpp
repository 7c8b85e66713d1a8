// What the mission scripts cannot see: the order in which a handler does its
// steps, read from the game's trace, and that every picture to choose takes
// the click over the whole of itself. The whole game runs headless, in
// virtual time.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

class MissionGame : public test::Harness {
public:
    MissionGame()
        : test::Harness(screens::game_catalog())
    {
        rt.start();
    }

    // Both helpers make their change inside as_handler, the same wrapper the other test files use
    // to change the runtime the way a handler's own code does.
    void show(std::string_view screen) { as_handler([&] { rt.show(screen); }); }
    void set_caption(std::string_view screen, std::string_view widget, std::string_view caption)
    {
        as_handler([&] { rt.widget(screen, widget).set_caption(caption); });
    }

    // The trace lines from here on, each said short: "set mise1 Image2
    // Visible true", "sound mise1 MMControl2 Close", "unload mise3". The
    // writes PlaySound makes before "Open" (Wait, Shareable, DeviceType,
    // FileName) are left out but for Notify.
    std::size_t mark() const { return trace_lines().size(); }
    // Each trace line becomes "ev screen", then the fields of its kind: a set with widget Image2,
    // prop Visible and value true reads "set mise1 Image2 Visible true". Kinds other than set,
    // sound and event keep only the two words, as in "unload mise3" or "create win".
    std::vector<std::string> steps_since(std::size_t mark) const
    {
        std::vector<std::string> steps;
        const auto& all = trace_lines();
        for (std::size_t i = mark; i < all.size(); ++i) {
            const test::TraceEvent line(all[i]);
            const std::string ev = line["ev"];
            std::string step = ev + " " + line["screen"];
            if (ev == "set") {
                const std::string prop = line["prop"];
                if (prop == "Wait" || prop == "Shareable" || prop == "DeviceType" || prop == "FileName")
                    continue;
                step += " " + line["widget"] + " " + prop + " " + line["value"];
            } else if (ev == "sound") {
                step += " " + line["player"] + " " + line["command"];
                // The file is added only when the line has one, so an Open reads "sound mise1
                // MMControl1 Open applause.wav" while Close and Play lines end at the command.
                if (const std::string file = line["file"]; !file.empty())
                    step += " " + file;
            } else if (ev == "event") {
                step += " " + line["widget"] + " " + line["event"];
            }
            steps.push_back(step);
        }
        return steps;
    }
};

// One handler whose steps come in a particular order.
struct StepsCase {
    // Used as the test's name by the instantiation below and printed by PrintTo, so it must be
    // unique and fit gtest's naming rules.
    const char* name;
    std::function<void(MissionGame&)> before;  // up to the handler
    std::function<void(MissionGame&)> act;     // makes the handler run
    std::vector<std::string> steps;            // what it does, in order
};

// gtest looks this overload up by name, so a failing case is reported by its name rather than as
// raw bytes of the struct.
void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class MissionSteps : public ::testing::TestWithParam<StepsCase> {};

// The mark is taken after the setup and before the act, so only the act's steps are compared, and
// the whole vector is compared, so any step added, dropped or moved fails.
TEST_P(MissionSteps, ComeInTheirOrder)
{
    MissionGame game;
    GetParam().before(game);
    const std::size_t mark = game.mark();
    GetParam().act(game);
    EXPECT_EQ(game.steps_since(mark), GetParam().steps);
}

// Clicking Image1 brings mission 1 to its Paris step, the pictures the Paris choice case checks.
void start_mise1(MissionGame& g)
{
    g.show("mise1");
    g.rt.click("mise1", "Image1");
}

// Image5 is the Paris choice that hands over to London, as the first steps case shows.
void london_step(MissionGame& g)
{
    start_mise1(g);
    g.rt.click("mise1", "Image5");
}

// The last second of a countdown.
std::function<void(MissionGame&)> at_one(std::string_view screen, std::function<void(MissionGame&)> to_the_step)
{
    // Setting Label2 to "1" after the step is reached makes the next timer tick the last one, so
    // the timeout cases expect "Label2 Caption 0" first.
    return [screen, to_the_step](MissionGame& g) {
        to_the_step(g);
        g.set_caption(screen, "Label2", "1");
    };
}

// Returns the click unperformed, so it can serve as either a case's setup or its act.
std::function<void(MissionGame&)> click(std::string_view screen, std::string_view widget)
{
    return [screen, widget](MissionGame& g) { g.rt.click(screen, widget); };
}

// Advances the virtual clock by 1000, enough for the counting timer to fire once after at_one.
void one_second(MissionGame& g) { g.advance(1000); }

// The hub is shown before the mission because the game over case expects its handler to change
// vyber's pictures. Image4 leads to the victory case and Image7 to the game over case.
void mise3_decided(MissionGame& g, std::string_view car)
{
    g.show("vyber");
    g.show("mise3");
    g.rt.click("mise3", "Image1");
    g.rt.click("mise3", car);
}

// Closing mission 3 runs its Unload handler, which closes the three players in order before the
// screen is unloaded; both mission 3 cases end or begin with these steps.
const std::vector<std::string> kUnloadMise3 {
    "event mise3 Form Unload",
    "sound mise3 MMControl1 Close",
    "sound mise3 MMControl2 Close",
    "sound mise3 MMControl3 Close",
    "unload mise3",
};

// The first list is taken by value, so the shared kUnloadMise3 is never changed by appending.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const StepsCase kStepsCases[] = {
    { "Mission1ParisHandsOverToLondon", start_mise1, click("mise1", "Image5"),
        {
            "event mise1 Image5 Click",
            "set mise1 Timer1 Enabled false",
            "set mise1 Image3 Visible false",
            "set mise1 Image4 Visible false",
            "set mise1 Image5 Visible false",
            "set mise1 Image6 Visible false",
            "set mise1 Image7 Visible true",
            "set mise1 Image8 Visible true",
            "set mise1 Image9 Visible true",
            "set mise1 Image10 Visible true",
            "set mise1 Label1 Caption NOW CLICK LONDON",
            "set mise1 Timer2 Enabled true",
        } },
    { "Mission1LondonShowsCompleteThenApplauds", london_step, click("mise1", "Image10"),
        {
            "event mise1 Image10 Click",
            "set mise1 Timer2 Enabled false",
            "set mise1 Image7 Visible false",
            "set mise1 Image8 Visible false",
            "set mise1 Image9 Visible false",
            "set mise1 Image10 Visible false",
            "set mise1 Command1 Visible true",
            "set mise1 Command1 Enabled true",
            "set mise1 MMControl1 Notify false",
            "sound mise1 MMControl1 Open applause.wav",
            "sound mise1 MMControl1 Play",
        } },
    { "Mission1ParisTimeout", at_one("mise1", start_mise1), one_second,
        {
            "event mise1 Timer1 Timer",
            "set mise1 Label2 Caption 0",
            "set mise1 Image3 Visible false",
            "set mise1 Image4 Visible false",
            "set mise1 Image5 Visible false",
            "set mise1 Image6 Visible false",
            "set mise1 Label1 Caption MISSION FAILED",
            "set mise1 Image2 Visible true",
            "set mise1 Timer1 Enabled false",
            "sound mise1 MMControl2 Close",
            "set mise1 MMControl3 Notify false",
            "sound mise1 MMControl3 Open offworldact.wav",
            "sound mise1 MMControl3 Play",
        } },
    // The London step puts up OK before the text.
    { "Mission1LondonTimeout", at_one("mise1", london_step), one_second,
        {
            "event mise1 Timer2 Timer",
            "set mise1 Label2 Caption 0",
            "set mise1 Image7 Visible false",
            "set mise1 Image8 Visible false",
            "set mise1 Image9 Visible false",
            "set mise1 Image10 Visible false",
            "set mise1 Image2 Visible true",
            "set mise1 Label1 Caption MISSION FAILED",
            "set mise1 Timer2 Enabled false",
            "sound mise1 MMControl2 Close",
            "set mise1 MMControl3 Notify false",
            "sound mise1 MMControl3 Open offworldact.wav",
            "sound mise1 MMControl3 Play",
        } },
    { "Mission1CompleteMarksTheHubThenCloses",
        [](MissionGame& g) {
            // The hub must exist for Command1's handler to show and enable vyber's Image3.
            g.show("vyber");
            london_step(g);
            g.rt.click("mise1", "Image10");
        },
        click("mise1", "Command1"),
        {
            "event mise1 Command1 Click",
            "set vyber Image3 Visible true",
            "set vyber Image3 Enabled true",
            "event mise1 Form Unload",
            "sound mise1 MMControl1 Close",
            "sound mise1 MMControl2 Close",
            "sound mise1 MMControl3 Close",
            "unload mise1",
        } },
    { "Mission2WonSaysSoBeforeTheTimerStops",
        [](MissionGame& g) {
            // Image1 starts mission 2, and Image6 is the picture the case below treats as the win.
            g.show("mise2");
            g.rt.click("mise2", "Image1");
        },
        click("mise2", "Image6"),
        {
            "event mise2 Image6 Click",
            "set mise2 Label1 Caption MISSION COMPLETE",
            "set mise2 Command1 Visible true",
            "set mise2 Command1 Enabled true",
            "set mise2 Timer1 Enabled false",
            "set mise2 Image3 Visible false",
            "set mise2 Image4 Visible false",
            "set mise2 Image5 Visible false",
            "set mise2 Image6 Visible false",
        } },
    { "Mission3VictoryShowsWinBeforeClosing", [](MissionGame& g) { mise3_decided(g, "Image4"); },
        click("mise3", "Command1"),
        joined({ "event mise3 Command1 Click", "create win", "show win" }, kUnloadMise3) },
    // The mission closes first; the hub loses its pictures last first.
    { "Mission3GameOverClearsTheHubThenShowsFailed", [](MissionGame& g) { mise3_decided(g, "Image7"); },
        click("mise3", "Image2"),
        joined(joined({ "event mise3 Image2 Click" }, kUnloadMise3),
            {
                "set vyber Image4 Visible false",
                "set vyber Image3 Visible false",
                "set vyber Image2 Visible false",
                "create Failed",
                "show Failed",
            }) },
};

// Cases are named after their name field, so the test name says which handler is checked.
INSTANTIATE_TEST_SUITE_P(Handlers, MissionSteps, ::testing::ValuesIn(kStepsCases),
    [](const auto& info) { return std::string(info.param.name); });

// One step of a mission: how to reach it and the pictures it shows.
struct ChoiceCase {
    const char* name;
    const char* screen;
    // Each is clicked on the screen in turn, in this order.
    std::vector<std::string> clicks;  // from the screen as created to the step
    // Every one must be visible at the step and must be what the screen reports at each of its
    // points.
    std::vector<std::string> pictures;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class MissionChoices : public ::testing::TestWithParam<ChoiceCase> {};

// No label, line, button or other picture lies over any part of a picture
// the player has to choose.
TEST_P(MissionChoices, EachPictureTakesTheClickOverItsWholeSelf)
{
    const ChoiceCase& c = GetParam();
    MissionGame game;
    game.show(c.screen);
    for (const std::string& widget : c.clicks)
        game.rt.click(c.screen, widget);
    // The screen must exist after the clicks, since the loop below reads its widgets.
    const Screen* screen = game.rt.find(c.screen);
    ASSERT_NE(screen, nullptr);
    for (const std::string& name : c.pictures) {
        const Props& p = screen->find(name)->props;
        ASSERT_TRUE(p.visible) << name;
        // Points are sampled one pixel apart in twips, so a picture four pixels wide is probed at
        // left, left plus one pixel, plus two and plus three, covering each pixel column once.
        for (Twips y = p.top; y < p.top + p.height; y += kTwipsPerPixel)
            for (Twips x = p.left; x < p.left + p.width; x += kTwipsPerPixel) {
                // widget_at gives whichever widget the screen reports at the point, so any label,
                // line or button over any part of the picture yields another name and fails the
                // check.
                const Widget* hit = screen->widget_at(x, y);
                ASSERT_NE(hit, nullptr) << name << " at " << x << ", " << y;
                // The assertion stops the test at the first wrong point instead of reporting every
                // pixel of a covered area.
                ASSERT_EQ(hit->name, name) << "at " << x << ", " << y;
            }
    }
}

// Each case reaches its step by the clicks the steps cases use. Mission 3's cars step offers seven
// pictures, and the other steps offer four.
INSTANTIATE_TEST_SUITE_P(Steps, MissionChoices,
    ::testing::Values(ChoiceCase { "Paris", "mise1", { "Image1" }, { "Image3", "Image4", "Image5", "Image6" } },
        ChoiceCase { "London", "mise1", { "Image1", "Image5" }, { "Image7", "Image8", "Image9", "Image10" } },
        ChoiceCase { "Boys", "mise2", { "Image1" }, { "Image3", "Image4", "Image5", "Image6" } },
        ChoiceCase { "Cars", "mise3", { "Image1" },
            { "Image3", "Image4", "Image5", "Image6", "Image7", "Image8", "Image9" } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
