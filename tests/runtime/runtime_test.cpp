// The screen runtime's rules, on small test-only screens in virtual time.
#include "runtime/sound.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

// What the test screens' handlers did, in order, with the time they ran.
using Log = std::vector<std::string>;

// Entries look like "T1@100" for a handler that ran at virtual time 100, the form every expected
// log below is written in.
void note(Log& log, const Runtime& rt, const std::string& what)
{
    log.push_back(what + "@" + std::to_string(rt.now()));
}

// A handler that only notes that it ran.
Handler noting(Log& log, std::string what)
{
    // The log is captured by reference, so it must outlive every handler made here; `what` is
    // copied into the handler.
    return [&log, what](Runtime& rt) { note(log, rt, what); };
}

// "Alien": a timer playground. Timer1 (100 ms, running) logs; Timer2
// (6000 ms, stopped) logs; Timer3 (1611 ms, running) enables Timer2, as the
// intro does; Timer4 (111 ms, stopped) logs; Timer5 (stopped) opens a
// message box and may disable Timer4.
ScreenDefinition timers_screen(Log& log)
{
    // Of the five timers, only Timer1 is left at the layout's default enable, and the first test
    // shows it ticking from time 0; the tests enable the others as they need them.
    return {
        .name = "Alien",
        .window = { .title = "timers", .border = Border::Fixed, .width = 3000, .height = 3000 },
        .widgets = {
            { WidgetKind::Timer, "Timer1", { .interval = 100 } },
            { WidgetKind::Timer, "Timer2", { .enabled = false, .interval = 6000 } },
            { WidgetKind::Timer, "Timer3", { .enabled = false, .interval = 1611 } },
            { WidgetKind::Timer, "Timer4", { .enabled = false, .interval = 111 } },
            { WidgetKind::Timer, "Timer5", { .enabled = false, .interval = 50 } },
            { WidgetKind::Label, "Label1", { .caption = "0" } },
        },
        .handlers = {
            { "Timer1", Event::Timer, noting(log, "T1") },
            { "Timer2", Event::Timer, noting(log, "T2") },
            { "Timer3", Event::Timer, [](Runtime& rt) { rt.widget("Alien", "Timer2").set_enabled(true); } },
            { "Timer4", Event::Timer, noting(log, "T4") },
            { "Timer5", Event::Timer,
                [](Runtime& rt) {
                    // Timer5 stops itself before opening the box, so it opens one box only; the
                    // box's last argument is the key of the after_box entry below.
                    rt.widget("Alien", "Timer5").set_enabled(false);
                    rt.msg_box("wait", MsgBoxStyle::Information, "Box", "maybe disable");
                } },
        },
        .after_box = { { "maybe disable",
            [](Runtime& rt) {
                // Label1's caption works as a switch that the test sets: with "disable", the box's
                // follow-up stops Timer4.
                if (rt.widget("Alien", "Label1").caption() == "disable")
                    rt.widget("Alien", "Timer4").set_enabled(false);
            } } },
    };
}

