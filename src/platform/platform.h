// The thin layer between the game and the machine. Everything that depends on
// real time, plays a sound, shows a frame or reads the devices goes through
// these I_ functions, so tests can run the real game code with a clock they
// drive, input they feed and a record of the samples played.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pad.h"
#include "platform/program.h"

struct PlayedSample {
  int sample;   // the caller's number for it
  float gain;   // as passed to al_play_sample
  float pan;
  float speed;
  double time;  // I_GetTime() when it was asked for
};

// How the platform layer behaves. The game leaves it as it is; tests change it.
struct Platform {
  bool drivenClock = false;         // time comes from clockNow, not the machine
  double clockNow = 0.0;            // the driven clock, in seconds
  bool restAdvancesClock = true;    // with a driven clock, I_Rest moves it on
  double clockGrain = 0.0;          // above 0: each rest moves the driven clock by whole grains
  bool waitAdvancesClock = false;   // with a driven clock, a wait that input does not end moves it on
  bool sleepForReal = true;         // I_Rest really sleeps
  bool injectedInput = false;       // the devices are replaced by the fields below
  ALLEGRO_KEYBOARD_STATE keys{};    // the injected keyboard
  ALLEGRO_MOUSE_STATE mouse{};      // the injected mouse
  std::vector<PadEvent> padEvents;  // tests: pad events taken at the next poll, with or without injected input
  int injectedPads = 0;             // tests: the pads connected while input is injected
  std::vector<ALLEGRO_EVENT_TYPE> injectedEvents;  // display events handed out first
  bool showFrames = true;           // I_FlipDisplay really flips
  bool loseBackBuffer = false;      // after a flip the back buffer is scrambled, as some displays do
  bool drawing = true;              // drawing code runs at all (off for fast replays)
  long flips = 0;                   // frames computed so far, shown or not
  long shown = 0;                   // frames really shown so far
  // Which frames are drawn. On the game clock a frame is drawn only when it
  // can be shown in time; these override that.
  bool drawEveryFrame = false;                // every frame drawn and shown (the bench's frame costs)
  std::function<bool(long frame)> drawFrame;  // tests: whether frame number `frame` (0 first) is drawn
  std::function<void()> onShow;               // tests: runs after each frame really shown
  double refresh = 1.0 / 60;                  // the display's refresh interval, seconds
  double slowDisplay = 0.0;         // every shown frame costs this many seconds more (tests; knob SLOW_DISPLAY)
  bool slowDisplayToRefresh = false;  // every shown frame waits for the next 1/60 s boundary (SLOW_DISPLAY=60hz)
  double wallSpeed = 1.0;           // tests: the wall clock runs this many times as fast as the machine's
  // Tests: the machine's clock and its sleep, in place of the real ones, so
  // that the game clock's pacing is checked without the machine's load in it.
  std::function<double()> machineClock;
  std::function<void(double seconds)> machineSleep;
  long waits = 0;                   // calls of I_WaitForInput so far
  double lastWait = 0.0;            // the longest the last of them would wait
  bool lastWaitEndedByInput = false;
  bool recordSamples = false;       // append every request to samplesPlayed
  std::vector<PlayedSample> samplesPlayed;
  std::function<void()> beforeInputRead;  // runs at every poll, before the devices are read
};

extern Platform platform;

