#!/usr/bin/python3
"""The web bundle as a host gets it: one top folder holding the page and
nothing of the build's, unpacked into an empty folder and served by
Python's plain static server under a path of its own, so that a path the
page names from the server's root would be missed. Played in headless
Chromium from Click to play to the menu, whose song FluidSynth plays, with
nothing on the console.

web_bundle.py ZIP VERSION"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from page_test import check_console_quiet, click_to_play, fail, start_chromium, traced, \
    wait_for, window_named  # noqa: E402

# What the page loads before Click to play, and the songs' synthesiser after.
NEEDED = ["index.html", "valdrin.js", "music.js", "valdrin.css", "valdrin-game.js", "valdrin-game.wasm",
          "files.json", "pictures.pack", "version.json", "icon.png", "favicon.ico", "music/TimGM6mb-songs.sf2",
          "fonts/LiberationSans-Regular.woff2"]
# The build's and the developer's files, which a host has no use for.
UNWANTED = ["serve.js", "package.json", "package-lock.json", "node_modules/", ".py", "CMake", ".cmake", "tests/",
            ".map"]


def check_entries(bundle, top):
    names = bundle.namelist()
    outside = [n for n in names if not n.startswith(top + "/")]
    if outside:
        fail(f"entries outside {top}/: {outside[:5]}")
    for name in NEEDED:
        if f"{top}/{name}" not in names:
            fail(f"no {name} in the bundle")
    unwanted = [n for n in names if any(u in n for u in UNWANTED)]
    if unwanted:
        fail(f"files the page does not need: {unwanted}")
    if names != sorted(names):
        fail("the entries are not in a fixed order")
    files = json.loads(bundle.read(f"{top}/files.json"))
    for kind, folder in (("pointers", "pointers"), ("sounds", "sounds"), ("music", "sounds")):
        for name in files[kind]:
            if f"{top}/{folder}/{name}" not in names:
                fail(f"files.json names {folder}/{name}, which is not in the bundle")
    # The pictures come in one file: a 4-byte length, a JSON index, the bytes.
    pack = bundle.read(f"{top}/pictures.pack")
    length = int.from_bytes(pack[:4], "little")
    index = json.loads(pack[4:4 + length])
    if 4 + length + sum(size for _, size in index) != len(pack):
        fail("pictures.pack is not as long as its index says")
    packed = {name for name, _ in index}
    for name in files["pictures"]:
        if name not in packed:
            fail(f"files.json names the picture {name}, which is not in pictures.pack")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_server(folder, log):
    """Python's static server on a free port; a port taken meanwhile is tried again."""
    for _ in range(5):
        port = free_port()
        server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)],
                                  cwd=folder, stdout=log, stderr=subprocess.STDOUT)
        end = time.monotonic() + 10
        while time.monotonic() < end and server.poll() is None:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=2):
                    return server, port
            except OSError:
                time.sleep(0.1)
        server.kill()
        server.wait(timeout=10)
    fail("Python's http.server did not start")


def main():
    path, version = sys.argv[1], sys.argv[2]
    top = f"valdrin-web-{version}"
    with zipfile.ZipFile(path) as bundle:
        check_entries(bundle, top)
        if json.loads(bundle.read(f"{top}/version.json"))["version"] != version:
            fail(f"the page's version.json is not {version}")
        with tempfile.TemporaryDirectory() as folder:
            bundle.extractall(folder)
            with open(os.path.join(folder, "server.log"), "w") as log:
                server, port = start_server(folder, log)
                try:
                    play(f"http://127.0.0.1:{port}/{top}/")
                finally:
                    server.kill()
                    server.wait(timeout=10)
    print(f"web_bundle: {os.path.basename(path)} played from Python's http.server to the menu with its song")


def play(address):
    # The game's wasm is compiled as it streams in only when the server
    # says what it is; otherwise the browser warns on the console.
    with urllib.request.urlopen(address + "valdrin-game.wasm", timeout=10) as response:
        if response.headers.get_content_type() != "application/wasm":
            fail(f"the server gives the wasm as {response.headers.get_content_type()}")
    driver = start_chromium()
    try:
        driver.get(address + "?trace")
        click_to_play(driver)
        wait_for("splash", lambda: window_named(driver, "start1"), 10, driver)
        wait_for("menu", lambda: window_named(driver, "Menu"), 10, driver)
        if not traced(driver, "show", "Menu"):
            fail("the menu is shown but not in the trace", driver)
        wait_for("FluidSynth playing the songs",
                 lambda: driver.execute_script("return window.valdrinMusicEngine()") == "fluidsynth", 15, driver)
        wait_for("the menu's song heard",
                 lambda: driver.execute_script("return window.valdrinAudioLevel()") > 0.001, 15, driver)
        check_console_quiet(driver)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
