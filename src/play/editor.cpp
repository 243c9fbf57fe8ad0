/*
 * Runs the level editor as a frame state. Each tick polls input and drains typed characters into
 * the name field. It then either answers the leave dialog or handles mouse and keys, records which
 * keys were down, polls the proof badge and draws. Every board change goes through edited(), which
 * recomputes the problems, restarts the badge's search and drops a play-test's moves. The board
 * and palette are rendered at play size into offscreen canvases and scaled onto the screen. saved_
 * and savedName_ mark the last saved state, so leaving asks for confirmation only when something
 * differs.
 */
#include "play/editor.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <bitset>
#include <cstring>

#include "board/level_draft.h"
#include "board/level_load.h"
#include "data/files.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/main_loop.h"
#include "play/own_levels.h"
#include "play/own_play.h"
#include "play/proof_badge.h"
#include "screens/controls.h"
#include "screens/screen_kit.h"

namespace {

// The board shown at 0.6 of the play's size, whole, its edge cells too
// (which play cuts off at the screen's edge).
constexpr int canvasWidth = boardCols * cellSize, canvasHeight = boardRows * cellSize;
constexpr float boardScale = 0.6f;
constexpr int boardLeft = 8, boardTop = 36;
constexpr float shownCell = cellSize * boardScale;
// The pixel row just below the scaled board; the badge, reasons and message lines are stacked from
// here.
constexpr int boardBottom = boardTop + static_cast<int>(canvasHeight * boardScale);

// The palette right of the board: every thing of the legend, in its order.
constexpr int paletteLeft = 664, paletteTop = 36, paletteCell = 38, paletteCols = 9;
constexpr int paletteCount = static_cast<int>(levelLegend.size());
// Ceiling division, so a partly filled last row still counts: 20 entries over 9 columns take 3
// rows.
constexpr int paletteRows = (paletteCount + paletteCols - 1) / paletteCols;
constexpr int paletteBottom = paletteTop + paletteRows * paletteCell;
constexpr int fieldLineY = paletteBottom + 40;
constexpr int buttonsY = fieldLineY + 40, buttonHeight = 32, buttonWidth = 166;
constexpr int playButtonX = paletteLeft, saveButtonX = paletteLeft + buttonWidth + 12;
constexpr int nameY = 4;
constexpr int badgeY = boardBottom + 8, reasonsY = badgeY + 30, reasonLines = 4, messageY = reasonsY + 24 * reasonLines + 4;
constexpr int keysY = 712;

// The palette's board: the legend's things inside a board of floor, each
// drawn by the game's own pictures as a level would show it.
constexpr int paletteBoardCols = boardCols - 2;
// Lays legend entry i out row by row inside the board's border, starting at cell (1, 1), so no
// palette thing sits on an edge cell.
Cell paletteBoardCell(int i) { return {1 + i % paletteBoardCols, 1 + i / paletteBoardCols}; }

// Maps a screen point to a board cell by dividing by the scaled cell size; {-1, -1} means off the
// board, and callers test only col < 0.
Cell boardCellAt(int x, int y) {
  if (x < boardLeft || y < boardTop) return {-1, -1};
  int c = static_cast<int>((x - boardLeft) / shownCell), r = static_cast<int>((y - boardTop) / shownCell);
  if (c >= boardCols || r >= boardRows) return {-1, -1};
  return {c, r};
}

// Maps a screen point to a legend index, or -1. For example, x = 744, y = 76 gives column 2 and
// row 1, so index 11, which is valid only when the legend has more than 11 entries.
int paletteAt(int x, int y) {
  if (x < paletteLeft || y < paletteTop) return -1;
  int c = (x - paletteLeft) / paletteCell, r = (y - paletteTop) / paletteCell;
  int i = r * paletteCols + c;
  return c < paletteCols && i < paletteCount ? i : -1;
}

bool within(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

// Builds a Board by loading the level through the game's own loader; the col, row and kind
// out-values are not used.
Board boardOf(const LevelText& level) {
  Board board{};
  int col = 0, row = 0, kind = 0;
  loadLevelFromRecord(board, recordOfLevelText(level), col, row, kind);
  return board;
}

// A level whose only content is every legend code, each at its paletteBoardCell, so the palette
// can be drawn with the play pictures.
LevelText paletteLevel() {
  LevelText level;
  for (int i = 0; i < paletteCount; ++i) {
    Cell at = paletteBoardCell(i);
    level.codes[at.row][at.col] = levelLegend[i].code;
  }
  return level;
}

// The words of a problem the board has, in the player's language.
int problemLine(LevelProblem::Kind kind) {
  using Kind = LevelProblem::Kind;
  // The problem lines are taken to follow textProblemNoKeeper in this order; any other kind shows
  // the unknown-cell line.
  switch (kind) {
    case Kind::noKeeper: return textProblemNoKeeper;
    case Kind::manyKeepers: return textProblemNoKeeper + 1;
    case Kind::noDoor: return textProblemNoKeeper + 2;
    case Kind::manyDoors: return textProblemNoKeeper + 3;
    case Kind::noExitKey: return textProblemNoKeeper + 4;
    case Kind::noMug: return textProblemNoKeeper + 5;
    case Kind::tooManyMugs: return textProblemNoKeeper + 6;
    case Kind::onFrame: return textProblemNoKeeper + 7;
    case Kind::emitterPlace: return textProblemNoKeeper + 8;
    default: return textProblemUnknownCell;
  }
}

const char* badgeName(BadgeAnswer::State state) {
  switch (state) {
    case BadgeAnswer::State::proven: return "proven";
    case BadgeAnswer::State::budgetSpent: return "budget";
    case BadgeAnswer::State::cannotFinish: return "cannot";
    default: return "searching";
  }
}

// proven shows the step count. Only cannotFinish goes on to the reason, and a reason of none falls
// back to the generic cannot line.
std::string badgeWords(const BadgeAnswer& a) {
  using State = BadgeAnswer::State;
  using Reason = BadgeAnswer::Reason;
  switch (a.state) {
    case State::proven: return formatTextLine(textLine(textBadgeProven), {a.steps});
    case State::searching: return textLine(textBadgeSearching);
    case State::budgetSpent: return textLine(textBadgeBudget);
    case State::cannotFinish: break;
  }
  switch (a.reason) {
    case Reason::problems: return textLine(textBadgeProblems);
    case Reason::keyWalledIn: return textLine(textBadgeKeyWalledIn);
    case Reason::mugWalledIn: return textLine(textBadgeMugWalledIn);
    case Reason::doorWalledIn: return textLine(textBadgeDoorWalledIn);
    case Reason::none: break;
  }
  return textLine(textBadgeCannot);
}

ALLEGRO_COLOR badgeColour(BadgeAnswer::State state) {
  switch (state) {
    case BadgeAnswer::State::proven: return al_map_rgb(60, 220, 60);
    case BadgeAnswer::State::budgetSpent: return al_map_rgb(240, 160, 40);
    case BadgeAnswer::State::cannotFinish: return al_map_rgb(240, 60, 50);
    default: return al_map_rgb(222, 222, 22);
  }
}

// One UTF-8 character more, or less, as the name field takes it.
void appendUtf8(std::string& text, int32_t code) {
  // A character that would push the name past levelNameCap bytes is dropped whole rather than
  // split; a zero length from the encoder adds nothing.
  char bytes[4];
  size_t n = al_utf8_encode(bytes, code);
  if (n == 0 || text.size() + n > levelNameCap) return;
  text.append(bytes, n);
}

// Pops bytes until a non-continuation byte (one not of the form 10xxxxxx) has gone. For a two-byte
// character, the continuation byte goes first, then the lead byte, and the loop stops.
void dropLastUtf8(std::string& text) {
  while (!text.empty()) {
    unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) return;
  }
}

// What the editor opened: a draft (a blank full field by default), the file it saves back to, and
// the reason when the file was not a level.
struct Opened {
  LevelDraft draft = emptyDraft(FieldKind::full);
  std::string path;     // saved back to; empty: the first free number
  std::string problem;  // why the file was no level
};

// An empty path gives a blank draft. An unreadable path keeps its name, so the first save creates
// it. A file that is not a level keeps the blank draft and clears the path, so saving never writes
// over that file.
Opened openForEdit(const std::string& path) {
  Opened opened;
  if (path.empty()) return opened;
  opened.path = path;
  std::string bytes;
  if (!readDataFile(path.c_str(), levelTextCap, bytes)) return opened;  // a new file
  LevelTextRead read = readLevelText(bytes);
  if (read.ok) {
    opened.draft.level = read.level;
    return opened;
  }
  // The first problem names the reason; when the reader gives none, only the path and colon
  // remain.
  opened.problem = path + ": " + (read.problems.empty() ? std::string() : read.problems.front().what());
  opened.path.clear();
  I_Warning("%s %s", textLine(textNoLevelFile).c_str(), opened.problem.c_str());
  return opened;
}

// Owns the draft, the badge's background search, the character event queue and the two canvases;
// the destructor stops the search before freeing the rest.
class Editor : public FrameState {
 public:
  explicit Editor(const std::string& path) : opened_(openForEdit(path)) {
    draft_ = opened_.draft;
    // The opened level is the baseline that changed() compares against until the next successful
    // save.
    saved_ = draft_.level.codes;
    savedName_ = draft_.level.name;
    if (!opened_.problem.empty()) message_ = textLine(textNoLevelFile) + " " + opened_.problem;
  }
  ~Editor() override {
    badge_.stop();
    if (chars_) al_destroy_event_queue(chars_);
    if (canvas_) al_destroy_bitmap(canvas_);
    if (paletteCanvas_) al_destroy_bitmap(paletteCanvas_);
  }

