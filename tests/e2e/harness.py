"""Drives the built game as a player does: real X key presses and clicks,
screenshots of its window, and the files it saves.

Runs under /usr/bin/python3 (PIL and numpy from Debian). Talks to the X server
through ctypes (libX11, libXtst) so that a key is held for exactly as long as
asked, with no process start-up in between. Every wait is bounded."""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

import numpy as np
from PIL import Image, ImageGrab

WINDOW_NAME = "Mug Cellar"
CELL = 82
STEP_FRAMES = 82
FRAME_SLEEP = 0.005  # the sleeps of one frame inside a step: 4 ms + 1 ms


class Failure(Exception):
    pass


# --- X server -------------------------------------------------------------

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XServer:
    """The display named by DISPLAY: input, window lookup, screenshots."""

    def __init__(self):
        self.name = os.environ["DISPLAY"]
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.POINTER(_Event)]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.dpy = self.x.XOpenDisplay(self.name.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {self.name}")

    def key(self, name, down):
        code = self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))
        if not code:
            raise Failure(f"no key code for {name}")
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x.XSync(self.dpy, 0)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)

    def close_window(self, window):
        """What a window manager sends when the close button is clicked."""
        event = _Event()
        event.client.type = 33  # ClientMessage
        event.client.window = window
        event.client.message_type = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.l[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XSync(self.dpy, 0)

    def windows(self):
        """Ids of the game's mapped windows (xdotool walks the tree)."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_NAME],
                             capture_output=True, text=True, timeout=10).stdout
        return [int(w) for w in out.split()]

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", str(window)],
                             capture_output=True, text=True, timeout=10).stdout
        pos = size = None
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("Position:"):
                x, y = line.split()[1].split(",")
                pos = (int(x), int(y))
            elif line.startswith("Geometry:"):
                w, h = line.split()[1].split("x")
                size = (int(w), int(h))
        if not pos or not size:
            raise Failure(f"no geometry for window {window}: {out!r}")
        return pos, size

    def grab(self):
        return np.asarray(ImageGrab.grab(xdisplay=self.name).convert("RGB"), dtype=np.int16)

    def snap(self, x, y, w, h):
        """The raw pixels of a small area of the screen, on this connection:
        quick enough to see the frame in which a picture changes."""
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x.XGetImage(self.dpy, self.x.XDefaultRootWindow(self.dpy), x, y, w, h, all_planes, z_pixmap)
        if not image:
            raise Failure(f"cannot read the screen at {x},{y}")
        try:
            return ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
        finally:
            self.x.XDestroyImage(image)

    def screen_size(self):
        img = ImageGrab.grab(xdisplay=self.name)
        return img.size


# --- files the game keeps -------------------------------------------------

def decode_lines(raw):
    """The stored level file's lines: every byte but the CR LF ends is shifted by 11."""
    return [bytes((b - 11) % 256 for b in line) for line in raw.split(b"\r\n")]


def encode_lines(lines):
    return b"\r\n".join(bytes((b + 11) % 256 for b in line) for line in lines)


def read_numbers(path):
    """The 51 integers of a progress file; fails unless each is followed by one space."""
    text = open(path, "rb").read().decode("ascii")
    values = text.split(" ")
    if values[-1] != "" or len(values) != 52 or not all(v.lstrip("-").isdigit() for v in values[:-1]):
        raise Failure(f"{os.path.basename(path)} is not 51 integers each followed by a space: {text!r}")
    return [int(v) for v in values[:-1]]


class Progress:
    """What the files in media/ say: unlocked level, best mugs, seconds, stars."""

    def __init__(self, media):
        self.unlocked = int(decode_lines(open(os.path.join(media, "data.txt"), "rb").read())[0])
        b = read_numbers(os.path.join(media, "dataB.txt"))
        c = read_numbers(os.path.join(media, "dataC.txt"))
        self.best_mugs = b[:50]
        self.seconds = b[50]
        self.stars = c[:50]
        self.star_spare = c[50]

    def __repr__(self):
        return (f"Progress(unlocked={self.unlocked}, best={self.best_mugs[:5]}..., seconds={self.seconds}, "
                f"stars={self.stars[:5]}...)")


def write_progress(media, unlocked=None, best_mugs=(), seconds=0, stars=()):
    """Puts a saved game in place before the game starts."""
    if unlocked is not None:
        path = os.path.join(media, "data.txt")
        lines = decode_lines(open(path, "rb").read())
        lines[0] = b" %d" % unlocked
        open(path, "wb").write(encode_lines(lines))
    best = list(best_mugs) + [0] * (50 - len(best_mugs))
    star = list(stars) + [0] * (51 - len(stars))
    with open(os.path.join(media, "dataB.txt"), "w") as f:
        f.write("".join(f"{v} " for v in best + [seconds]))
    with open(os.path.join(media, "dataC.txt"), "w") as f:
        f.write("".join(f"{v} " for v in star))


# --- pictures -------------------------------------------------------------

def region(img, x0, y0, x1, y1):
    return img[y0:y1, x0:x1]


def mean(img):
    return float(img.mean())


def difference(a, b):
    """Mean absolute difference per channel, 0 for equal pictures."""
    return float(np.abs(a - b).mean())


def count_colour(img, rgb, tolerance=0):
    return int((np.abs(img - np.array(rgb)).max(axis=2) <= tolerance).sum())


# Picture areas of the play screen.
TOP_BAR = (0, 0, 1024, 28)
LEVEL_LINE = (55, 0, 275, 28)
CLOCK = (464, 0, 560, 28)
BOARD = (0, 30, 1024, 768)


# Colours found only in the keeper's pictures: cap, skin, shirt, trousers.
PLAYER_COLOURS = [(58, 124, 64), (246, 198, 152), (238, 228, 204), (64, 68, 98)]
PLAYER_PACKED = [(r << 16) | (g << 8) | b for r, g, b in PLAYER_COLOURS]


def cell_box(col, row):
    x, y = CELL * col - 20, CELL * row - 20
    return (x, y, x + CELL, y + CELL)


# --- the game's trace -----------------------------------------------------

class Event:
    """One trace line: the frames shown so far, the game's clock, the words."""

    def __init__(self, frame, clock, words):
        self.frame, self.clock, self.words = frame, clock, words
        self.text = " ".join(words)

    def numbers(self):
        return [int(w) for w in self.words if w.lstrip("-").isdigit()]

    def __repr__(self):
        return f"{self.frame} {self.clock:.3f} {self.text}"


class Trace:
    """The lines the game appends to MUGCELLAR_TRACE, read as they come."""

    def __init__(self, path):
        self.path = path
        self.events = []
        self._offset = 0
        self._partial = b""
        self.grew_at = time.monotonic()  # when a line last came

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return self.events
        self._offset += len(data)
        if data:
            self.grew_at = time.monotonic()
        *lines, self._partial = (self._partial + data).split(b"\n")
        for line in lines:
            parts = line.decode("utf-8", "replace").split()
            if len(parts) >= 3:
                self.events.append(Event(int(parts[0]), float(parts[1]), parts[2:]))
        return self.events

    @property
    def frame(self):
        """Frames shown, as far as the lines tell (a pulse comes every 50)."""
        return self.events[-1].frame if self.events else 0

    def find(self, match, since=0):
        """The first event from index since on whose text starts with match
        (or for which match is true), else None."""
        for event in self.events[since:]:
            if match(event) if callable(match) else event.text.startswith(match):
                return event
        return None


# The game's trace names keys by Allegro's key codes.
ALLEGRO_KEYS = {"Escape": 59, "BackSpace": 63, "Tab": 64, "Return": 67, "space": 75,
                "Left": 82, "Right": 83, "Up": 84, "Down": 85, "F11": 57}


def allegro_key(name):
    """The Allegro key code of an xdotool key name (the ones the tests press)."""
    if len(name) == 1 and name.isalpha():
        return ord(name.lower()) - ord("a") + 1
    if len(name) == 1 and name.isdigit():
        return 27 + int(name)
    return ALLEGRO_KEYS[name.split("+")[-1]]


# --- the game -------------------------------------------------------------

# How long a wait may go on while the game shows no new frame at all: longer
# than any start-up or display switch on a busy machine, far shorter than a
# test's time-out.
STALL_SECONDS = 60
# The last resort of every wait, whatever the game does.
CAP_SECONDS = 300
# The display's pace: a frame shown each 1/60 s at best.
SHOWN_FRAME_SECONDS = 1 / 60
# No pulse for this long: the game rests rather than runs (a running game
# traces a pulse at least every quarter second of its clock).
REST_SECONDS = 3


class Game:
    """One copy of the game's run directory, started and driven like a player."""

    # The locale the game starts in: the scenarios read the Polish screens.
    lang = "pl_PL.UTF-8"
    # A fresh data folder opens under the how-to-play card; start() puts it
    # away unless a test looks at the card itself.
    dismiss_card = True

    def __init__(self, run_dir, pristine_levels, shots_dir, name):
        self.scratch = tempfile.mkdtemp(prefix="e2e-")
        self.run = os.path.join(self.scratch, "run")
        shutil.copytree(run_dir, self.run)
        self.media = os.path.join(self.run, "media")
        for f in ("dataB.txt", "dataC.txt", "dataXX.txt", "settings.txt"):
            if os.path.exists(os.path.join(self.media, f)):
                os.remove(os.path.join(self.media, f))
        shutil.copy(pristine_levels, os.path.join(self.media, "data.txt"))
        self.executable = os.path.join(self.run, "mugcellar")
        self.env = None
        self.args = []  # the command line after the executable
        self._attach(shots_dir, name)

    def _attach(self, shots_dir, name):
        """What every game driven here has, wherever its files are."""
        self.shots_dir = shots_dir
        self.name = name
        self.x = XServer()
        self.proc = None
        self.window = None
        self.trace = None
        self.starts = 0
        self.started_at = None
        self.first_frame_after = None
        self._origin = None

    # life cycle

    def start(self, timeout=90):
        """Starts the game; returns its first load event once the first frame
        shows something. timeout bounds the start-up, which shows no frames."""
        self.starts += 1
        self.stderr = open(os.path.join(self.scratch, f"stderr-{self.starts}"), "w+")
        self.trace = Trace(os.path.join(self.scratch, f"trace-{self.starts}"))
        self._origin = None
        self.started_at = time.monotonic()
        env = dict(self.env or os.environ, MUGCELLAR_TRACE=self.trace.path, LANG=self.lang)
        for name in ("LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        self.proc = subprocess.Popen([self.executable] + self.args, cwd="/", stderr=self.stderr,
                                     stdout=subprocess.DEVNULL, start_new_session=True, env=env)
        self.window = self.wait_until(self.other_window, timeout, "the game's window")
        loaded = self.wait_until(lambda: self.trace.read() and self.trace.find("load"), timeout, "a level load")
        self.wait_until(lambda: self.trace.read() and self.trace.find("shown"), timeout, "the first frame")
        self.first_frame_after = time.monotonic() - self.started_at
        self.wait_for(lambda: self.colours(self.grab()) > 16, "the first frame's picture", frames=200)
        # The card, if any, comes before play: wait for the one or the other.
        first = self.wait_event(lambda e: e.text in ("enter card", "enter level"), "the card or play", 0)
        if self.dismiss_card and first.text == "enter card":
            self.put_card_away()
        return loaded

    def put_card_away(self, key=None):
        """A click on the picture's corner, where play has no control, or
        key, held until the card has gone."""
        if key:
            self.hold_until(key, "leave card", "the how-to-play card to go")
        else:
            self.click_until(1000, 740, "leave card", "the how-to-play card to go")

    def other_window(self, old=None):
        """A window of the game's other than old, or None."""
        if self._reap(0) is not None:
            raise Failure(f"the game ended with status {self.proc.returncode}: {self.errors()}")
        wins = [w for w in self.x.windows() if w != old]
        return wins[0] if wins else None

    def running(self):
        return self.proc is not None and self._reap(0) is None

    def _reap(self, timeout):
        """The exit status, or None after timeout; keeps the peak memory (KiB)."""
        deadline = time.monotonic() + timeout
        while self.proc.returncode is None:
            pid, status, usage = os.wait4(self.proc.pid, os.WNOHANG)
            if pid:
                self.proc.returncode = os.waitstatus_to_exitcode(status)
                self.peak_rss_kib = usage.ru_maxrss
                break
            if time.monotonic() > deadline:
                return None
            time.sleep(0.02)
        return self.proc.returncode

    def wait_exit(self, timeout=60):
        """The exit status once the game has ended; its shut-down fade shows
        33 frames and then nothing, so this is bounded in seconds alone."""
        status = self._reap(timeout)
        if status is None:
            self.shot("no-exit")
            raise Failure(f"the game did not end within {timeout} s; last events {self.trace.events[-3:]}")
        return status

    def quit(self):
        """Escape held until the game says it quits; returns the exit status."""
        self.hold_until("Escape", "quit", "the game to quit on Escape")
        return self.wait_exit()

    def close(self):
        """The window's close button."""
        mark = self.mark()
        self.x.close_window(self.window)
        self.wait_event("quit close", "the game to quit on the close button", since=mark)
        return self.wait_exit()

    def kill(self):
        if self.running():
            os.killpg(self.proc.pid, signal.SIGKILL)
            self._reap(10)

    def keep_evidence(self):
        """Copies the game's stderr and trace beside the screenshots; returns
        where they are."""
        if not self.shots_dir:
            return self.scratch
        os.makedirs(self.shots_dir, exist_ok=True)
        for n in range(1, self.starts + 1):
            for kind in ("stderr", "trace"):
                src = os.path.join(self.scratch, f"{kind}-{n}")
                if os.path.exists(src):
                    shutil.copy(src, os.path.join(self.shots_dir, f"{self.name}-{kind}-{n}.txt"))
        return self.shots_dir

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().strip()

    # waiting

    def wait_until(self, predicate, timeout, what, interval=0.05, quiet=False):
        """predicate's first true value within timeout seconds; quiet: None on
        time-out instead of failing. For what shows no frames (start-up)."""
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                if quiet:
                    return None
                self.shot("timeout")
                raise Failure(f"gave up waiting for {what} after {timeout} s")
            if self.proc is not None and self._reap(0) is not None:
                raise Failure(f"the game ended (status {self.proc.returncode}) while waiting for {what}")
            time.sleep(interval)

    def wait_for(self, predicate, what, frames, interval=0.02, quiet=False):
        """predicate's first true value, waited for while the game shows at
        most frames more frames. A game slowed down by a busy machine is
        waited for as long as it shows frames; one that shows none for
        STALL_SECONDS, or a wait past CAP_SECONDS, is a failure; frames
        is a bound only once as many would have been shown.
        quiet: None instead of failing when the frames are used up."""
        self.trace.read()
        first = last = self.trace.frame
        started = progressed = time.monotonic()
        while True:
            value = predicate()
            if value:
                return value
            self.trace.read()
            now = time.monotonic()
            if self.trace.frame != last:
                last, progressed = self.trace.frame, now
            why = None
            # The frames count those the game computed. Behind the wall, it
            # computes a burst of them and shows only a few, so the limit
            # holds only once the wall time would also have shown them.
            if last - first > frames and now - started > frames * SHOWN_FRAME_SECONDS:
                if quiet:
                    return None
                why = f"{last - first} frames ({now - started:.0f} s)"
            elif now - progressed > STALL_SECONDS:
                why = f"{now - progressed:.0f} s without a frame (after {last - first} frames)"
            elif now - started > CAP_SECONDS:
                why = f"{now - started:.0f} s ({last - first} frames)"
            elif self._reap(0) is not None:
                raise Failure(f"the game ended (status {self.proc.returncode}) while waiting for {what}: "
                              f"{self.errors()}")
            # The trace read since the test may already hold what it waits for.
            if why and (value := predicate()):
                return value
            if why:
                shot = self.shot("timeout")
                raise Failure(f"gave up waiting for {what} after {why}; last events {self.trace.events[-4:]}"
                              + (f"; screenshot {shot}" if shot else ""))
            time.sleep(interval)

    def mark(self):
        """Where the events from now on begin."""
        return len(self.trace.read())

    def wait_event(self, match, what, since, frames=400, quiet=False):
        """The first event from index since on that matches (see Trace.find)."""
        return self.wait_for(lambda: self.trace.read() and self.trace.find(match, since), what, frames, quiet=quiet)

    def wait_frames(self, frames, since=None):
        """Until the game has shown frames frames after frame since (by
        default now), or has come to rest (no frame for REST_SECONDS)."""
        self.trace.read()
        target = (self.trace.frame if since is None else since) + frames
        began = time.monotonic()
        self.wait_for(lambda: self.trace.read() is not None and (self.trace.frame >= target or self.resting(began)),
                      f"{frames} frames", frames + 60)

    def resting(self, began):
        """True once no frame has come for REST_SECONDS, counted from began
        at the earliest."""
        return time.monotonic() - max(self.trace.grew_at, began) >= REST_SECONDS

    def wait_settled(self, box=BOARD, frames=300, quiet=0.25):
        """Waits until nothing changes in box for quiet seconds and a few
        frames; returns the picture."""
        began = time.monotonic()
        state = {"last": region(self.grab(), *box), "since": began, "pulses": len(self.trace.read())}

        def still():
            now = region(self.grab(), *box)
            if not np.array_equal(now, state["last"]):
                state.update(last=now, since=time.monotonic(), pulses=len(self.trace.read()))
                return None
            # Two frames must have been shown since the picture last changed
            # (the display may lag one), or the game rests: on a busy machine
            # a fade can stand still a while.
            shown = sum(e.text == "shown" for e in self.trace.read()[state["pulses"]:])
            moved_on = shown >= 2 or self.resting(began)
            return time.monotonic() - state["since"] >= quiet and moved_on

        self.wait_for(still, "the picture to come to rest", frames, interval=0.04)
        return self.grab()

    # input

    def hold_until(self, key, match, what, frames=400):
        """Holds key until the game's trace shows an event that matches; the
        game polls the keyboard once a frame, so a press held until then is
        never missed however slow the frames come. Returns the event."""
        mark = self.mark()
        self.x.key(key, True)
        try:
            return self.wait_event(match, what, mark, frames)
        finally:
            self.x.key(key, False)

    def press_once(self, key, match, what, frames=400):
        """hold_until, then waits until the game says it saw the key up: a
        press the game used up counts again only after that, so the next
        press of the same key is a new one however late the release comes."""
        mark = self.mark()
        event = self.hold_until(key, match, what, frames)
        free = f"key free {allegro_key(key)}"
        self.wait_event(lambda e: e.text == free, f"{key} seen up after {what}", mark, frames)
        return event

    def hold_for(self, key, frames):
        """Holds key while the game shows frames frames."""
        self.x.key(key, True)
        try:
            self.wait_frames(frames)
        finally:
            self.x.key(key, False)

    def point(self, x, y):
        """The pointer over picture pixel (x, y), wherever the window shows it."""
        self.point_window(*self.window_point(x, y))

    def point_window(self, x, y):
        """The pointer over pixel (x, y) of the game's window."""
        ox, oy = self.origin()
        self.x.move(ox + x, oy + y)

    def click_until(self, x, y, match, what, frames=400):
        """The pointer over (x, y) of the game's window, the primary button
        held until an event matches (the game tests the pointer and the
        button of the poll before the last). Returns the event."""
        self.point(x, y)
        mark = self.mark()
        self.x.button(True)
        try:
            return self.wait_event(match, what, mark, frames)
        finally:
            self.x.button(False)

    def click_for(self, x, y, frames):
        self.point(x, y)
        self.x.button(True)
        try:
            self.wait_frames(frames)
        finally:
            self.x.button(False)

    def step(self, key, to):
        """One step with an arrow key, to cell to: the key is held until the
        step starts and released at once, so that the step is one of 82
        frames; then the trace must end it on cell to and the picture show
        the keeper there."""
        mark = self.mark()
        self.hold_until(key, "step start", f"a step to start on {key}")
        end = self.wait_event("step end", f"the step to {to} to end", mark, frames=82 * 3)
        if tuple(end.numbers()) != tuple(to):
            self.shot("step")
            raise Failure(f"{key} ended the step on {tuple(end.numbers())}, not {to}")
        self.wait_for(lambda: self.keeper_on(to), f"the keeper to be seen on cell {to}", frames=100)
        again = self.trace.find("step start", self.trace.events.index(end))
        if again:
            raise Failure(f"{key} made a second step: {again}")

    def step_into(self, key, match, what):
        """A step that ends the keeper's walk (into a door, a pit): returns the event that matches."""
        mark = self.mark()
        self.hold_until(key, "step start", f"a step to start on {key}")
        return self.wait_event(match, what, mark, frames=82 * 3)

    # pictures

    def origin(self):
        if self._origin is None:
            self._origin, self._size = self.x.geometry(self.window)
        return self._origin

    def window_size(self):
        self.origin()
        return self._size

    def forget_geometry(self):
        """The window was moved or resized: ask the X server again."""
        self._origin = None

    def picture_box(self):
        """Where the 1024 x 768 picture lies in the window: (x, y, width, height).
        A window of another size shows it scaled to fit, centred between bars."""
        w, h = self.window_size()
        step = max(1, min(w // 4, h // 3))
        return ((w - 4 * step) // 2, (h - 3 * step) // 2, 4 * step, 3 * step)

    def window_point(self, x, y):
        """The window pixel that shows picture pixel (x, y)."""
        bx, by, bw, bh = self.picture_box()
        return bx + int((x + 0.5) * bw / 1024), by + int((y + 0.5) * bh / 768)

    def switch_display(self, press):
        """press() asks for full screen; returns the display event after the
        game made its display anew, and finds the new window."""
        old = self.window
        event = press()
        self.window = self.wait_until(lambda: self.other_window(old), 30, "the game's window after the switch")
        self._origin = None
        return event

    def keeper_on(self, cell, img=None):
        """True when the keeper is seen on cell (a quarter cell is close
        enough: the keeper's colours sit differently in each pose)."""
        p = self.player(img)
        return p is not None and abs(p[0] - cell[0] - 0.5) < 0.25 and abs(p[1] - cell[1] - 0.5) < 0.25

    def player(self, img=None):
        """The player's cell, found by the colours of the keeper's cap, skin,
        shirt and trousers; None when the keeper is not to be seen."""
        img = self.grab() if img is None else img
        board = img[30:].astype(np.int32)
        packed = (board[..., 0] << 16) | (board[..., 1] << 8) | board[..., 2]
        ys, xs = np.nonzero(np.isin(packed, PLAYER_PACKED))
        if len(xs) < 60:
            return None
        # The cap's top stands 10 pixels below the cell's top in every pose; the
        # middle of the colours moves with the pose (from behind no face shows).
        cx, cy = float(np.median(xs)), float(np.percentile(ys, 1)) + 30 + 31
        return ((cx + 20) / CELL, (cy + 20) / CELL)

    def window_grab(self):
        """The whole window as the player sees it."""
        ox, oy = self.origin()
        w, h = self.window_size()
        return self.x.grab()[oy:oy + h, ox:ox + w]

    def grab(self):
        """The window's 1024 x 768 picture; a scaled one is sampled back to
        that size pixel by pixel, so its colours stay the game's own."""
        bx, by, bw, bh = self.picture_box()
        img = self.window_grab()[by:by + bh, bx:bx + bw]
        if (bw, bh) == (1024, 768):
            return img
        xs = ((np.arange(1024) + 0.5) * bw / 1024).astype(int)
        ys = ((np.arange(768) + 0.5) * bh / 768).astype(int)
        return img[ys][:, xs]

    @staticmethod
    def colours(img):
        flat = img.reshape(-1, 3)
        return len(np.unique(flat[:: 97], axis=0))

    def shot(self, label, img=None):
        if not self.shots_dir:
            return None
        os.makedirs(self.shots_dir, exist_ok=True)
        path = os.path.join(self.shots_dir, f"{self.name}-{label}.png")
        try:
            img = self.grab() if img is None else img
        except Exception as e:  # a window gone with the game: say so, keep the first failure
            return f"(none: {e})"
        Image.fromarray(img.astype(np.uint8)).save(path)
        return path

    # files

    def progress(self):
        return Progress(self.media)

    def has_file(self, name):
        return os.path.exists(os.path.join(self.media, name))
