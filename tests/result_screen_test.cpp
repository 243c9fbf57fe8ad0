/*
 * Tests the result screen shown after a level ends: first its pure helpers for free cells, the
 * points target, the next level and the verdict, then the count-up frames, then every way of
 * leaving it. Frame tests build a ResultRun with prepareResultScreen and step it with
 * runResultFrame inside a ScreenScope; leaving tests call runResultScreen with its input set up
 * beforehand. The globals game, progress and stepBests are shared between cases, so each case sets
 * the fields it reads before it runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "data/progress.h"
#include "data/solutions.h"
#include "data/step_bests.h"
#include "draw/assets.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/game.h"
#include "play/undo.h"
#include "screens/controls.h"
#include "screens/result.h"
#include "screens/screens.h"
#include "support/board_text.h"
#include "support/screen_driver.h"

namespace {

void startCampaignAt(int level) {
  // Current, unlocked and campaign level set equal, and no grid pick, make the level the
  // campaign's own.
  game.currentLevel = game.unlockedLevel = game.campaignLevel = level;
  game.chosenFromGrid = false;
  game.levelLoaded = true;
}

// Runs the frames of a result screen until the points have long stopped;
// the screen is never left.
ResultRun runUntilSettled(int attemptMugs) {
  ScreenScope scope;
  ResultRun run = prepareResultScreen(board, attemptMugs);
  CloseWatch watch;
  // The budget grows by 500 frames per mug, the pick-up spacing seen below, plus 4000 to settle: 3
  // mugs run 5500 frames.
  for (int i = 0; i < 500 * attemptMugs + 4000; ++i)
    if (runResultFrame(run, watch)) ADD_FAILURE() << "left at frame " << run.frameNo;
  return run;
}

}  // namespace

TEST(ResultScoring, FreeCellsCountBareFloorOfTheBoardProper) {
  setBoardFromText(
      "#############\n"
      "#..._.mb#####\n"   // 4 floor + 1 filled water; mug, box and wall are not free
      "#.~o6k.s#####\n"   // 2 floor; water, pit, door, key, slider are not
      "#-|.g.#######\n"); // beams lie on floor but are objects; 2 floor
  EXPECT_EQ(freeCells(board), 9);
  // The storage column and row are no part of the board.
  board.baseLayer[cellIndex(13, 4)] = codeFloor;
  // The object is cleared too, so the cell would count as bare floor if that column were part of
  // the board.
  board.objectLayer[cellIndex(13, 4)] = 0;
  board.baseLayer[cellIndex(4, 10)] = codeFloor;
  EXPECT_EQ(freeCells(board), 9);
  // The target is 50 plus mugs times free cells: with 9 free cells, 3 mugs give 3 × 9 + 50 = 77.
  for (auto [mugs, target] : {std::pair{0, 50}, {1, 59}, {3, 77}, {5, 95}}) EXPECT_EQ(pointsTarget(board, mugs), target);
}

TEST(ResultNextLevel, EveryRowOfTheTable) {
  struct Case {
    const char* what;
    int mugs, level, unlocked, campaign, fromGrid;
    NextLevel expected;
  } cases[] = {
      {"last level, all five, campaign", 5, 50, 50, 50, 0, {51, 50, 50}},
      {"last level, all five, from the grid", 5, 50, 50, 50, 1, {50, 50, 50}},
      {"last level from the grid, campaign earlier", 5, 50, 50, 30, 1, {30, 30, 30}},
      {"campaign goes on", 2, 7, 7, 7, 0, {8, 8, 8}},
      {"last level with fewer mugs", 4, 50, 50, 50, 0, {51, 51, 51}},
      {"grid pick of the campaign level", 3, 12, 12, 12, 1, {13, 13, 13}},
      {"grid pick of an earlier level", 3, 4, 12, 12, 1, {12, 12, 12}},
      {"earlier level with all five, from the grid", 5, 30, 40, 40, 1, {40, 40, 40}},
  };
  // The last argument is the level count; for example a grid pick of level 4 with the campaign at
  // 12 returns all three numbers to 12, while a grid pick of the campaign level itself advances to
  // 13.
  for (const Case& c : cases) {
    NextLevel n = chooseNextLevel(c.mugs, c.level, c.unlocked, c.campaign, c.fromGrid, 50);
    EXPECT_EQ(n.currentLevel, c.expected.currentLevel) << c.what;
    EXPECT_EQ(n.unlockedLevel, c.expected.unlockedLevel) << c.what;
    EXPECT_EQ(n.campaignLevel, c.expected.campaignLevel) << c.what;
  }
}

TEST(ResultVerdict, NextLevelReplayBetterOrStar) {
  // verdictKind takes no level count, so the global one is set first.
  game.levelCount = 50;
  struct Case {
    const char* what;
    int level, campaign, mugs, best, star;
    Verdict expected;
  } cases[] = {
      {"campaign goes on, even with the star", 10, 10, 3, 0, 1, Verdict::nextLevel},
      {"campaign at 49", 49, 49, 0, 0, 0, Verdict::nextLevel},
      {"replay beat the best, no star", 4, 10, 3, 2, 0, Verdict::betterThisTime},
      {"replay with the star", 4, 10, 3, 2, 1, Verdict::starWon},
      {"replay, star from before, no better", 4, 10, 1, 2, 1, Verdict::starWon},
      {"replay, nothing new", 4, 10, 2, 2, 0, Verdict::none},
      {"last level with its star", 50, 50, 5, 5, 1, Verdict::starWon},
      {"last level beaten", 50, 50, 4, 2, 0, Verdict::betterThisTime},
      {"after the campaign passed 50", 30, 51, 0, 3, 0, Verdict::none},
  };
  // On a replay below the campaign level the star outranks a better count (2 to 3 mugs with the
  // star gives starWon), while a campaign level moves on even with the star.
  for (const Case& c : cases) EXPECT_EQ(verdictKind(c.level, c.campaign, c.mugs, c.best, c.star), c.expected) << c.what;
}

// The count-up frames are the slow part; they run without drawing.
class ResultFrames : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform.drawing = false;
  }
};

TEST_F(ResultFrames, StarWonWhenThePointsStopExactlyAtTheThresholdNotOneBelow) {
  struct Case {
    int level, mugs, free;
    bool won;
  } cases[] = {
      {1, 1, 102, true},   // 102 + 50 = 152
      {1, 1, 101, false},  // 151
      {23, 5, 40, true},   // 250
      {23, 5, 39, false},  // 245
      {3, 0, 130, false},  // no mug: 50 points, under every threshold
  };
  for (const Case& c : cases) {
    startCampaignAt(c.level);
    progress.starTaken[c.level] = 0;
    setBoardWithFreeCells(c.free);
    ResultRun run = runUntilSettled(c.mugs);
    // The count-up must end exactly on the target, so the star is decided on the final figure, not
    // on one before it.
    EXPECT_EQ(run.points, run.pointsTarget) << "level " << c.level << " free " << c.free;
    EXPECT_EQ(progress.starTaken[c.level], c.won ? 1 : 0) << "level " << c.level << " free " << c.free;
    EXPECT_EQ(run.pointsGood, c.won);
  }
}

// 2 mugs on 10 free cells reach 2 × 10 + 50 = 70 points; whatever that gives, the stored star
// stays set.
TEST_F(ResultFrames, AStarWonEarlierIsNeverTakenBack) {
  startCampaignAt(6);
  progress.starTaken[6] = 1;
  setBoardWithFreeCells(10);
  runUntilSettled(2);
  EXPECT_EQ(progress.starTaken[6], 1);
}

TEST_F(ResultFrames, IconsBannerAndVerdictFollowTheMugs) {
  startCampaignAt(2);
  setBoardWithFreeCells(40);
  ScreenScope scope;
  ResultRun run = prepareResultScreen(board, 3);
  CloseWatch watch;
  std::vector<int> pickUpFrames;
  int fanfarePhase = 0;
  while (run.frameNo < 5000) {
    // Only samples added during this frame are examined, so each sound is tied to the frame that
    // played it.
    size_t before = platform.samplesPlayed.size();
    ASSERT_FALSE(runResultFrame(run, watch));
    for (size_t i = before; i < platform.samplesPlayed.size(); ++i) {
      if (platform.samplesPlayed[i].sample == sfxPickUp) pickUpFrames.push_back(run.frameNo);
      if (platform.samplesPlayed[i].sample == sfxFanfare) fanfarePhase = run.phaseClock;
    }
  }
  // One pick-up sound per mug, 500 frames apart.
  EXPECT_EQ(pickUpFrames, (std::vector<int>{500, 1000, 1500}));
  EXPECT_EQ(run.mugsShown, 3);
  EXPECT_EQ(fanfarePhase, 1665);
  // The banner settles after 19 shrink steps; a full set shows the verdict later.
  EXPECT_EQ(run.bannerGrowX, 264);
  EXPECT_EQ(run.bannerGrowY, 21);
  EXPECT_EQ(run.verdictAt, 3000);
  EXPECT_EQ(run.phaseClock, 5000 - 1480);  // runs from frame 1501 on
}

// The steps the player took back on the way stand left of the continue label.
TEST_F(ResultFrames, TheStepsTakenBackAreShownOnThePanel) {
  // Drawing is turned back on for this test only; it reads the panel's pixels.
  platform.drawing = true;
  startCampaignAt(2);
  setBoardWithFreeCells(40);
  // Counts pixels of the label's grey (150, 150, 150) in a fixed strip of the panel bitmap.
  auto greyPixels = [] {
    ALLEGRO_BITMAP* panel = assets.canvasB;
    al_lock_bitmap(panel, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    int n = 0;
    for (int x = 185; x < 345; ++x)
      for (int y = 550; y < 575; ++y) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(panel, x, y), &r, &g, &b);
        n += r == 150 && g == 150 && b == 150;
      }
    al_unlock_bitmap(panel);
    return n;
  };
  int drawn[2] = {0, 0};
  for (int takenBack : {0, 12}) {
    Level level{};
    clearHistory();
    // Records takenBack steps, then takes each one back, so stepsTakenBack() reports exactly that
    // count; with 0 no step is recorded.
    for (int i = 0; i < takenBack; ++i) recordStep(takeSnapshot(level));
    for (int i = 0; i < takenBack; ++i) ASSERT_TRUE(takeBackStep(level));
    ScreenScope scope;
    ResultRun run = prepareResultScreen(board, 1, stepsTakenBack());
    EXPECT_EQ(run.stepsTakenBack, takenBack);
    // drawn[0] holds the count for 0 steps taken back, drawn[1] the count for 12.
    drawn[takenBack > 0] = greyPixels();
  }
  // The step history is shared, so it is cleared before later tests.
  clearHistory();
  EXPECT_GT(drawn[0], 20) << "nothing taken back shows 0";
  EXPECT_GT(drawn[1], drawn[0]) << "two digits show more than one";
}

TEST_F(ResultFrames, PartialMugsKeepTheVerdictEarlyAndPlayNoFanfare) {
  startCampaignAt(2);
  setBoardWithFreeCells(40);
  ResultRun run = runUntilSettled(2);
  EXPECT_EQ(run.mugsShown, 2);
  // Two mugs of five show the verdict at frame 2000 instead of the full set's 3000.
  EXPECT_EQ(run.verdictAt, 2000);
  EXPECT_TRUE(std::none_of(platform.samplesPlayed.begin(), platform.samplesPlayed.end(),
                           [](const PlayedSample& s) { return s.sample == sfxFanfare; }));
}

// Every way out records the result the same way, however early.
class ResultLeaving : public ScreenTest {};

TEST_F(ResultLeaving, FirstFramesRaiseTheBestSaveAndChooseTheNextLevel) {
  struct Way {
    const char* what;
    void (*prepare)();
    bool drawing;
  } ways[] = {
      {"Enter", [] { I_SetKey(ALLEGRO_KEY_ENTER, true); }, true},
      {"keypad Enter", [] { I_SetKey(ALLEGRO_KEY_PAD_ENTER, true); }, true},
      {"Space", [] { I_SetKey(ALLEGRO_KEY_SPACE, true); }, true},
      {"Escape from before", [] { keyBeforeNextPoll(ALLEGRO_KEY_ESCAPE); }, true},
      {"close button", [] { platform.injectedEvents.push_back(ALLEGRO_EVENT_DISPLAY_CLOSE); }, true},
      {"click on the label", [] { pointerBeforeNextPoll(512, 560, 1); }, true},
      {"Enter in a replay without drawing", [] { I_SetKey(ALLEGRO_KEY_ENTER, true); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    startCampaignAt(5);
    progress.bestMugs[5] = 1;
    progress.starTaken[5] = 0;
    setBoardWithFreeCells(120);  // 3 x 120 + 50 would pass the threshold, had the points counted
    platform.drawing = way.drawing;
    // Clears keys held by the previous way before this way sets its own.
    resetInput();
    way.prepare();
    int attemptMugs = 3;
    // Each poll adds no input, so only what prepare set up can end the screen.
    scriptInput([](int) {});
    runResultScreen(board, attemptMugs);

    // At most one poll: each way out is taken on the first frame, before any count-up.
    EXPECT_LE(pollsSoFar(), 1);
    // attemptMugs is passed by reference and set to 0 once the result is recorded.
    EXPECT_EQ(attemptMugs, 0);
    EXPECT_EQ(progress.bestMugs[5], 3);
    EXPECT_EQ(progress.starTaken[5], 0);
    EXPECT_EQ(game.currentLevel, 6);
    EXPECT_EQ(game.unlockedLevel, 6);
    EXPECT_EQ(game.campaignLevel, 6);
    // Saved once, before the next level was chosen.
    EXPECT_EQ(fileNumbers(media, "dataB.txt").at(4), 3);
    EXPECT_EQ(storedUnlockedLevel(media), 5);
    // Restored so the next way starts with drawing on, as the fixture leaves it.
    platform.drawing = true;
  }
}

TEST_F(ResultLeaving, ABestIsNeverLoweredAndAGridPickGoesBackToTheCampaign) {
  startCampaignAt(20);
  game.currentLevel = 8;
  game.chosenFromGrid = true;
  progress.bestMugs[8] = 3;
  setBoardWithFreeCells(30);
  I_SetKey(ALLEGRO_KEY_ENTER, true);
  int attemptMugs = 1;
  runResultScreen(board, attemptMugs);
  // One mug against a stored best of 3 keeps 3, and the grid pick hands back to campaign level 20.
  EXPECT_EQ(progress.bestMugs[8], 3);
  EXPECT_EQ(game.currentLevel, 20);
  EXPECT_EQ(game.unlockedLevel, 20);
  EXPECT_FALSE(game.chosenFromGrid);
}

TEST_F(ResultLeaving, MoreMugsThanSlotsAreCountedAsAFullSet) {
  startCampaignAt(50);
  setBoardWithFreeCells(30);
  I_SetKey(ALLEGRO_KEY_ENTER, true);
  int attemptMugs = 7;
  runResultScreen(board, attemptMugs);
  // Seven mugs are stored as 5, and the last level moves the current level to 51 while unlocked
  // stays at 50.
  EXPECT_EQ(progress.bestMugs[50], 5);
  EXPECT_EQ(game.currentLevel, 51);
  EXPECT_EQ(game.unlockedLevel, 50);
}

// The steps' column: the attempt's, the fewest with every mug (this attempt
// counted once it took every mug; before any, its own figure) and the
// stored solution's. Leaving records the steps of a full set only.
TEST_F(ResultLeaving, ShowsTheStepsTheFewestAndTheShortestAndRecordsOnlyAFullSet) {
  struct Case {
    const char* what;
    int recorded, mugs, steps;
    int shownBest, kept;
  } cases[] = {
      {"a first full set", 0, 3, 40, 40, 40},
      {"a full set in fewer steps", 45, 3, 40, 40, 40},
      {"a full set in more steps", 30, 3, 40, 30, 30},
      {"a first attempt short of a mug", 0, 2, 25, 25, 0},
      {"short of a mug in fewer steps than the best", 30, 2, 25, 30, 30},
  };
  auto columnPixels = [] {
    ALLEGRO_BITMAP* panel = assets.canvasB;
    al_lock_bitmap(panel, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    int n = 0;
    for (int x = stepsColumnRight - stepsColumnRoom; x < stepsColumnRight; ++x)
      for (int y = stepsColumnTop; y < stepsColumnTop + 3 * stepsLineHeight; ++y) {
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(panel, x, y), &r, &g, &b);
        n += r == 150 && g == 150 && b == 150;
      }
    al_unlock_bitmap(panel);
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startCampaignAt(5);
    setBoardWithFreeCells(40);
    stepBests = StepBests{};
    // A recorded value of 0 stands for no best before this attempt, as the table's first and
    // fourth rows use it.
    recordSteps(5, c.recorded);
    {
      ScreenScope scope;
      // The third argument is the steps taken back (none here), the fourth the attempt's own step
      // count.
      ResultRun run = prepareResultScreen(board, c.mugs, 0, c.steps);
      EXPECT_EQ(run.steps, c.steps);
      EXPECT_EQ(run.bestSteps, c.shownBest);
      EXPECT_EQ(run.shortestSteps, solutionSteps(5));
      EXPECT_GT(columnPixels(), 60) << "three lines drawn";
    }
    resetInput();
    I_SetKey(ALLEGRO_KEY_ENTER, true);
    int attemptMugs = c.mugs;
    runResultScreen(board, attemptMugs, 0, c.steps);
    // Released so the key state does not carry into the next case.
    I_SetKey(ALLEGRO_KEY_ENTER, false);
    // Only a full set (3 mugs) may change the record; 2 mugs leave the earlier figure, or 0 when
    // there was none.
    EXPECT_EQ(fewestSteps(5), c.kept);
  }
  // Guards the shortestSteps check above against passing as 0 equals 0.
  EXPECT_GT(solutionSteps(5), 0) << "the shipped solutions are read";
}
