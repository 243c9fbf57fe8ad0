"""The built game played as a player plays it, one scenario per run:

    scenarios.py --run-dir DIR --pristine FILE --levels DIR --level-tool EXE [--shots DIR] SCENARIO

Needs an X server of its own (DISPLAY), xdotool, and /usr/bin/python3 with PIL
and numpy. Prints what failed and exits 1 on any failure."""

import argparse
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (BOARD, CLOCK, LEVEL_LINE, Failure, Game, cell_box, count_colour, difference, mean,  # noqa: E402
                     region, write_progress)

FRAME_COLOUR = (120, 140, 140)  # the frame around the smaller field of levels 1 to 20
LEVEL_LINE_COLOUR = (222, 222, 22)
STAR_POINTS_COLOUR = (28, 222, 28)  # the result screen's points once the star is won
MOVES = {"R": ("Right", 1, 0), "L": ("Left", -1, 0), "U": ("Up", 0, -1), "D": ("Down", 0, 1)}

# Pointer positions on the game's screens.
MENU_BUTTON = (878, 13)
HELP_BUTTON = (700, 13)
GRID_BACK = (512, 640)
HELP_BACK = (512, 698)
ABOUT_BACK = (512, 660)


def menu_item(k):
    return (512, 317 + 40 * k)


def grid_cell(n):
    col, row = (n - 1) % 10, (n - 1) // 10
    x, y = 65 + 90 * col, 150 + 90 * row + (20 if n > 20 else 0)
    return (x + 40, y + 35), (x, y, x + 86, y + 76)


class Checks:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if not condition:
            print("FAIL:", message, flush=True)
            self.failures.append(message)
        return condition

    def guard(self, body, what):
        """Runs body(); a Failure it raises, or a crash, is one more failure."""
        try:
            body()
        except Failure as e:
            self(False, str(e))
        except Exception:
            traceback.print_exc()
            self(False, f"the {what} broke")


SCENARIOS = {}


def scenario(f):
    SCENARIOS[f.__name__] = f
    return f


# --- shared steps ---------------------------------------------------------

def solution(levels_dir, n):
    for line in open(os.path.join(levels_dir, f"{n:02d}.txt")):
        if line.startswith("solution:"):
            return line.split(":", 1)[1].strip()
    raise Failure(f"level {n} has no stored solution")


def walk(game, moves, start):
    """Plays moves from cell start; returns the keeper's cell."""
    col, row = start
    for ch in moves:
        key, dc, dr = MOVES[ch]
        col, row = col + dc, row + dr
        game.step(key, (col, row))
    return col, row


def start_cell(load):
    """The keeper's cell from a load event: load LEVEL COL ROW."""
    return tuple(load.numbers()[1:3])


def play_screen(game):
    """The play picture with the keeper, once it has come to rest."""
    game.wait_for(lambda: game.player() is not None, "the keeper on the board", frames=300)
    return game.wait_settled()


def level_line(img):
    return region(img, *LEVEL_LINE)


def same_level_line(a, b):
    """The level lines differ in a digit or two: count the pixels that changed."""
    changed = np.abs(level_line(a) - level_line(b)).max(axis=2) > 60
    return int(changed.sum()) < 15


def shows_level_line(img):
    return count_colour(level_line(img), LEVEL_LINE_COLOUR, 10) > 40


def framed(img):
    """Levels 1 to 20 stand in a frame of 20 pixels around the smaller field."""
    band = region(img, 38, 100, 56, 700)
    return count_colour(band, FRAME_COLOUR, 4) > 0.9 * band.shape[0] * band.shape[1]


def back_at(game, before, threshold=3):
    """True once the play picture is again the one from before (the clock aside)."""
    return difference(region(game.grab(), *BOARD), region(before, *BOARD)) < threshold


# Frames from a screen's enter line to its whole picture: the darkening of
# the level (33), and for the help page its own fade after it (33 more); the
# about page fades in over the menu (30); the grid is drawn at once.
OPENING_FRAMES = {"menu": 33, "reset-dialog": 33, "help": 66, "about": 30, "grid": 1}


def open_screen(game, how, name):
    """how(match, what) opens screen name; returns its picture once its fades are over."""
    entered = how(f"enter {name}", f"the {name} screen")
    game.wait_frames(OPENING_FRAMES[name] + 1, since=entered.frame)
    return game.wait_settled()


def back_to_play(game, play, how, name):
    """how(match, what) leaves screen name, which ends with the level faded in
    again; the picture must be the level's as before."""
    how(f"leave {name}", f"the {name} screen to close")
    game.wait_for(lambda: back_at(game, play), f"the level shown again after the {name} screen", frames=100)


def key(game, name):
    return lambda match, what: game.hold_until(name, match, what)


def click(game, at):
    return lambda match, what: game.click_until(*at, match, what)


def quit_and_read(game, check):
    status = game.quit()
    check(status == 0, f"exit status {status}: {game.errors()}")
    check(not game.has_file("dataXX.txt"), "the plain level file is left behind")
    return game.progress()


# --- scenarios ------------------------------------------------------------

@scenario
def first_start(game, check, args):
    load = game.start()
    print(f"first frame {game.first_frame_after:.2f} s after start")
    check(load.numbers()[0] == 1 and start_cell(load) == (2, 2), f"a first start loaded {load}")
    check(game.has_file("dataXX.txt"), "no plain level file while the game runs")
    img = play_screen(game)
    game.shot("level1", img)
    check(shows_level_line(img), "the top bar shows no level line")
    check(framed(img), "level 1 is not framed")
    buttons = region(img, 660, 4, 925, 24)
    check(buttons.std() > 20, "the top bar's buttons are missing")
    check(game.keeper_on((2, 2), img), f"the keeper is seen at {game.player(img)}, not on cell (2, 2)")
    p = quit_and_read(game, check)
    check(p.unlocked == 1 and p.best_mugs == [0] * 50 and p.stars == [0] * 50,
          f"a first start that only quits saved {p}")


@scenario
def level_one(game, check, args):
    start = start_cell(game.start())
    first = play_screen(game)
    moves = solution(args.levels, 1)
    end = walk(game, moves[:-1], start)
    game.step_into(MOVES[moves[-1]][0], "enter result", f"the result screen after walking from {end}")
    # The level shows darkened round the panel for as long as the screen
    # stays: the darker moments of the fades before it last a few frames,
    # which a grab on a busy machine can miss.
    margin = (0, 100, 150, 700)
    play_margin = mean(region(first, *margin))
    game.wait_for(lambda: mean(region(game.grab(), *margin)) < 0.98 * play_margin,
                  "the level darkened behind the result", frames=200)
    # The points count up for a few thousand frames; they turn green with the star.
    points = (440, 325, 590, 372)
    game.wait_for(lambda: count_colour(region(game.grab(), *points), STAR_POINTS_COLOUR, 8) > 30,
                  "the points to reach the star", frames=20000)
    game.shot("result-star")
    mark = game.mark()
    game.hold_until("Return", "leave result", "the result screen to close")
    load = game.wait_event("load", "the next level", mark)
    check(load.numbers()[0] == 2, f"after level 1 the game loaded {load}")
    level2 = play_screen(game)
    game.shot("level2", level2)
    check(not same_level_line(level2, first), "the top bar still names level 1")
    check(difference(region(level2, *BOARD), region(first, *BOARD)) > 5, "the board is still level 1's")
    check(framed(level2), "level 2 is not framed")
    p = quit_and_read(game, check)
    check(p.unlocked == 2, f"unlocked level {p.unlocked}, not 2")
    check(p.best_mugs[0] == 3 and p.best_mugs[1:] == [0] * 49, f"best mugs {p.best_mugs}")
    check(p.stars[0] == 1 and p.stars[1:] == [0] * 49, f"stars {p.stars}")
    check(p.seconds > 0, "no play time saved")