// "water": a screen with Load and Unload handlers, pictures and buttons.
ScreenDefinition water_screen(Log& log)
{
    // Image2 is hidden, Image3 and Command2 are disabled and Image4 is covered, which gives the
    // click test one case each; the tab indexes put the keyboard order as Command3, Command1,
    // Text1.
    return {
        .name = "water",
        .window = { .title = "water", .border = Border::Sizable, .width = 6000, .height = 6000 },
        .widgets = {
            { WidgetKind::Label, "Label1", { .left = 0, .top = 0, .width = 1000, .height = 500, .caption = "layout" } },
            { WidgetKind::Image, "Image1", { .left = 0, .top = 1000, .width = 1000, .height = 1000 } },
            { WidgetKind::Image, "Image2", { .left = 2000, .top = 1000, .width = 1000, .height = 1000, .visible = false } },
            { WidgetKind::Image, "Image3", { .left = 4000, .top = 1000, .width = 1000, .height = 1000, .enabled = false } },
            { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 3000, .width = 1000, .height = 500, .caption = "One", .tab_index = 1 } },
            { WidgetKind::CommandButton, "Command2", { .left = 2000, .top = 3000, .width = 1000, .height = 500, .enabled = false } },
            { WidgetKind::CommandButton, "Command3", { .left = 4000, .top = 3000, .width = 1000, .height = 500, .caption = "Three", .tab_index = 0 } },
            // Label2 lies over Image4, so Image4 cannot be clicked at its centre.
            { WidgetKind::Image, "Image4", { .left = 0, .top = 4000, .width = 1000, .height = 1000 } },
            { WidgetKind::Label, "Label2", { .left = 0, .top = 4000, .width = 1000, .height = 1000 } },
            { WidgetKind::TextBox, "Text1", { .left = 2000, .top = 4000, .width = 2000, .height = 400, .tab_index = 2 } },
            { WidgetKind::MediaPlayer, "MMControl1", {} },
        },
        .handlers = {
            { kForm, Event::Load,
                [&log](Runtime& rt) { note(log, rt, "Load:" + rt.widget("water", "Label1").caption()); } },
            { kForm, Event::Unload,
                [&log](Runtime& rt) {
                    // The Unload handler itself closes the sound player; the trace test shows the
                    // player's Close coming right after the Unload event.
                    note(log, rt, "Unload");
                    CloseSound(rt, "water", "MMControl1");
                } },
            { "Image1", Event::Click, noting(log, "Image1") },
            { "Image1", Event::MouseMove, noting(log, "move Image1") },
            { "Image2", Event::Click, noting(log, "Image2") },
            { "Image3", Event::Click, noting(log, "Image3") },
            { "Image4", Event::Click, noting(log, "Image4") },
            { "Command1", Event::Click, noting(log, "Command1") },
            { "Command2", Event::Click, noting(log, "Command2") },
            // Leaves its own screen and goes on with another, as the game's handlers do.
            { "Command3", Event::Click,
                [&log](Runtime& rt) {
                    // The handler unloads its own screen and then keeps going; the expected log
                    // puts Unload, then swamp's Load, before "Command3 done".
                    rt.unload("water");
                    rt.show("swamp");
                    rt.widget("swamp", "Label1").set_caption("after");
                    note(log, rt, "Command3 done");
                } },
        },
    };
}

// "swamp": a plain screen with a borderless window.
ScreenDefinition swamp_screen(Log& log)
{
    // Its window has no border, and the close test relies on that to show a window with no close
    // button.
    return {
        .name = "swamp",
        .window = { .title = "", .border = Border::None, .width = 12000, .height = 9000 },
        .widgets = {
            { WidgetKind::Label, "Label1", { .caption = "swamp" } },
            { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 0, .width = 100, .height = 100 } },
            { WidgetKind::Label, "Label2", { .caption = "12" } },
        },
        .handlers = {
            { kForm, Event::Load, noting(log, "swamp Load") },
            { kForm, Event::Unload, noting(log, "swamp Unload") },
            { "Command1", Event::Click,
                [](Runtime& rt) {
                    rt.widget("swamp", "Label2").add(1);  // fails on a caption that is not a number
                    // When Label2 holds "12", the add writes "13" before the end; the trace test
                    // shows the set and then the end.
                    rt.end_program();
                } },
        },
    };
}

// Each add checks its definition; the ScreenCatalog test shows bad or repeated definitions are
// thrown out as ProgrammingError.
ScreenCatalog catalog_of(std::initializer_list<const ScreenDefinition*> definitions)
{
    ScreenCatalog catalog;
    for (const ScreenDefinition* d : definitions)
        catalog.add(*d);
    return catalog;
}

// The three screens, made before any game that plays them, and the log
// their handlers write to.
struct TestScreens {
    // Copying is deleted because the handlers hold a reference to this object's own log, which a
    // copy would not have.
    TestScreens() = default;
    TestScreens(const TestScreens&) = delete;  // the handlers hold on to this log

    // The log is declared before the screens, so it is built before the screen builders capture
    // it.
    Log log;
    const ScreenDefinition timers = timers_screen(log);
    const ScreenDefinition water = water_screen(log);
    const ScreenDefinition swamp = swamp_screen(log);
};

// Bases are built in the order they are listed, so TestScreens exists before Harness's constructor
// is given a catalogue made from its screens.
class RuntimeTest : public ::testing::Test, protected TestScreens, public test::Harness {
protected:
    RuntimeTest() : Harness(catalog_of({ &timers, &water, &swamp })) { }
};

// --- Timers -------------------------------------------------------------------

TEST_F(RuntimeTest, TimerTicksEveryIntervalFromWhenItStartedCounting)
{
    // Counting starts at time 0, so within 350 ms the 100 ms timer ticks at 100, 200 and 300.
    rt.start("Alien");
    advance(350);
    EXPECT_EQ(log, (std::vector<std::string> { "T1@100", "T1@200", "T1@300" }));
}

