"""The game installed as a player installs it, played from there:

    installed.py --build-dir DIR --levels DIR [--shots DIR] prefix|deb

prefix: `cmake --install` into a scratch prefix; the menu entry, metainfo,
icons and command line checked; the installed game played with a scratch
HOME, its progress found in HOME's data folder, nothing written under the
prefix, and a second start resuming from that progress.
deb: the Debian package built with cpack, its dependencies and lintian
checked, unpacked into a scratch root and played from there.

Needs an X server of its own (DISPLAY), /usr/bin/python3 with PIL and numpy,
desktop-file-utils, appstream, lintian and dpkg-dev. Exits 1 on any failure."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CLOCK, Failure, Game, region  # noqa: E402
from scenarios import Checks, play_screen, quit_and_read, solution, start_cell, walk  # noqa: E402

GAME_ID = "org.mugcellar.mugcellar"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# What the game links against, by Debian package, and the fonts it draws with.
DEPENDENCIES = ("liballegro5.2", "liballegro-image5.2", "liballegro-ttf5.2", "liballegro-audio5.2",
                "liballegro-acodec5.2", "fonts-liberation2")


class InstalledGame(Game):
    """The game started from an installed tree, with a HOME of its own whose
    data folder holds the player's files."""

    def __init__(self, executable, scratch, shots_dir, name):
        self.scratch = tempfile.mkdtemp(prefix="home-", dir=scratch)
        home = os.path.join(self.scratch, "home")
        os.makedirs(home)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        self.media = os.path.join(home, ".local", "share", "mug-cellar")
        self.executable = executable
        self.env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
        self.env["HOME"] = home
        self.args = []
        self._attach(shots_dir, name)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=600, **kw)


def tree_state(root):
    """Every entry under root with its kind, size, mode and times: any write shows."""
    state = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            state[os.path.relpath(path, root)] = (st.st_mode, st.st_size, st.st_mtime_ns, st.st_ctime_ns)
    st = os.lstat(root)
    state["."] = (st.st_mode, st.st_mtime_ns)
    return state


def check_unchanged(check, root, before, what):
    after = tree_state(root)
    changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
    check(not changed, f"the game wrote under {what}: {changed[:10]}")


def check_data_folder(check, game, label):
    """The three progress files in the player's data folder, beside the window
    settings; no plain level file or temporary file left."""
    files = sorted(os.listdir(game.media)) if os.path.isdir(game.media) else []
    progress = ["data.txt", "dataB.txt", "dataC.txt"]
    check([f for f in files if f != "settings.txt"] == progress, f"{label}: the data folder holds {files}")
    return game.progress()


def play_and_quit(game, check, args, label, steps):
    """Starts the game, plays steps of level 1 from its start, quits; returns
    the first picture and the saved progress."""
    load = game.start()
    first = play_screen(game)
    game.shot(f"{label}-start", first)
    # The shipped solutions are found: H at the level's start demonstrates
    # the stored one (after a step it would search from there), Escape stops it.
    game.hold_until("h", "demo start", f"{label}: a demonstration on H")
    stop = game.mark()
    # The press that stopped a demonstration counts once: the next Escape
    # quits only once the game has seen this one up.
    game.press_once("Escape", "demo stop", f"{label}: Escape to stop the demonstration")
    game.wait_event("load", f"{label}: the level loaded again after Escape", stop)
    walk(game, solution(args.levels, 1)[:steps], start_cell(load))
    time.sleep(1.2)  # a second of play on the clock at least
    quit_and_read(game, check)
    return first, check_data_folder(check, game, label)


# --help in a scratch data folder: (what, settings.txt or None, LANG, what
# the answer must say). It names the keys and buttons bound, where they are
# changed, in the settings' language or else the locale's.
HELP_CASES = (
    ("the defaults", None, "C",
     ["Usage: mugcellar", "Keys: arrows move, Z or Backspace takes a step back, Space or R restarts",
      "I help, M menu, H shows the way, F11 window or full screen", "Escape quits",
      "button 1 takes a step back", "3 restarts, 2 shows the way, 6 help, 7 menu; in the menus 0 chooses",
      "in the main menu (M), on its Keys and Gamepad pages", "--export N FILE write level N (1..50) as text"]),
    ("walk up bound to W in place of Up", "key up = W\n", "C", ["Keys: W, Down, Left, Right move"]),
    ("W beside Up", "key up = W, Up\n", "C", ["Keys: arrows, W move"]),
    ("Polish from the locale", None, "pl_PL.UTF-8",
     ["Użycie: mugcellar", "--export N PLIK zapisuje poziom N", "Klawisze: strzałki – ruch, Z lub Backspace cofa krok, Spacja lub R zaczyna",
      "przycisk 1 cofa krok", "w menu 0 wybiera", "w menu głównym (M), na jego stronach Klawisze i Pad"]),
    ("Polish from the settings, with keys and buttons of the player's", "language = pl\nkey menu = Tab\npad undo = 4\n",
     "C", ["Użycie: mugcellar", "przycisk 4 cofa krok", "Tab menu", "w menu głównym (Tab)"]),
    ("English from the settings over a Polish locale", "language = en\nkey up = W, Up\n", "pl_PL.UTF-8",
     ["Usage: mugcellar", "Keys: arrows, W move"]),
)


