#include "platform/platform.h"
#include "platform/trace.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <allegro5/allegro_acodec.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <thread>
#include <unistd.h>

Platform platform;

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int) { quitSignal = 1; }

void holdQuitKey(ALLEGRO_KEYBOARD_STATE* state) {
  if (I_Program().quitKey > 0) I_SetKeyIn(*state, I_Program().quitKey, true);
}

// Keyboard, mouse and display events wake a wait. The queue lives as long as
// the process; a display made anew is registered at the next wait.
ALLEGRO_EVENT_QUEUE* inputQueue = nullptr;

// The injected devices as the game last read them: a change is an event.
ALLEGRO_KEYBOARD_STATE keysRead{};
ALLEGRO_MOUSE_STATE mouseRead{};

void watch(ALLEGRO_EVENT_SOURCE* source) {
  if (source && !al_is_event_source_registered(inputQueue, source)) al_register_event_source(inputQueue, source);
}

ALLEGRO_EVENT_QUEUE* watchedInput() {
  if (!al_is_system_installed()) return nullptr;
  if (!inputQueue) inputQueue = al_create_event_queue();
  if (!inputQueue) return nullptr;
  if (al_is_keyboard_installed()) watch(al_get_keyboard_event_source());
  if (al_is_mouse_installed()) watch(al_get_mouse_event_source());
  if (ALLEGRO_DISPLAY* display = al_get_current_display()) watch(al_get_display_event_source(display));
  if (al_is_joystick_installed()) watch(al_get_joystick_event_source());
  return inputQueue;
}

// What the devices report before a read is in the state read.
void forgetInputBeforeRead() {
  if (inputQueue) al_flush_event_queue(inputQueue);
}

bool injectedInputChanged() {
  const ALLEGRO_MOUSE_STATE& m = platform.mouse;
  return !platform.injectedEvents.empty() || !platform.padEvents.empty() ||
         std::memcmp(platform.keys.__key_down__internal__, keysRead.__key_down__internal__,
                     sizeof keysRead.__key_down__internal__) != 0 ||
         m.x != mouseRead.x || m.y != mouseRead.y || m.z != mouseRead.z || m.w != mouseRead.w ||
         m.buttons != mouseRead.buttons;
}

}  // namespace

void I_CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep the libraries' own waits intact; the one-shot
  // handler lets a second signal end a game that does not answer.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool I_QuitSignalled() { return quitSignal != 0; }

void I_ClearQuitSignal() { quitSignal = 0; }

namespace {

// SLOW_DISPLAY: "60hz" waits for the next 1/60 s at every frame shown; a
// number adds that many milliseconds to each.
void readSlowDisplayKnob() {
  const char* knob = I_Knob("SLOW_DISPLAY");
  if (!knob || !*knob) return;
  if (std::strcmp(knob, "60hz") == 0) {
    platform.slowDisplayToRefresh = true;
    return;
  }
  char* end = nullptr;
  double ms = std::strtod(knob, &end);
  if (*end || !(ms >= 0 && ms <= 1000)) {
    I_Warning("%sSLOW_DISPLAY=%s is neither 60hz nor milliseconds from 0 to 1000; ignored",
              I_Program().envPrefix.c_str(), knob);
    return;
  }
  platform.slowDisplay = ms / 1000.0;
}

}  // namespace