  void enter(ScreenStack&) override {
    I_Trace("editor open");
    // Char events come only through this queue. Without a keyboard, chars_ stays null, and
    // takeChars and the name field receive nothing.
    if (al_is_keyboard_installed() && (chars_ = al_create_event_queue()))
      al_register_event_source(chars_, al_get_keyboard_event_source());
    // false keeps the message about a file that was not a level, while still computing problems
    // and starting the first badge search.
    edited(false);
  }

  FrameEnd tick(ScreenStack&) override {
    pollInput();
    // Drained every frame, even while not typing, so characters typed earlier do not pile up and
    // arrive when the name field opens.
    takeChars();
    if (leaving_) {
      answerLeave();
    } else if (!typing_) {
      handleMouse();
      handleKeys();
    }
    // Runs after the handlers, even while typing or in the dialog, so a key that closed the name
    // field or dialog is not seen as a fresh press next frame.
    rememberKeys();
    // After finish() nothing more is polled or drawn.
    if (done()) return FrameEnd::none();
    badge_.poll(I_GetTime());
    traceBadge();
    drawThisFrame();
    draw();
    return FrameEnd::shownThenWait();
  }

 private:
  const LevelText& level() const { return draft_.level; }

  // The board changed: the proof before is gone, and so is a play-test's.
  void edited(bool change = true) {
    // A play-test's moves proved only the old board, so any change drops them and save must rely
    // on the badge again.
    if (change) message_.clear();
    playedMoves_.clear();
    problems_ = draftProblems(level());
    badge_.edited(level(), I_GetTime());
    boardDirty_ = true;
  }

