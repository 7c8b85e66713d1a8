#!/usr/bin/python3
"""A whole game on the page in headless Chromium, played only with pointer
and key events on the canvas: Click to play, the splash, the menu's Start
Game, a gun, the hub; the password for every world, four worlds completed by
it and the Animal world won creature by creature, the flying one too; the
bonus; the shop, where easy armour is bought; Mission 1 won; the deathmatch
won; the hub's Exit and the menu's Exit. Every creature is found where the
trace says it is: shown by its Visible, moved by its Left and Top. The trace
is checked in order at the end, and the console must stay quiet.

page_playthrough.py PAGE_DIR SERVER_JS"""
import json
import os
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import check_console_quiet, click_to_play, fail, press, start_chromium, start_server, \
    wait_for, window_named  # noqa: E402

# Each clicked screen's client area in twips, as its layout table has it.
FULL_SIZE = (12000, 9000)
CLIENT = {"Menu": (1800, 3180), "vybguner": (5580, 3555), "vyber": (3630, 5595), "Pass": (4680, 1485),
          "Shop": (5025, 3960), "Alien": FULL_SIZE, "water": FULL_SIZE, "forest": FULL_SIZE, "swamp": FULL_SIZE,
          "Animal": FULL_SIZE, "mise1": FULL_SIZE, "Match": FULL_SIZE}

# The password that opens every world's COMPLETE, and the answer to it.
EVERY_WORLD = "ktw htwlasbq"
EVERY_WORLD_OPEN = "CONGRATULATION, YOU HAVE ALL WORLD COMPLETE"

# Widgets clicked, as Left, Top, Width, Height in twips: the menu's Start
# Game and Exit, the first gun, the hub's buttons and mission picture.
MENU_START_GAME = (0, 960, 1815, 495)
MENU_EXIT = (0, 2400, 1815, 495)
GUNS_ZEFGUN = (120, 240, 2415, 495)
HUB_WORLDS = {"Alien": ("Command1", (0, 960, 1935, 495)), "water": ("Command2", (0, 1440, 1935, 495)),
              "forest": ("Command3", (0, 2880, 1935, 495)), "swamp": ("Command4", (0, 2400, 1935, 495)),
              "Animal": ("Command5", (0, 1920, 1935, 495))}
HUB_SHOP = (0, 4200, 1215, 375)
HUB_PASSWORD = (1200, 4200, 1215, 375)
HUB_EXIT = (2400, 4200, 1215, 375)
HUB_DEATHMATCH = (480, 3600, 2295, 495)
HUB_MISSION1 = (1920, 840, 1665, 915)
PASS_EXIT = (2400, 840, 1935, 495)
# Each world's COMPLETE (Command4).
WORLD_COMPLETE = {"Alien": (4440, 8160, 2295, 495), "water": (4680, 8160, 2175, 495),
                  "forest": (4800, 8160, 2175, 495), "swamp": (4560, 8160, 2175, 495),
                  "Animal": (4800, 8160, 2175, 495)}

# The Animal world as laid out: Start, and the sixteen creatures, 720 twips
# square, where they stand until the trace moves them; the last one flies.
ANIMAL_START = (4800, 2760, 2175, 495)
ANIMAL_SIZE = 720
ANIMAL_SPOTS = [(1560, 480), (2640, 3480), (6000, 1200), (2040, 5640), (8640, 3480), (10440, 2520), (9960, 1320),
                (1560, 2760), (8280, 480), (5040, 5520), (7320, 2760), (10080, 5640), (3720, 2640), (4200, 480),
                (3720, 5640), (240, 6240)]
FLIGHT_STEP = 211
ROUND_LOST = {"ev": "set", "screen": "Animal", "widget": "Label2", "prop": "Caption", "value": "MISSION FAILED!!"}

# The shop's easy armour BUY (Command1), and what the box says of it.
SHOP_EASY_ARMOUR = (3480, 840, 1335, 375)
EASY_ARMOUR_BOX = "YOU HAVE EASY ARMOR (+ 200)"

# Mission 1: Start, Paris among the first four, London among the next, COMPLETE.
MISSION_START = (5160, 7560, 1665, 675)
MISE1_PARIS = ("Image5", (840, 2280, 1500, 1425))
MISE1_LONDON = ("Image10", (9000, 4320, 1515, 1305))
MISE1_COMPLETE = (5160, 3840, 1695, 615)