def scratch_levels(args, number, rows):
    """A stored level file with level number replaced by a picture of rows."""
    src = tempfile.mkdtemp(prefix="e2e-levels-")
    for f in os.listdir(args.levels):
        shutil.copy(os.path.join(args.levels, f), src)
    with open(os.path.join(src, f"{number:02d}.txt"), "w") as f:
        f.write("title: Scratch\nidea: a test board\nsolution: R\n")
        f.write("".join(" ".join(f"{v:3d}" for v in row) + "\n" for row in rows))
    out = os.path.join(src, "data.txt")
    subprocess.run([args.level_tool, "build", src, out], check=True, timeout=60)
    return out


# A mug right of the keeper and a pit right of the mug.
DEATH_LEVEL = [
    [21] * 13,
    [21] + [24] * 11 + [21],
    [21, 24, 69, 10, 1, 0, 0, 0, 0, 0, 0, 24, 21],
    [21, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 21],
    [21, 24, 0, 10, 0, 0, 0, 0, 0, 0, 0, 8, 21],
    [21, 24, 0, 0, 0, 0, 0, 0, 10, 0, 0, 24, 21],
    [21, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 21],
    [21, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 21],
    [21] + [24] * 11 + [21],
    [21] * 13,
]


@scenario
def death(game, check, args):
    shutil.copy(scratch_levels(args, 1, DEATH_LEVEL), os.path.join(game.media, "data.txt"))
    start = start_cell(game.start())
    first = play_screen(game)
    mug = cell_box(3, 2)
    walk(game, "R", start)
    taken = game.wait_settled()
    check(difference(region(taken, *cell_box(4, 2)), region(first, *cell_box(4, 2))) < 3,
          "the cell beyond the mug changed")
    mark = game.mark()
    died = game.step_into("Right", "death", "the keeper to die in the pit")
    check(died.numbers() == [4, 2], f"the keeper died elsewhere than in the pit: {died}")
    play_mean = mean(region(first, *BOARD))
    game.wait_for(lambda: mean(region(game.grab(), *BOARD)) < 0.6 * play_mean, "the screen to darken", frames=120)
    game.shot("dying")
    load = game.wait_event("load", "the level to start again", mark)
    check(load.numbers() == [1, 2, 2], f"after the death the game loaded {load}")
    again = play_screen(game)
    game.shot("restarted", again)
    check(game.keeper_on((2, 2), again), f"after the death the keeper is seen at {game.player(again)}")
    check(difference(region(again, *mug), region(first, *mug)) < 2, "the mug did not come back")
    check(same_level_line(again, first), "the top bar names another level")
    p = quit_and_read(game, check)
    check(p.unlocked == 1 and p.best_mugs[0] == 0, f"a death was recorded as a result: {p}")


@scenario
def undo(game, check, args):
    start = start_cell(game.start())
    first = play_screen(game)
    moves = solution(args.levels, 1)[:3]
    end = walk(game, moves, start)
    check(end != start, f"the first moves {moves} of level 1 lead back to the start")
    mark = game.mark()

    def undone():
        return [e for e in game.trace.read()[mark:] if e.text.startswith("undo")]

    # Z pressed three times. A press held past a quarter second on a busy
    # machine takes two steps back; the next press is then one fewer.
    for n in range(3):
        if len(undone()) < 3:
            game.hold_until("z", "undo", f"Z to take back step {3 - n}")
    back = game.wait_settled()
    game.shot("undone", back)
    steps = undone()
    check(len(steps) == 3, f"three presses of Z took back {len(steps)} steps")
    check(steps and tuple(steps[-1].numbers()) == tuple(start), f"the last step taken back ends at {steps[-1:]}")
    check(game.keeper_on(start, back), f"after three steps back the keeper is seen at {game.player(back)}")
    check(difference(region(back, *BOARD), region(first, *BOARD)) < 3, "the board is not the level's first picture")
    game.hold_for("z", 30)
    check(len(undone()) == 3, "Z took a step back past the level's start")
    p = quit_and_read(game, check)
    check(p.unlocked == 1 and p.best_mugs == [0] * 50, f"steps taken back were recorded as a result: {p}")


# A box below the keeper that, pushed down twice, plugs the only way to the
# lowest mug and the door.
DEAD_END_LEVEL = [[21] * 13, [21] + [24] * 11 + [21]] + [[21, 24] + row + [24, 21] for row in (
    [69, 0, 0, 0, 10, 24, 24, 24, 24],
    [0, 0, 17, 0, 0, 24, 24, 24, 24],
    [10, 0, 0, 0, 0, 24, 24, 24, 24],
    [24, 24, 24, 0, 24, 24, 24, 24, 24],
    [24, 24, 24, 10, 0, 0, 0, 8, 24],
)] + [[21] + [24] * 11 + [21]] * 2 + [[21] * 13]


@scenario
def dead_end(game, check, args):
    shutil.copy(scratch_levels(args, 1, DEAD_END_LEVEL), os.path.join(game.media, "data.txt"))
    start = start_cell(game.start())
    play_screen(game)
    mark = game.mark()
    at = walk(game, "DRRURD", start)
    check(game.trace.find("stuck", mark) is None, "a warning before the level was lost")
    mark = game.mark()
    at = walk(game, "D", at)
    stuck = game.wait_event("stuck", "the dead-end line after the box plugged the passage", mark)
    check(stuck.text == "stuck 1", f"the line named {stuck.text}, not one step back")
    walk(game, "L", at)
    two = game.wait_event("stuck 2", "the line to count the step walked on", mark)
    game.shot("dead end", game.wait_settled())
    mark = game.mark()
    game.hold_until("z", "undo", "Z to take back the step walked on")
    game.wait_event("stuck 1", "the line to count the step taken back", mark)
    game.hold_until("z", "undo", "Z to take back the push")
    game.wait_event("stuck gone", "the line to go once the push is taken back", mark)
    check(two.text == "stuck 2", f"the step walked on gave {two.text}")
    quit_and_read(game, check)


@scenario
def menu_and_grid(game, check, args):
    write_progress(game.media, unlocked=3, best_mugs=[3, 1], stars=[1])
    load = game.start()
    check(load.numbers()[0] == 3, f"the game resumed with {load}, not level 3")
    level3 = play_screen(game)
    menu = open_screen(game, key(game, "m"), "menu")
    game.shot("menu", menu)
    back_to_play(game, level3, key(game, "Return"), "menu")
    open_screen(game, click(game, MENU_BUTTON), "menu")
    grid = open_grid(game)
    game.shot("grid", grid)
    cell = {n: region(grid, *grid_cell(n)[1]) for n in (1, 2, 3, 4, 5)}
    check(difference(cell[4], cell[5]) < 8, "two locked cells look different")
    check(difference(cell[2], cell[5]) > 8, "an open cell looks like a locked one")
    check(difference(cell[3], cell[2]) > 3, "the level reached looks like a finished one")
    check(has_star(cell[1]) and not has_star(cell[2]), "the grid does not show level 1's star alone")

    mark = game.mark()
    game.click_for(*grid_cell(5)[0], frames=60)  # locked
    still = game.wait_settled()
    check(not game.trace.find("leave grid", mark), "a click on a locked cell left the grid")
    check(difference(region(still, 40, 80, 981, 690), region(grid, 40, 80, 981, 690)) < 3,
          "a click on a locked cell changed the grid")

    mark = game.mark()
    game.click_until(*grid_cell(2)[0], "leave grid", "the grid to close on level 2's cell")
    load = game.wait_event("load", "level 2 to load", mark)
    check(load.numbers()[0] == 2, f"level 2's cell loaded {load}")
    level2 = play_screen(game)
    game.shot("level2-from-grid", level2)
    check(not same_level_line(level2, level3), "the top bar still names level 3")
    check(difference(region(level2, *BOARD), region(level3, *BOARD)) > 5, "the board is still level 3's")

    open_screen(game, key(game, "m"), "menu")
    open_grid(game)
    back_to_play(game, level2, click(game, GRID_BACK), "grid")
    p = quit_and_read(game, check)
    check(p.unlocked == 3, f"choosing an earlier level changed the unlocked level to {p.unlocked}")


def has_star(cell):
    """The star icon in the corner of a grid cell: golden pixels."""
    icon = region(cell, 57, 50, 77, 70)  # inside the highlight border
    gold = (icon[..., 0] > 200) & (icon[..., 1] > 160) & (icon[..., 2] < 100)
    return int(gold.sum()) > 40