TEST_F(RuntimeTest, ReEnablingARunningTimerDoesNotHoldItBack)
{
    // Timer3 enables Timer2 every 1611 ms; Timer2 must still tick 6000 ms
    // after the first enable.
    rt.start("Alien");
    // Timer1 is stopped so that only Timer2 logs. Timer3 first enables Timer2 at 1611, which gives
    // ticks at 1611 + 6000 = 7611 and 13611; the later enables at 3222, 4833 and so on must not
    // restart its count.
    as_handler([&] {
        rt.widget("Alien", "Timer1").set_enabled(false);
        rt.widget("Alien", "Timer3").set_enabled(true);
    });
    advance(14000);
    EXPECT_EQ(log, (std::vector<std::string> { "T2@7611", "T2@13611" }));
}

struct TimerWriteCase {
    const char* name;
    // Each write runs as a handler at its virtual time t, and the writes are applied in list
    // order.
    std::vector<std::pair<Millis, std::function<void(Runtime&)>>> writes;  // at time t
    Millis run_until;
    std::vector<std::string> ticks;
};

// Worked cases: with the interval set to 30 at 150, the timer restarts and ticks at 180.
// Re-enabled at 170, it ticks at 270 and 370. With interval 10 set while stopped and an enable at
// 100, it ticks at 110 and 120 before 125.
TEST_F(RuntimeTest, TimerWrites)
{
    auto timer1 = [](Runtime& rt) { return rt.widget("Alien", "Timer1"); };
    const std::vector<TimerWriteCase> cases = {
        { "stopping drops the coming tick", { { 150, [&](Runtime& r) { timer1(r).set_enabled(false); } } }, 400,
            { "T1@100" } },
        { "a stopped timer enabled again counts from then",
            { { 150, [&](Runtime& r) { timer1(r).set_enabled(false); } },
                { 170, [&](Runtime& r) { timer1(r).set_enabled(true); } } },
            400, { "T1@100", "T1@270", "T1@370" } },
        { "a new interval restarts a running timer", { { 150, [&](Runtime& r) { timer1(r).set_interval(30); } } }, 200,
            { "T1@100", "T1@180" } },
        { "interval 0 never ticks, even enabled",
            { { 50, [&](Runtime& r) { timer1(r).set_interval(0); } },
                { 60, [&](Runtime& r) { timer1(r).set_enabled(true); } } },
            1000, {} },
        { "an interval set on a stopped timer waits for the enable",
            { { 50, [&](Runtime& r) { timer1(r).set_enabled(false); } },
                { 60, [&](Runtime& r) { timer1(r).set_interval(10); } },
                { 100, [&](Runtime& r) { timer1(r).set_enabled(true); } } },
            125, { "T1@110", "T1@120" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game, so it starts at time 0 with the layout's timers. The log is
        // cleared because the handlers of every game write to the one shared log.
        test::Harness game { catalog };
        log.clear();
        game.rt.start("Alien");
        for (const auto& [t, write] : c.writes) {
            game.advance_to(t);
            game.as_handler([&] { write(game.rt); });
        }
        game.advance_to(c.run_until);
        EXPECT_EQ(log, c.ticks);
    }
}

TEST_F(RuntimeTest, IntervalIsHeldBetweenZeroAnd65535)
{
    rt.start("Alien");
    // Values are clamped, not wrapped: 65536 and 100000 become 65535, and -5 becomes 0.
    const std::pair<long long, int> cases[] = { { 65535, 65535 }, { 65536, 65535 }, { 100000, 65535 }, { -5, 0 } };
    for (auto [written, held] : cases) {
        as_handler([&] { rt.widget("Alien", "Timer2").set_interval(written); });
        EXPECT_EQ(rt.find("Alien")->find("Timer2")->props.interval, held) << written;
    }
}

TEST_F(RuntimeTest, MessageBoxHoldsTicksBackAndMergesThem)
{
    // Timer4 ticks every 111 ms; Timer5 opens a box that stays open until
    // 1050 ms (or 1111 ms). Nothing ticks meanwhile; afterwards Timer4 ticks
    // once at once, then keeps its period from there.
    struct Case {
        const char* what;
        // Timer5 fires once at this interval, so the box opens at 50 or 111 ms.
        int box_after;  // Timer5's interval: when the box opens
        Millis box_closed;
        bool disable;   // the box's handler stops Timer4
        std::vector<std::string> ticks;
    };
    // Tracing the first case: the box opens at 50 and closes at 1050. Timer4's ticks due at 111,
    // 222 and so on up to 999 are all held, then merged into one tick at 1050. The next comes at
    // 1050 + 111 = 1161, and 1272 is past 1250, so there are two entries.
    const Case cases[] = {
        { "the timer goes on", 50, 1050, false, { "T4@1050", "T4@1161" } },
        { "the box's handler stops the timer", 50, 1050, true, {} },
        // Both due at 111 ms, the box's timer first: the other one's tick,
        // held back by the box, must not come twice.
        { "both timers due together", 111, 1111, false, { "T4@1111", "T4@1222" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::Harness game { catalog };
        Runtime& r = game.rt;
        log.clear();
        r.start("Alien");
        // Showing swamp last makes it the front screen, so the owner check below proves the box
        // belongs to Alien rather than to the front window.
        r.perform([&] {
            r.widget("Alien", "Timer1").set_enabled(false);
            r.widget("Alien", "Timer5").set_interval(k.box_after);
            r.widget("Alien", "Timer5").set_enabled(true);
            r.widget("Alien", "Timer4").set_enabled(true);
            r.widget("Alien", "Label1").set_caption(k.disable ? "disable" : "");
            r.show("swamp");
        });
        log.clear();  // swamp's Load
        bool box_seen = false;
        // The callback runs while the box is open. Advancing the clock inside it stands for the
        // player's reading time, and nothing may log during it.
        game.windows.on_message_box = [&](const headless::MessageBoxRecord& box) {
            box_seen = true;
            EXPECT_EQ(box.title, "Box");
            EXPECT_EQ(box.owner, "Alien") << "over the screen whose timer opened it, not the one shown last";
            EXPECT_TRUE(r.in_modal());
            game.advance_to(k.box_closed);  // the player reads for a second
            EXPECT_TRUE(log.empty());
        };
        // The box opens during this advance, and its callback carries the clock on to box_closed.
        game.advance_to(k.box_closed);
        ASSERT_TRUE(box_seen);
        // 1250 leaves room for one further 111 ms period after the merged tick, and no more.
        game.advance_to(1250);
        EXPECT_EQ(log, k.ticks);
    }
}

// --- Screens: touch, show, unload ---------------------------------------------

TEST_F(RuntimeTest, TouchCreatesHiddenRunsLoadThenApplies)
{
    rt.start("Alien");
    // Reaching a widget on an absent screen creates that screen hidden and runs its Load, which
    // still sees the layout caption, before the write is applied.
    as_handler([&] { rt.widget("water", "Label1").set_caption("written"); });
    EXPECT_EQ(rt.state("water"), ScreenState::Hidden);
    // Load saw the layout's value; the write came after it.
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0" }));
    EXPECT_EQ(rt.find("water")->find("Label1")->props.caption, "written");

    // The second show finds the screen present, so it only makes it visible and keeps the written
    // caption.
    as_handler([&] { rt.show("water"); });
    EXPECT_EQ(rt.state("water"), ScreenState::Visible);
    EXPECT_EQ(rt.find("water")->find("Label1")->props.caption, "written");
    EXPECT_EQ(log.size(), 1u) << "Show of a present screen runs no Load";
}

TEST_F(RuntimeTest, UnloadDiscardsEverythingAndTheNextTouchStartsAfresh)
{
    rt.start("Alien");
    // The caption write and the hidden Image1 are lost at unload; the next show rebuilds the
    // screen from the layout and runs Load again.
    as_handler([&] {
        rt.show("water");
        rt.widget("water", "Label1").set_caption("written");
        rt.widget("water", "Image1").set_visible(false);
        rt.unload("water");
    });
    EXPECT_EQ(rt.state("water"), ScreenState::Absent);
    as_handler([&] { rt.show("water"); });
    const Screen* water = rt.find("water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->find("Label1")->props.caption, "layout");
    EXPECT_TRUE(water->find("Image1")->props.visible);
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "Unload@0", "Load:layout@0" }));
}

TEST_F(RuntimeTest, UnloadOfAnAbsentScreenDoesNothing)
{
    rt.start("Alien");
    // With water absent, no Unload handler runs and the screen is not created.
    as_handler([&] { rt.unload("water"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(rt.state("water"), ScreenState::Absent);
}

TEST_F(RuntimeTest, HandlerThatUnloadsItsOwnScreenGoesOn)
{
    rt.start("water");
    // The click handler unloads the very screen it belongs to, and the test checks that it still
    // runs to its end.
    rt.click("water", "Command3");
    EXPECT_EQ(rt.state("water"), ScreenState::Absent);
    EXPECT_EQ(rt.state("swamp"), ScreenState::Visible);
    EXPECT_EQ(rt.find("swamp")->find("Label1")->props.caption, "after");
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "Unload@0", "swamp Load@0", "Command3 done@0" }));
    EXPECT_FALSE(rt.ended());
}

TEST_F(RuntimeTest, ShowOfAVisibleScreenOnlyBringsItToTheFront)
{
    rt.start("water");
    // Each show of an already visible screen only reorders the windows; the log shows one Load per
    // screen.
    as_handler([&] { rt.show("swamp"); });
    EXPECT_EQ(windows.front_to_back().front(), "swamp");
    as_handler([&] { rt.show("water"); });
    EXPECT_EQ(windows.front_to_back().front(), "water");
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "swamp Load@0" }));
}