// al_init, asked again for a while when DISPLAY names an X server that
// does not answer yet.
void I_StartLibrary();
// The game clock: it moves on by exactly the rests the frames take and the
// waits for input, so the game keeps the same pace, and plays alike, on any
// machine. I_Rest sleeps only while the game clock is ahead of the wall
// clock; behind it, frames run without drawing until it has caught up (at
// most catchUpLimit, so that a stall does not turn into a burst). A wait
// for input is such a rest that input may cut short.
// The game clock counts in grains of a power of two, like a driven clock
// with clockGrain.
inline constexpr double catchUpLimit = 0.25;
inline constexpr double gameClockGrain = 1.0 / (1 << 20);
double I_GetTime();
// Tests: the game clock starts afresh at its next reading, as in a new
// process, after a driven clock or another wall speed.
void I_RestartGameClock();
void I_Rest(double seconds);
// How I_Rest moves the clock I_GetTime reads, for rules that keep the time
// within a frame themselves: by whole grains (0: by the rest's length), or
// not at all.
struct RestRule {
  bool moves;
  double grain;
};
RestRule I_RestRule();
// Opens the sound device with room for that many samples at once; false
// when there is none (the game then plays silently).
bool I_StartSound(int voices);
// Starts the sound device again first when it rests.
void I_PlaySample(ALLEGRO_SAMPLE* sample, int number, float gain, float pan, float speed);
// Lets a sound device whose mixer would run unpaced rest once every sample
// asked for has ended soundQuiet ago; every wait for input does this first.
// The quiet spell lets the device play out its own buffer before it stops.
inline constexpr double soundQuiet = 0.5;
void I_RestSoundWhenQuiet();
// Shows the frame if it was drawn, and decides whether the next one is.
void I_FlipDisplay();
// I_FlipDisplay's end: the frame is over, shown at wall time shownAt or not;
// showable when a drawn frame would have been.
void I_EndFrame(bool showable, bool shownNow, double shownAt);
// al_destroy_display, and the GL library's own record of the display's
// window, which the library would otherwise keep for good.
void I_DestroyDisplay(ALLEGRO_DISPLAY* display);
// A lost X connection ends the process at once, with a message, status 1.
void I_EndOnLostXServer();
void I_ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state);
void I_ReadMouse(ALLEGRO_MOUSE_STATE* state);
// Installs the joystick driver; without one (or without a pad) the game is
// played by the keys and the mouse alone, after a warning.
void I_StartPad();
// The pad as of now, all its pending events taken; pads plugged in or out
// are looked for again.
void I_ReadPad(PadState* state);
// The pads connected as of the last read.
int I_PadCount();
// Sleeps until a key, the mouse or the display reports something, or for
// maxSeconds, whichever comes first; true when input ended it. Input that
// came after the last read of the devices ends it at once. With injected
// input a change of the injected keys or mouse is such input.
bool I_WaitForInput(double maxSeconds);
// Takes one pending event; true when one was taken.
bool I_NextEvent(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event);
// True while this frame is drawn: drawing is on at all (not a headless
// replay) and the frame can be shown in time.
bool I_Drawing();
// While held, every frame is drawn, from the call on: for sequences that
// build each picture on the one before. Returns whether the frame under way
// was drawn so far (if not, what it drew is missing from the picture).
bool I_HoldDrawing();
void I_ReleaseDrawing();
// The machine's time, for what keeps the wall clock's pace (the sound
// device's rest, notices shown for a while, trace lines). The driven clock
// where there is one.
double I_WallTime();
// Sleeps that many seconds of the wall clock (the machine's, sped up by
// wallSpeed) when rests sleep for real.
void I_SleepWall(double seconds);
// The process's resident memory in MB, for the measures of its growth, once
// the allocator has handed back what it holds free.
double I_ResidentMegabytes();

// The one way out on a fatal start-up error: message on stderr, exit 1.
[[noreturn]] void I_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fault the game survives: one line on stderr, and play goes on.
void I_Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// SIGTERM, SIGINT and SIGHUP ask the program to end as its quit key does:
// every loop finishes its frame, the progress is saved, the process exits 0.
// While such a request stands, the keyboard reads as the quit key held, so
// every screen leaves the way that key leaves it. A second signal ends the
// process at once.
void I_CatchQuitSignals();
bool I_QuitSignalled();
// Tests: forget a request.
void I_ClearQuitSignal();

// Sets or clears one key in a keyboard state.
void I_SetKeyIn(ALLEGRO_KEYBOARD_STATE& state, int keycode, bool down);
// Test helpers for injected input.
void I_SetKey(int keycode, bool down);
// Every key and every pad button and direction let go, no pad event pending.
void I_ReleaseAllKeys();
