#!/usr/bin/python3
"""The page played in headless Chromium, as a player would: Click to play,
the splash, then the menu, Start Game clicked at its place on the canvas,
the gun screen, a gun and the hub, whose song is heard, played by
FluidSynth; a hidden page pauses and keeps the game; the hub's close box
ends the game, and the next visit brings
the hub back, where a password typed on the keyboard (an M in it is the
text's, not the mute key) opens a world, and a text copied out and a
password pasted in go through the system's clipboard. Nothing on the
console all along.

page_test.py PAGE_DIR SERVER_JS"""
import json
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.chrome.service import Service

# Where Start Game's middle is in the menu's client area, as fractions: the
# button spans the window's width, 960 to 1455 twips down a 3180-twip area.
START_GAME = (0.5, (960 + 495 / 2) / 3180)
# ZEFGUN's middle in the gun screen's 5580 x 3555-twip client area.
ZEFGUN = ((120 + 2415 / 2) / 5580, (240 + 495 / 2) / 3555)
# The hub's "Password" in its 3630 x 5595-twip client area.
PASSWORD = ((1200 + 1215 / 2) / 3630, (4200 + 375 / 2) / 5595)
# The forest's password, and what the password screen says to it.
FOREST = "hisdgc dddzmbyd"
FOREST_OPEN = "OK, YOU HAVE FOREST WORLD COMPLETE"
ANIMAL = "Biyvrj Ightcxfp"
ANIMAL_OPEN = "OK, YOU HAVE ANIMAL WORLD COMPLETE"
# The desktop behind the windows, and the banner of a paused game.
DESKTOP = [0, 128, 128]
BANNER = [0, 0, 128]


def fail(message, driver=None):
    print(f"FAIL: {message}")
    if driver is not None:
        print("windows:", json.dumps(driver.execute_script("return window.valdrinWindows()")))
        print("trace (last lines):")
        for line in driver.execute_script("return (window.valdrinTrace || []).slice(-60)"):
            print("  ", json.dumps(line))
        print("console:", json.dumps(driver.get_log("browser"))[:4000])
    sys.exit(1)


