// Hazards: what kills on arrival or underfoot, and the traps' and water's clocks.
#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <vector>

#include "board/board.h"
#include "board/rules.h"
#include "draw/sound_bank.h"
#include "platform/platform.h"
#include "play/board_events.h"
#include "support/board_text.h"
#include "support/rule_board.h"

namespace {

class HazardRules : public RuleTest {};

// In this table, every listed hazard kills at a step progress of 82 but not at 81 or 40. Only "T"
// kills with the player standing still at 0. The cells "t", ".", "m" and "_" never kill.
TEST_F(HazardRules, DeathOnArrivalInAHazardOrStandingOnADeadlyTrap) {
  struct Case {
    const char* cell;  // the player's cell
    int stepProgress;
    bool dies;
  } cases[] = {
      {"o", 82, true},  {"~", 82, true},  {"T", 82, true},  {"-", 82, true},  {"|", 82, true},
      {"T", 0, true},   {"o", 40, false}, {"~", 81, false}, {"T", 40, false}, {"-", 40, false},
      {"o", 0, false},  {"~", 0, false},  {"-", 0, false},  {"t", 82, false}, {".", 82, false},
      {"m", 82, false}, {"_", 82, false},
  };
  for (const Case& c : cases) {
    // A one-cell row between walls, so the player's cell (1, 1) holds the case's cell.
    setBoardFromText(rows({(std::string("#") + c.cell + "#").c_str()}));
    placePlayer({1, 1});
    platform.samplesPlayed.clear();
    long flips = platform.flips;
    double t0 = platform.clockNow;
    LevelRun& run = playedLevel.run;
    // stepping gives a run part-way through a step to the right; runDeath judges the cell at that
    // progress.
    run = stepping(c.stepProgress, Dir::right);
    runDeath(playedLevel);
    SCOPED_TRACE(std::string(c.cell) + " at " + std::to_string(c.stepProgress));
    EXPECT_EQ(run.restartFade, c.dies);
    if (!c.dies) {
      // A survivor stays on its cell's origin and hears nothing.
      EXPECT_EQ(board.playerX, cellOrigin(1, 1).x);
      EXPECT_TRUE(platform.samplesPlayed.empty());
      continue;
    }
    // On death the player is moved to -99, -99 and the restart fade is set.
    EXPECT_EQ(board.playerX, -99);
    EXPECT_EQ(board.playerY, -99);
    // Shown frame by frame long enough to see what killed, without stalling
    // the game.
    EXPECT_GT(platform.flips - flips, 1);
    // More than one flip over 0.4 to 1.5 s of clock.
    EXPECT_GT(platform.clockNow - t0, 0.4);
    EXPECT_LT(platform.clockNow - t0, 1.5);
    ASSERT_EQ(platform.samplesPlayed.size(), 1u);
    EXPECT_EQ(platform.samplesPlayed[0].sample, sfxDeath);
    EXPECT_FLOAT_EQ(platform.samplesPlayed[0].gain, 1.0f);
  }
}

// The phase advances by one for each call made more than 0.75 s after the last. At phase 4 every
// "t" turns to "T", at phase 8 back again, and after phase 8 it wraps to 0.
TEST_F(HazardRules, TrapsTurnDeadlyAtPhase4AndSafeAtPhase8OneSampleEach) {
  setBoardFromText(rows({"#t.t#", "#T..#"}));
  // The rule only names its sounds, on the time it is given; none is played.
  platform.samplesPlayed.clear();
  double now = 1000.0;
  TrapCycle traps{now, 0};
  RuleSounds heard;
  // Exactly 0.75 s does not advance the phase.
  updateTraps(board, traps, now + 0.75, heard);  // not above 0.75 s yet
  EXPECT_EQ(traps.phase, 0);
  std::string expected[] = {"#t.t#", "#t.t#", "#t.t#", "#T.T#", "#T.T#", "#T.T#", "#T.T#", "#t.t#", "#t.t#"};
  for (int tick = 1; tick <= 9; ++tick) {
    heard.count = 0;
    updateTraps(board, traps, now + 0.7501 * tick + 0.75, heard);
    SCOPED_TRACE(tick);
    EXPECT_EQ(traps.phase, tick % 9);
    EXPECT_EQ(rowText(1), padded(expected[tick - 1]));
    if (traps.phase == 4) {
      // One cue per trap that turned. At phase 8 all three turn back, the one that started deadly
      // included.
      ASSERT_EQ(heard.count, 2);  // the third trap was deadly already
      EXPECT_EQ(heard.cues[0].sfx, sfxTrapOn);
      EXPECT_FLOAT_EQ(heard.cues[0].gain, 0.4f);
    } else if (traps.phase == 8) {
      ASSERT_EQ(heard.count, 3);
      EXPECT_EQ(heard.cues[0].sfx, sfxTrapOff);
      EXPECT_FLOAT_EQ(heard.cues[0].gain, 0.3f);
      EXPECT_FLOAT_EQ(heard.cues[0].speed, 0.5f);
    } else {
      EXPECT_EQ(heard.count, 0);
    }
  }
  EXPECT_TRUE(platform.samplesPlayed.empty());
}

// Arrival at progress 82 after 0 to 8 ticks of 0.7501 s kills only at phases 4 to 7.
TEST_F(HazardRules, ArrivingOnATrapKillsInPhases4To7AndStandingOnOneDiesWhenItTurns) {
  for (int target = 0; target <= 8; ++target) {
    setBoardFromText(rows({"#t#"}));
    placePlayer({1, 1});
    TrapCycle traps{platform.clockNow, 0};
    RuleSounds heard;
    for (int tick = 0; tick < target; ++tick) {
      platform.clockNow += 0.7501;
      updateTraps(board, traps, platform.clockNow, heard);
    }
    ASSERT_EQ(traps.phase, target);
    LevelRun& run = playedLevel.run;
    run = stepping(82, Dir::right);
    runDeath(playedLevel);
    EXPECT_EQ(run.restartFade, target >= 4 && target <= 7) << "phase " << target;
  }
  // Standing on a safe trap: the frame whose trap tick reaches phase 4 kills.
  setBoardFromText(rows({"#t#"}));
  placePlayer({1, 1});
  // Phase 3, so one tick reaches phase 4. Standing still on the safe trap does not kill until that
  // tick turns it.
  TrapCycle traps{platform.clockNow, 3};
  LevelRun& run = playedLevel.run;
  run = stepping(0, Dir::none);
  runDeath(playedLevel);
  ASSERT_FALSE(run.restartFade);
  platform.clockNow += 0.7501;
  RuleSounds heard;
  updateTraps(board, traps, platform.clockNow, heard);
  runDeath(playedLevel);
  EXPECT_TRUE(run.restartFade);
}

// Sixty 10 ms frames span 0.6 s. At one phase per 50 ms the phase runs 0 to 9 and wraps to 0,
// which the first eleven changes show.
TEST_F(HazardRules, WaterPhaseRunsZeroToNineEveryFiftyMilliseconds) {
  setBoardFromText(rows({"#~#"}));
  Animation water{platform.clockNow, 0};
  std::vector<float> seen;
  for (int frame = 0; frame < 60; ++frame) {
    platform.clockNow += 0.01;
    animateWater(water, platform.clockNow);
    // Only changes are kept, so several frames within one phase add a single entry.
    if (seen.empty() || seen.back() != water.phase) seen.push_back(water.phase);
  }
  std::vector<float> want = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  seen.resize(std::min(seen.size(), want.size()));
  EXPECT_EQ(seen, want);
}

}  // namespace