# The deathmatch: Start, the six creatures in the order of the chase, the
# middle sign, OK.
MATCH_START = (5160, 7680, 1785, 615)
MATCH_CHASE = [("Image1", (120, 1200, 1575, 2055)), ("Image4", (3840, 5040, 1815, 2415)),
               ("Image5", (9960, 480, 1815, 2415)), ("Image6", (8400, 5040, 1815, 2415)),
               ("Image7", (1680, 960, 1815, 2415)), ("Image8", (360, 5040, 1815, 2415))]
MATCH_SIGN = (5160, 1920, 1665, 915)
MATCH_OK = (5160, 8280, 1785, 675)

HUB_BALANCE = {"ev": "set", "screen": "vyber", "widget": "Label3", "prop": "Caption"}

# The whole game in its order: each line found after the one before it.
IN_ORDER = [
    {"ev": "show", "screen": "start1"},
    {"ev": "show", "screen": "Menu"},
    {"ev": "event", "screen": "Menu", "widget": "Command1", "event": "Click"},
    {"ev": "show", "screen": "vybguner"},
    {"ev": "event", "screen": "vybguner", "widget": "Command1", "event": "Click"},
    {"ev": "show", "screen": "vyber"},
    {"ev": "show", "screen": "Pass"},
    {"ev": "set", "screen": "Pass", "widget": "Label1", "prop": "Caption", "value": EVERY_WORLD_OPEN},
    {"ev": "unload", "screen": "Pass"},
    {"ev": "set", "screen": "vyber", "widget": "Command1", "prop": "Caption", "value": "COMPLETE"},
    {"ev": "set", "screen": "vyber", "widget": "Command4", "prop": "Caption", "value": "COMPLETE"},
    {"ev": "show", "screen": "Animal"},
    {"ev": "event", "screen": "Animal", "widget": "Image1", "event": "Click"},
    {"ev": "event", "screen": "Animal", "widget": "Image15", "event": "Click"},
    {"ev": "set", "screen": "Animal", "widget": "Image16", "prop": "Left"},
    {"ev": "event", "screen": "Animal", "widget": "Image16", "event": "Click"},
    {"ev": "set", "screen": "Animal", "widget": "Label2", "prop": "Caption", "value": "YOU COMPLETE THIS MISSION!"},
    {"ev": "set", "screen": "vyber", "widget": "Command5", "prop": "Caption", "value": "COMPLETE"},
    {"ev": "unload", "screen": "Animal"},
    {"ev": "msgbox", "title": "super Bonus! All world Complete"},
    {"ev": "msgbox-closed"},
    {**HUB_BALANCE, "value": "2196"},
    {"ev": "show", "screen": "Shop"},
    {"ev": "event", "screen": "Shop", "widget": "Command1", "event": "Click"},
    {**HUB_BALANCE, "value": "1830"},
    {"ev": "msgbox", "prompt": EASY_ARMOUR_BOX},
    {"ev": "msgbox-closed"},
    {"ev": "set", "screen": "forest", "widget": "Timer1", "prop": "Interval", "value": 1711},
    {"ev": "unload", "screen": "Shop"},
    {"ev": "show", "screen": "mise1"},
    {"ev": "event", "screen": "mise1", "widget": "Image5", "event": "Click"},
    {"ev": "event", "screen": "mise1", "widget": "Image10", "event": "Click"},
    {"ev": "event", "screen": "mise1", "widget": "Command1", "event": "Click"},
    {"ev": "set", "screen": "vyber", "widget": "Image3", "prop": "Enabled", "value": True},
    {"ev": "unload", "screen": "mise1"},
    {"ev": "show", "screen": "Match"},
    {"ev": "event", "screen": "Match", "widget": "Image8", "event": "Click"},
    {"ev": "set", "screen": "Match", "widget": "Label1", "prop": "Caption", "value": "MISSION COMPLETE"},
    {"ev": "unload", "screen": "Match"},
    {"ev": "unload", "screen": "vyber"},
    {"ev": "show", "screen": "Menu"},
    {"ev": "event", "screen": "Menu", "widget": "Command4", "event": "Click"},
    {"ev": "end"},
]


def move_to(driver, x, y):
    # Straight there: the helpers of page_test glide for 250 ms, longer than
    # the flying creature stays under the pointer.
    actions = ActionChains(driver, duration=0)
    actions.w3c_actions.pointer_action.move_to_location(int(x), int(y))
    actions.perform()