  bool changed() const { return draft_.level.codes != saved_ || draft_.level.name != savedName_; }

  // A negative column means no cell. clearCell and placeCode return false when they change
  // nothing, and then no edit is recorded.
  void place(Cell at, bool clear) {
    if (at.col < 0) return;
    int code = levelLegend[selected_].code;
    bool done = clear ? clearCell(draft_, at.col, at.row) : placeCode(draft_, at.col, at.row, code);
    if (!done) return;
    I_Trace("editor place %d %d %d", draft_.level.codes[at.row][at.col], at.col, at.row);
    edited();
  }

  // Keys act once per press: the editor is no walk.
  bool pressed(int key) const { return keyHeld(key) && !down_[key]; }
  void rememberKeys() {
    // Key 0 is skipped; mouseWasDown_ turns the next frame's clicks into press edges.
    for (int k = 1; k < ALLEGRO_KEY_MAX; ++k) down_[k] = keyHeld(k);
    mouseWasDown_ = input.prevMouseButtons != 0;
  }

  void handleMouse() {
    int x = input.prevMouseX, y = input.prevMouseY, buttons = input.prevMouseButtons;
    Cell at = boardCellAt(x, y);
    // Left places and right clears on every frame the button is held, so dragging paints; any
    // other button combination does nothing on the board.
    if (at.col >= 0 && (buttons == 1 || buttons == 2)) {
      cursor_ = at;
      place(at, buttons == 2);
      return;
    }
    // Picking again what is picked does nothing: a press seen only held is one too.
    if (int i = paletteAt(x, y); i >= 0 && buttons == 1) pick(i);
    // Buttons, the field line and the name act only on a fresh left press, not while the button is
    // held.
    if (buttons != 1 || mouseWasDown_) return;
    if (within(x, y, playButtonX, buttonsY, buttonWidth, buttonHeight)) playTest();
    if (within(x, y, saveButtonX, buttonsY, buttonWidth, buttonHeight)) save();
    if (within(x, y, paletteLeft, fieldLineY, 2 * buttonWidth, 26)) switchField();
    if (within(x, y, boardLeft, nameY, 600, 28)) typing_ = true;
  }

