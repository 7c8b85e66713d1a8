// The least a page of ours can be, for the page's benchmark to hold the game
// against: wasm started, one frame drawn on a canvas the size of the game's
// first, then woken by the idle hub's two timers as the game's page is woken,
// one setTimeout to the next deadline at a time. No sound, no pictures.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>

// clang-format off
// The canvas's size comes in the address (?w=800&h=600): the game's first
// frame is as large as the page lets it be, which the benchmark finds out.
EM_JS(void, bare_draw, (), {
    const canvas = document.getElementById('surface');
    const params = new URLSearchParams(location.search);
    canvas.width = Number(params.get('w')) || 800;
    canvas.height = Number(params.get('h')) || 600;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#008080';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = '#c0c0c0';
    ctx.fillRect(canvas.width / 4, canvas.height / 4, canvas.width / 2, canvas.height / 2);
    window.bareFirstFrame = performance.now();
});
// clang-format on

namespace {

// The hub's timers that run while it is left alone: the shop's gate (26 ms)
// and the all-worlds bonus (111 ms).
struct Tick {
    double interval;
    double next;
};
Tick ticks[] = { { 26, 0 }, { 111, 0 } };
int wakes = 0;

// As the game's step: the due ticks, each next one a full interval on, and
// a wait until the earliest; the page's clock in whole milliseconds.
void wake(void*)
{
    ++wakes;
    const double now = std::floor(emscripten_get_now());
    double next = INFINITY;
    for (Tick& t : ticks) {
        if (t.next <= now) {
            t.next += t.interval;
            if (t.next <= now)
                t.next = now + t.interval;
        }
        next = std::min(next, t.next);
    }
    emscripten_set_timeout(wake, std::max(0.0, next - now), nullptr);
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int bare_wakes() { return wakes; }

int main()
{
    bare_draw();
    const double now = std::floor(emscripten_get_now());
    for (Tick& t : ticks)
        t.next = now + t.interval;
    emscripten_set_timeout(wake, ticks[0].interval, nullptr);
}