TEST_F(RuntimeTest, UnloadStopsTheScreensTimersAndSounds)
{
    rt.start("water");
    as_handler([&] {
        // Reaching Alien's timer creates Alien hidden. Its unload must stop Timer1, or T1 entries
        // would appear during the 1000 ms below.
        rt.widget("Alien", "Timer1").set_enabled(true);
        PlaySound(rt, "water", "MMControl1", "16.wav", Notify::Off);
    });
    ASSERT_EQ(audio.playing(), std::vector<std::string> { "16.wav" });
    as_handler([&] {
        rt.unload("Alien");
        rt.unload("water");
    });
    advance(1000);
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "Unload@0" }));
    EXPECT_TRUE(audio.playing().empty());
}

// --- Input ---------------------------------------------------------------------

TEST_F(RuntimeTest, ClicksReachOnlyVisibleEnabledUncoveredWidgets)
{
    rt.start("water");
    // Image2 is hidden, Image3 and Command2 are disabled and Image4 lies under Label2, so only
    // Image1 and Command1 log.
    for (const char* widget : { "Image1", "Image2", "Image3", "Image4", "Command1", "Command2" })
        rt.click("water", widget);
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "Image1@0", "Command1@0" }));

    log.clear();
    rt.mouse_move("water", "Image1");
    EXPECT_EQ(log, (std::vector<std::string> { "move Image1@0" }));

    // A screen that exists but was never shown takes no clicks.
    as_handler([&] { rt.widget("swamp", "Label1").caption(); });
    rt.click("swamp", "Command1");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RuntimeTest, KeyboardFollowsTheTabOrder)
{
    rt.start("water");
    // Command3 (tab index 0) has the focus first; Return clicks it.
    EXPECT_EQ(rt.find("water")->widgets()[rt.find("water")->focus()].name, "Command3");
    rt.press_key("water", Key::Tab);
    rt.press_key("water", Key::Return);
    EXPECT_EQ(log.back(), "Command1@0");
    rt.press_key("water", Key::Tab);  // Text1
    // The text goes from "Žluť" to "Žluťx"; Left then BackSpace removes "ť" to give "Žlux", and
    // Home then Delete removes "Ž" to give "lux".
    rt.type_text("water", "Žluť");
    rt.type_text("water", "x");
    rt.press_key("water", Key::Left);
    rt.press_key("water", Key::BackSpace);  // removes the multi-byte "ť"
    rt.press_key("water", Key::Home);
    rt.press_key("water", Key::Delete);
    EXPECT_EQ(rt.find("water")->find("Text1")->props.text, "lux");
    // After Text1, which has the highest tab index of 2, Tab goes back to index 0.
    rt.press_key("water", Key::Tab);  // wraps round to Command3
    rt.press_key("water", Key::Space);
    EXPECT_EQ(log.back(), "Command3 done@0");
}

