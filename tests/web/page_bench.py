#!/usr/bin/python3
"""Figures of the page in headless Chromium, beside a bare Emscripten page
(tests/web/bare/: wasm, one frame on a canvas of the game's first frame's
size, then woken by the idle hub's timers) opened in the same browser:

- what the page weighs, file by file and gzipped (-9), and what a visit to
  the hub fetches, from the server's log;
- navigation to the first frame, the bare page's beside the splash's, the
  game's with Click to play clicked as soon as it can be and also less that
  wait for the click (the figure compared: the page's own work);
- the CPU time of all the browser's processes over an idle spell, the
  bare page's beside the hub's left alone, and the hub's again with its
  sound held, which tells what the songs cost;
- how long frames take to make and to draw, from the splash to the hub.

Each round opens the bare page, then the game, each in a tab of its own;
after a first visit of the game that finds its first frame's size, the
figures are the rounds' medians. It prints; nothing fails on a figure.

After scripts/web.sh, which builds both pages:
    tests/web/page_bench.py build-web/page web/serve.js
  [--bare DIR]     the bare page's folder, build-web/bare beside the page by default
  [--rounds N]     3 by default
  [--idle SECONDS] each idle spell, 30 by default
About 6 minutes with the defaults."""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

# No __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import START_GAME, ZEFGUN, click_in, start_server, wait_for, window_named  # noqa: E402

# Set before the game's own scripts run: when the wasm is ready, when Click
# to play can be clicked, when it is, and each frame the page draws (the
# first one is the splash's). The page's scripts have run by
# DOMContentLoaded, so Valdrin and Module are there, and the wasm is not
# ready yet.
MEASURE = """
window.figures = { draw: [], step: [], bytes: [], wasm: null, ready: null, clicked: null, first: null };
document.addEventListener('DOMContentLoaded', () => {
  const wasmReady = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => { figures.wasm = performance.now(); wasmReady(); };
  const play = document.getElementById('play');
  const ready = () => { if (figures.ready === null && !play.disabled) figures.ready = performance.now(); };
  new MutationObserver(ready).observe(play, { attributes: true });
  window.addEventListener('click', (e) => {
    if (e.target === play && figures.clicked === null) figures.clicked = performance.now();
  }, true);
  const draw = Valdrin.draw;
  Valdrin.draw = (frame) => {
    const t = performance.now();
    draw(frame);
    const end = performance.now();
    figures.draw.push(end - t);
    figures.bytes.push(frame.length);
    if (figures.first === null) figures.first = end;
  };
});
"""
# Once the game has stepped: the export's first call puts itself in place
# of its stub, which would undo a wrapper set before.
MEASURE_STEPS = """
const step = Module._valdrin_step;
Module._valdrin_step = () => { const t = performance.now(); const r = step(); figures.step.push(performance.now() - t); return r; };
"""
# Resolves once Click to play can be clicked, at once if it already can.
PLAY_READY = """
const done = arguments[arguments.length - 1];
const play = document.getElementById('play');
if (!play.disabled) { done(); return; }
new MutationObserver((_, watch) => { if (!play.disabled) { watch.disconnect(); done(); } })
  .observe(play, { attributes: true });
"""


def summary(values):
    values = sorted(values)
    return (f"n={len(values)} median={statistics.median(values):.2f} "
            f"p90={values[int(len(values) * 0.9)]:.2f} max={values[-1]:.2f}")


def median(values):
    return statistics.median(values)


def rounds_of(values, form="{:.0f}"):
    return ", ".join(form.format(v) for v in values)


def gzipped_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9, mtime=0))


def folder_sizes(folder):
    """Bytes and gzipped bytes of every file under `folder`."""
    raw = packed = 0
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            raw += os.path.getsize(path)
            packed += gzipped_size(path)
    return raw, packed