def shows_grid(img):
    """The grid's dark panel between its second and third rows of cells, where
    the menu shows the level beside its own panel."""
    return mean(region(img, 200, 320, 960, 345)) < 40


def open_grid(game):
    """The level grid from the menu; its picture once drawn."""
    game.click_until(*menu_item(1), "enter grid", "the level grid")
    grid = game.wait_settled()
    if not shows_grid(grid):
        raise Failure(f"the level grid's picture does not show the grid: {game.shot('grid-missing', grid)}")
    return grid


def shows_reset_dialog(img):
    """The dialog's red "yes"."""
    yes = region(img, 395, 410, 470, 436)
    return int(((yes[..., 0] > 180) & (yes[..., 1] < 80) & (yes[..., 2] < 80)).sum()) > 100


def open_reset_dialog(game):
    open_screen(game, key(game, "m"), "menu")
    dialog = open_screen(game, click(game, menu_item(2)), "reset-dialog")
    if not shows_reset_dialog(dialog):
        raise Failure(f"the reset dialog's picture does not show its yes: {game.shot('dialog-missing', dialog)}")
    return dialog


@scenario
def reset_dialog(game, check, args):
    saved = dict(unlocked=3, best_mugs=[3, 2], stars=[1, 1], seconds=3725)
    write_progress(game.media, **saved)
    game.start()
    level3 = play_screen(game)
    game.shot("dialog", open_reset_dialog(game))
    back_to_play(game, level3, key(game, "n"), "reset-dialog")
    open_reset_dialog(game)
    # Escape leaves the dialog unchanged, as N does; held on while the level
    # comes back, it must not end the game too.
    mark = game.mark()
    game.x.key("Escape", True)
    try:
        game.wait_event("leave reset-dialog", "the reset dialog to close on Escape", mark)
        ended = game.wait_event("quit", "", mark, frames=30, quiet=True)
    finally:
        game.x.key("Escape", False)
    check(ended is None, "the Escape that left the reset dialog ended the game")
    game.wait_for(lambda: back_at(game, level3), "the level shown again after Escape in the reset dialog", frames=100)
    # The Escape that left the dialog counts once: a release and press again
    # that no poll saw between them would never reach the game as a new press.
    game.wait_event(lambda e: e.text == "key free 59", "Escape seen up after it left the reset dialog", mark)
    status = game.quit()
    check(status == 0, f"exit status {status}")
    p = game.progress()
    check(p.unlocked == 3 and p.best_mugs[:3] == [3, 2, 0] and p.stars[:3] == [1, 1, 0] and p.seconds >= 3725,
          f"N and Escape changed the progress: {p}")

    game.start()
    level3 = play_screen(game)
    open_reset_dialog(game)
    mark = game.mark()
    game.hold_until("t", "leave reset-dialog", "the reset dialog to close on T")
    load = game.wait_event("load", "a level load after the reset", mark)
    check(load.numbers() == [1, 2, 2], f"after the reset the game loaded {load}")
    level1 = play_screen(game)
    game.shot("after-reset", level1)
    check(game.keeper_on((2, 2), level1), "the keeper is not seen at level 1's start")
    check(not same_level_line(level1, level3), "the top bar still names level 3")
    open_screen(game, key(game, "m"), "menu")
    grid = open_grid(game)
    shown = {n: region(grid, *grid_cell(n)[1]) for n in (1, 2, 4)}
    game.shot("grid-after-reset", grid)
    check(difference(shown[2], shown[4]) < 8, "level 2 is still open after the reset")
    check(not has_star(shown[1]), "level 1 still shows its star")
    game.hold_until("Return", "leave grid", "the grid to close on Enter")
    p = quit_and_read(game, check)
    check(p.unlocked == 1 and p.best_mugs == [0] * 50 and p.stars == [0] * 50 and p.star_spare == 0,
          f"the reset left progress behind: {p}")
    check(p.seconds < 600, f"the reset kept the play time: {p.seconds} s")


def focus_on(game, key_name, item):
    """Presses key_name until the game's trace says the focus stands on item."""
    # A press is taken once: the next one counts after the game saw this one up.
    game.press_once(key_name, lambda e: e.text == f"focus {item}", f"the focus on {item} after {key_name}")


@scenario
def keys_only(game, check, args):
    """The menu, the grid, the reset dialog and the language by keys alone:
    the pointer is never moved and no button pressed."""
    saved = dict(unlocked=3, best_mugs=[3, 2], stars=[1, 1], seconds=100)
    write_progress(game.media, **saved)
    load = game.start()
    check(load.numbers()[0] == 3, f"the game resumed with {load}, not level 3")
    play_screen(game)
    # The grid's focus shows first on the level being played, then moves:
    # to level 1, and from there to level 3, which is then played.
    for key_name, focus in (("Left", (3, 2, 1)), ("Right", (1, 2, 3))):
        level = focus[-1]
        open_screen(game, key(game, "m"), "menu")
        focus_on(game, "Down", 61)
        focus_on(game, "Down", 62)
        game.hold_until("Return", "enter grid", "the grid chosen by Enter")
        for item in focus:
            focus_on(game, key_name, item)
        mark = game.mark()
        game.hold_until("Return", "leave grid", f"the grid to close on level {level}")
        load = game.wait_event("load", f"level {level} to load", mark)
        check(load.numbers()[0] == level, f"the grid's focus loaded {load}, not level {level}")
        play_screen(game)
    walk(game, solution(args.levels, 3)[:2], start_cell(load))

    open_screen(game, key(game, "m"), "menu")
    for item in (61, 62, 63):
        focus_on(game, "Tab", item)
    game.hold_until("Return", "enter reset-dialog", "the reset dialog chosen by Enter")
    focus_on(game, "Tab", 105)  # No first
    game.hold_until("Return", "leave reset-dialog", "the reset dialog answered No by Enter")
    play_screen(game)

    open_screen(game, key(game, "m"), "menu")
    focus_on(game, "Up", 61)
    focus_on(game, "Up", 70)  # the editor item, last in the menu
    focus_on(game, "Up", 69)  # the dead-end item
    focus_on(game, "Up", 68)
    focus_on(game, "Up", 67)
    focus_on(game, "Up", 66)
    game.hold_until("Return", "language", "the language switched by Enter")
    focus_on(game, "Down", 67)
    focus_on(game, "Down", 68)
    focus_on(game, "Down", 69)
    game.hold_until("Return", "warn when stuck no", "the dead-end warning turned off by Enter")
    focus_on(game, "Down", 70)
    focus_on(game, "Down", 61)
    game.hold_until("Return", "leave menu", "the menu left by Enter on its first item")
    p = quit_and_read(game, check)
    settings = open(os.path.join(game.media, "settings.txt")).read()
    check("warn when stuck = no" in settings, f"the dead-end warning was not kept off: {settings!r}")
    check(p.unlocked == 3 and p.best_mugs[:2] == [3, 2] and p.stars[:2] == [1, 1],
          f"the reset dialog answered No changed the progress: {p}")


def card_names_keys(game, check, words):
    """A first start whose card reads words for walking; the card put away,
    returns the keeper's cell and the one below it."""
    game.dismiss_card = False
    load = game.start()
    card = game.wait_event("enter card", "the how-to-play card on a first start", 0)
    game.wait_frames(3, since=card.frame)
    check_reads(check, game, game.grab(), CARD, [words], "card")
    game.put_card_away("space")
    play_screen(game)
    start = start_cell(load)
    return start, (start[0], start[1] + 1)


@scenario
def chosen_keys(game, check, args):
    """Keys of the player's own from settings.txt: W walks up beside Up, and
    the card and the help page name it."""
    with open(os.path.join(game.media, "settings.txt"), "w") as f:
        f.write("language = en\nkey up = Up, W\n")
    start, below = card_names_keys(game, check, "arrows, w")
    for up_key in ("w", "Up"):
        game.step("Down", below)
        game.step(up_key, start)
    page = open_screen(game, key(game, "i"), "help")
    check_reads(check, game, page, HELP_KEYS, ["arrows, w"], "help page")
    game.hold_until("Return", "leave help", "the help page to close on Enter")
    quit_and_read(game, check)
    kept = settings_file(game).get("key up")
    check(kept == "Up, W", f"the settings keep the up keys as {kept!r}")


