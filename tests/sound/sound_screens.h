// Small test-only screens that use their sound players the way the game's
// battle screens and the hub do.
#pragma once

#include "runtime/runtime.h"
#include "runtime/sound.h"

namespace valdrin::sound_test {

// A battle: "Start" (Command2) plays the start sound; winning (Image16) and
// losing (Timer1) stop it and play the ending; unloading closes all three
// players. Label1 shows that a handler went on past its sounds.
inline const ScreenDefinition kBattle {
    .name = "Alien",
    .window = { .title = "battle", .border = Border::None, .width = 12000, .height = 9000 },
    .widgets = {
        { WidgetKind::CommandButton, "Command2", { .left = 0, .top = 0, .width = 1000, .height = 500 } },
        { WidgetKind::Image, "Image16", { .left = 2000, .top = 0, .width = 500, .height = 500 } },
        { WidgetKind::Timer, "Timer1", { .enabled = false, .interval = 3000 } },
        { WidgetKind::Label, "Label1", { .left = 0, .top = 2000, .width = 1000, .height = 500 } },
        { WidgetKind::MediaPlayer, "MMControl1", { .visible = false } },
        { WidgetKind::MediaPlayer, "MMControl2", { .visible = false } },
        { WidgetKind::MediaPlayer, "MMControl3", { .visible = false } },
    },
    .handlers = {
        { "Command2", Event::Click,
            +[](Runtime& rt) {
                rt.widget("Alien", "Timer1").set_enabled(true);
                PlaySound(rt, "Alien", "MMControl2", "16.wav", Notify::Off);
            } },
        { "Image16", Event::Click,
            +[](Runtime& rt) {
                rt.widget("Alien", "Timer1").set_enabled(false);
                CloseSound(rt, "Alien", "MMControl2");
                PlaySound(rt, "Alien", "MMControl1", "applause.wav", Notify::Off);
                rt.widget("Alien", "Label1").set_caption("won");
            } },
        { "Timer1", Event::Timer,
            +[](Runtime& rt) {
                rt.widget("Alien", "Timer1").set_enabled(false);
                CloseSound(rt, "Alien", "MMControl2");
                PlaySound(rt, "Alien", "MMControl3", "offworldact.wav", Notify::Off);
                rt.widget("Alien", "Label1").set_caption("lost");
            } },
        { kForm, Event::Unload,
            +[](Runtime& rt) {
                CloseSound(rt, "Alien", "MMControl1");
                CloseSound(rt, "Alien", "MMControl2");
                CloseSound(rt, "Alien", "MMControl3");
            } },
    },
};

// The hub: its music starts when it is created and stops when it unloads.
inline const ScreenDefinition kHub {
    .name = "vyber",
    .window = { .title = "hub", .border = Border::Fixed, .width = 12000, .height = 9000 },
    .widgets = {
        { WidgetKind::MediaPlayer, "MMControl1", { .visible = false } },
    },
    .handlers = {
        { kForm, Event::Load, +[](Runtime& rt) { PlaySound(rt, "vyber", "MMControl1", "oldfield.mid", Notify::Off); } },
        { kForm, Event::Unload, +[](Runtime& rt) { CloseSound(rt, "vyber", "MMControl1"); } },
    },
};

// A screen whose sound plays from its creation and that has no Unload
// handler to close it: only destroying the screen stops it.
inline const ScreenDefinition kForgetful {
    .name = "autodestruction",
    .window = { .title = "boom", .border = Border::Fixed, .width = 6000, .height = 4000 },
    .widgets = {
        { WidgetKind::MediaPlayer, "MMControl2", { .visible = false } },
    },
    .handlers = {
        { kForm, Event::Load,
            +[](Runtime& rt) { PlaySound(rt, "autodestruction", "MMControl2", "Explode.wav", Notify::Off); } },
    },
};

inline ScreenCatalog sound_catalog()
{
    ScreenCatalog catalog;
    catalog.add(kBattle);
    catalog.add(kHub);
    catalog.add(kForgetful);
    return catalog;
}

} // namespace valdrin::sound_test
