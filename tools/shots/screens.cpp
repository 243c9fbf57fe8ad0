// Pictures of every screen, staged as a player reaches them.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <functional>
#include <string>

#include "board/board.h"
#include "board/level_load.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/main_loop.h"
#include "play/game.h"
#include "play/ticker.h"
#include "screens/controls.h"
#include "screens/language.h"
#include "screens/result.h"
#include "screens/screens.h"
#include "support/screen_driver.h"
#include "shots.h"

// The pictures show the game's own level.
namespace {
Board& board = playedLevel.board;
}  // namespace

namespace {

void saveShot(const std::string& name) {
  EXPECT_TRUE(saveBackBuffer(std::string("screens-") + (inEnglish() ? "en-" : "") + name));
}

// Saves the picture shown at the given poll, then presses Enter.
void shootAtPoll(const std::string& name, int at, std::function<void(int)> before = {}) {
  scriptInput([name, at, before](int poll) {
    if (before) before(poll);
    if (poll == at) {
      saveShot(name);
      I_SetKey(ALLEGRO_KEY_ENTER, true);
    }
  });
}

}  // namespace

class ScreenShots : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (inEnglish()) switchLanguage();
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 7;
    int c = 0, r = 0, k = 0;
    loadLevel(board, c, r, k);
    game.levelLoaded = true;
    int stars[] = {1, 3, 4, 6};
    for (int n = 1; n <= 6; ++n) progress.bestMugs[n] = n % 3 + 1;
    for (int n : stars) progress.starTaken[n] = 1;
    progress.playSeconds = 3 * 3600 + 25 * 60 + 7;
    showLevel();
  }

  // The picture the main loop shows when a screen is called.
  void showLevel() {
    al_set_target_backbuffer(gameDisplay());
    drawPlayScene(board);
    drawTopBarRepeat(false);
  }

  // The last level finished as the campaign level: its result screen, left
  // at its first frame, hands over to the final screen.
  void finishLastLevel(int mugs) {
    game.currentLevel = game.unlockedLevel = game.campaignLevel = 50;
    int c = 0, r = 0, k = 0;
    loadLevel(board, c, r, k);
    showLevel();
    I_SetKey(ALLEGRO_KEY_ENTER, true);
    runResultScreen(board, mugs);
    I_SetKey(ALLEGRO_KEY_ENTER, false);
  }
};

TEST_F(ScreenShots, Result) {
  game.currentLevel = game.unlockedLevel = game.campaignLevel = 21;
  int c = 0, r = 0, k = 0;
  loadLevel(board, c, r, k);
  for (int i = 0; i < layerSize; ++i)
    if (board.baseLayer[i] == codeMug || board.baseLayer[i] == codeExitKey) board.baseLayer[i] = codeFloor;
  showLevel();
  ScreenScope scope;
  ResultRun run = prepareResultScreen(board, 5, 2, 64);
  ASSERT_GE(run.pointsTarget, run.threshold) << "the board leaves too few free cells for a star";
  CloseWatch watch;
  // Five icons, the banner settled, the star lit with its rays, the verdict.
  while (run.frameNo < 6600) {
    platform.drawing = run.frameNo > 6550;
    ASSERT_FALSE(runResultFrame(run, watch));
  }
  saveShot("result-star");
}

TEST_F(ScreenShots, Help) {
  shootAtPoll("help", 3);
  runHelpScreen();
}

TEST_F(ScreenShots, About) {
  enterScreenTransition(board);
  pointerBeforeNextPoll(512, 660, 0);  // the back label lit
  shootAtPoll("about", 3);
  runAboutScreen();
}

TEST_F(ScreenShots, MainMenu) {
  pointerBeforeNextPoll(500, 350, 0);  // over the grid item
  shootAtPoll("menu", 3);
  bool quit = false;
  runMainMenu(quit);
}

TEST_F(ScreenShots, LevelGrid) {
  progress.starTaken[14] = 1;  // a star on a locked cell still shows
  pointerBeforeNextPoll(500, 350, 1);
  shootAtPoll("grid", 8, [](int poll) {
    platform.mouse.buttons = 0;
    if (poll == 3) platform.mouse.x = gridCellX(4) + 40, platform.mouse.y = gridCellY(4) + 30;
  });
  bool quit = false;
  runMainMenu(quit);
}

TEST_F(ScreenShots, ResetDialog) {
  pointerBeforeNextPoll(500, 390, 1);
  scriptInput([](int poll) {
    platform.mouse.buttons = 0;
    platform.mouse.x = 600, platform.mouse.y = 420;  // over "no"
    if (poll == 4) {
      saveShot("reset");
      I_SetKey(ALLEGRO_KEY_N, true);
    }
  });
  bool quit = false;
  runMainMenu(quit);
}

TEST_F(ScreenShots, FinalPlain) {
  for (int n = 1; n <= 50; ++n) progress.bestMugs[n] = mugsInLevel(n) - (n % 7 == 0), progress.starTaken[n] = n % 5 != 0;
  finishLastLevel(4);
  shootAtPoll("final-plain", 1);
  runFinalScreen(board);
}

TEST_F(ScreenShots, FinalAllStars) {
  for (int n = 1; n <= 50; ++n) progress.bestMugs[n] = mugsInLevel(n), progress.starTaken[n] = 1;
  finishLastLevel(5);
  shootAtPoll("final-all-stars", 1);
  runFinalScreen(board);
}