KEYS_ROWS = (262, 150, 762, 560)


@scenario
def keys_page(game, check, args):
    """Walk up bound to W on the keys page, by keys alone; after a new start W
    walks up, Up no longer does, and the card and the help page name W."""
    with open(os.path.join(game.media, "settings.txt"), "w") as f:
        f.write("language = en\n# the player's own line\n")
    game.start()
    play_screen(game)
    open_screen(game, key(game, "m"), "menu")
    focus_on(game, "Up", 61)
    focus_on(game, "Up", 70)  # the editor item, last in the menu
    focus_on(game, "Up", 69)
    focus_on(game, "Up", 68)
    focus_on(game, "Up", 67)  # the keys item
    game.hold_until("Return", "enter keys", "the keys page chosen by Enter")
    focus_on(game, "Down", 130)
    game.hold_until("Return", "keys waiting up", "walk up chosen by Enter")
    game.hold_until("w", "keys bound up W", "W bound to walk up")
    focus_on(game, "Down", 131)  # the row read without the focus bar over it
    page = game.wait_settled(box=KEYS_ROWS)
    check_reads(check, game, page, KEYS_ROWS, ["walk up w"], "keys page")
    game.hold_until("Escape", "leave keys", "the keys page to close on Escape")
    focus_on(game, "Down", 68)
    focus_on(game, "Down", 69)
    focus_on(game, "Down", 70)
    focus_on(game, "Down", 61)
    game.hold_until("Return", "leave menu", "the menu left by Enter on its first item")
    quit_and_read(game, check)
    saved = open(os.path.join(game.media, "settings.txt")).read().splitlines()
    check(saved[:2] == ["language = en", "# the player's own line"] and settings_file(game).get("key up") == "W",
          f"the settings file holds {saved}")

    # With the progress gone the next start is a first one, with the card.
    os.remove(os.path.join(game.media, "dataB.txt"))
    start, below = card_names_keys(game, check, "w, down")
    game.step("Down", below)
    mark = game.mark()
    game.hold_for("Up", 30)
    game.trace.read()
    check(count_events(game, "step start", mark) == 0, "Up still walks up after W took its place")
    game.step("w", start)
    page = open_screen(game, key(game, "i"), "help")
    check_reads(check, game, page, HELP_KEYS, ["w, down"], "help page")
    game.hold_until("Return", "leave help", "the help page to close on Enter")
    quit_and_read(game, check)


# The column left of the help page: the menus' keys, the pad's choose
# button and F11 on the first card, in each language. The English model
# reads the bold F11 as other letters (in the keys column too), so there
# its line stands for it.
HELP_MENUS = (6, 127, 202, 500)
HELP_MENUS_WORDS = {"pol": ["w menu", "tab", "enter", "spacja", "esc", "a wybór", "f11", "jak grać"],
                    "eng": ["in the menus", "tab", "enter", "space", "esc", "a choose", "full screen always",
                            "how to play"]}


@scenario
def help_and_about(game, check, args):
    game.start()
    play = play_screen(game)
    page = open_screen(game, key(game, "i"), "help")
    game.shot("help", page)
    check_reads(check, game, page, HELP_MENUS, HELP_MENUS_WORDS["pol"], "Polish help page's menus column", "pol")
    back_to_play(game, play, key(game, "Return"), "help")
    by_button = open_screen(game, click(game, HELP_BUTTON), "help")
    # The page is see-through, and what shines through depends on the picture before.
    area = (220, 60, 800, 720)
    near_page = difference(region(play, *area), region(page, *area)) / 3
    same_page = difference(region(by_button, *area), region(page, *area)) < near_page
    if not same_page:
        game.shot("help-by-button", by_button)
    check(same_page, "the button opens another page than I")
    back_to_play(game, play, click(game, HELP_BACK), "help")

    open_screen(game, key(game, "m"), "menu")
    about = open_screen(game, click(game, menu_item(3)), "about")
    game.shot("about", about)
    check(difference(region(about, 120, 90, 900, 690), region(play, 120, 90, 900, 690)) > 10,
          "the about page does not cover the level")
    back_to_play(game, play, click(game, ABOUT_BACK), "about")
    open_screen(game, key(game, "m"), "menu")
    open_screen(game, click(game, menu_item(3)), "about")
    back_to_play(game, play, key(game, "Return"), "about")
    status = game.quit()
    check(status == 0, f"exit status {status}")

    with open(os.path.join(game.media, "settings.txt"), "w") as f:
        f.write("language = en\n")
    game.start()
    play = play_screen(game)
    page = open_screen(game, key(game, "i"), "help")
    check_reads(check, game, page, HELP_MENUS, HELP_MENUS_WORDS["eng"], "English help page's menus column")
    back_to_play(game, play, key(game, "Return"), "help")
    quit_and_read(game, check)


@scenario
def full_screen(game, check, args):
    start = start_cell(game.start())
    play_screen(game)
    screen = game.x.screen_size()
    shown = game.switch_display(f11(game))
    (x, y), size = game.x.geometry(game.window)
    print(f"screen {screen[0]}x{screen[1]}: after F11 the game made {shown.text}, a window {size[0]}x{size[1]} "
          f"at {x},{y}")
    check(shown.words[1] == "full-screen-window", f"F11 made {shown.text}")
    check(size == screen and (x, y) == (0, 0), f"full screen window is {size} at {(x, y)}")
    after = play_screen(game)
    game.shot(f"full-screen-{screen[0]}x{screen[1]}", after)
    check(shows_level_line(after) and framed(after), "the level is not shown in full screen")
    end = walk(game, "RD", start)
    shown = game.switch_display(f11(game))  # and back to the window
    check(shown.words[1:] == ["window", "1024x768"], f"F11 again made {shown.text}")
    check(game.x.geometry(game.window)[1] == (1024, 768), "F11 again gave no 1024 x 768 window")
    back = play_screen(game)
    check(game.keeper_on(end, back), f"after F11 twice the keeper is not on {end}")
    status = game.quit()
    check(status == 0, f"exit status {status}: {game.errors()}")


def f11(game):
    return lambda: game.hold_until("F11", "display", "the display made anew on F11")


def bars_and_picture(game, img, check, what):
    """The picture fills its box; the bars around it are black to the window's edge."""
    bx, by, bw, bh = game.picture_box()
    h, w = img.shape[:2]
    bars = [img[:, :bx], img[:, bx + bw:], img[:by, :], img[by + bh:, :]]
    check(all(b.size == 0 or int(b.max()) == 0 for b in bars), f"{what}: the bars are not black")
    edges = [img[by:by + bh, bx], img[by:by + bh, bx + bw - 1], img[by, bx:bx + bw], img[by + bh - 1, bx:bx + bw]]
    check(all(int(e.max()) > 40 for e in edges), f"{what}: the picture does not reach its box's edges")
    print(f"{what}: window {w}x{h}, picture {bw}x{bh} at {bx},{by} ({bw / 1024:.5f} x)")


def settings_file(game):
    text = open(os.path.join(game.media, "settings.txt")).read()
    return dict(tuple(part.strip() for part in line.split("=", 1)) for line in text.splitlines()
                if "=" in line and not line.startswith("#"))


