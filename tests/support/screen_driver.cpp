/*
 * Helpers for the screen tests: the fixture starts and stops the game, input is scripted through
 * the hook run before each device read, and pictures and saved progress files are read back. The
 * counter of polls is shared by scriptInput and pollsSoFar, and is reset by each scriptInput and
 * each SetUp.
 */
#include <allegro5/allegro.h>
#include <cstring>
#include <memory>
#include <sstream>

#include "board/board.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "draw/screen_surface.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/game.h"
#include "screens/controls.h"
#include "support/board_text.h"
#include "support/screen_driver.h"

namespace {
// Counts the hook's calls since the last scriptInput or SetUp.
int polls = 0;
}

void ScreenTest::SetUp() {
  startGame();
  running_ = true;
  resetInput();
  polls = 0;
}

void ScreenTest::TearDown() { stop(); }

void ScreenTest::stop() {
  // A test that called stop itself leaves nothing for TearDown to undo.
  if (!running_) return;
  platform.beforeInputRead = nullptr;
  platform.loseBackBuffer = false;
  platform.drawing = true;
  I_ReleaseAllKeys();
  stopGame();
  setSurfaceMode(SurfaceMode::unknown);
  running_ = false;
}

void scriptInput(std::function<void(int poll)> f) {
  polls = 0;
  // The counter goes up before f runs, so the first poll passes 1.
  platform.beforeInputRead = [f] { f(++polls); };
}

int pollsSoFar() { return polls; }

void resetInput() {
  I_ReleaseAllKeys();
  platform.mouse = ALLEGRO_MOUSE_STATE{};
  platform.injectedEvents.clear();
  input = InputSnapshot{};
}

void pointerBeforeNextPoll(int x, int y, int buttons) {
  platform.mouse.x = x;
  platform.mouse.y = y;
  platform.mouse.buttons = buttons;
  // Writing the last poll's state as well as the device means the next poll sees no change from
  // before.
  input.mouseState = platform.mouse;
}

void keyBeforeNextPoll(int keycode) {
  I_SetKey(keycode, true);
  input.keyboardState = platform.keys;
}

void setBoardWithFreeCells(int n) {
  std::string picture;
  for (int i = 0; i < boardCols * boardRows; ++i) {
    picture += i < n ? '.' : '#';
    // A newline ends each run of boardCols cells, giving the row layout setBoardFromText reads.
    if (i % boardCols == boardCols - 1) picture += '\n';
  }
  setBoardFromText(picture);
}

std::vector<uint8_t> backBufferPixels() { return pixelsOf(al_get_backbuffer(gameDisplay())); }

std::vector<uint8_t> pixelsOf(ALLEGRO_BITMAP* back) {
  int w = al_get_bitmap_width(back), h = al_get_bitmap_height(back);
  ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(back, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  // The lock's pitch need not be w * 4 and may be negative, so each row is copied on its own.
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * w * 4], static_cast<const uint8_t*>(region->data) + y * region->pitch,
                static_cast<size_t>(w) * 4);
  al_unlock_bitmap(back);
  return pixels;
}

std::vector<int> fileNumbers(const ScratchMedia& media, const std::string& name) {
  std::istringstream in(media.read(name));
  std::vector<int> values;
  for (int v; in >> v;) values.push_back(v);
  return values;
}

int storedUnlockedLevel(const ScratchMedia& media) {
  std::string stored = media.read("data.txt");
  // Only the first line, up to its CRLF, is decoded; with no CRLF the whole file is.
  return std::stoi(decodeLine(stored.substr(0, stored.find("\r\n"))));
}
