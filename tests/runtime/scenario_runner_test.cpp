// The scenario runner: what it accepts, and how it reports a failure.
#include "app/scenario.h"
#include "runtime/runtime.h"
#include "runtime/sound.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace valdrin;

namespace {

// Timer1 raises Label1 by one every 100 ms. Command4 sits on page 1 of SSTab1, which the test
// cases show is tab "B", so it can be clicked only once "B" is selected.
const ScreenDefinition kStart {
    .name = "start1",
    .window = { .title = "start", .border = Border::Fixed, .width = 6000, .height = 6000 },
    .widgets = {
        { WidgetKind::Timer, "Timer1", { .interval = 100 } },
        { WidgetKind::Label, "Label1", { .caption = "0" } },
        { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 1000, .width = 1000, .height = 500 } },
        { WidgetKind::CommandButton, "Command2", { .left = 2000, .top = 1000, .width = 1000, .height = 500 } },
        { WidgetKind::CommandButton, "Command3", { .left = 4000, .top = 1000, .width = 1000, .height = 500 } },
        { WidgetKind::TextBox, "Text1", { .left = 0, .top = 2000, .width = 3000, .height = 400 } },
        { WidgetKind::MediaPlayer, "MMControl1", {} },
        { WidgetKind::TabStrip, "SSTab1", { .left = 0, .top = 3000, .width = 6000, .height = 3000, .caption = "A|B" } },
        { WidgetKind::CommandButton, "Command4",
            { .left = 0, .top = 4000, .width = 1000, .height = 500, .tab_page = 1 } },
    },
    .handlers = {
        { "Timer1", Event::Timer, +[](Runtime& rt) { rt.widget("start1", "Label1").add(1); } },
        { "Command1", Event::Click,
            +[](Runtime& rt) { rt.msg_box("Hello \"you\"", MsgBoxStyle::Information, "T"); } },
        { "Command2", Event::Click, +[](Runtime& rt) { rt.end_program(); } },
        { "Command3", Event::Click, +[](Runtime& rt) { PlaySound(rt, "start1", "MMControl1", "16.wav", Notify::Off); } },
        { "Command4", Event::Click, +[](Runtime& rt) { rt.widget("start1", "Label1").set_caption("B"); } },
    },
};

// A second screen that no script touches unless it says so.
const ScreenDefinition kMenu {
    .name = "Menu",
    .window = { .title = "menu", .border = Border::Fixed, .width = 3000, .height = 3000 },
    .widgets = { { WidgetKind::CommandButton, "Command1", { .caption = "Exit" } } },
    .handlers = {},
};

// exit_code is 0 when the script passes and 1 when it fails; an empty report_contains matches any
// report, because finding "" gives 0.
struct Case {
    const char* name;
    const char* script;
    int exit_code;
    const char* report_contains;
};