@scenario
def scaled(game, check, args):
    """A screen larger than the picture: full screen scaled between bars,
    clicks that land as unscaled, F11 both ways, a resized window, and all
    of it kept for the next start."""
    write_progress(game.media, unlocked=3, best_mugs=[3, 1], stars=[1])
    game.start()
    windowed = play_screen(game)
    screen = game.x.screen_size()
    shown = game.switch_display(f11(game))
    (x, y), size = game.x.geometry(game.window)
    print(f"screen {screen[0]}x{screen[1]}: after F11 the game made {shown.text}, a window {size} at {x},{y}")
    check(size == screen and (x, y) == (0, 0), f"full screen window is {size} at {(x, y)}, screen {screen}")
    full = play_screen(game)
    raw = game.window_grab()
    game.shot(f"full-screen-{screen[0]}x{screen[1]}", raw)
    bars_and_picture(game, raw, check, "full screen")
    if screen == (1920, 1080):
        check(game.picture_box() == (240, 0, 1440, 1080), f"the picture lies at {game.picture_box()}, not 1.40625 x")
    # Sampled back from the scaled picture, the level looks as in the window.
    check(difference(region(full, *BOARD), region(windowed, *BOARD)) < 6, "the scaled level differs from the window's")

    menu = open_screen(game, click(game, MENU_BUTTON), "menu")
    # Level with the grid item, but on the bar: nothing happens.
    mark = game.mark()
    game.point_window(game.picture_box()[0] // 2, game.window_point(*menu_item(1))[1])
    game.x.button(True)
    try:
        game.wait_frames(60)
    finally:
        game.x.button(False)
    check(not game.trace.find("enter grid", mark), "a click on the bar opened the grid")
    check(difference(game.wait_settled(), menu) < 3, "a click on the bar changed the menu")
    open_grid(game)
    game.shot("grid-scaled", game.window_grab())
    mark = game.mark()
    game.click_until(*grid_cell(2)[0], "leave grid", "the grid to close on level 2's scaled cell")
    load = game.wait_event("load", "level 2 to load", mark)
    check(load.numbers()[0] == 2, f"level 2's scaled cell loaded {load}")
    level2 = play_screen(game)
    check(not same_level_line(level2, windowed), "the top bar still names level 3")

    shown = game.switch_display(f11(game))
    check(shown.words[1:] == ["window", "1024x768"], f"F11 again made {shown.text}")
    check(game.x.geometry(game.window)[1] == (1024, 768), "F11 again gave no 1024 x 768 window")
    back = play_screen(game)
    check(same_level_line(back, level2), "back in the window, another level is shown")

    mark = game.mark()
    subprocess.run(["xdotool", "windowsize", str(game.window), "1600", "900"], check=True, timeout=10)
    game.wait_event("resized 1600x900", "the game to take the resize", mark)
    game.forget_geometry()
    resized = play_screen(game)
    raw = game.window_grab()
    game.shot("window-1600x900", raw)
    bars_and_picture(game, raw, check, "resized window")
    check(game.picture_box() == (200, 0, 1200, 900), f"the picture lies at {game.picture_box()}")
    check(difference(region(resized, *BOARD), region(back, *BOARD)) < 6, "the resized window shows another level")

    game.switch_display(f11(game))  # full screen, then quit
    play_screen(game)
    status = game.quit()
    check(status == 0, f"exit status {status}: {game.errors()}")
    saved = settings_file(game)
    check(saved.get("window width") == "1600" and saved.get("window height") == "900"
          and saved.get("full screen") == "yes", f"settings saved: {saved}")

    game.start()
    check(game.x.geometry(game.window)[1] == screen, "the next start is not full screen")
    play_screen(game)
    shown = game.switch_display(f11(game))
    check(shown.words[1:] == ["window", "1600x900"], f"F11 after the restart made {shown.text}")
    check(game.x.geometry(game.window)[1] == (1600, 900), "F11 after the restart gave no 1600 x 900 window")
    play_screen(game)
    status = game.quit()
    check(status == 0, f"exit status {status}: {game.errors()}")


def clock_changed(a, b):
    """One digit of the clock may change only a few dozen pixels: count them."""
    moved = np.abs(region(a, *CLOCK).astype(int) - region(b, *CLOCK).astype(int)).max(axis=2) > 60
    return int(moved.sum()) > 5


@scenario
def close_and_resume(game, check, args):
    # Level 3 has no water, trap or beam, so its board comes to rest.
    write_progress(game.media, unlocked=3, best_mugs=[3, 2], stars=[1], seconds=3725)
    start = start_cell(game.start())
    level3 = play_screen(game)
    game.shot("before-close", level3)
    walk(game, solution(args.levels, 3)[:1], start)
    # The clock must have counted on since the picture above was taken: on a
    # busy machine the game's clock may run behind the wall clock's.
    game.wait_for(lambda: clock_changed(game.grab(), level3), "the clock to count on", frames=2000)
    status = game.close()
    check(status == 0, f"the close button ended the game with status {status}: {game.errors()}")
    check(not game.has_file("dataXX.txt"), "the plain level file is left behind")
    p = game.progress()
    check(p.unlocked == 3 and p.best_mugs[:3] == [3, 2, 0] and p.stars[:2] == [1, 0],
          f"the close button lost progress: {p}")
    check(p.seconds > 3725, f"the close button did not save the play time: {p.seconds}")
    saved = p.seconds

    started = time.monotonic()
    load = game.start()
    check(load.numbers() == [3, *start], f"the second start loaded {load}")
    resumed = play_screen(game)
    game.shot("resumed", resumed)
    check(same_level_line(resumed, level3), "the second start names another level")
    check(difference(region(resumed, *BOARD), region(level3, *BOARD)) < 3, "the second start shows another board")
    check(clock_changed(resumed, level3), "the clock did not go on from the save")
    p = quit_and_read(game, check)
    ran = time.monotonic() - started
    check(saved <= p.seconds <= saved + ran + 1, f"the clock went from {saved} to {p.seconds} in {ran:.0f} s")


DEMO_BANNER = (562, 5, 654, 24)
DEMO_BANNER_COLOUR = (233, 33, 33)


def shows_demo_banner(img):
    return count_colour(region(img, *DEMO_BANNER), DEMO_BANNER_COLOUR, 10) > 40


def count_events(game, match, since):
    return sum(1 for e in game.trace.events[since:] if e.text.startswith(match))


def play_outside_demos(events):
    """Seconds of the game's clock spent in play frames outside demonstrations,
    from entering play to quitting: the only time the play clock may count."""
    outside, since = 0.0, None
    for e in events:
        if e.text == "enter level" or (e.text.startswith("demo stop") and since is None):
            since = e.clock
        elif e.text.startswith("demo start") or e.text.startswith("quit"):
            if since is not None:
                outside += e.clock - since
            since = None
    return outside


@scenario
def demonstration(game, check, args):
    saved = dict(unlocked=1, best_mugs=[0, 2, 3], stars=[0, 1, 1], seconds=3725)
    write_progress(game.media, **saved)
    files = ("dataB.txt", "dataC.txt")
    before = {f: open(os.path.join(game.media, f), "rb").read() for f in files}
    start = start_cell(game.start())
    # Each pause between two demonstrations is play time: H is pressed again
    # as soon as the trace has told what is needed.
    mark = game.mark()
    game.hold_until("h", "demo start", "a demonstration on H")
    steps = game.wait_for(lambda: game.trace.read() and count_events(game, "step end", mark) >= 3 and game.trace.frame,
                          "the keeper to walk three steps by itself", frames=82 * 5)
    moved = game.wait_for(lambda: (lambda p: p is not None and not game.keeper_on(start) and p)(game.player()),
                          "the keeper to be seen away from the start", frames=300)
    banner = game.grab()
    game.shot("banner", banner)
    print(f"three steps by frame {steps}; the keeper is seen at {moved}")
    check(shows_demo_banner(banner), "no banner in the top bar during the demonstration")
    # The whole solution to the door; the level starts again instead of the result.
    end = game.wait_event("demo stop", "the demonstration to end", mark, frames=82 * 40)
    check(end.text == "demo stop door", f"the first demonstration ended with {end}")
    reload = game.wait_event("load", "the level loaded again after the door", mark)
    check(reload.numbers() == [1, *start], f"after the door the game loaded {reload}")
    check(not game.trace.find("enter result", mark), "the result screen ran for a demonstration")

    # Escape stops the next one, and the game goes on.
    mark = game.mark()
    game.hold_until("h", "demo start", "a second demonstration on H")
    game.wait_event("step end", "the keeper to walk again by itself", mark, frames=82 * 3)
    stop = game.mark()
    game.hold_until("Escape", "demo stop", "Escape to stop the demonstration")
    reload = game.wait_event("load", "the level loaded again after Escape", stop)
    check(reload.numbers() == [1, *start], f"after Escape the game loaded {reload}")
    mark = game.mark()
    game.hold_until("h", "demo start", "a third demonstration on H")
    check(not game.trace.find("quit", stop), "Escape during a demonstration ended the game")

    # An arrow stops the third; held on, it does not walk.
    game.wait_event("step end", "the keeper to walk again by itself", mark, frames=82 * 3)
    stop = game.mark()
    game.x.key("Right", True)
    try:
        stopped = game.wait_event("demo stop", "an arrow to stop the demonstration", stop)
        game.wait_event("load", "the level loaded again after the arrow", stop)
        game.wait_for(lambda: game.keeper_on(start), "the keeper back on its start", frames=100)
        game.wait_frames(20)
        after = game.grab()
    finally:
        game.x.key("Right", False)
    check(game.keeper_on(start, after), f"the arrow that stopped the demonstration walked to {game.player(after)}")
    # The demonstration's next step may begin in the frames between the
    # harness seeing a step end and the game seeing the arrow: only a step
    # after the stop would be the arrow's.
    after_stop = game.trace.events.index(stopped) + 1
    check(not game.trace.find("step start", after_stop), "the arrow that stopped the demonstration started a step")
    check(not shows_demo_banner(after), "the banner stays after the demonstration")
    status = game.close()
    check(status == 0, f"exit status {status}: {game.errors()}")

    # The play clock counts only what was played outside the demonstrations.
    outside = play_outside_demos(game.trace.read())
    after = {f: open(os.path.join(game.media, f), "rb").read() for f in files}
    p = game.progress()
    print(f"{outside:.2f} s of play outside the demonstrations; play clock {saved['seconds']} -> {p.seconds}")
    check(after["dataC.txt"] == before["dataC.txt"], f"dataC.txt changed: {after['dataC.txt']!r}")
    if outside < 1:
        check(after["dataB.txt"] == before["dataB.txt"], f"dataB.txt changed: {after['dataB.txt']!r}")
    else:
        check(p.best_mugs[:3] == saved["best_mugs"] and p.best_mugs[3:] == [0] * 47, f"best mugs {p.best_mugs}")
        counted = p.seconds - saved["seconds"]
        check(int(outside) - 1 <= counted <= int(outside), f"{counted} s counted for {outside:.2f} s outside")
    check(p.unlocked == 1, f"a demonstration unlocked level {p.unlocked}")


@scenario
def hint_from_here(game, check, args):
    """Five steps into level 1, past its box: H finds a way from there, walks
    it to the door and gives the player's position back."""
    start = start_cell(game.start())
    play_screen(game)
    here = walk(game, solution(args.levels, 1)[:5], start)
    mark = game.mark()
    search = game.hold_until("h", "hint search", "H to search from here")
    check(search.numbers() == [*here, 5], f"the search began from {search}")
    begin = game.wait_event("demo start here", "the way found from here", mark, frames=3000)
    check(begin.numbers() == [*here, 5], f"the walk began from {begin}")
    # The search's frames, as the game timed them, once the search is done.
    beside = game.wait_event("beside frames", "the frames beside the search", game.trace.events.index(search))
    figures = re.fullmatch(r"beside frames (\d+) longest (\d+\.\d) ms", beside.text)
    check(figures and int(figures[1]) >= 1, f"the frames beside the search read {beside}")
    end = game.wait_event("demo stop", "the walk from here to end", mark, frames=82 * 40)
    check(end.text == "demo stop door", f"the walk from here ended with {end}")
    back = game.wait_event("demo back", "the position given back", mark)
    check(back.numbers() == [*here, 5], f"given back {back}, not the keeper on {here} after 5 steps")
    check(not game.trace.find("enter result", mark), "the result screen ran for a demonstration")
    check(not game.trace.find("load", mark), "the level was loaded again instead of given back")
    settled = game.wait_settled()
    game.shot("hint-given-back", settled)
    check(game.keeper_on(here, settled), f"the keeper is seen at {game.player(settled)}, not {here}")
    status = game.close()
    check(status == 0, f"exit status {status}: {game.errors()}")
    p = game.progress()
    check(p.unlocked == 1 and p.best_mugs == [0] * 50, f"the walk from here counted: {p}")


# --- the two languages ------------------------------------------------------

def read_text(img, box, lang):
    """The words tesseract reads in a part of the picture, lower case, on one
    line. One language's model ("eng" or "pol") reads the words expected:
    both at once took twice as long. On one thread: its spinning helper
    threads fought the game and the tests beside it for the two cores, and
    each read took twice as long again."""
    from PIL import Image
    part = Image.fromarray(np.ascontiguousarray(region(img, *box)).astype(np.uint8))
    part = part.resize((part.width * 2, part.height * 2), Image.LANCZOS)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "part.png")
        part.save(path)
        out = subprocess.run(["tesseract", path, "stdout", "-l", lang, "--psm", "6"],
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"),
                             capture_output=True, text=True, timeout=120).stdout
    return " ".join(out.lower().split())