def check_console_quiet(driver):
    """Normal play leaves no error or warning on the console."""
    problems = [entry for entry in driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
    if problems:
        fail(f"console: {json.dumps(problems)}")


def wait_for(what, test, seconds, driver):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    fail(f"no {what} within {seconds} s", driver)


def start_server(page, server_js, log=None):
    """The page served on a free port; with `log`, each request written there."""
    server = subprocess.Popen(["node", server_js, page, "0"] + ([log] if log else []), stdout=subprocess.PIPE, text=True)
    # The server says its address at once; a bounded wait for the line.
    line = ""
    end = time.monotonic() + 10
    while time.monotonic() < end and not line.startswith("serving "):
        line = server.stdout.readline()
        if not line and server.poll() is not None:
            break
    if not line.startswith("serving "):
        server.kill()
        fail("the page's server did not start")
    return server, line.split()[1]


def start_chromium():
    """Headless Chromium as the page's tests drive it: sound only after a
    gesture, as a player's browser, and the console kept for checking."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1024,768",
                     "--autoplay-policy=user-gesture-required"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(20)
    driver.set_script_timeout(10)
    return driver


def windows(driver):
    return driver.execute_script("return window.valdrinWindows()")


def window_named(driver, name):
    return next((w for w in windows(driver) if w["name"] == name), None)


def traced(driver, ev, screen):
    return any(line.get("ev") == ev and line.get("screen") == screen
               for line in driver.execute_script("return window.valdrinTrace"))


def pixel(driver, x, y, where="page"):
    """The canvas's own pixel at a point of the page, or of the canvas's own pixels."""
    return driver.execute_script("""
        const c = document.getElementById('surface'), r = c.getBoundingClientRect();
        const page = arguments[2] === 'page';
        const px = page ? Math.floor((arguments[0] - r.left) * c.width / r.width) : arguments[0];
        const py = page ? Math.floor((arguments[1] - r.top) * c.height / r.height) : arguments[1];
        // Read from a copy, so that the page's own canvas is never read back.
        const copy = document.createElement('canvas');
        copy.width = copy.height = 1;
        const g = copy.getContext('2d', { willReadFrequently: true });
        g.drawImage(c, px, py, 1, 1, 0, 0, 1, 1);
        return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));""", x, y, where)


def click_at(driver, x, y):
    actions = ActionChains(driver)
    actions.w3c_actions.pointer_action.move_to_location(int(x), int(y)).click()
    actions.perform()


def tap_at(driver, x, y):
    finger = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
    finger.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
    finger.perform()


def click_in(driver, window, fractions, click=click_at):
    client = window["client"]
    click(driver, client["x"] + client["width"] * fractions[0], client["y"] + client["height"] * fractions[1])


def press(driver, key):
    ActionChains(driver).send_keys(key).perform()


def click_to_play(driver):
    play = driver.find_element(By.ID, "play")
    wait_for("Click to play", lambda: play.is_enabled() and play.text == "Click to play", 20, driver)
    ActionChains(driver).move_to_element(play).click().perform()


def main():
    page, server_js = sys.argv[1], sys.argv[2]
    server, address = start_server(page, server_js)
    driver = start_chromium()
    try:
        driver.get(address + "?trace")
        click_to_play(driver)

        splash = wait_for("splash", lambda: window_named(driver, "start1"), 10, driver)
        if not traced(driver, "show", "start1"):
            fail("the splash is shown but not in the trace", driver)
        middle = (splash["client"]["x"] + splash["client"]["width"] / 2,
                  splash["client"]["y"] + splash["client"]["height"] / 2)
        if pixel(driver, *middle) == DESKTOP:
            fail("the splash is not drawn", driver)

        menu = wait_for("menu", lambda: window_named(driver, "Menu"), 10, driver)
        if not traced(driver, "show", "Menu"):
            fail("the menu is shown but not in the trace", driver)
        client = menu["client"]
        x = client["x"] + client["width"] * START_GAME[0]
        y = client["y"] + client["height"] * START_GAME[1]
        # The button's face is drawn there, and the menu's own pointer shows over it.
        if pixel(driver, x, y) == DESKTOP:
            fail("Start Game is not drawn", driver)
        actions = ActionChains(driver)
        actions.w3c_actions.pointer_action.move_to_location(int(x), int(y))
        actions.perform()
        cursor = driver.execute_script("return document.getElementById('surface').style.cursor")
        if not cursor.startswith("url("):
            fail(f"the menu's pointer is not shown over it: {cursor!r}", driver)
        click_at(driver, x, y)

        guns = wait_for("gun screen", lambda: window_named(driver, "vybguner"), 10, driver)
        if window_named(driver, "Menu"):
            fail("the menu stays after Start Game", driver)
        if not traced(driver, "event", "Menu"):
            fail("Start Game's click is not in the trace", driver)

        # A gun, tapped with a finger, and the hub; P holds the game with a
        # banner across the surface, and P again lets it go on.
        click_in(driver, guns, ZEFGUN, click=tap_at)
        hub = wait_for("hub", lambda: window_named(driver, "vyber"), 10, driver)
        # The hub's song, played by FluidSynth after the real click, is heard.
        wait_for("FluidSynth playing the songs",
                 lambda: driver.execute_script("return window.valdrinMusicEngine()") == "fluidsynth", 15, driver)
        wait_for("the hub's song heard", lambda: driver.execute_script("return window.valdrinAudioLevel()") > 0.001,
                 15, driver)
        height = driver.execute_script("return document.getElementById('surface').height")
        left_middle = (3, height // 2, "canvas")
        before = pixel(driver, *left_middle)
        press(driver, "p")
        wait_for("pause banner", lambda: pixel(driver, *left_middle) == BANNER, 5, driver)
        press(driver, "p")
        wait_for("banner gone", lambda: pixel(driver, *left_middle) == before, 5, driver)

        # Hidden, as behind another tab, the page pauses the game; shown
        # again, the game goes on, the timers with the time they had left.
        def show_page(hidden):
            driver.execute_script(
                "Object.defineProperty(document, 'hidden', { value: arguments[0], configurable: true });"
                "document.dispatchEvent(new Event('visibilitychange'));", hidden)
        pauses = sum(1 for line in driver.execute_script("return window.valdrinTrace") if line.get("ev") == "pause")
        if driver.execute_script("return localStorage.getItem('valdrin.session')") is not None:
            fail("a game is kept before the hub has been there 30 s, gone or hidden", driver)
        show_page(True)
        # A hidden page may be closed without another word: the hub is kept at once.
        kept = driver.execute_script("return localStorage.getItem('valdrin.session')")
        if not kept or "vyber" not in kept:
            fail("the hub is not kept when the page is hidden", driver)
        wait_for("paused while hidden", lambda: sum(
            1 for line in driver.execute_script("return window.valdrinTrace") if line.get("ev") == "pause") > pauses,
            5, driver)
        hub_ticks = len(driver.execute_script("return window.valdrinTrace"))
        time.sleep(0.5)
        if len(driver.execute_script("return window.valdrinTrace")) != hub_ticks:
            fail("the hub's timers ticked while the page was hidden", driver)
        show_page(False)
        wait_for("going on when shown", lambda: any(
            line.get("ev") == "resume" for line in driver.execute_script("return window.valdrinTrace")[hub_ticks:]),
            5, driver)

        # The hub's close box ends the game, kept as it stood.
        driver.execute_script("localStorage.removeItem('valdrin.session')")
        close = hub["close"]
        click_at(driver, close["x"] + close["width"] / 2, close["y"] + close["height"] / 2)
        wait_for("the end", lambda: driver.find_element(By.ID, "ended").is_displayed(), 10, driver)
        kept = driver.execute_script("return localStorage.getItem('valdrin.session')")
        if not kept or "vyber" not in kept:
            fail("the game is not kept with its hub when the hub is closed", driver)

        # The next visit begins at the hub, with no splash.
        driver.get(address + "?trace")
        click_to_play(driver)
        wait_for("hub brought back", lambda: window_named(driver, "vyber"), 10, driver)
        if window_named(driver, "start1") or traced(driver, "create", "start1"):
            fail("the splash shows although a game was kept", driver)

        click_in(driver, window_named(driver, "vyber"), PASSWORD)
        wait_for("password screen", lambda: window_named(driver, "Pass"), 10, driver)
        press(driver, FOREST)
        wait_for("the forest's password taken", lambda: any(
            line.get("ev") == "set" and line.get("screen") == "Pass" and line.get("value") == FOREST_OPEN
            for line in driver.execute_script("return window.valdrinTrace")), 10, driver)

        # The system's clipboard, through the page's copy and paste events:
        # a text selected and copied out, and a password pasted over it.
        def select_all():
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).perform()
        select_all()
        press(driver, "xyz")
        select_all()
        copied = driver.execute_script("""
            const data = new DataTransfer();
            document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
            return data.getData('text/plain');""")
        if copied != "xyz":
            fail(f"the selected text is not copied to the system's clipboard: {copied!r}", driver)
        driver.execute_script("""
            const data = new DataTransfer();
            data.setData('text/plain', arguments[0]);
            document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));""",
            ANIMAL)
        wait_for("the pasted password taken", lambda: any(
            line.get("ev") == "set" and line.get("screen") == "Pass" and line.get("value") == ANIMAL_OPEN
            for line in driver.execute_script("return window.valdrinTrace")), 10, driver)

        check_console_quiet(driver)
        print("the page plays from Click to play to the hub, brings the hub back and takes a password, typed or pasted")
    finally:
        driver.quit()
        server.kill()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