def click_at(driver, x, y):
    actions = ActionChains(driver, duration=0)
    actions.w3c_actions.pointer_action.move_to_location(int(x), int(y)).click()
    actions.perform()


def matches(line, pattern):
    return all(line.get(key) == value for key, value in pattern.items())


class Trace:
    """The page's trace as read so far; only the new lines are fetched."""

    def __init__(self, driver):
        self.driver = driver
        self.lines = []

    def read(self):
        self.lines += self.driver.execute_script("return window.valdrinTrace.slice(arguments[0])", len(self.lines))
        return self.lines

    def mark(self):
        return len(self.read())

    def find(self, pattern, since=0):
        return next((line for line in self.read()[since:] if matches(line, pattern)), None)

    def last(self, pattern, since=0):
        return next((line for line in reversed(self.read()[since:]) if matches(line, pattern)), None)

    def wait(self, since=0, seconds=10, **pattern):
        return wait_for(f"trace line {json.dumps(pattern)}", lambda: self.find(pattern, since), seconds, self.driver)


class Game:
    def __init__(self, driver):
        self.driver = driver
        self.trace = Trace(driver)

    def window(self, screen):
        return wait_for(f"{screen} on show", lambda: window_named(self.driver, screen), 10, self.driver)

    def point(self, screen, box):
        """The page point at the middle of a widget's box (twips) on SCREEN."""
        client = self.window(screen)["client"]
        width, height = CLIENT[screen]
        left, top, w, h = box
        return (client["x"] + client["width"] * (left + w / 2) / width,
                client["y"] + client["height"] * (top + h / 2) / height)

    def click(self, screen, box):
        click_at(self.driver, *self.point(screen, box))

    def show(self, screen, clicked_screen, box):
        """Clicks a widget that shows SCREEN, and waits for it."""
        since = self.trace.mark()
        self.click(clicked_screen, box)
        self.trace.wait(since, ev="show", screen=screen)
        self.window(screen)

    def unload(self, screen, box):
        """Clicks a widget of SCREEN that unloads it, and waits for that."""
        since = self.trace.mark()
        self.click(screen, box)
        self.trace.wait(since, ev="unload", screen=screen)

    def clicked(self, screen, widget, box):
        since = self.trace.mark()
        self.click(screen, box)
        self.trace.wait(since, ev="event", screen=screen, widget=widget, event="Click")

    def key(self, key):
        press(self.driver, key)


def password_for_every_world(game):
    game.show("Pass", "vyber", HUB_PASSWORD)
    since = game.trace.mark()
    game.key(EVERY_WORLD)
    game.trace.wait(since, ev="set", screen="Pass", widget="Label1", prop="Caption", value=EVERY_WORLD_OPEN)
    game.trace.wait(since, ev="set", screen="Animal", widget="Command4", prop="Visible", value=True)
    game.unload("Pass", PASS_EXIT)


def complete_by_password(game, world):
    button, box = HUB_WORLDS[world]
    game.show(world, "vyber", box)
    since = game.trace.mark()
    game.unload(world, WORLD_COMPLETE[world])
    game.trace.wait(since, ev="set", screen="vyber", widget=button, prop="Caption", value="COMPLETE")


def creature_box(game, screen, widget, layout, since):
    """Where the trace has put a creature: its layout box, moved by every Left
    and Top written since its screen was shown."""
    left, top, width, height = layout
    for line in game.trace.read()[since:]:
        if line.get("ev") == "set" and line.get("screen") == screen and line.get("widget") == widget:
            if line.get("prop") == "Left":
                left = line["value"]
            elif line.get("prop") == "Top":
                top = line["value"]
    return (left, top, width, height)


def animal_spot(n):
    return (*ANIMAL_SPOTS[n - 1], ANIMAL_SIZE, ANIMAL_SIZE)