CARD = (222, 170, 802, 600)
TOP_BAR = (0, 0, 1024, 28)
MENU = (334, 252, 692, 540)  # down to the language item, above the keys item
HELP_PAGE = (212, 50, 812, 730)
HELP_KEYS = (822, 127, 1018, 623)
LANGUAGE_ITEM = menu_item(5)


def check_reads(check, game, img, box, words, where, lang="eng"):
    text = read_text(img, box, lang)
    missing = [w for w in words if w not in text]
    check(not missing, f"{where} does not read {missing}: {text!r} ({game.shot(where.replace(' ', '-'), img)})")


def settings_language(game):
    path = os.path.join(game.media, "settings.txt")
    if not os.path.exists(path):
        return None
    for line in open(path, encoding="utf-8"):
        name, _, value = line.partition("=")
        if name.strip() == "language":
            return value.strip()
    return None


def look_around(game, check, play, words):
    """The top bar, the help page and the menu read words["bar"], ["help"]
    and ["menu"]; each picture kept. Ends in the menu; returns its picture."""
    lang = words["name"]
    ocr = words["ocr"]
    check_reads(check, game, play, TOP_BAR, words["bar"], f"{lang} top bar", ocr)
    game.shot(f"level-{lang}", play)
    page = open_screen(game, key(game, "i"), "help")
    check_reads(check, game, page, HELP_PAGE, words["help"], f"{lang} help page", ocr)
    game.shot(f"help-{lang}", page)
    back_to_play(game, play, key(game, "Return"), "help")
    menu = open_screen(game, key(game, "m"), "menu")
    check_reads(check, game, menu, MENU, words["menu"], f"{lang} menu", ocr)
    game.shot(f"menu-{lang}", menu)
    return menu


ENGLISH = dict(name="en", ocr="eng", card=["how to play", "press any key"], bar=["level 1 of 50", "help", "restart"],
               help=["what the cellar holds", "beer mug"], menu=["main menu", "choose a level", "polski"])
POLISH = dict(name="pl", ocr="pol", card=["jak grać", "dowolny klawisz"], bar=["poziom 1 z 50", "pomoc"],
              help=["co kryje piwnica", "kufel piwa"], menu=["wybierz poziom", "zacznij od nowa", "english"])


