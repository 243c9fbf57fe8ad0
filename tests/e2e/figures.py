"""What the player waits for and what the game holds, from outside the game:
the time from start to the first frame on the screen, the peak resident
memory of a short session (steps, help page, main menu, quit), the share of a
core the game takes while the player rests (on level 1, on the busiest level,
in the main menu and in the level grid) and the time from a key going down at
rest to the first picture that shows it.

    figures.py RUN_DIR PRISTINE_LEVELS [starts] [--busiest N] [--only start|idle]

(needs DISPLAY)"""

import argparse
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Failure, Game, cell_box, write_progress  # noqa: E402
from scenarios import open_grid, open_screen  # noqa: E402

REST_SECONDS = 10
LATENCY_PRESSES = 15


def start_figures(run_dir, pristine, starts):
    first_frames, peaks = [], []
    for i in range(starts):
        game = Game(run_dir, pristine, None, "figures")
        try:
            game.start()
            first_frames.append(game.first_frame_after)
            if i == 0:  # one session that touches the screens, for the memory
                game.wait_settled()
                game.step("Right", (3, 2))
                game.step("Down", (3, 3))
                for key, event in (("i", "enter help"), ("Return", "leave help"), ("m", "enter menu"),
                                   ("Return", "leave menu")):
                    game.hold_until(key, event, event)
            game.quit()
            peaks.append(game.peak_rss_kib or 0)
        finally:
            game.cleanup()
    print(f"first frame median {statistics.median(first_frames):.2f} s after start "
          f"(of {starts}: {', '.join(f'{t:.2f}' for t in first_frames)})")
    print(f"peak resident memory {max(peaks) / 1024:.0f} MB")


# --- rest -----------------------------------------------------------------

def cpu_seconds(pid):
    """User and system time of the process, all its threads, from /proc."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resting_share(game, seconds=REST_SECONDS):
    """Percent of one core the game used over seconds in which nobody touched it."""
    cpu0, t0 = cpu_seconds(game.proc.pid), time.monotonic()
    time.sleep(seconds)
    cpu1, t1 = cpu_seconds(game.proc.pid), time.monotonic()
    return 100 * (cpu1 - cpu0) / (t1 - t0)


def started_on(run_dir, pristine, level):
    game = Game(run_dir, pristine, None, f"rest-{level}")
    if level > 1:
        write_progress(game.media, unlocked=level)  # play resumes at the highest level reached
    game.start()
    return game


def at_rest_figures(run_dir, pristine, busiest):
    game = started_on(run_dir, pristine, 1)
    try:
        game.wait_settled()
        print(f"idle cpu level 1 {resting_share(game):.1f}%")
        latencies, missed = key_latencies(game)
        if latencies:
            print(f"key latency median {statistics.median(latencies):.1f} ms (of {len(latencies)}: "
                  f"{min(latencies):.1f} to {max(latencies):.1f}, {missed} presses unseen)")
        else:
            print("key latency: no press was seen")
        open_screen(game, lambda match, what: game.hold_until("m", match, what), "menu")
        print(f"idle cpu menu {resting_share(game):.1f}%")
        open_grid(game)
        print(f"idle cpu grid {resting_share(game):.1f}%")
        # The Escape that would close the grid is used up there: back to play first.
        game.hold_until("Return", "leave grid", "the grid to close on Enter")
        game.quit()
    finally:
        game.cleanup()
    game = started_on(run_dir, pristine, busiest)
    try:
        game.wait_settled(box=(0, 0, 400, 28))  # the level line: the board never rests there
        print(f"idle cpu busiest level {resting_share(game):.1f}%")
        game.quit()
    finally:
        game.cleanup()


def key_latencies(game, presses=LATENCY_PRESSES):
    """Milliseconds from an arrow key going down, the board at rest, to the
    first picture in which the keeper has moved; to and fro between cells
    (2, 2) and (3, 2) of level 1. A press the game never sees (a busy machine)
    is counted apart."""
    ox, oy = game.origin()
    latencies, missed = [], 0
    for _ in range(presses):
        player = game.player(game.wait_settled(quiet=0.3))
        if player is None:
            raise Failure("the keeper is not to be seen on level 1")
        col = int(player[0])
        key, to = ("Right", (3, 2)) if col == 2 else ("Left", (2, 2))
        x0, y0, x1, y1 = cell_box(col, 2)
        area = (ox + x0, oy + y0, x1 - x0, y1 - y0)
        time.sleep(random.uniform(0.05, 0.6))  # anywhere in the game's sleep
        before = game.x.snap(*area)
        mark = game.mark()
        game.x.key(key, True)
        pressed = time.monotonic()
        seen = None
        while time.monotonic() - pressed < 2:
            if game.x.snap(*area) != before:
                seen = time.monotonic()
                break
            time.sleep(0.0005)
        game.x.key(key, False)
        if seen is None:
            missed += 1
            continue
        latencies.append(1000 * (seen - pressed))
        game.wait_event("step end", f"the step to {to} to end", mark, frames=82 * 3)
        game.wait_for(lambda: game.keeper_on(to), f"the keeper to be seen on cell {to}", frames=100)
    return latencies, missed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("run_dir")
    parser.add_argument("pristine")
    parser.add_argument("starts", nargs="?", type=int, default=3)
    parser.add_argument("--busiest", type=int, default=1, help="the level measured as the busiest at rest")
    parser.add_argument("--only", choices=("start", "idle"))
    args = parser.parse_args()
    try:
        if args.only != "idle":
            start_figures(args.run_dir, args.pristine, args.starts)
        if args.only != "start":
            at_rest_figures(args.run_dir, args.pristine, args.busiest)
    except Failure as e:
        print(f"figures: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