class RequestLog:
    """What a page's server served, from its log, a visit at a time."""

    def __init__(self, folder, path):
        self.folder, self.path, self.at = folder, path, 0
        open(path, "w").close()

    def mark(self):
        self.at = os.path.getsize(self.path)

    def since_mark(self):
        """Each file served since the mark, by path, in the order asked for."""
        with open(self.path) as f:
            f.seek(self.at)
            return [line.split(" ", 1)[1].rstrip("\n") for line in f if line.startswith("200 ")]

    def weigh(self, paths):
        files = [os.path.join(self.folder, p) for p in paths]
        return len(files), sum(os.path.getsize(f) for f in files), sum(gzipped_size(f) for f in files)


# --- The browser's processes --------------------------------------------------

TICKS = os.sysconf("SC_CLK_TCK")


def process_table():
    """{pid: (ppid, start time, CPU ticks)} of every process now."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name may hold spaces and brackets: the fields follow the last ')'.
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), int(fields[19]), int(fields[11]) + int(fields[12]))
    return table


def process_kind(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            # Chromium rewrites its title there, which may join the arguments with spaces.
            args = f.read().decode(errors="replace").replace("\0", " ").split()
    except OSError:
        return "gone"
    kind = next((a.split("=", 1)[1] for a in args if a.startswith("--type=")), "browser")
    sub = next((a.split("=", 1)[1] for a in args if a.startswith("--utility-sub-type=")), None)
    return f"{kind} {sub.split('.')[0]}" if sub else kind


def browser_processes(root):
    """{(pid, start time): (kind, CPU ticks)} of every process under `root`, not `root` itself."""
    table = process_table()
    children = {}
    for pid, (ppid, _, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    found, todo = {}, list(children.get(root, []))
    while todo:
        pid = todo.pop()
        _, start, ticks = table[pid]
        found[(pid, start)] = (process_kind(pid), ticks)
        todo.extend(children.get(pid, []))
    return found


def cpu_over(driver, seconds, counters_js=None):
    """CPU seconds of the browser's processes over `seconds` of the page left
    alone, by kind of process, with what `counters_js` counted meanwhile."""
    root = driver.service.process.pid
    before = browser_processes(root)
    counted = driver.execute_script(counters_js) if counters_js else None
    time.sleep(seconds)
    after = browser_processes(root)
    if counters_js:
        counted = [b - a for a, b in zip(counted, driver.execute_script(counters_js))]
    by_kind = {}
    for key, (kind, ticks) in after.items():
        used = ticks - before[key][1] if key in before else ticks
        by_kind[kind] = by_kind.get(kind, 0) + used / TICKS
    gone = [key for key in before if key not in after]
    return sum(by_kind.values()), by_kind, counted, len(gone)


# --- The visits ---------------------------------------------------------------

def new_tab(driver):
    """A fresh tab for the next page, the last one closed with its renderer."""
    old = driver.current_window_handle
    driver.switch_to.new_window("tab")
    new = driver.current_window_handle
    driver.switch_to.window(old)
    driver.close()
    driver.switch_to.window(new)
    time.sleep(1)


def visit_bare(driver, address, size, idle):
    new_tab(driver)
    driver.get(f"{address}?w={size[0]}&h={size[1]}")
    end = time.monotonic() + 20
    while not driver.execute_script("return window.bareFirstFrame !== undefined"):
        if time.monotonic() > end:
            sys.exit("FAIL: the bare page drew nothing within 20 s")
        time.sleep(0.05)
    first = driver.execute_script("return window.bareFirstFrame - performance.getEntriesByType('navigation')[0].startTime")
    drawn = driver.execute_script("const c = document.getElementById('surface'); return [c.width, c.height]")
    if drawn != list(size):
        sys.exit(f"FAIL: the bare page's canvas is {drawn}, not {list(size)}")
    time.sleep(2)
    cpu, by_kind, (wakes,), gone = cpu_over(driver, idle, "return [Module._bare_wakes()]")
    return {"first": first, "cpu": cpu, "by_kind": by_kind, "wakes": wakes / idle, "gone": gone}


def visit_game(driver, address, idle):
    """To the hub, from a new game, and left alone there."""
    new_tab(driver)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MEASURE})
    driver.get(address + "?new")
    play = driver.find_element(By.ID, "play")
    driver.set_script_timeout(20)
    driver.execute_async_script(PLAY_READY)
    ActionChains(driver).move_to_element(play).click().perform()
    wait_for("splash", lambda: window_named(driver, "start1"), 10, driver)
    size = driver.execute_script("const c = document.getElementById('surface'); return [c.width, c.height]")
    driver.execute_script(MEASURE_STEPS)
    menu = wait_for("menu", lambda: window_named(driver, "Menu"), 10, driver)
    click_in(driver, menu, START_GAME)
    guns = wait_for("gun screen", lambda: window_named(driver, "vybguner"), 10, driver)
    click_in(driver, guns, ZEFGUN)
    wait_for("hub", lambda: window_named(driver, "vyber"), 10, driver)
    figures = driver.execute_script("return window.figures")
    result = {"size": size, "figures": figures}
    if idle:
        time.sleep(2)
        counters = "return [figures.step.length, figures.draw.length]"
        result["cpu"], result["by_kind"], (steps, frames), result["gone"] = cpu_over(driver, idle, counters)
        result["steps"], result["frames"] = steps / idle, frames / idle
        result["figures"] = driver.execute_script("return window.figures")
        # The same, the page's sound held: what is left is the game's own.
        driver.execute_script("Valdrin.soundHold(true)")
        # The browser is busy for a second or two after the sound stops.
        time.sleep(5)
        result["quiet_cpu"], result["quiet_by_kind"], _, _ = cpu_over(driver, idle)
    return result


def main():
    arguments = argparse.ArgumentParser(description="Figures of the page beside a bare Emscripten page.")
    arguments.add_argument("page")
    arguments.add_argument("server_js")
    arguments.add_argument("--bare", help="the bare page's folder (build-web/bare beside the page by default)")
    arguments.add_argument("--rounds", type=int, default=3)
    arguments.add_argument("--idle", type=float, default=30)
    options_given = arguments.parse_args()
    page, server_js, idle = options_given.page, options_given.server_js, options_given.idle
    bare = options_given.bare or os.path.join(os.path.dirname(os.path.abspath(page)), "bare")
    if not os.path.exists(os.path.join(bare, "bare.wasm")):
        sys.exit(f"FAIL: no bare page in {bare} (scripts/web.sh builds it; --bare DIR names another)")

    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in ("valdrin-game.wasm", "valdrin-game.js", "valdrin.js")}
    total, total_gz = folder_sizes(page)
    logs = tempfile.mkdtemp(prefix="page-bench-")
    game_log, bare_log = RequestLog(page, os.path.join(logs, "page.log")), RequestLog(bare, os.path.join(logs, "bare.log"))
    server, address = start_server(page, server_js, game_log.path)
    bare_server, bare_address = start_server(bare, server_js, bare_log.path)
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,900"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        # A first visit of each, unmeasured: the game's tells the size of its first frame.
        size = visit_game(driver, address, 0)["size"]
        visit_bare(driver, bare_address, size, 0.1)
        bares, games = [], []
        for _ in range(options_given.rounds):
            bare_log.mark()
            bares.append(visit_bare(driver, bare_address, size, idle))
            bare_fetched = bare_log.since_mark()
            game_log.mark()
            games.append(visit_game(driver, address, idle))
            game_fetched = game_log.since_mark()
    finally:
        driver.quit()
        for s in (server, bare_server):
            s.kill()
            s.wait(timeout=10)

    n, raw, packed = game_log.weigh(game_fetched)
    sf2 = [p for p in game_fetched if p.endswith(".sf2")]
    _, sf2_raw, sf2_packed = game_log.weigh(sf2)
    bn, braw, bpacked = bare_log.weigh(bare_fetched)
    shutil.rmtree(logs)
    print(f"page: {total / 1024:.0f} KiB in all, {total_gz / 1024:.0f} KiB gzipped -9 file by file; "
          + ", ".join(f"{k} {v / 1024:.0f} KiB" for k, v in sizes.items()))
    print(f"fetched on the way to the hub and there: {n} files, {raw / 1024:.0f} KiB, {packed / 1024:.0f} KiB gzipped "
          f"(of which the soundfont {sf2_raw / 1024:.0f} KiB, {sf2_packed / 1024:.0f} KiB gzipped)")
    print(f"bare page fetched: {bn} files, {braw / 1024:.1f} KiB, {bpacked / 1024:.1f} KiB gzipped")
    print(f"{len(games)} rounds (the bare page, then the game, each in a new tab), medians, the rounds' figures after them; "
          f"first frame {size[0]} x {size[1]}")

    bare_first = median([b["first"] for b in bares])
    ready = [g["figures"]["ready"] for g in games]
    wasm = [g["figures"]["wasm"] or float("nan") for g in games]
    wait = [g["figures"]["clicked"] - g["figures"]["ready"] for g in games]
    after_click = [g["figures"]["first"] - g["figures"]["clicked"] for g in games]
    raw_first = [g["figures"]["first"] for g in games]
    own_first = [f - w for f, w in zip(raw_first, wait)]
    print("navigation to the first frame (ms):")
    print(f"  bare page: {bare_first:.0f} ({rounds_of([b['first'] for b in bares])})")
    print(f"  game, Click to play clicked as soon as it can be: {median(raw_first):.0f} ({rounds_of(raw_first)}): "
          f"Click to play ready at {median(ready):.0f} (its wasm ready at {median(wasm):.0f}), "
          f"clicked {median(wait):.0f} later, "
          f"first frame {median(after_click):.0f} after the click")
    print(f"  Click to play to the first frame: {median(after_click):.1f} ({rounds_of(after_click, '{:.1f}')})")
    print(f"  game, less the wait for the click (compared): {median(own_first):.0f} ({rounds_of(own_first)})")
    print(f"  game / bare: {median(own_first) / bare_first:.2f}x (goal <= 1.5x); "
          f"with the wait for the click {median(raw_first) / bare_first:.2f}x")

    bare_cpu = median([b["cpu"] for b in bares])
    game_cpu = median([g["cpu"] for g in games])
    quiet_cpu = median([g["quiet_cpu"] for g in games])
    print(f"idle {idle:.0f} s, CPU time of all the browser's processes (s):")
    print(f"  bare page, woken {median([b['wakes'] for b in bares]):.1f} times/s: {bare_cpu:.2f} "
          f"({rounds_of([b['cpu'] for b in bares], '{:.2f}')})")
    print(f"  game at the hub, {median([g['steps'] for g in games]):.1f} steps/s, "
          f"{median([g['frames'] for g in games]):.1f} frames/s: {game_cpu:.2f} ({rounds_of([g['cpu'] for g in games], '{:.2f}')})")
    print(f"  game / bare: {game_cpu / bare_cpu:.2f}x (goal <= 1.2x)")
    print(f"  game at the hub, its sound held: {quiet_cpu:.2f} ({rounds_of([g['quiet_cpu'] for g in games], '{:.2f}')}); "
          f"/ bare: {quiet_cpu / bare_cpu:.2f}x")
    for name, runs in (("bare page", [b["by_kind"] for b in bares]), ("game", [g["by_kind"] for g in games]),
                       ("game, sound held", [g["quiet_by_kind"] for g in games])):
        used = {k: median([r.get(k, 0) for r in runs]) for k in {k for r in runs for k in r}}
        kinds = sorted((k for k in used if used[k] >= 0.005), key=lambda k: -used[k])
        print(f"  by process, {name}: " + ", ".join(f"{k} {used[k]:.2f}" for k in kinds))
    gone = sum(b["gone"] for b in bares) + sum(g["gone"] for g in games)
    if gone:
        print(f"  ({gone} processes ended during the idle spells; their time then is not counted)")

    draw = [t for g in games for t in g["figures"]["draw"]]
    step = [t for g in games for t in g["figures"]["step"]]
    frame_bytes = [b for g in games for b in g["figures"]["bytes"]]
    print(f"frame drawn by the page (ms): {summary(draw)}")
    print(f"step, the game's side with its frame (ms): {summary(step)}")
    print(f"frame JSON (bytes): median={statistics.median(frame_bytes):.0f} max={max(frame_bytes)}")


if __name__ == "__main__":
    main()
