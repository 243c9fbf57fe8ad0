/*
 * Plays an own level from inside a loaded campaign level and checks that it ends at its door or on
 * Escape, reporting its mugs and the moves made. The moves of a win must pass checkProof.
 * Afterwards the campaign's level number, loaded state, step history, progress and board must be
 * byte for byte as before.
 */
#include <cstring>

#include "draw/draw.h"
#include "play/own_play.h"
#include "play/undo.h"
#include "solve/level_proof.h"
#include "support/play_fixture.h"

namespace {

// The keeper over a mug over an open door in the board's bottom edge.
LevelText mugAboveTheDoor() {
  // Cells on rows 0 and 9 and columns 0 and 12 get code 21, the rest floor; start, mug and open
  // door stack down column 5 from row 7, so "DD" wins.
  LevelText level;
  level.name = "Straight Down";
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) level.codes[r][c] = (r == 0 || c == 0 || r == 9 || c == 12) ? 21 : codeFloor;
  level.codes[7][5] = codePlayerStart;
  level.codes[8][5] = codeMug;
  level.codes[9][5] = codeDoorDown;
  return level;
}

TEST_F(PlayLoop, AnOwnLevelPlaysToItsDoorOrIsLeftAndTheCampaignStaysAsItWas) {
  struct Case {
    const char* name;
    int key;
    bool won;
    int mugs;
    const char* moves;
  } cases[] = {
      {"down to the door", ALLEGRO_KEY_DOWN, true, 1, "DD"},
      {"Escape at once", ALLEGRO_KEY_ESCAPE, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standOn(picture({{homeCell, '@'}}));
    game.currentLevel = 7;
    // One campaign step is recorded so the history can show it outlived the own level.
    recordStep(takeSnapshot(played));
    Progress before = progress;
    Board campaignBoard = played.board;
    I_SetKey(c.key, true);
    OwnPlayEnd end = playOwnLevel(mugAboveTheDoor(), false, 0);
    I_ReleaseAllKeys();
    EXPECT_EQ(end.won, c.won);
    EXPECT_EQ(end.mugs, c.mugs);
    EXPECT_EQ(end.mugsToTake, 1);
    EXPECT_EQ(end.moves, c.moves);
    if (c.won) {
      LevelText proof = mugAboveTheDoor();
      proof.proof = end.moves;
      EXPECT_TRUE(checkProof(proof, gameClockGrain).proven()) << "the moves are a proof the replay reads";
    }
    EXPECT_EQ(game.currentLevel, 7);
    EXPECT_TRUE(game.levelLoaded);
    EXPECT_EQ(stepsInHistory(), 1) << "the campaign's step is still there to take back";
    EXPECT_EQ(std::memcmp(&before, &progress, sizeof progress), 0) << "no play time, best or star counted";
    EXPECT_EQ(std::memcmp(&campaignBoard, &played.board, sizeof(Board)), 0);
    EXPECT_FALSE(ownLevelScene.active);
    // Emptied so the next case starts again from no steps.
    clearHistory();
  }
}

}  // namespace