  void moveCursor() {
    if (pressed(ALLEGRO_KEY_LEFT) && cursor_.col > 0) --cursor_.col;
    if (pressed(ALLEGRO_KEY_RIGHT) && cursor_.col < boardCols - 1) ++cursor_.col;
    if (pressed(ALLEGRO_KEY_UP) && cursor_.row > 0) --cursor_.row;
    if (pressed(ALLEGRO_KEY_DOWN) && cursor_.row < boardRows - 1) ++cursor_.row;
  }

  void pickByKeys() {
    bool back = keyHeld(ALLEGRO_KEY_LSHIFT) || keyHeld(ALLEGRO_KEY_RSHIFT);
    if (pressed(ALLEGRO_KEY_PGDN) || (pressed(ALLEGRO_KEY_TAB) && !back)) pick((selected_ + 1) % paletteCount);
    // Adding paletteCount before the modulo keeps the index non-negative: from 0, going back wraps
    // to the last entry.
    if (pressed(ALLEGRO_KEY_PGUP) || (pressed(ALLEGRO_KEY_TAB) && back)) pick((selected_ + paletteCount - 1) % paletteCount);
    // The legend's own characters, the commands' letters apart.
    for (int k = ALLEGRO_KEY_A; k <= ALLEGRO_KEY_Z; ++k) {
      char upper = static_cast<char>('A' + (k - ALLEGRO_KEY_A));
      // F, P, S and Z are commands and never pick; otherwise the upper-case legend character is
      // tried first, then the lower-case one.
      if (std::strchr("FPSZ", upper) || !pressed(k)) continue;
      if (!pickLegend(upper)) pickLegend(static_cast<char>(upper - 'A' + 'a'));
    }
    for (int k = ALLEGRO_KEY_0; k <= ALLEGRO_KEY_9; ++k)
      if (pressed(k)) pickLegend(static_cast<char>('0' + (k - ALLEGRO_KEY_0)));
  }

  // Picks the first legend entry with this character; false when none has it.
  bool pickLegend(char ch) {
    for (int i = 0; i < paletteCount; ++i)
      if (levelLegend[i].ch == ch) return pick(i), true;
    return false;
  }

  void pick(int i) {
    if (i == selected_) return;
    selected_ = i;
    I_Trace("editor pick %d", levelLegend[i].code);
  }

  void handleKeys() {
    moveCursor();
    pickByKeys();
    if (pressed(ALLEGRO_KEY_ENTER) || pressed(ALLEGRO_KEY_PAD_ENTER)) place(cursor_, false);
    if (pressed(ALLEGRO_KEY_DELETE)) place(cursor_, true);
    // Z or Backspace undoes; the board counts as edited only when undoEdit had something to undo.
    if ((pressed(ALLEGRO_KEY_Z) || pressed(ALLEGRO_KEY_BACKSPACE)) && undoEdit(draft_)) {
      I_Trace("editor undo");
      edited();
    }
    if (pressed(ALLEGRO_KEY_F)) switchField();
    if (pressed(ALLEGRO_KEY_F2)) typing_ = true;
    if (pressed(ALLEGRO_KEY_P)) playTest();
    if (pressed(ALLEGRO_KEY_S)) save();
    if (pressed(ALLEGRO_KEY_ESCAPE)) leave();
  }

  void switchField() {
    FieldKind now = fieldKindOf(level().codes);
    // Toggles between framed and full; changeField returning false leaves the draft as it was.
    if (changeField(draft_, now == FieldKind::framed ? FieldKind::full : FieldKind::framed)) edited();
  }

  // The name field: characters as Allegro's char events give them.
  void takeChars() {
    ALLEGRO_EVENT event;
    while (chars_ && I_NextEvent(chars_, &event)) {
      // Events are still taken off the queue when the name field is not open or when they are not
      // char events; they are just ignored.
      if (!typing_ || event.type != ALLEGRO_EVENT_KEY_CHAR) continue;
      int key = event.keyboard.keycode;
      if (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_ESCAPE || key == ALLEGRO_KEY_F2 || key == ALLEGRO_KEY_TAB) {
        typing_ = false;
      } else if (key == ALLEGRO_KEY_BACKSPACE) {
        dropLastUtf8(draft_.level.name);
      } else if (event.keyboard.unichar >= 32 && event.keyboard.unichar != 127) {
        appendUtf8(draft_.level.name, event.keyboard.unichar);
      }
    }
  }