TEST_F(RuntimeTest, CloseButtonUnloadsButBorderlessWindowsHaveNone)
{
    rt.start("water");
    as_handler([&] { rt.show("swamp"); });
    // swamp has Border::None, so the close request is ignored; water is sizable, so its close
    // unloads it and runs its Unload.
    rt.close_window("swamp");
    EXPECT_EQ(rt.state("swamp"), ScreenState::Visible);
    rt.close_window("water");
    EXPECT_EQ(rt.state("water"), ScreenState::Absent);
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "swamp Load@0", "Unload@0" }));
}

// --- Program end ---------------------------------------------------------------

TEST_F(RuntimeTest, EndingTheProgramRunsNoUnloadHandler)
{
    rt.start("water");
    as_handler([&] {
        rt.show("swamp");
        // The sound is still playing when the game ends; ending must stop it and drop water
        // without running either screen's Unload handler.
        PlaySound(rt, "water", "MMControl1", "Explode.mid", Notify::On);
    });
    rt.click("swamp", "Command1");
    EXPECT_TRUE(rt.ended());
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "swamp Load@0" }));
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_EQ(rt.state("water"), ScreenState::Absent);
}

TEST_F(RuntimeTest, ProgramEndsWhenTheLastVisibleScreenCloses)
{
    rt.start("water");
    // Alien becomes present but hidden. A hidden screen does not keep the program alive, and after
    // the end its Timer1 must not tick.
    as_handler([&] { rt.widget("Alien", "Label1").caption(); });  // present, never shown
    EXPECT_EQ(rt.state("Alien"), ScreenState::Hidden);
    rt.close_window("water");
    EXPECT_TRUE(rt.ended());
    // Once ended, nothing runs any more.
    advance(1000);
    EXPECT_EQ(log, (std::vector<std::string> { "Load:layout@0", "Unload@0" }));
}

