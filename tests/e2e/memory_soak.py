"""Plays the built game for a number of minutes, round after round, by real
input: the menu, the help page, the about page, the reset dialog, the level
grid, a level walked to its door with the result screen and the next level,
a save that fails, the demonstration, F11 both ways and window resizes.
After one such round to warm up (the first use of a screen, a size or a
sample fills caches that later rounds reuse), prints the game's resident
memory once a minute, read at the end of a round:

    memory_soak.py --run-dir DIR --pristine FILE --levels DIR [--shots DIR] MINUTES

Needs an X server of its own (DISPLAY), xdotool, and /usr/bin/python3 with PIL
and numpy. Exits 1 when the game fails or its memory after the first minute
strays more than 10 MB."""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Failure, Game, write_progress  # noqa: E402
from scenarios import (ABOUT_BACK, HELP_BACK, click, f11, grid_cell, key, menu_item, open_screen,  # noqa: E402
                       play_screen, solution, start_cell, walk)

ALLOWED_GROWTH_MB = 10


def resident_mb(pid):
    with open(f"/proc/{pid}/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / (1 << 20)


class Minutes:
    """The game's resident memory once a minute, read at the same point of a
    round (its end, back on the level) so that what one screen or one
    display holds for a while is not taken for growth."""

    def __init__(self, pid):
        self.pid, self.figures, self.minute = pid, [], 0
        self.began = time.monotonic()

    def round_over(self, rounds):
        minute = int((time.monotonic() - self.began) // 60)
        if minute <= self.minute:
            return
        self.minute = minute
        mb = resident_mb(self.pid)
        self.figures.append(mb)
        print(f"minute {minute} (round {rounds}) resident {mb:.1f} MB", flush=True)


def leave(game, how, name):
    how(f"leave {name}", f"the {name} screen to close")
    play_screen(game)


def screens(game):
    open_screen(game, key(game, "m"), "menu")
    leave(game, key(game, "Return"), "menu")
    open_screen(game, key(game, "i"), "help")
    leave(game, click(game, HELP_BACK), "help")
    open_screen(game, key(game, "m"), "menu")
    open_screen(game, click(game, menu_item(3)), "about")
    leave(game, click(game, ABOUT_BACK), "about")
    open_screen(game, key(game, "m"), "menu")
    open_screen(game, click(game, menu_item(2)), "reset-dialog")
    leave(game, key(game, "n"), "reset-dialog")


def level_one_from_grid(game):
    """Level 1 picked in the grid; the keeper's start."""
    open_screen(game, key(game, "m"), "menu")
    game.click_until(*menu_item(1), "enter grid", "the level grid")
    game.wait_settled()
    mark = game.mark()
    game.click_until(*grid_cell(1)[0], "leave grid", "the grid to close on level 1's cell")
    load = game.wait_event("load", "level 1 to load", mark)
    play_screen(game)
    return start_cell(load)


def level_to_its_door(game, levels, fail_save):
    """Level 1 walked to its door, its result screen left, the next level
    loaded; with fail_save the save after the result cannot write."""
    start = level_one_from_grid(game)
    moves = solution(levels, 1)
    end = walk(game, moves[:-1], start)
    blocker = os.path.join(game.media, "dataB.txt.tmp")
    if fail_save:
        os.mkdir(blocker)  # the save's temporary file cannot be made
    try:
        game.step_into({"R": "Right", "L": "Left", "U": "Up", "D": "Down"}[moves[-1]], "enter result",
                       f"the result screen after walking from {end}")
        game.wait_frames(200)
        mark = game.mark()
        game.hold_until("Return", "leave result", "the result screen to close")
        saved = game.wait_event("save", "the save after the result", mark)
        if fail_save != (saved.text.startswith("save failed")):
            raise Failure(f"the save after the result said {saved}")
        game.wait_event("load", "the next level", mark)
    finally:
        if fail_save:
            os.rmdir(blocker)
    play_screen(game)


def demonstration(game):
    mark = game.mark()
    game.hold_until("h", "demo start", "a demonstration on H")
    game.wait_event("step end", "the keeper to walk by itself", mark, frames=82 * 3)
    game.hold_until("Escape", "demo stop", "Escape to stop the demonstration")
    play_screen(game)


def display_changes(game):
    for _ in range(2):
        game.switch_display(f11(game))
        play_screen(game)
    for w, h in ((800, 600), (1024, 768)):
        mark = game.mark()
        subprocess.run(["xdotool", "windowsize", str(game.window), str(w), str(h)], check=True, timeout=10)
        game.wait_event(f"resized {w}x{h}", "the game to take the resize", mark)
        game.forget_geometry()
        play_screen(game)


def one_round(game, levels, fail_save):
    screens(game)
    level_to_its_door(game, levels, fail_save)
    demonstration(game)
    display_changes(game)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--pristine", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--shots")
    parser.add_argument("minutes", type=int)
    args = parser.parse_args()
    game = Game(args.run_dir, args.pristine, args.shots, "memory-soak")
    # A player who has been here before: level 1 is open in the grid and no
    # first-start notice stands in the way.
    write_progress(game.media, unlocked=2, best_mugs=[1])
    failed = None
    try:
        game.start()
        play_screen(game)
        print(f"started: resident {resident_mb(game.proc.pid):.1f} MB", flush=True)
        one_round(game, args.levels, fail_save=True)
        print(f"after a warm-up round: resident {resident_mb(game.proc.pid):.1f} MB", flush=True)
        minutes = Minutes(game.proc.pid)
        rounds = 0
        while time.monotonic() - minutes.began < 60 * args.minutes:
            rounds += 1
            one_round(game, args.levels, fail_save=rounds % 2 == 0)
            minutes.round_over(rounds)
        print(f"{rounds} rounds", flush=True)
        status = game.quit()
        if status != 0:
            failed = f"exit status {status}: {game.errors()}"
    except Failure as e:
        failed = str(e)
    finally:
        if failed:
            print(f"FAIL: {failed}; its stderr and trace are in {game.keep_evidence()}", flush=True)
        game.cleanup()
    if failed:
        return 1
    later = minutes.figures[1:]
    if later and max(later) - min(later) > ALLOWED_GROWTH_MB:
        print(f"FAIL: after the first minute memory ranges {min(later):.1f} to {max(later):.1f} MB")
        return 1
    if later:
        print(f"after the first minute: {min(later):.1f} to {max(later):.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
