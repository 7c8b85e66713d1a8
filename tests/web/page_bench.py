#!/usr/bin/python3
"""Figures of the page in headless Chromium: what it loads, how long from
Click to play to the first frame, and how long frames take to make and to
draw, over the splash, the menu, the gun screen and the hub (steps from the
splash on).

page_bench.py PAGE_DIR SERVER_JS"""
import os
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import START_GAME, ZEFGUN, click_in, click_to_play, start_server, wait_for, window_named  # noqa: E402

MEASURE = """
window.figures = { draw: [], step: [], bytes: [], first: null };
const draw = Valdrin.draw;
Valdrin.draw = (frame) => {
  const t = performance.now();
  draw(frame);
  figures.draw.push(performance.now() - t);
  figures.bytes.push(frame.length);
  if (figures.first === null) figures.first = performance.now() - figures.clicked;
};
document.getElementById('play').addEventListener('click', () => { figures.clicked = performance.now(); }, true);
"""
# Once the game has stepped: the export's first call puts itself in place
# of its stub, which would undo a wrapper set before.
MEASURE_STEPS = """
const step = Module._valdrin_step;
Module._valdrin_step = () => { const t = performance.now(); const r = step(); figures.step.push(performance.now() - t); return r; };
"""


def summary(values):
    values = sorted(values)
    return (f"n={len(values)} median={statistics.median(values):.2f} "
            f"p90={values[int(len(values) * 0.9)]:.2f} max={values[-1]:.2f}")


def main():
    page, server_js = sys.argv[1], sys.argv[2]
    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in ("valdrin-game.wasm", "valdrin-game.js", "valdrin.js")}
    total = sum(os.path.getsize(os.path.join(root, f)) for root, _, files in os.walk(page) for f in files)
    server, address = start_server(page, server_js)
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,900"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        start = time.monotonic()
        driver.get(address + "?new")
        wait_for("wasm", lambda: driver.execute_script("return !!(window.Module && Module._valdrin_step)"), 20, driver)
        driver.execute_script(MEASURE)
        click_to_play(driver)
        loaded = time.monotonic() - start
        wait_for("splash", lambda: window_named(driver, "start1"), 10, driver)
        driver.execute_script(MEASURE_STEPS)
        menu = wait_for("menu", lambda: window_named(driver, "Menu"), 10, driver)
        click_in(driver, menu, START_GAME)
        guns = wait_for("gun screen", lambda: window_named(driver, "vybguner"), 10, driver)
        click_in(driver, guns, ZEFGUN)
        wait_for("hub", lambda: window_named(driver, "vyber"), 10, driver)
        time.sleep(1)
        figures = driver.execute_script("return window.figures")
        # The hub left alone: how often the game wakes, and how often it draws.
        before = driver.execute_script("return [figures.step.length, figures.draw.length]")
        time.sleep(5)
        after = driver.execute_script("return [figures.step.length, figures.draw.length]")
        print(f"page: {total / 1024:.0f} KiB in all; " + ", ".join(f"{k} {v / 1024:.0f} KiB" for k, v in sizes.items()))
        print(f"page open to Click to play done: {loaded:.2f} s (wall, headless)")
        print(f"Click to play to the first frame: {figures['first']:.1f} ms")
        print(f"frame drawn by the page (ms): {summary(figures['draw'])}")
        print(f"step, the game's side with its frame (ms): {summary(figures['step'])}")
        print(f"the hub left alone for 5 s: {(after[0] - before[0]) / 5:.1f} steps/s, "
              f"{(after[1] - before[1]) / 5:.1f} frames/s")
        print(f"frame JSON (bytes): median={statistics.median(figures['bytes']):.0f} max={max(figures['bytes'])}")
    finally:
        driver.quit()
        server.kill()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