TEST_F(RuntimeTest, CaptionThatIsNotANumberIsAFatalRunTimeError)
{
    rt.start("swamp");
    // "twelve" cannot be read as a number, so the add in Command1's handler fails. The game ends,
    // and one message box reports a run-time error.
    as_handler([&] { rt.widget("swamp", "Label2").set_caption("twelve"); });
    rt.click("swamp", "Command1");
    EXPECT_TRUE(rt.ended());
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_NE(windows.message_boxes()[0].prompt.find("Run-time error"), std::string::npos);
}

// --- NumericCaption ------------------------------------------------------------

TEST(NumericCaption, ReadsAndWritesPlainWholeNumbers)
{
    // Each case is read, added and written back. For example "5.5" + 0.5 gives 6 and is written as
    // "6", with no decimal part.
    const std::tuple<const char*, double, const char*> cases[] = {
        { "0", 366, "366" },
        { "366", -1098, "-732" },
        { "302", -331, "-29" },
        { "-29", 29, "0" },
        { "336", 366, "702" },
        { "5.5", 0.5, "6" },
        // A balance beyond any real game still reads back as it was written.
        { "999999999999999", 1, "1000000000000000" },
        { "-1000000000000000", -366, "-1000000000000366" },
        { "9007199254740992", 0, "9007199254740992" },
    };
    for (auto [before, added, after] : cases)
    {
        EXPECT_EQ(format_numeric_caption(parse_numeric_caption(before) + added), after) << before << " + " << added;
        // Reading the written text back must give the same sum, so a caption survives a round
        // trip.
        EXPECT_EQ(parse_numeric_caption(after), parse_numeric_caption(before) + added) << after;
    }
}