  void playTest() {
    // A board with problems is not played; the message says why.
    if (!problems_.empty()) {
      message_ = textLine(textBadgeProblems);
      return;
    }
    I_Trace("editor playtest start");
    // Plays the level in a nested loop until it is won or left.
    OwnPlayEnd end = playOwnLevel(level(), false, 0);
    I_Trace("editor playtest end %s", end.won ? "won" : "left");
    // Only a win that took every mug counts as a proof for saving.
    if (end.won && end.mugs == end.mugsToTake) playedMoves_ = end.moves;
    boardDirty_ = true;
    // A quit during the play-test also closes the editor.
    if (playSession.quitRequested) finish();
  }

  void save() {
    std::string proof, saved, error;
    // proofForSave picks a proof from the badge's answer or the play-test's moves; any refusal
    // becomes a message and nothing is written.
    SaveRefusal refusal = proofForSave(level(), badge_.answer(), playedMoves_, proof);
    switch (refusal) {
      case SaveRefusal::none: break;
      case SaveRefusal::problems: message_ = textLine(textBadgeProblems); break;
      case SaveRefusal::noProof: message_ = textLine(textSaveNoProof); break;
      case SaveRefusal::proofFails: message_ = textLine(textSaveProofFails); break;
    }
    if (refusal != SaveRefusal::none) {
      I_Trace("editor save refused %d", int(refusal));
      return;
    }
    LevelText out = level();
    out.proof = proof;
    // An empty path lets saveOwnLevel choose the file; the path it reports is kept, so later saves
    // go to the same file.
    if (!saveOwnLevel(out, opened_.path, saved, error)) {
      message_ = textLine(textSaveFailed) + " " + error;
      I_Trace("editor save failed");
      return;
    }
    opened_.path = saved;
    // The new baseline makes changed() false until the next edit.
    saved_ = out.codes;
    savedName_ = out.name;
    message_ = textLine(textSaved) + " " + saved;
    I_Trace("editor save %s", saved.c_str());
  }

  void leave() {
    // With nothing unsaved, the editor closes at once; otherwise the confirmation dialog takes
    // over the next ticks.
    if (!changed()) {
      finish();
      return;
    }
    leaving_ = true;
    I_Trace("editor leave asked");
  }

  // Yes with Y, Enter or a click on it; no with N, Escape or a click on it.
  void answerLeave() {
    int x = input.prevMouseX, y = input.prevMouseY;
    // A fresh left press in the rows from 411 to 434. Each click box is 58 pixels wide, centred on
    // the words drawn at x 430 and 590 in drawLeaveDialog.
    bool click = input.prevMouseButtons == 1 && !mouseWasDown_ && y > 410 && y <= 434;
    if (pressed(ALLEGRO_KEY_Y) || pressed(ALLEGRO_KEY_ENTER) || (click && x >= 401 && x <= 459)) finish();
    if (pressed(ALLEGRO_KEY_N) || pressed(ALLEGRO_KEY_ESCAPE) || (click && x >= 571 && x <= 629)) leaving_ = false;
  }

  void traceBadge() {
    BadgeAnswer::State state = badge_.answer().state;
    // Traces once per change of search number or state rather than every frame; tracedSearch_
    // starting at -1 makes the first frame trace.
    if (tracedSearch_ == badge_.searchNumber() && tracedState_ == state) return;
    tracedSearch_ = badge_.searchNumber();
    tracedState_ = state;
    I_Trace("editor badge %s", badgeName(state));
  }

  // Drawing.
  ALLEGRO_BITMAP* canvasFor(ALLEGRO_BITMAP*& canvas) {
    // Created once, at full play size. A null result makes renderCanvases and draw skip the frame.
    if (!canvas) canvas = al_create_bitmap(canvasWidth, canvasHeight);
    return canvas;
  }

