#include "board/level_load.h"

#include "board/board.h"
#include "data/files.h"
#include "data/level_file.h"
#include "data/progress.h"

void loadLevelFromRecord(Board& board, const std::string& record, int& markerCol, int& markerRow, int& markerKind) {
  IntReader reader(record);
  int v = 0;
  reader.next(v);  // the header: not used
  for (int r = 0; r < boardRows; ++r) {
    for (int c = 0; c < boardCols; ++c) {
      reader.next(v);  // a failed read repeats the last value
      int i = cellIndex(c, r);
      if (v == objBox || v == objCagedBox || v == objSlider) {
        board.objectLayer[i] = v;
      } else {
        board.baseLayer[i] = v;
        if (v == codePlayerStart) {
          board.baseLayer[i] = codeFloor;
          Point p = cellOrigin(c, r);
          board.playerX = p.x;
          board.playerY = p.y;
        }
      }
      if (isOpenDoor(v)) markerCol = c, markerRow = r, markerKind = v + 40;
      if (isClosedDoor(v)) markerCol = c, markerRow = r, markerKind = v;
      if (v == objCagedBox) board.baseLayer[i] = codeCage;
    }
  }
}

void loadLevel(Board& board, int& markerCol, int& markerRow, int& markerKind) {
  clearBoard(board);
  if (game.currentLevel < 1 || game.currentLevel > game.levelCount) return;
  // A record is found by its lines, not its byte offset: in a file whose
  // line lengths differ (a longer header, an edited row) every level still
  // loads; in a well-formed file both give the same record.
  loadLevelFromRecord(board, recordOfLevel(plainLevelLines, game.currentLevel), markerCol, markerRow, markerKind);
}