// An X server busy with clients that come and go may reset a new
// connection; the library then starts without a display, and every window
// fails. Where a display is named, the connection is asked for again. The
// pauses are real even under a test clock: they wait for the X server.
void I_StartLibrary() {
  readSlowDisplayKnob();
  const char* display = std::getenv("DISPLAY");
  for (int pause = 250;; pause *= 2) {
    bool started = al_init();
    if (started) I_EndOnLostXServer();
    if (started && (!display || !*display || al_get_num_video_adapters() > 0)) return;
    if (pause > 2000) {
      if (started) return;  // opening the window says what is missing
      I_Error("cannot start the Allegro library");
    }
    I_Warning("no connection to the X server at %s; asking again in %.2f s", display ? display : "", pause / 1000.0);
    if (started) al_uninstall_system();
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
}

namespace {

// A grain of a power of two keeps every driven time exact, so that a rule
// compares the same span the same way whenever it happens.
double drivenRest(double seconds) {
  if (platform.clockGrain <= 0) return seconds;
  return std::round(seconds / platform.clockGrain) * platform.clockGrain;
}

}  // namespace

namespace {

// The game clock off the driven clock. `offset` maps it onto the wall
// clock: lag = wall - (game + offset) is how far the game is behind.
struct Pacing {
  bool started = false;
  double game = 0.0;
  double offset = 0.0;
  double lastShown = -1e9;   // wall time the last frame shown was handed over
  double frameBegan = 0.0;   // game time at the last frame's end
  double frameLength = 0.0;  // game time the last frame took
  bool frameDraws = true;    // the frame under way is drawn
  bool pending = false;      // a frame since the last shown one was not drawn
  int holds = 0;
};
Pacing pacing;

double machineTime() { return (platform.machineClock ? platform.machineClock() : al_get_time()) * platform.wallSpeed; }

// The game clock holds whole grains: every sum of them is exact, so a rule
// that compares a span with its period decides alike whatever the clock
// started from, as on the level tool's driven clock.
double onGameGrain(double seconds) { return std::round(seconds / gameClockGrain) * gameClockGrain; }

void startPacing() {
  if (pacing.started) return;
  pacing.started = true;
  pacing.game = pacing.frameBegan = onGameGrain(machineTime());
  pacing.offset = 0.0;
}

double lag() { return machineTime() - (pacing.game + pacing.offset); }

// A stall (a display switch, a loaded machine) is not caught up in a burst.
void dropLagPastLimit() {
  double behind = lag();
  if (behind > catchUpLimit) pacing.offset += behind - catchUpLimit;
}

// Whether the next frame is drawn: only if it will be shown, which it is when
// the game is on time and the display's next refresh is due by its end.
void decideNextFrame() {
  if (platform.drawFrame) {
    pacing.frameDraws = platform.drawFrame(platform.flips);
  } else if (platform.drivenClock || platform.drawEveryFrame || pacing.holds > 0) {
    pacing.frameDraws = true;
  } else {
    double gap = std::max(pacing.frameLength, 0.001);
    bool onTime = lag() < gap;
    pacing.frameDraws = onTime && machineTime() + gap >= pacing.lastShown + platform.refresh;
  }
  if (pacing.holds > 0) pacing.frameDraws = true;
}

}  // namespace

double I_GetTime() {
  if (platform.drivenClock) return platform.clockNow;
  startPacing();
  return pacing.game;
}

void I_RestartGameClock() { pacing = Pacing{}; }

double I_WallTime() { return platform.drivenClock ? platform.clockNow : machineTime(); }

void I_SleepWall(double seconds) {
  if (seconds <= 0 || !platform.sleepForReal) return;
  if (platform.machineSleep)
    platform.machineSleep(seconds / platform.wallSpeed);
  else
    al_rest(seconds / platform.wallSpeed);
}

void I_Rest(double seconds) {
  if (platform.drivenClock) {
    if (platform.restAdvancesClock) platform.clockNow += drivenRest(seconds);
    if (platform.sleepForReal) al_rest(seconds);
    return;
  }
  startPacing();
  pacing.game += onGameGrain(seconds);
  double behind = lag();
  if (behind < 0)
    I_SleepWall(-behind);
  else
    dropLagPastLimit();
}

RestRule I_RestRule() {
  if (platform.drivenClock) return {platform.restAdvancesClock, std::max(platform.clockGrain, 0.0)};
  return {true, gameClockGrain};
}

bool I_Drawing() { return platform.drawing && pacing.frameDraws; }

bool I_HoldDrawing() {
  bool drawn = I_Drawing();
  ++pacing.holds;
  pacing.frameDraws = true;
  return drawn;
}

void I_ReleaseDrawing() { pacing.holds = std::max(0, pacing.holds - 1); }

void I_EndFrame(bool showable, bool shownNow, double shownAt) {
  if (shownNow) pacing.lastShown = shownAt;
  // Only a frame that could have been shown leaves a picture to show.
  pacing.pending = showable && !shownNow;
  double now = I_GetTime();
  pacing.frameLength = now - pacing.frameBegan;
  pacing.frameBegan = now;
  decideNextFrame();
}

namespace {

// Through OpenAL the library's voice runs a mixer thread for as long as the
// device is open, paced only by the device: one that never blocks (a null
// sink) lets it take a whole core mixing silence. So after a quiet spell the
// voice lets go of the mixer and the device is paused; the next sample starts
// both again, in well under a millisecond. Other drivers write to a device
// that paces them, and letting go of their voice would block until it has
// drained, so they are left running.
double soundBusyUntil = 0.0;
bool soundCanRest = false;
bool soundResting = false;

// The OpenAL device the library opened, if it plays through OpenAL at all.
ALCdevice* openAlDevice() {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  return device && alcIsExtensionPresent(device, "ALC_SOFT_pause_device") ? device : nullptr;
}

void pauseOpenAl(bool pause) {
  ALCdevice* device = openAlDevice();
  if (!device) return;
  auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
      alcGetProcAddress(device, pause ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
  if (call) call(device);
}

// How often a wait on a condition looks at its state again unasked.
constexpr double conditionRecheck = 0.01;

}  // namespace

// The library's OpenAL voice marks its mixer thread stopped and wakes the
// stop's wait without holding the lock that wait tests under: a broadcast
// that lands between the test and the wait is lost, and letting go of the
// voice (a rest, or the audio's exit handler at quit) then waits for good.
// This takes the place of the library's own wait for every caller of it:
// it wakes every 10 ms, which any waiter must take as a spurious wakeup and
// test its state again, so a lost broadcast costs 10 ms, not the process.
void al_wait_cond(ALLEGRO_COND* cond, ALLEGRO_MUTEX* mutex) {
  ALLEGRO_TIMEOUT timeout;
  al_init_timeout(&timeout, conditionRecheck);
  al_wait_cond_until(cond, mutex, &timeout);
}

namespace {

void restSound() {
  al_detach_voice(al_get_default_voice());
  pauseOpenAl(true);
  soundResting = true;
  I_Trace("sound rests");
}

void wakeSound() {
  soundResting = false;
  pauseOpenAl(false);
  if (!al_attach_mixer_to_voice(al_get_default_mixer(), al_get_default_voice()))
    I_Warning("cannot start the sound device again");
}

}  // namespace

bool I_StartSound(int voices) {
  // Without a sound device the game plays silently; reserving samples
  // without audio would abort inside the library.
  // Audio installed afresh plays at once; a game started again in the same
  // process finds the device as the last left it.
  if (!al_is_audio_installed()) soundResting = false;
  bool audio = al_install_audio();
  al_init_acodec_addon();
  if (!audio || !al_reserve_samples(voices)) return false;
  if (soundResting) wakeSound();
  soundCanRest = al_get_default_voice() && al_get_default_mixer() && openAlDevice();
  soundBusyUntil = -std::numeric_limits<double>::infinity();
  return true;
}

void I_PlaySample(ALLEGRO_SAMPLE* sample, int number, float gain, float pan, float speed) {
  if (platform.recordSamples) platform.samplesPlayed.push_back({number, gain, pan, speed, I_GetTime()});
  if (!sample) return;
  if (soundResting) wakeSound();
  al_play_sample(sample, gain, pan, speed, ALLEGRO_PLAYMODE_ONCE, nullptr);
  double seconds = al_get_sample_length(sample) / static_cast<double>(al_get_sample_frequency(sample));
  soundBusyUntil = std::max(soundBusyUntil, I_WallTime() + seconds / std::max(speed, 0.01f));
}

void I_RestSoundWhenQuiet() {
  if (!soundCanRest || soundResting || !al_is_audio_installed() || I_WallTime() < soundBusyUntil + soundQuiet) return;
  restSound();
}

void I_ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state) {
  forgetInputBeforeRead();
  if (platform.injectedInput)
    *state = keysRead = platform.keys;
  else
    al_get_keyboard_state(state);
  if (I_QuitSignalled()) holdQuitKey(state);
}

void I_ReadMouse(ALLEGRO_MOUSE_STATE* state) {
  if (platform.beforeInputRead) platform.beforeInputRead();
  forgetInputBeforeRead();
  if (platform.injectedInput)
    *state = mouseRead = platform.mouse;
  else
    al_get_mouse_state(state);
}

namespace {

// The pad's own queue: the waits' queue is emptied at every read.
ALLEGRO_EVENT_QUEUE* padQueue = nullptr;
PadState padRead{};

void takePadEvent(const PadEvent& event) {
  if (event.kind == PadEventKind::configuration && al_is_joystick_installed()) {
    al_reconfigure_joysticks();
    I_Trace("pads %d", al_get_num_joysticks());
  }
  applyPadEvent(padRead, event);
}

}  // namespace

void I_StartPad() {
  if (!al_install_joystick()) {
    I_Warning("no joystick driver; the game is played by the keys and the mouse");
    return;
  }
  if (!padQueue) padQueue = al_create_event_queue();
  if (padQueue) al_register_event_source(padQueue, al_get_joystick_event_source());
}

void I_ReadPad(PadState* state) {
  ALLEGRO_EVENT event;
  PadEvent padEvent;
  while (!platform.injectedInput && padQueue && al_get_next_event(padQueue, &event))
    if (padEventFrom(event, padEvent)) takePadEvent(padEvent);
  for (const PadEvent& e : platform.padEvents) takePadEvent(e);
  platform.padEvents.clear();
  *state = padRead;
}

int I_PadCount() {
  if (platform.injectedInput) return platform.injectedPads;
  return al_is_joystick_installed() ? al_get_num_joysticks() : 0;
}

namespace {

// A quit signal cannot post an event: a long wait looks for one this often.
constexpr double quitSignalCheck = 0.1;

ALLEGRO_EVENT_QUEUE* inputSource() { return platform.injectedInput ? nullptr : watchedInput(); }

bool inputWaiting(ALLEGRO_EVENT_QUEUE* queue) {
  if (I_QuitSignalled()) return true;
  return platform.injectedInput ? injectedInputChanged() : queue && !al_is_event_queue_empty(queue);
}

bool waitForInput(double maxSeconds) {
  ALLEGRO_EVENT_QUEUE* queue = inputSource();
  if (inputWaiting(queue)) return true;
  if (maxSeconds <= 0) return false;
  if (platform.drivenClock && platform.waitAdvancesClock) platform.clockNow += maxSeconds;
  if (!platform.sleepForReal) return false;
  if (!queue) {
    I_SleepWall(maxSeconds);
    return false;
  }
  double seconds = maxSeconds / platform.wallSpeed;
  for (double left = seconds; left > 0; left -= quitSignalCheck) {
    if (al_wait_for_event_timed(queue, nullptr, static_cast<float>(std::min(left, quitSignalCheck)))) return true;
    if (I_QuitSignalled()) return true;
  }
  return false;
}

// On the game clock a wait is a rest that input may cut short: it sleeps
// until the game clock, moved on by the wait, meets the wall clock, so the
// time the frame took before it is taken out of the sleep, not lost, and the
// game keeps the wall's pace at rest as it does in play. One that runs its
// course counts its full length exactly, so that a timed rule due at its end
// acts in the next frame; one cut short, or ended at once by input already
// waiting, counts the time since the game clock was last on the wall, at most
// its length. A picture not yet shown (the last frame was not drawn) cuts the
// wait short at the display's next refresh, so that the frame after it shows
// what the player would otherwise not see until the wait ends.
bool waitOnGameClock(double maxSeconds) {
  startPacing();
  // Rests that did not sleep ran the game ahead of the wall: a wait never
  // sleeps longer than its length.
  if (lag() < 0) pacing.offset = machineTime() - pacing.game;
  double wait = std::max(0.0, maxSeconds - lag());
  bool forPicture = false;
  if (pacing.pending && platform.drawing && !platform.drawFrame) {
    double untilRefresh = pacing.lastShown + platform.refresh - machineTime();
    forPicture = untilRefresh < wait;
    wait = std::clamp(untilRefresh, 0.0, wait);
  }
  bool input = inputWaiting(inputSource()) || waitForInput(wait);
  pacing.game += onGameGrain(input || forPicture ? std::clamp(lag(), 0.0, maxSeconds) : maxSeconds);
  dropLagPastLimit();
  decideNextFrame();
  return input;
}

}  // namespace

bool I_WaitForInput(double maxSeconds) {
  I_RestSoundWhenQuiet();
  ++platform.waits;
  platform.lastWait = maxSeconds;
  platform.lastWaitEndedByInput = platform.drivenClock ? waitForInput(maxSeconds) : waitOnGameClock(maxSeconds);
  return platform.lastWaitEndedByInput;
}

bool I_NextEvent(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event) {
  if (!platform.injectedEvents.empty()) {
    *event = ALLEGRO_EVENT{};
    event->type = platform.injectedEvents.front();
    platform.injectedEvents.erase(platform.injectedEvents.begin());
    return true;
  }
  return queue && al_get_next_event(queue, event);
}

double I_ResidentMegabytes() {
  // Memory freed but still held by the allocator is no growth: give it back first.
  malloc_trim(0);
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void printMessage(const char* format, va_list args) {
  if (!I_Program().command.empty()) std::fprintf(stderr, "%s: ", I_Program().command.c_str());
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}
#pragma GCC diagnostic pop

}  // namespace

void I_Error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  printMessage(format, args);
  va_end(args);
  std::exit(1);
}

void I_Warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  printMessage(format, args);
  va_end(args);
}

void I_SetKeyIn(ALLEGRO_KEYBOARD_STATE& state, int keycode, bool down) {
  unsigned int bit = 1u << (keycode % 32);
  if (down)
    state.__key_down__internal__[keycode / 32] |= bit;
  else
    state.__key_down__internal__[keycode / 32] &= ~bit;
}

void I_SetKey(int keycode, bool down) { I_SetKeyIn(platform.keys, keycode, down); }

void I_ReleaseAllKeys() {
  platform.keys = ALLEGRO_KEYBOARD_STATE{};
  platform.padEvents.clear();
  padRead = PadState{};
}