  // A board as play draws it, in a canvas of its own whose cell (0, 0) is at its corner.
  // The keeper stands on every start the board has: two are a problem the author must see.
  void renderBoard(ALLEGRO_BITMAP* canvas, const LevelText& level, bool framed) {
    // The draft is loaded as a real board so the play pictures show it exactly as play would.
    Board board = boardOf(level);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    ALLEGRO_TRANSFORM shift;
    al_identity_transform(&shift);
    al_translate_transform(&shift, 20, 20);
    // The whole board is drawn shifted by 20 pixels on each axis; the identity transform is
    // restored at the end so later screen drawing is not shifted.
    al_use_transform(&shift);
    drawBoardPictures(board);
    for (int r = 0; r < boardRows; ++r)
      for (int c = 0; c < boardCols; ++c) {
        if (level.codes[r][c] != codePlayerStart) continue;
        Point at = cellOrigin(c, r);
        al_draw_bitmap_region(assets.imageGs, 0, 0, 82, 82, at.x, at.y, 0);
      }
    if (framed) al_draw_rectangle(47, 52, 974, 728, al_map_rgb(120, 140, 140), 20);
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
  }

  void renderCanvases() {
    // targetScreen is not reached when a canvas is missing, and draw then returns before drawing.
    if (!canvasFor(canvas_) || !canvasFor(paletteCanvas_)) return;
    // The board canvas is re-rendered only after an edit or a play-test; the palette canvas never
    // changes and is drawn once.
    if (boardDirty_) {
      renderBoard(canvas_, level(), fieldKindOf(level().codes) == FieldKind::framed);
      boardDirty_ = false;
    }
    if (!paletteDrawn_) {
      renderBoard(paletteCanvas_, paletteLevel(), false);
      paletteDrawn_ = true;
    }
    targetScreen();
  }

  void cellFrame(Cell at, ALLEGRO_COLOR colour, float thickness) const {
    // Cells are placed on screen by the scaled size, matching how boardCellAt reads them back.
    float x = boardLeft + at.col * shownCell, y = boardTop + at.row * shownCell;
    al_draw_rectangle(x + 1, y + 1, x + shownCell - 1, y + shownCell - 1, colour, thickness);
  }

  void drawBoard() const {
    al_draw_scaled_bitmap(canvas_, 0, 0, canvasWidth, canvasHeight, boardLeft, boardTop, canvasWidth * boardScale,
                          canvasHeight * boardScale, 0);
    // Problems tied to no cell (a negative column or row) are listed but not framed; the cursor
    // frame is drawn last, on top.
    for (const LevelProblem& p : problems_)
      if (p.col >= 0 && p.row >= 0) cellFrame({p.col, p.row}, al_map_rgb(240, 40, 40), 3);
    cellFrame(cursor_, al_map_rgb(250, 250, 60), 2);
  }

  void drawPalette() const {
    for (int i = 0; i < paletteCount; ++i) {
      Cell from = paletteBoardCell(i);
      float x = paletteLeft + (i % paletteCols) * paletteCell, y = paletteTop + (i / paletteCols) * paletteCell;
      // The palette canvas puts cell (0, 0) at its corner, so a cell's source is its index times
      // cellSize. It is shown 2 pixels smaller than its slot, leaving a gap.
      al_draw_scaled_bitmap(paletteCanvas_, from.col * cellSize, from.row * cellSize, cellSize, cellSize, x, y,
                            paletteCell - 2, paletteCell - 2, 0);
      if (i == selected_) al_draw_rectangle(x - 1, y - 1, x + paletteCell - 1, y + paletteCell - 1, al_map_rgb(250, 250, 60), 2);
    }
    ALLEGRO_COLOR grey = al_map_rgb(200, 200, 200);
    const LegendEntry& chosen = levelLegend[selected_];
    drawText(assets.fontRegular20, grey, paletteLeft, paletteBottom + 6, 0,
             fitText(assets.fontRegular20, std::string(1, chosen.ch) + "  " + chosen.meaning, 350));
    int field = fieldKindOf(level().codes) == FieldKind::framed ? textFieldFramed : textFieldFull;
    drawTextLine(assets.fontBold22, al_map_rgb(100, 170, 200), paletteLeft, fieldLineY, 0, field);
  }

  void drawButton(int x, int line) const {
    al_draw_filled_rectangle(x, buttonsY, x + buttonWidth, buttonsY + buttonHeight, al_map_rgb(40, 60, 70));
    al_draw_rectangle(x, buttonsY, x + buttonWidth, buttonsY + buttonHeight, al_map_rgb(100, 170, 200), 2);
    drawText(assets.fontBold22, al_map_rgb(222, 222, 222), x + buttonWidth / 2.0f, buttonsY + 3, ALLEGRO_ALIGN_CENTRE,
             textLine(line));
  }