TEST(NumericCaption, WholeNumbersReadExactlyAsTheGeneralReaderReadsThem)
{
    for (const char* text : { "0", "-0", "007", " 42 ", "-366", "123456789012345", "-999999999999999",
             "1234567890123456", "9007199254740993", "-9007199254740993", "12345678901234567890" }) {
        // The spaces are trimmed here because std::from_chars does not skip them, while
        // parse_numeric_caption must accept " 42 ".
        std::string_view t = text;
        while (t.front() == ' ')
            t.remove_prefix(1);
        while (t.back() == ' ')
            t.remove_suffix(1);
        double expected = 0;
        std::from_chars(t.data(), t.data() + t.size(), expected, std::chars_format::fixed);
        const double read = parse_numeric_caption(text);
        EXPECT_EQ(read, expected) << text;
        // The sign bit is compared on its own because EXPECT_EQ treats -0 and 0 as equal, and "-0"
        // must read as negative zero.
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

TEST(NumericCaption, TextThatIsNotANumberIsAFault)
{
    // Empty text, letters, trailing junk, a leading "+", doubled signs and inner spaces are all
    // rejected.
    for (const char* text : { "", "abc", "12x", "1e5x", "-", "+5", "--5", "5-", "1 2" })
        EXPECT_THROW(parse_numeric_caption(text), RunTimeFault) << '"' << text << '"';
    // Writing a value that is not finite is a fault as well.
    EXPECT_THROW(format_numeric_caption(1.0 / 0.0), RunTimeFault);
}

// --- Programming errors ----------------------------------------------------------

TEST_F(RuntimeTest, UnknownNamesAreProgrammingErrors)
{
    rt.start("water");
    // An unknown widget, an unknown screen and a timer property on a label each throw out of
    // perform, and the click below shows the runtime still works afterwards.
    EXPECT_THROW(rt.perform([&] { rt.widget("water", "Label9").set_caption("x"); }), ProgrammingError);
    EXPECT_THROW(rt.perform([&] { rt.show("Nowhere"); }), ProgrammingError);
    EXPECT_THROW(rt.perform([&] { rt.widget("water", "Label1").set_interval(5); }), ProgrammingError);
    // The runtime is usable again afterwards.
    rt.click("water", "Image1");
    EXPECT_EQ(log.back(), "Image1@0");
}

TEST(ScreenCatalog, RejectsDefinitionsThatNameWhatDoesNotExist)
{
    const Handler noop = [](Runtime&) {};
    // The cases are: an empty name, a handler naming a missing widget, two widgets with one name,
    // a click on a timer, any event on a label, and a screen event other than Load and Unload.
    const std::vector<std::pair<const char*, ScreenDefinition>> cases = {
        { "a screen without a name", { .name = "", .window = {}, .widgets = {}, .handlers = {} } },
        { "handler for a missing widget",
            { .name = "Alien", .window = {}, .widgets = {}, .handlers = { { "Image1", Event::Click, noop } } } },
        { "two widgets with one name",
            { .name = "Alien", .window = {},
                .widgets = { { WidgetKind::Label, "Label1", {} }, { WidgetKind::Image, "Label1", {} } },
                .handlers = {} } },
        { "a timer has no click",
            { .name = "Alien", .window = {}, .widgets = { { WidgetKind::Timer, "Timer1", {} } },
                .handlers = { { "Timer1", Event::Click, noop } } } },
        { "a label has no events",
            { .name = "Alien", .window = {}, .widgets = { { WidgetKind::Label, "Label1", {} } },
                .handlers = { { "Label1", Event::Click, noop } } } },
        { "the screen raises only Load and Unload",
            { .name = "Alien", .window = {}, .widgets = {}, .handlers = { { kForm, Event::Click, noop } } } },
    };
    for (const auto& [what, def] : cases) {
        ScreenCatalog catalog;
        EXPECT_THROW(catalog.add(def), ProgrammingError) << what;
    }
    ScreenCatalog twice;
    // A plain TEST has no fixture, so it builds its own screens; the second add of the same screen
    // is rejected.
    const TestScreens screens;
    twice.add(screens.swamp);
    EXPECT_THROW(twice.add(screens.swamp), ProgrammingError);
}

// A name the catalogue does not hold is the program's own mistake, said at
// once, whichever operation names it; the game is not ended by it.
TEST_F(RuntimeTest, AScreenTheCatalogueDoesNotHoldIsAProgrammingError)
{
    rt.start("water");
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        { "show", [&] { rt.show("Shop"); } },
        { "unload", [&] { rt.unload("Shop"); } },
        { "a widget", [&] { rt.widget("Shop", "Timer1").set_enabled(true); } },
        { "a pointer", [&] { rt.set_pointer_from_file("Shop", "Shop01.ico"); } },
    };
    // Each use must throw at once. Shop must stay absent and the game must keep running.
    for (const auto& [name, use] : uses)
        EXPECT_THROW(as_handler(use), ProgrammingError) << name;
    EXPECT_EQ(rt.state("Shop"), ScreenState::Absent);
    EXPECT_FALSE(rt.ended());
}

// --- Pointers ------------------------------------------------------------------------

TEST_F(RuntimeTest, PointerFromAFileAndFromAMissingFile)
{
    // The process id in the folder name keeps concurrent test runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("valdrin-pointer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // sight.cur gets a short binary header, while junk.cur holds plain text.
        std::ofstream cur(dir / "sight.cur", std::ios::binary);
        const char header[] = { 0, 0, 2, 0, 1, 0 };
        cur.write(header, sizeof header);
        std::ofstream junk(dir / "junk.cur", std::ios::binary);
        junk << "not a cursor";
    }
    // Pointer files are looked up in this folder.
    windows.pointer_dir = dir.string();
    rt.start("water");
    as_handler([&] { rt.set_pointer_from_file("Alien", "sight.cur"); });
    EXPECT_EQ(rt.find("Alien")->mouse_pointer(), 99);
    EXPECT_EQ(rt.find("Alien")->mouse_icon_file(), "sight.cur");
    // A missing file or an unreadable one leaves the pointer set from sight.cur in place.
    for (const char* bad : { "missing.cur", "junk.cur" }) {
        as_handler([&] { rt.set_pointer_from_file("Alien", bad); });
        EXPECT_EQ(rt.find("Alien")->mouse_icon_file(), "sight.cur") << bad;
    }
    std::filesystem::remove_all(dir);
}

// --- Trace ----------------------------------------------------------------------------