def catch_flyer(game, since):
    """The flying creature, moved FLIGHT_STEP twips to the right on each of
    its timer's ticks: the pointer waits where the creature's right part will
    be once it has made step N - 1, and clicks as soon as the trace shows that
    step, so the creature is under it for four steps. A miss tries further on."""
    flyer = "Image16"
    caught = {"ev": "event", "screen": "Animal", "widget": flyer, "event": "Click"}
    moved = {"ev": "set", "screen": "Animal", "widget": flyer, "prop": "Left"}
    game.trace.wait(since, ev="set", screen="Animal", widget=flyer, prop="Visible", value=True)
    start_left, top, _, _ = creature_box(game, "Animal", flyer, animal_spot(16), since)
    step = 8
    # Its time limit lets it make some 46 steps.
    while step < 44:
        before = start_left + (step - 1) * FLIGHT_STEP
        x, y = game.point("Animal", (before + ANIMAL_SIZE - 40, top, 0, ANIMAL_SIZE))
        move_to(game.driver, x, y)
        end = time.monotonic() + 5
        while time.monotonic() < end:
            last = game.trace.last(moved, since)
            if last and last["value"] >= before:
                break
            time.sleep(0.005)
        else:
            fail(f"the flying creature never reached step {step - 1}", game.driver)
        # Seen too late, it has passed the pointer: no click.
        if last["value"] <= before + 2 * FLIGHT_STEP:
            mark = game.trace.mark()
            click_at(game.driver, x, y)
            # The click is answered at once; a miss leaves no line of its own.
            end = time.monotonic() + 0.2
            while time.monotonic() < end and not game.trace.find(caught, mark):
                time.sleep(0.01)
            if game.trace.find(caught, mark):
                return step
        if game.trace.find(ROUND_LOST, since):
            break
        # Further on, from where it is now.
        step = (game.trace.last(moved, since)["value"] - start_left) // FLIGHT_STEP + 4
    fail("the flying creature was not caught", game.driver)


def win_animal_round(game):
    since = game.trace.mark()
    game.show("Animal", "vyber", HUB_WORLDS["Animal"][1])
    game.clicked("Animal", "Command2", ANIMAL_START)
    # Each creature comes when the one before is shot, and must be shot within its time.
    for n in range(1, 16):
        widget = f"Image{n}"
        game.trace.wait(since, ev="set", screen="Animal", widget=widget, prop="Visible", value=True)
        game.clicked("Animal", widget, creature_box(game, "Animal", widget, animal_spot(n), since))
    step = catch_flyer(game, since)
    game.trace.wait(since, ev="set", screen="Animal", widget="Label2", prop="Caption",
                    value="YOU COMPLETE THIS MISSION!")
    if game.trace.find(ROUND_LOST, since):
        fail("the Animal round was lost", game.driver)
    for label, what, value in (("Label4", "kill count", "16"), ("Label6", "round's credits", "336")):
        shown = game.trace.last({"ev": "set", "screen": "Animal", "widget": label, "prop": "Caption"}, since)
        if not shown or shown["value"] != value:
            fail(f"the {what} is {shown and shown['value']!r}, not {value}", game.driver)
    mark = game.trace.mark()
    game.unload("Animal", WORLD_COMPLETE["Animal"])
    game.trace.wait(mark, ev="set", screen="vyber", widget="Command5", prop="Caption", value="COMPLETE")
    return step


def close_box(game, since, **pattern):
    """A message box holding PATTERN, closed with Enter."""
    game.trace.wait(since, ev="msgbox", **pattern)
    mark = game.trace.mark()
    game.key(Keys.ENTER)
    game.trace.wait(mark, ev="msgbox-closed")


def buy_easy_armour(game):
    since = game.trace.mark()
    game.trace.wait(since, ev="set", screen="vyber", widget="Command6", prop="Enabled", value=True)
    game.show("Shop", "vyber", HUB_SHOP)
    game.trace.wait(since, ev="set", screen="Shop", widget="Command1", prop="Enabled", value=True)
    mark = game.trace.mark()
    game.clicked("Shop", "Command1", SHOP_EASY_ARMOUR)
    # Paid before the box opens; the armour comes once it is closed.
    game.trace.wait(mark, **HUB_BALANCE, value="1830")
    close_box(game, mark, prompt=EASY_ARMOUR_BOX)
    game.trace.wait(mark, ev="set", screen="forest", widget="Timer1", prop="Interval", value=1711)
    game.trace.wait(mark, ev="unload", screen="Shop")


def win_mission1(game):
    since = game.trace.mark()
    game.trace.wait(0, ev="set", screen="vyber", widget="Image2", prop="Enabled", value=True)
    game.show("mise1", "vyber", HUB_MISSION1)
    game.clicked("mise1", "Image1", MISSION_START)
    for widget, box in (MISE1_PARIS, MISE1_LONDON):
        game.trace.wait(since, ev="set", screen="mise1", widget=widget, prop="Visible", value=True)
        game.clicked("mise1", widget, box)
    game.trace.wait(since, ev="set", screen="mise1", widget="Command1", prop="Enabled", value=True)
    mark = game.trace.mark()
    game.unload("mise1", MISE1_COMPLETE)
    game.trace.wait(mark, ev="set", screen="vyber", widget="Image3", prop="Enabled", value=True)
    if game.trace.find({"ev": "set", "screen": "mise1", "widget": "Label1", "prop": "Caption",
                        "value": "MISSION FAILED"}, since) or game.trace.find({"ev": "show", "screen": "Failed"}, since):
        fail("Mission 1 was lost", game.driver)