def check_help(check, exe, scratch):
    home = tempfile.mkdtemp(prefix="help-home-", dir=scratch)
    data = os.path.join(home, "data", "mug-cellar")
    settings = os.path.join(data, "settings.txt")
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(HOME=home, XDG_DATA_HOME=os.path.dirname(data))
    for what, text, lang, says in HELP_CASES:
        shutil.rmtree(data, ignore_errors=True)
        if text is not None:
            os.makedirs(data)
            with open(settings, "w") as f:
                f.write(text)
        r = run([exe, "--help"], env=dict(env, LANG=lang))
        flat = " ".join(r.stdout.split())
        missing = [s for s in says if s not in flat]
        check(r.returncode == 0 and not missing and not r.stderr,
              f"--help, {what}: status {r.returncode}, missing {missing} in {r.stdout!r}, stderr {r.stderr!r}")
        if text is None:
            check(not os.path.exists(data), f"--help, {what}: it made the data folder")
        else:
            check(open(settings).read() == text, f"--help, {what}: it rewrote the settings")


def check_command_line(check, exe, scratch):
    version = run([exe, "--version"])
    check(version.returncode == 0 and re.match(r"Mug Cellar \d+\.\d+\.\d+\n$", version.stdout),
          f"--version: status {version.returncode}, {version.stdout!r}")
    check_help(check, exe, scratch)
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "XDG_DATA_HOME"}
    env.update(HOME=tempfile.mkdtemp(prefix="wrong-home-", dir=scratch), LANG="C")
    for wrong in (["--bogus"], ["level3"], ["--help", "-x"], ["-h"]):
        r = run([exe] + wrong, env=env)
        check(r.returncode == 2 and "Usage: mugcellar" in r.stderr and not r.stdout,
              f"{wrong}: status {r.returncode}, stdout {r.stdout[:60]!r}, stderr {r.stderr[:60]!r}")
    check_export(check, exe, scratch, env)
    return version.stdout.split()[-1]


# A shipped level as text, to the standard output or a file; a wrong level,
# a missing argument or a file that cannot be written is a mistake.
def check_export(check, exe, scratch, env):
    out = run([exe, "--export", "1", "-"], env=env)
    check(out.returncode == 0 and out.stdout.startswith("mug cellar level 1\nname: Level 1\n#############\n")
          and "\nproof: R" in out.stdout and not out.stderr,
          f"--export 1 -: status {out.returncode}, {out.stdout[:80]!r}, stderr {out.stderr!r}")
    path = os.path.join(scratch, "level1.txt")
    to_file = run([exe, "--export", "1", path], env=env)
    written = open(path).read() if os.path.exists(path) else None
    check(to_file.returncode == 0 and written == out.stdout and not to_file.stdout,
          f"--export 1 FILE: status {to_file.returncode}, wrote {written!r:.80}")
    for wrong in (["--export"], ["--export", "1"], ["--export", "0", "-"], ["--export", "51", path],
                  ["--export", "1x", "-"], ["--export", "2", os.path.join(scratch, "no", "such", "folder")]):
        r = run([exe] + wrong, env=env)
        check(r.returncode == 2 and r.stderr.startswith("mugcellar: ") and not r.stdout,
              f"{wrong}: status {r.returncode}, stdout {r.stdout[:60]!r}, stderr {r.stderr[:80]!r}")


def check_desktop_files(check, share, exe, version):
    desktop = os.path.join(share, "applications", f"{GAME_ID}.desktop")
    execs = re.findall(r"^Exec=(.*)$", open(desktop).read(), re.M)
    check(execs == [exe], f"the menu entry starts {execs}, not {exe}")
    metainfo = os.path.join(share, "metainfo", f"{GAME_ID}.metainfo.xml")
    r = run(["desktop-file-validate", desktop])
    check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
    r = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
    check(r.returncode == 0, f"appstreamcli validate: {r.stdout}{r.stderr}")
    releases = re.findall(r'<release version="([^"]+)"', open(metainfo).read())
    check(releases[:1] == [version], f"the metainfo's latest release is {releases[:1]}, the game says {version}")
    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", f"{GAME_ID}.png")
        try:
            img = Image.open(path)
            check(img.size == (size, size) and img.mode == "RGBA", f"icon {path}: {img.size} {img.mode}")
        except OSError as e:
            check(False, f"icon {size}: {e}")