@scenario
def languages(game, check, args):
    # An English locale: the first start opens in English under the card.
    game.lang, game.dismiss_card = "en_US.UTF-8", False
    load = game.start()
    card = game.wait_event("enter card", "the how-to-play card on a first start", 0)
    game.wait_frames(3, since=card.frame)
    card_picture = game.grab()
    game.shot("card-en", card_picture)
    check_reads(check, game, card_picture, CARD, ENGLISH["card"], "English card")
    mark = game.mark()
    game.put_card_away("space")
    play = play_screen(game)
    check(game.keeper_on(start_cell(load), play), "the key that put the card away moved the keeper")
    check(not game.trace.find("step start", mark), "the key that put the card away started a step")
    look_around(game, check, play, ENGLISH)

    # The item naming the other language switches at once, in the menu.
    game.click_until(*LANGUAGE_ITEM, "language pl", "the menu's language item")
    game.wait_frames(3)
    menu = game.wait_settled()
    check_reads(check, game, menu, MENU, POLISH["menu"], "menu switched to Polish", "pol")
    game.shot("menu-switched-pl", menu)
    game.hold_until("Return", "leave menu", "the menu to close on Enter")
    game.wait_frames(40)
    check_reads(check, game, game.wait_settled(), TOP_BAR, POLISH["bar"], "top bar switched to Polish", "pol")
    quit_and_read(game, check)
    check(settings_language(game) == "pl", f"the settings keep the language {settings_language(game)!r}")

    # Kept after a restart, though the locale is still English; no card again.
    game.start()
    check(not game.trace.find("enter card"), "the card came again once progress existed")
    play = play_screen(game)
    look_around(game, check, play, POLISH)
    # And back to English.
    game.click_until(*LANGUAGE_ITEM, "language en", "the menu's language item")
    game.wait_frames(3)
    check_reads(check, game, game.wait_settled(), MENU, ENGLISH["menu"], "menu switched back to English")
    game.hold_until("Return", "leave menu", "the menu to close on Enter")
    quit_and_read(game, check)
    check(settings_language(game) == "en", f"the settings keep the language {settings_language(game)!r}")

    # A Polish locale on a fresh data folder: the first start is Polish.
    polish = Game(args.run_dir, args.pristine, args.shots, "languages-pl")
    try:
        polish.lang, polish.dismiss_card = "pl_PL.UTF-8", False
        polish.start()
        card = polish.wait_event("enter card", "the how-to-play card on a first start", 0)
        polish.wait_frames(3, since=card.frame)
        card_picture = polish.grab()
        polish.shot("card-pl", card_picture)
        check_reads(check, polish, card_picture, CARD, POLISH["card"], "Polish card", "pol")
        polish.put_card_away("Return")
        check_reads(check, polish, play_screen(polish), TOP_BAR, POLISH["bar"], "Polish first start's top bar", "pol")
        quit_and_read(polish, check)
        check(settings_language(polish) == "pl", f"the settings keep the language {settings_language(polish)!r}")
    finally:
        if check.failures:
            polish.keep_evidence()
        polish.cleanup()


TWO_STEPS = ("mug cellar level 1\nname: {name}\n#############\n#@MR........#\n#K..........#\n"
             + "#...........#\n" * 6 + "#############\nproof: {proof}\n")


@scenario
def my_levels(game, check, args):
    """My levels from the grid by keys alone: an own level and a pack's two
    listed, the chosen level copied to the clipboard and pasted back as a new
    own level (the game's own clipboard, set then got), the pack's files and
    the first own level left as they were."""
    levels, packs = os.path.join(game.media, "levels"), os.path.join(game.media, "packs")
    os.makedirs(levels)
    os.makedirs(packs)
    own = TWO_STEPS.format(name="Mine", proof="DURR")
    pack = TWO_STEPS.format(name="Packed", proof="DURR") + TWO_STEPS.format(name="Wrong", proof="LL")
    with open(os.path.join(levels, "001.txt"), "w") as f:
        f.write(own)
    with open(os.path.join(packs, "two.txt"), "w") as f:
        f.write(pack)
    game.start()
    open_screen(game, key(game, "m"), "menu")
    grid = open_grid(game)
    game.shot("grid-with-my-levels", grid)
    opened = game.press_once("l", lambda e: e.text.startswith("mylevels open"), "My levels to open")
    check(opened.text == "mylevels open 3", f"My levels opened with {opened.text}, not 3 levels")
    page = game.wait_settled()
    game.shot("my-levels", page)
    # Nobody owns the X server's clipboard yet: nothing to paste.
    empty = game.press_once("v", lambda e: e.text.startswith("mylevels paste"), "the paste of nothing")
    check(empty.text == "mylevels paste refused empty", f"a paste from an empty clipboard: {empty.text}")
    copied = game.press_once("c", lambda e: e.text.startswith("mylevels copy"), "the copy")
    check(copied.text == "mylevels copy", f"the copy: {copied.text}")
    pasted = game.press_once("v", lambda e: e.text.startswith("mylevels paste"), "the paste")
    check(pasted.text.startswith("mylevels paste ok") and pasted.text.endswith("levels/002.txt"),
          f"the paste of the copied level: {pasted.text}")
    game.shot("my-levels-pasted", game.wait_settled())
    second = os.path.join(levels, "002.txt")
    if check(os.path.exists(second), "no levels/002.txt after the paste"):
        text = open(second).read()
        check("name: Mine\n" in text and "#@MR........#\n" in text and "proof: DURR" in text,
              f"levels/002.txt is not the copied level: {text!r}")
    check(open(os.path.join(levels, "001.txt")).read() == own, "the first own level changed")
    check(open(os.path.join(packs, "two.txt")).read() == pack, "the pack changed")

    # The pasted level played from the page to its door, its best and star
    # recorded apart from the campaign's files.
    campaign = {f: open(os.path.join(game.media, f), "rb").read() for f in ("dataB.txt", "dataC.txt")
                if os.path.exists(os.path.join(game.media, f))}
    played = game.hold_until("Return", lambda e: e.text.startswith("mylevels play"), "the level to play")
    check(played.text == "mylevels play Mine", f"Enter played {played.text}")
    load = game.wait_event(lambda e: e.text.startswith("load own"), "the own level to load",
                           game.trace.events.index(played))
    check(tuple(load.numbers()) == (1, 1), f"the own level loaded {load}")
    play_screen(game)
    walk(game, "DUR", (1, 1))
    game.step_into("Right", lambda e: e.text.startswith("own play end"), "the door")
    game.wait_event(lambda e: e.text == "enter result", "the own result screen", 0)
    game.hold_until("Return", lambda e: e.text == "leave result", "the result screen to close")
    game.shot("my-levels-best", game.wait_settled())
    own_file = os.path.join(game.media, "own.txt")
    if check(os.path.exists(own_file), "no own.txt after an own level was won"):
        record = open(own_file).read()
        check(" mugs 1 points " in record and " star 1 steps 4" in record, f"own.txt holds {record!r}")
    for f, was in campaign.items():
        check(open(os.path.join(game.media, f), "rb").read() == was, f"playing an own level changed {f}")
    game.press_once("Escape", lambda e: e.text == "leave mylevels", "My levels to close")
    game.press_once("Escape", lambda e: e.text == "leave grid", "the grid to close")
    p = quit_and_read(game, check)
    check(p.unlocked == 1, f"My levels changed the unlocked level to {p.unlocked}")


def shows_notice(img):
    """The orange notice on its strip below the top bar."""
    line = region(img, 40, 34, 984, 62)
    return int(((line[..., 0] > 200) & (line[..., 1] > 110) & (line[..., 1] < 190) & (line[..., 2] < 90)).sum()) > 80


@scenario
def pack_option(game, check, args):
    """--pack with a path that is no pack: said on stderr and in the window,
    and the game plays as usual; with a pack, My levels lists its levels."""
    game.args = ["--pack", os.path.join(game.scratch, "no-such-pack")]
    game.start()
    refused = game.wait_event(lambda e: e.text == "pack refused", "the pack to be refused", 0)
    check(refused is not None, "no pack refused")
    game.stderr.flush()
    said = open(game.stderr.name).read()
    check("--pack:" in said and "no-such-pack" in said, f"stderr does not tell of the pack: {said!r}")
    shown = []
    game.wait_for(lambda: shows_notice(shown.append(game.grab()) or shown[-1]), "the notice below the top bar",
                  frames=200)
    game.shot("pack-refused", shown[-1])
    quit_and_read(game, check)

    pack = os.path.join(game.scratch, "pack.txt")
    with open(pack, "w") as f:
        f.write(TWO_STEPS.format(name="First", proof="DURR") + TWO_STEPS.format(name="Second", proof="DU"))
    game.args = ["--pack", pack]
    game.start()
    open_screen(game, key(game, "m"), "menu")
    open_grid(game)
    opened = game.press_once("l", lambda e: e.text.startswith("mylevels open"), "My levels to open")
    check(opened.text == "mylevels open 2", f"My levels opened with {opened.text}, not the pack's 2 levels")
    game.shot("pack-listed", game.wait_settled())
    game.press_once("Escape", lambda e: e.text == "leave mylevels", "My levels to close")
    game.press_once("Escape", lambda e: e.text == "leave grid", "the grid to close")
    quit_and_read(game, check)