// A disk that refuses the trace costs the trace, not the game: one line on
// stderr, then no more writing.
TEST(RuntimeTrace, AFullDiskStopsTheTraceOnce)
{
    Trace trace;
    // On Linux, /dev/full opens fine but every write to it fails for lack of space, so the failure
    // shows up only on write.
    ASSERT_TRUE(trace.open("/dev/full"));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        trace.write(i, "show", { { "screen", "Menu" } });
    const std::string said = testing::internal::GetCapturedStderr();
    // Three failed writes give only one line on stderr, because the first failure turns the trace
    // off.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot write the trace /dev/full"), std::string::npos) << said;
    EXPECT_FALSE(trace.enabled());

    Trace nowhere;
    // When open fails, it returns false and leaves a message in error().
    EXPECT_FALSE(nowhere.open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(nowhere.error().empty());
}

TEST(RuntimeTrace, RecordsEveryKindOfEvent)
{
    // Trace times count from program start.
    const TestScreens screens;
    // The clock starts at 5000, yet the trace begins at t 0; after the advance of 7, every later
    // line has t 7.
    test::Harness game { catalog_of({ &screens.water, &screens.swamp }), { .start_time = 5000 } };
    Runtime& rt = game.rt;
    rt.start("water");
    game.clock.advance(7);
    // PlaySound first records each player property it sets, then the Open and Play commands. The
    // box is opened and closed within this one step. Quotes, newlines and tabs appear escaped in
    // the JSON lines.
    rt.perform([&] {
        rt.widget("water", "Label1").set_caption("say \"hi\"\n");
        rt.widget("water", "Image1").set_visible(true);
        PlaySound(rt, "water", "MMControl1", "pal01.wav", Notify::On);
        rt.msg_box("A\tB", MsgBoxStyle::Information, "Options");
    });
    // This click traces water's Unload, the player's Close and the unload, then swamp's creation,
    // Load and show, then the caption write. The next click raises Label2 from 12 to 13 and ends
    // the game.
    rt.click("water", "Command3");
    rt.click("swamp", "Command1");
    const std::vector<std::string> expected = {
        R"({"t":0,"ev":"create","screen":"water"})",
        R"({"t":0,"ev":"event","screen":"water","widget":"Form","event":"Load"})",
        R"({"t":0,"ev":"show","screen":"water"})",
        R"({"t":7,"ev":"set","screen":"water","widget":"Label1","prop":"Caption","value":"say \"hi\"\n"})",
        R"({"t":7,"ev":"set","screen":"water","widget":"Image1","prop":"Visible","value":true})",
        R"({"t":7,"ev":"set","screen":"water","widget":"MMControl1","prop":"Notify","value":true})",
        R"({"t":7,"ev":"set","screen":"water","widget":"MMControl1","prop":"Wait","value":true})",
        R"({"t":7,"ev":"set","screen":"water","widget":"MMControl1","prop":"Shareable","value":false})",
        R"({"t":7,"ev":"set","screen":"water","widget":"MMControl1","prop":"DeviceType","value":"WaveAudio"})",
        R"({"t":7,"ev":"set","screen":"water","widget":"MMControl1","prop":"FileName","value":"pal01.wav"})",
        R"({"t":7,"ev":"sound","screen":"water","player":"MMControl1","command":"Open","file":"pal01.wav"})",
        R"({"t":7,"ev":"sound","screen":"water","player":"MMControl1","command":"Play"})",
        R"({"t":7,"ev":"msgbox","style":64,"title":"Options","prompt":"A\tB"})",
        R"({"t":7,"ev":"msgbox-closed"})",
        R"({"t":7,"ev":"event","screen":"water","widget":"Command3","event":"Click"})",
        R"({"t":7,"ev":"event","screen":"water","widget":"Form","event":"Unload"})",
        R"({"t":7,"ev":"sound","screen":"water","player":"MMControl1","command":"Close"})",
        R"({"t":7,"ev":"unload","screen":"water"})",
        R"({"t":7,"ev":"create","screen":"swamp"})",
        R"({"t":7,"ev":"event","screen":"swamp","widget":"Form","event":"Load"})",
        R"({"t":7,"ev":"show","screen":"swamp"})",
        R"({"t":7,"ev":"set","screen":"swamp","widget":"Label1","prop":"Caption","value":"after"})",
        R"({"t":7,"ev":"event","screen":"swamp","widget":"Command1","event":"Click"})",
        R"({"t":7,"ev":"set","screen":"swamp","widget":"Label2","prop":"Caption","value":"13"})",
        R"({"t":7,"ev":"end"})",
    };
    EXPECT_EQ(game.trace_lines(), expected);
}

} // namespace