def prefix_test(check, args, scratch):
    prefix = os.path.join(scratch, "prefix")
    r = run(["cmake", "--install", args.build_dir, "--prefix", prefix])
    if r.returncode != 0:
        raise Failure(f"cmake --install: {r.stdout}{r.stderr}")
    exe = os.path.join(prefix, "games", "mugcellar")
    version = check_command_line(check, exe, scratch)
    check_desktop_files(check, os.path.join(prefix, "share"), exe, version)
    shipped = os.listdir(os.path.join(prefix, "share", "mug-cellar"))
    check(not any(f in shipped for f in ("dataB.txt", "dataC.txt", "dataXX.txt")),
          f"the install ships a player's progress: {sorted(shipped)}")

    before = tree_state(prefix)
    game = InstalledGame(exe, scratch, args.shots, "installed")
    try:
        first, saved = play_and_quit(game, check, args, "first start", 3)
        check(saved.unlocked == 1 and saved.seconds >= 1, f"first start saved {saved}")
        check_unchanged(check, prefix, before, "the prefix")

        # The second start goes on from the saved play time: its clock is not
        # the first start's 0:00:00.
        started = time.monotonic()
        game.start()
        resumed = play_screen(game)
        game.shot("second-start", resumed)
        clock_moved = np.abs(region(resumed, *CLOCK) - region(first, *CLOCK)).max(axis=2) > 60
        check(int(clock_moved.sum()) > 5, "the second start's clock does not go on from the saved time")
        p = quit_and_read(game, check)
        ran = time.monotonic() - started
        check(saved.seconds <= p.seconds <= saved.seconds + ran + 1,
              f"the play time went from {saved.seconds} to {p.seconds} in {ran:.0f} s")
        check_data_folder(check, game, "second start")
        check_unchanged(check, prefix, before, "the prefix")
    finally:
        game.cleanup()


def deb_test(check, args, scratch):
    out = os.path.join(scratch, "package")
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(args.build_dir, "CPackConfig.cmake"), "-B", out])
    debs = [f for f in os.listdir(out) if f.endswith(".deb")] if os.path.isdir(out) else []
    if r.returncode != 0 or len(debs) != 1:
        raise Failure(f"cpack: {r.stdout}{r.stderr}")
    deb = os.path.join(out, debs[0])

    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    names = {d.strip().split()[0] for d in depends.split(",") if d.strip()}
    missing = [d for d in DEPENDENCIES if d not in names]
    check(not missing, f"the package does not depend on {missing}: {depends}")
    fields = run(["dpkg-deb", "-f", deb, "Package", "Section"]).stdout.split("\n")
    check(fields[:2] == ["Package: mug-cellar", "Section: games"], f"control fields {fields[:2]}")

    r = run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb])
    tags = [line for line in r.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
    check(r.returncode == 0 and not any(t.startswith("E: ") for t in tags),
          f"lintian finds errors: {r.stdout}{r.stderr}")
    for line in tags:
        if line.startswith("W: "):
            print("lintian:", line)

    root = os.path.join(scratch, "root")
    r = run(["dpkg-deb", "-x", deb, root])
    if r.returncode != 0:
        raise Failure(f"dpkg-deb -x: {r.stderr}")
    # The fonts are the fonts package's, a dependency: in the scratch root
    # they stand where that package puts them.
    fonts = os.path.join(root, "usr", "share", "fonts")
    check(not os.path.exists(fonts), "the package ships fonts of its own")
    os.symlink("/usr/share/fonts", fonts)
    before = tree_state(root)
    game = InstalledGame(os.path.join(root, "usr", "games", "mugcellar"), scratch, args.shots, "unpacked")
    try:
        _, saved = play_and_quit(game, check, args, "unpacked package", 1)
        check(saved.unlocked == 1, f"the unpacked game saved {saved}")
        check_unchanged(check, root, before, "the scratch root")
    finally:
        game.cleanup()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--shots")
    parser.add_argument("what", choices=("prefix", "deb"))
    args = parser.parse_args()
    check = Checks()
    scratch = tempfile.mkdtemp(prefix="installed-")
    started = time.monotonic()
    try:
        check.guard(lambda: (prefix_test if args.what == "prefix" else deb_test)(check, args, scratch), "test")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if check.failures and args.shots:
        print(f"screenshots in {args.shots}")
    print(f"installed {args.what}: {len(check.failures)} failures, {time.monotonic() - started:.0f} s")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