// The box case: it opens at 0 and holds Timer1 for 1000 ms, so the caption stays "0", and the
// click on Command2 has no effect while it is open. Closing the box gives one tick at once, to
// "1", and the next tick comes 100 ms later. The key case: "abc def" with "def" cut and pasted at
// Home gives "defabc ".
const Case kCases[] = {
    { "ticks in virtual time", "wait 250\nexpect start1.Label1.Caption \"2\"\n", 0, "" },
    { "comments and blank lines", "# a comment\n\n  wait 100 # one tick\nexpect start1.Label1.Caption \"1\"\n", 0, "" },
    { "a failing expectation names the line, the expected and the found value",
        "wait 100\nexpect start1.Label1.Caption \"5\"\n", 1,
        "script:2: expect start1.Label1.Caption \"5\"\n  expected: \"5\"\n  found:    \"1\"" },
    { "a message box holds the ticks back until it is closed",
        "click start1.Command1\nexpect msgbox \"T\" \"Hello \\\"you\\\"\"\nwait 1000\n"
        "expect start1.Label1.Caption \"0\"\nclick start1.Command2\nexpect start1 state visible\nmsgbox ok\n"
        "expect no msgbox\nexpect start1.Label1.Caption \"1\"\nwait 99\nexpect start1.Label1.Caption \"1\"\n"
        "wait 1\nexpect start1.Label1.Caption \"2\"\n",
        0, "" },
    { "the script ends while a box is open", "click start1.Command1\n", 1, "ended while a message box was open" },
    { "msgbox ok with no box", "msgbox ok\n", 1, "an open message box" },
    { "expect msgbox with no box", "expect msgbox \"T\" \"x\"\n", 1, "found:    none" },
    { "an unknown command", "jump start1\n", 1, "'jump'" },
    { "an unknown widget", "click start1.Command9\n", 1, "no widget 'Command9'" },
    { "expect never creates a screen", "expect Menu.Command1.Caption \"Exit\"\n", 1, "Menu absent" },
    { "an unknown screen", "expect Nowhere state absent\n", 1, "one of the game's screens" },
    { "the program ends", "click start1.Command2\nexpect ended\nexpect start1 state absent\n", 0, "" },
    { "the program has not ended", "expect ended\n", 1, "still running" },
    { "typing and editing keys", "type start1.Text1 \"abc\"\nkey start1 BackSpace\nkey start1 Home\n"
                                 "type start1.Text1 \"<\"\nexpect start1.Text1.Text \"<ab\"\n",
        0, "" },
    { "keys held with others, and the selection",
        "type start1.Text1 \"abc def\"\nkey start1 ctrl+shift+Left\nexpect start1.Text1.SelText \"def\"\n"
        "key start1 ctrl+x\nkey start1 Home\nkey start1 ctrl+v\nkey start1 shift+End\n"
        "expect start1.Text1.SelText \"abc \"\nexpect start1.Text1.Text \"defabc \"\n",
        0, "" },
    { "a key held with one the game does not know", "key start1 alt+a\n", 1, "a key name" },
    { "sound players", "expect sound start1.MMControl1 none\nclick start1.Command3\n"
                       "expect sound start1.MMControl1 \"16.wav\"\n",
        0, "" },
    { "a set and a show as a handler would", "set start1.Label1.Caption \"41\"\nwait 100\n"
                                            "expect start1.Label1.Caption \"42\"\nset start1.Timer1.Enabled \"false\"\n"
                                            "wait 1000\nexpect start1.Label1.Caption \"42\"\n",
        0, "" },
    { "a click on a tab selects its page", "click start1.Command4\nexpect start1.Label1.Caption \"0\"\n"
                                           "tab start1.SSTab1 \"B\"\nexpect start1.SSTab1.Tab \"B\"\n"
                                           "click start1.Command4\nexpect start1.Label1.Caption \"B\"\n",
        0, "" },
    { "a caption that is not a tab", "wait 10\ntab start1.SSTab1 \"b\"\n", 1,
        "script:2: tab start1.SSTab1 \"b\"\n  expected: a tab of start1.SSTab1 (A|B)\n  found:    \"b\"" },
    { "tab needs a tab strip", "tab start1.Command1 \"A\"\n", 1, "a tab strip start1.Command1" },
    { "the selected tab", "expect start1.SSTab1.Tab \"B\"\n", 1, "found:    \"A\"" },
    { "an unclosed quote", "expect start1.Label1.Caption \"0\n", 1, "closing quote" },
};

// The same catalogue serves every script, and each run_scenario call gets its own script stream
// and report.
TEST(ScenarioRunner, Scripts)
{
    ScreenCatalog catalog;
    catalog.add(kStart);
    catalog.add(kMenu);
    for (const Case& c : kCases) {
        std::istringstream script(c.script);
        std::ostringstream report;
        // "script" is the name that the report puts in front of line numbers, as in "script:2:".
        EXPECT_EQ(run_scenario(catalog, script, "script", report), c.exit_code) << c.name << "\n" << report.str();
        EXPECT_NE(report.str().find(c.report_contains), std::string::npos) << c.name << "\n" << report.str();
    }
}

} // namespace