def lock_free(folder):
    """True when no process holds the lock on the data folder."""
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False
    finally:
        os.close(fd)


QUIT_SECONDS = 3


@scenario
def quits(game, check, args):
    """Started and quit with Escape again and again, every other time once
    the sound device has rested: each game ends within QUIT_SECONDS, with
    status 0, and leaves the data folder's lock free. A quit's length is
    wall time by nature; QUIT_SECONDS is what a player waits at most."""
    rounds = int(os.environ.get("MUGCELLAR_QUIT_ROUNDS", "10"))
    took = []
    for n in range(rounds):
        game.start()
        if n % 2 == 0:
            game.wait_event("sound rests", "the sound device to rest", 0)
        game.hold_until("Escape", "quit", "the game to quit on Escape")
        asked = time.monotonic()
        status = game._reap(QUIT_SECONDS)
        if status is None:
            game.shot(f"slow-quit-{n + 1}")
            # Late is a failure, and one that never ends is told apart from a slow one.
            status = game._reap(60)
            check(False, f"quit {n + 1} ended after {time.monotonic() - asked:.1f} s (status {status}); "
                  f"last events {game.trace.read()[-3:]}")
            if status is None:
                game.kill()
                continue
        took.append(time.monotonic() - asked)
        check(status == 0, f"quit {n + 1}: status {status}: {game.errors()}")
        check(lock_free(game.media), f"quit {n + 1}: the data folder is still locked")
    took.sort()
    if took:
        print(f"{len(took)} of {rounds} quits ended; after the game said it quits: median {took[len(took) // 2]:.2f} s, "
              f"slowest {took[-1]:.2f} s")


def attempt(args):
    """One run of the scenario on a fresh game; its failures."""
    check = Checks()
    game = Game(args.run_dir, args.pristine, args.shots, args.scenario)
    try:
        check.guard(lambda: SCENARIOS[args.scenario](game, check, args), "scenario")
    finally:
        if check.failures:
            print(f"screenshots, the game's stderr and its trace are in {game.keep_evidence()}", flush=True)
        game.cleanup()
    return check.failures


# --- the level editor -----------------------------------------------------

EDITOR_CELL = 0.6 * 82  # the editor shows the board at 0.6 of play's size
EDITOR_BOARD = (8, 36)
LEGEND = ".@MKUDRLNSEWCXBQZ><^VO~=T6248%#"  # the palette's first entries, in the legend's order
CODES = {".": 0, "@": 69, "M": 10, "K": 5, "D": 47, "#": 21}


def editor_cell(col, row):
    return (int(EDITOR_BOARD[0] + (col + 0.5) * EDITOR_CELL), int(EDITOR_BOARD[1] + (row + 0.5) * EDITOR_CELL))


def palette_entry(ch):
    i = LEGEND.index(ch)
    return (664 + (i % 9) * 38 + 18, 36 + (i // 9) * 38 + 18)


def place(game, ch, cells):
    """Picks ch in the palette and places it on each cell by a click there."""
    game.click_until(*palette_entry(ch), lambda e: e.text == f"editor pick {CODES[ch]}", f"{ch} picked")
    for col, row in cells:
        game.click_until(*editor_cell(col, row), lambda e, c=(CODES[ch], col, row): e.text == "editor place %d %d %d" % c,
                         f"{ch} placed on {(col, row)}")


def open_editor(game):
    open_screen(game, key(game, "m"), "menu")
    game.click_until(*menu_item(9), "editor open", "the editor from the menu")
    return game.wait_settled(box=(0, 0, 1024, 768))


def progress_files(media):
    files = {}
    for name in sorted(os.listdir(media)):
        path = os.path.join(media, name)
        if os.path.isfile(path) and name.endswith(".txt"):
            files[name] = open(path, "rb").read()
    return files


@scenario
def editor(game, check, args):
    """A level built by clicks on an empty board, proven by the badge,
    played to its door by keys and saved; one with its key walled in is
    refused. The campaign's files stay as they were."""
    game.start()
    play_screen(game)
    before = progress_files(game.media)
    open_editor(game)
    mark = game.mark()
    place(game, "@", [(2, 2)])
    place(game, "M", [(4, 2), (6, 4), (8, 6)])
    place(game, "K", [(3, 6)])
    place(game, "D", [(6, 9)])
    placed = game.mark()
    proven = game.wait_until(lambda: game.trace.read() and game.trace.find("editor badge proven", placed), 10,
                             "the badge to say proven within 10 s")
    game.shot("editor-proven")
    check(proven is not None, "no proof")

    game.hold_until("p", "load own", "the play-test to start")
    play_screen(game)
    walk = [("Right", (3, 2)), ("Right", (4, 2)), ("Down", (4, 3)), ("Down", (4, 4)), ("Right", (5, 4)),
            ("Right", (6, 4)), ("Down", (6, 5)), ("Down", (6, 6)), ("Right", (7, 6)), ("Right", (8, 6)),
            ("Left", (7, 6)), ("Left", (6, 6)), ("Left", (5, 6)), ("Left", (4, 6)), ("Left", (3, 6)),
            ("Right", (4, 6)), ("Right", (5, 6)), ("Right", (6, 6)), ("Down", (6, 7)), ("Down", (6, 8))]
    for key_name, to in walk:
        game.step(key_name, to)
    end = game.step_into("Down", "editor playtest end", "the play-test to end at the door")
    check(end.text == "editor playtest end won", f"the play-test ended as {end.text}")

    saved = game.hold_until("s", lambda e: e.text.startswith("editor save"), "the level to be saved")
    path = os.path.join(game.media, "levels", "001.txt")
    check(saved.text == f"editor save {path}", f"saved as {saved.text}, not {path}")
    if check(os.path.exists(path), "no saved file"):
        rows = [line.strip() for line in open(path, encoding="utf-8") if len(line.strip()) == 13]
        want = [["#"] * 13] + [["#"] + ["."] * 11 + ["#"] for _ in range(8)] + [["#"] * 13]
        for ch, (col, row) in (("@", (2, 2)), ("M", (4, 2)), ("M", (6, 4)), ("M", (8, 6)), ("K", (3, 6)), ("D", (6, 9))):
            want[row][col] = ch
        check(rows == ["".join(r) for r in want], f"the saved board reads {rows}")
        check(any(line.startswith("proof: ") and len(line.strip()) > 8 for line in open(path)), "no proof saved")
    game.hold_until("Escape", "leave editor", "the editor to close")

    open_editor(game)
    placed = game.mark()
    place(game, "@", [(2, 2)])
    place(game, "M", [(4, 2)])
    place(game, "D", [(6, 9)])
    place(game, "K", [(10, 7)])
    place(game, "#", [(9, 7), (11, 7), (10, 6), (10, 8)])
    game.wait_until(lambda: game.trace.read() and game.trace.find("editor badge cannot", placed), 10,
                    "the badge to say the level cannot be finished")
    game.shot("editor-walled-in")
    refused = game.hold_until("s", lambda e: e.text.startswith("editor save"), "saving to be refused")
    check(refused.text.startswith("editor save refused"), f"a level that cannot be finished: {refused.text}")
    check(not os.path.exists(os.path.join(game.media, "levels", "002.txt")), "the walled-in level was saved")
    game.hold_until("Escape", "editor leave asked", "the editor to ask before it drops the changes")
    game.hold_until("y", "leave editor", "the editor to close after yes")
    after = progress_files(game.media)
    check(after == before, f"the campaign's files changed: {[n for n in after if after.get(n) != before.get(n)]}")
    game.hold_until("Return", "leave menu", "the menu left for the level")
    play_screen(game)
    status = game.quit()
    check(status == 0, f"exit status {status}: {game.errors()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--pristine", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--level-tool", required=True)
    parser.add_argument("--shots")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    started = time.monotonic()
    failures = attempt(args)
    print(f"{args.scenario}: {len(failures)} failures, {time.monotonic() - started:.0f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
