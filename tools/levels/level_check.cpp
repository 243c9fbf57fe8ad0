/*
 * Checks a level source's form and lists the mechanics it uses. checkLevel walks every cell of the
 * boardRows by boardCols grid once. It tests each code against the field that fieldOf gives for
 * the level's number, and tallies starts, doors, mugs, exit keys and dynamic items. After the walk
 * it checks those tallies, the record's byte size and the letters of the solution string. Each
 * problem becomes one line of text, so an empty vector means good form. mechanicsOf sets one flag
 * per mechanic, in the order of mechanicNames.
 */
#include "level_check.h"

#include <cstdio>
#include <string>

#include "board/level_text.h"
#include "data/level_file.h"
#include "level_rules.h"

// The order must match the seen[] indices in mechanicsOf; mechanicCount is this array's length.
const char* const mechanicNames[] = {"box", "key", "pit", "water", "slider", "cage", "pad", "trap", "beam"};
const int mechanicCount = 9;

namespace {

// Column first, then row: c = 3, r = 5 gives "(3,5)".
std::string at(int c, int r) {
  char cell[32];
  std::snprintf(cell, sizeof cell, "(%d,%d)", c, r);
  return cell;
}

bool isKnownCode(int v) {
  // codeTrapDeadly lies inside 0..19 and is left out here, but checkLevel reports it with its own
  // message before this test runs.
  return (v >= 0 && v <= 19 && v != codeTrapDeadly) || (v >= 20 && v <= 53) || v == codePlayerStart;
}

bool isDoorCode(int v) { return isOpenDoor(v) || isClosedDoor(v); }

// The door sits in the wall around the field, beside a field cell, and not in
// a corner (where no field cell touches it).
bool doorPlaced(const Field& f, int c, int r) {
  // A corner cell touches the field only diagonally, so none of the four single steps below lands
  // inside it.
  if (f.contains({c, r})) return false;
  for (Dir d : {Dir::right, Dir::left, Dir::up, Dir::down})
    if (f.contains(stepCell({c, r}, d))) return true;
  return false;
}

}  // namespace

std::vector<std::string> checkLevel(const LevelSource& level) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& text) { problems.push_back(text); };
  Field field = fieldOf(level.number);
  int starts = 0, doors = 0, mugs = 0, exitKeys = 0, dynamic = 0;
  bool closedDoor = false;
  for (int r = 0; r < boardRows; ++r)
    for (int c = 0; c < boardCols; ++c) {
      int v = level.codes[r][c];
      bool inField = field.contains({c, r});
      if (v == codeTrapDeadly) {
        problem("trap at " + at(c, r) + " starts deadly; traps start safe (3)");
        // A bad code is not counted in any tally, so the count checks after the walk may add their
        // own problems for it.
        continue;
      }
      if (!isKnownCode(v)) {
        problem("unknown code " + std::to_string(v) + " at " + at(c, r));
        continue;
      }
      if (v == codePlayerStart) ++starts;
      if (v == codeMug) ++mugs;
      if (v == codeExitKey) ++exitKeys;
      // These are held to at most 64 at the end of the walk.
      if (isCollectible(v) || v == codeWater || v == codeCage || v == objCagedBox) ++dynamic;
      if (isDoorCode(v)) {
        ++doors;
        // This keeps the last door's kind; the one-door check after the walk makes that the only
        // door's kind.
        closedDoor = isClosedDoor(v);
        if (!doorPlaced(field, c, r)) problem("the exit door at " + at(c, r) + " is not on the field's edge");
        continue;
      }
      if (inField) {
        if (isEmitter(v)) problem("emitter inside the field at " + at(c, r));
        if (isJumpPad(v)) {
          // The pad's offset from codePadRight, plus one, is taken as its Dir. The landing is two
          // cells that way, and it must be off the outer edge and inside inLayers.
          Cell landing = stepCell({c, r}, static_cast<Dir>(v - codePadRight + 1), 2);
          if (onOuterEdge(landing) || !inLayers(cellIndex(landing.col, landing.row)))
            problem("the jump pad at " + at(c, r) + " throws the player onto the board's edge");
        }
        continue;
      }
      // Outside the field only walls, the door and (on the full field) emitters.
      bool allowed = isWallCode(v) || (level.number > 20 && emitterOnItsEdge(v, c, r));
      if (!allowed) problem("code " + std::to_string(v) + " outside the field at " + at(c, r));
    }
  if (starts != 1) problem("needs one player start (69), has " + std::to_string(starts));
  if (doors != 1) problem("needs one exit door, has " + std::to_string(doors));
  if (closedDoor && exitKeys == 0) problem("the exit door is closed and there is no exit key");
  // The mug count must match mugsInLevel exactly, neither more nor fewer.
  if (mugs != mugsInLevel(level.number))
    problem("needs " + std::to_string(mugsInLevel(level.number)) + " mugs, has " + std::to_string(mugs));
  if (dynamic > 64) problem("more than 64 keys, mugs, water cells and cages");
  size_t size = recordText(level).size();
  if (size != static_cast<size_t>(recordSize))
    problem("its record is " + std::to_string(size) + " bytes, not " + std::to_string(recordSize));
  std::string moves, error;
  // Only the letters of the solution are checked here, not whether it finishes the level.
  if (!parseMoves(level.solution, moves, error)) problem("solution: " + error);
  return problems;
}

std::vector<std::string> mechanicsOf(const LevelSource& level) {
  bool seen[9] = {};
  for (const auto& row : level.codes)
    for (int v : row) {
      seen[0] |= isBox(v);
      seen[1] |= v == codeExitKey;
      seen[2] |= v == codePit;
      seen[3] |= v == codeWater;
      seen[4] |= v == objSlider;
      // The cage key, the cage and the caged box all count as the one cage mechanic.
      seen[5] |= v == codeCageKey || v == codeCage || v == objCagedBox;
      seen[6] |= isJumpPad(v);
      seen[7] |= isTrap(v);
      seen[8] |= isEmitter(v);
    }
  std::vector<std::string> names;
  for (int i = 0; i < mechanicCount; ++i)
    if (seen[i]) names.push_back(mechanicNames[i]);
  return names;
}