  void drawWords() const {
    ALLEGRO_COLOR grey = al_map_rgb(200, 200, 200);
    // While typing, the name ends in an underscore and is drawn in a brighter yellow.
    std::string name = textLine(textEditorName) + " " + level().name + (typing_ ? "_" : "");
    drawText(assets.fontBold22, typing_ ? al_map_rgb(250, 250, 60) : al_map_rgb(222, 222, 22), boardLeft, nameY, 0,
             fitText(assets.fontBold22, name, 640));
    const BadgeAnswer& badge = badge_.answer();
    drawText(assets.fontBold22, badgeColour(badge.state), boardLeft, badgeY, 0,
             fitText(assets.fontBold22, badgeWords(badge), 1000));
    // At most four problem lines are shown, in the order draftProblems gives them.
    for (int i = 0; i < reasonLines && i < static_cast<int>(problems_.size()); ++i)
      drawTextLine(assets.fontRegular20, al_map_rgb(240, 90, 80), boardLeft, reasonsY + 24 * i, 0,
                   problemLine(problems_[i].kind));
    drawText(assets.fontRegular20, al_map_rgb(250, 250, 160), boardLeft, messageY, 0,
             fitText(assets.fontRegular20, message_, 1000));
    drawTextLine(assets.fontRegular20, grey, boardLeft, keysY, 0, textEditorKeys1);
    drawTextLine(assets.fontRegular20, grey, boardLeft, keysY + 26, 0, textEditorKeys2);
    drawButton(playButtonX, textEditorButtons);
    drawButton(saveButtonX, textEditorButtons + 1);
  }

  void drawLeaveDialog() const {
    // The dialog box is drawn over the editor, with the yes and no words on the row that
    // answerLeave tests for clicks.
    al_draw_filled_rectangle(262, 330, 762, 450, al_map_rgba(0, 0, 0, 230));
    al_draw_rectangle(262, 330, 762, 450, al_map_rgb(100, 170, 200), 3);
    drawTextLine(assets.fontBold22, al_map_rgb(200, 222, 222), 512, 360, ALLEGRO_ALIGN_CENTRE, textEditorLeave);
    drawTextLine(assets.fontBold22, al_map_rgb(255, 2, 2), 430, 410, ALLEGRO_ALIGN_CENTRE, 78);
    drawTextLine(assets.fontBold22, al_map_rgb(255, 2, 2), 590, 410, ALLEGRO_ALIGN_CENTRE, 79);
  }

  void draw() {
    // When nothing is being drawn this frame, the canvases are not rendered either, so boardDirty_
    // stays set for the next drawn frame.
    if (!I_Drawing()) return;
    renderCanvases();
    if (!canvas_ || !paletteCanvas_) return;
    al_clear_to_color(al_map_rgb(12, 16, 20));
    drawBoard();
    drawPalette();
    drawWords();
    if (leaving_) drawLeaveDialog();
  }

  ScreenScope scope_;
  TraceScreen traced_{"editor"};
  Opened opened_;
  LevelDraft draft_;
  LevelCodes saved_{};
  std::string savedName_;
  std::vector<LevelProblem> problems_;
  ProofBadge badge_;
  std::string playedMoves_;  // a play-test's way to the door with every mug, for the board as it is
  std::string message_;
  int selected_ = 0;
  Cell cursor_{6, 4};
  std::bitset<ALLEGRO_KEY_MAX> down_;
  bool mouseWasDown_ = true;  // the click that opened the editor places nothing
  bool leaving_ = false;
  bool typing_ = false;
  bool boardDirty_ = true;
  bool paletteDrawn_ = false;
  int tracedSearch_ = -1;
  BadgeAnswer::State tracedState_ = BadgeAnswer::State::searching;
  ALLEGRO_EVENT_QUEUE* chars_ = nullptr;
  ALLEGRO_BITMAP* canvas_ = nullptr;
  ALLEGRO_BITMAP* paletteCanvas_ = nullptr;
};

}  // namespace

// Each call builds a fresh editor; an empty path opens a blank level.
std::unique_ptr<FrameState> editorScreen(const std::string& path) { return std::make_unique<Editor>(path); }