def win_deathmatch(game):
    """Start, the six creatures shot as each appears, the middle sign, OK. A
    chase lost on a slow machine is played again, at most three times in all."""
    lost = {"ev": "set", "screen": "Match", "widget": "Label1", "prop": "Caption", "value": "MISSION FAILED!"}
    guess = {"ev": "set", "screen": "Match", "widget": "Label2", "prop": "Caption", "value": "Only one is right"}
    for attempt in (1, 2, 3):
        since = game.trace.mark()
        game.show("Match", "vyber", HUB_DEATHMATCH)
        game.clicked("Match", "Image2", MATCH_START)
        for widget, box in MATCH_CHASE:
            shown = {"ev": "set", "screen": "Match", "widget": widget, "prop": "Visible", "value": True}
            wait_for(f"{widget} shown, or the chase lost",
                     lambda: game.trace.find(shown, since) or game.trace.find(lost, since), 5, game.driver)
            if game.trace.find(lost, since):
                break
            mark = game.trace.mark()
            game.click("Match", creature_box(game, "Match", widget, box, since))
            wait_for(f"{widget} shot, or the chase lost",
                     lambda: game.trace.find({"ev": "event", "screen": "Match", "widget": widget, "event": "Click"},
                                             mark) or game.trace.find(lost, since), 5, game.driver)
        if game.trace.find(guess, since) and not game.trace.find(lost, since):
            break
        if attempt == 3:
            fail("the chase was lost three times", game.driver)
        print("the chase was lost (a slow machine?); once more")
        game.trace.wait(since, ev="set", screen="Match", widget="Image3", prop="Visible", value=True)
        game.unload("Match", MATCH_OK)
    mark = game.trace.mark()
    game.clicked("Match", "Image10", MATCH_SIGN)
    game.trace.wait(mark, ev="set", screen="Match", widget="Label1", prop="Caption", value="MISSION COMPLETE")
    game.unload("Match", MATCH_OK)
    return attempt


def check_in_order(game):
    lines = game.trace.read()
    at = 0
    for pattern in IN_ORDER:
        found = next((i for i in range(at, len(lines)) if matches(lines[i], pattern)), None)
        if found is None:
            fail(f"missing, or out of order after line {at}: {json.dumps(pattern)}", game.driver)
        at = found + 1
    if any(line.get("ev") == "fault" for line in lines):
        fail("the game reported a fault", game.driver)


def main():
    page, server_js = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    server, address = start_server(page, server_js)
    driver = start_chromium()
    try:
        game = Game(driver)
        driver.get(address + "?new&trace")
        click_to_play(driver)
        game.trace.wait(ev="show", screen="start1")
        game.trace.wait(ev="show", screen="Menu")
        game.show("vybguner", "Menu", MENU_START_GAME)
        game.show("vyber", "vybguner", GUNS_ZEFGUN)

        password_for_every_world(game)
        for world in ("Alien", "water", "forest", "swamp"):
            complete_by_password(game, world)
        since = game.trace.mark()
        step = win_animal_round(game)
        close_box(game, since, title="super Bonus! All world Complete")
        game.trace.wait(since, **HUB_BALANCE, value="2196")

        buy_easy_armour(game)
        win_mission1(game)
        attempts = win_deathmatch(game)
        balance = game.trace.last(HUB_BALANCE)
        if balance["value"] != "1830":
            fail(f"the missions changed the balance to {balance['value']}", driver)

        # The hub's Exit, then the menu's Exit ends the game.
        game.show("Menu", "vyber", HUB_EXIT)
        game.click("Menu", MENU_EXIT)
        wait_for("the end", lambda: driver.find_element(By.ID, "ended").is_displayed(), 10, driver)
        check_in_order(game)

        check_console_quiet(driver)
        print(f"a whole game on the page by pointer and keys in {time.monotonic() - started:.1f} s; "
              f"the flyer caught at step {step}, the chase won at attempt {attempts}")
    finally:
        driver.quit()
        server.kill()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
