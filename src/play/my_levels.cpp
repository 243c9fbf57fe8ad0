/*
 * Shows a scrolling page of the player's own levels and the packs' levels, where a highlight moves
 * by keys or pointer and the chosen level is played, copied to the clipboard, or a clipboard level
 * is pasted in. Each tick first checks takeBack to close the page, then polls input, steers the
 * highlight, acts on the chosen row, handles V for paste and draws, then waits for the next frame.
 * The list is read when the page opens and again only after a paste is saved. steer moves first_
 * so that chosen_ lies among the 17 rows drawn. A play's end goes into the own bests as soon as
 * the level returns.
 */
#include "play/my_levels.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>

#include "data/own_bests.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "draw/text_line.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "play/own_play.h"
#include "screens/action_keys.h"
#include "screens/screen_kit.h"

namespace {

// Seventeen rows of 26 pixels from y 140 end at y 582, above the status line at 596.
constexpr int rowTop = 140, rowHeight = 26, rowsShown = 17;
constexpr int rowLeft = 60, rowRight = 964;
constexpr int statusY = 596, keysY = 640;

// Maps a pointer position to a shown row from 0 to 16, or -1 outside the list's band; callers add
// first_. For example y 200 gives (200 - 140) / 26 = 2.
int rowAt(int x, int y) {
  if (x < rowLeft || x > rowRight || y < rowTop || y >= rowTop + rowHeight * rowsShown) return -1;
  return (y - rowTop) / rowHeight;
}

// An unreadable entry shows the reader's own message first, else its first problem, else "?"; a
// readable one shows whether its proof holds.
std::string proofWords(const OwnEntry& e) {
  if (!e.read.ok && !e.read.unread.empty()) return e.read.unread;
  if (!e.read.ok) return e.read.problems.empty() ? "?" : e.read.problems.front().what();
  return textLine(e.read.proof.proven() ? textMyLevelsProven : textMyLevelsUnproven);
}

class MyLevels : public FrameState {
 public:
  MyLevels() {
    reload();
    I_Trace("mylevels open %zu", list_.entries.size());
  }

  FrameEnd tick(ScreenStack&) override {
    if (takeBack()) {
      finish();
      return FrameEnd::none();
    }
    pollInput();
    // The page arms only after a poll with no button down, so the button still held from the click
    // that opened it cannot start a play.
    if (input.prevMouseButtons == 0) armed_ = true;
    steer();
    // act indexes entries[chosen_], so it runs only when the list has entries.
    if (!list_.entries.empty()) act();
    if (takeKey(ALLEGRO_KEY_V)) paste();
    draw();
    return FrameEnd::shownThenWait();
  }

 private:
  void reload() {
    list_ = listOwnLevels();
    for (const std::string& p : list_.problems) I_Warning("%s", p.c_str());
    if (!list_.problems.empty()) status_ = list_.problems.front();
    // After a reload the list may be shorter, so chosen_ is clamped into 0 to count - 1; with no
    // entries the max with 0 keeps it at 0.
    chosen_ = std::clamp(chosen_, 0, std::max(0, int(list_.entries.size()) - 1));
  }

  void steer() {
    int count = int(list_.entries.size());
    if (count == 0) return;
    // Up and down wrap while the page keys stop at the ends: with 5 entries and chosen_ 0, Up
    // gives (0 + 5 - 1) % 5 = 4.
    if (takeKey(ALLEGRO_KEY_DOWN)) chosen_ = (chosen_ + 1) % count;
    if (takeKey(ALLEGRO_KEY_UP)) chosen_ = (chosen_ + count - 1) % count;
    if (takeKey(ALLEGRO_KEY_PGDN)) chosen_ = std::min(count - 1, chosen_ + rowsShown);
    if (takeKey(ALLEGRO_KEY_PGUP)) chosen_ = std::max(0, chosen_ - rowsShown);
    // The pointer chooses only when it moves, so a pointer left still does not undo a choice made
    // by keys.
    if (input.prevMouseX != pointerX_ || input.prevMouseY != pointerY_) {
      pointerX_ = input.prevMouseX;
      pointerY_ = input.prevMouseY;
      int row = rowAt(pointerX_, pointerY_);
      if (row >= 0 && first_ + row < count) chosen_ = first_ + row;
    }
    // Scrolls just far enough to show chosen_: chosen_ 20 with first_ 0 sets first_ to 20 - 17 + 1
    // = 4, showing rows 4 to 20.
    if (chosen_ < first_) first_ = chosen_;
    if (chosen_ >= first_ + rowsShown) first_ = chosen_ - rowsShown + 1;
  }

  void act() {
    int row = rowAt(input.prevMouseX, input.prevMouseY);
    // A click plays only the row already chosen, with the page armed and the button state exactly
    // 1; since moving the pointer chose the row under it, that is the row clicked.
    bool click = armed_ && input.prevMouseButtons == 1 && row >= 0 && first_ + row == chosen_;
    if (takeKey(ALLEGRO_KEY_C)) copy();
    if (click || enterHeld()) {
      // The held press is taken and the page disarmed, so the same press does not start a second
      // play once the level returns.
      takeHeldInput();
      armed_ = false;
      play();
    }
  }

  void play() {
    const OwnEntry& e = list_.entries[chosen_];
    // Unreadable entries are neither played nor copied.
    if (!e.read.ok) return;
    I_Trace("mylevels play %s", e.name().c_str());
    // The end is recorded whether or not the level was won; recordOwnEnd gets won false then.
    MyLevelsPlay end = playFromMyLevels(e);
    std::string error;
    if (!recordOwnEnd(e, end.won, end.mugs, end.points, end.steps, error)) {
      status_ = error;
      I_Warning("cannot save the bests of own levels (%s)", error.c_str());
    }
    // Keys and buttons still down when the level ends are taken so they do not act on the page.
    takeHeldInput();
  }

  void copy() {
    const OwnEntry& e = list_.entries[chosen_];
    if (!e.read.ok) return;
    // The clipboard gets the level as writeLevelText renders it, not the file as stored.
    bool done = I_SetClipboard(writeLevelText(e.read.level));
    status_ = textLine(done ? textMyLevelsCopied : textMyLevelsCannotCopy);
    I_Trace("mylevels copy%s", done ? "" : " failed");
  }

  void paste() {
    std::string text;
    if (!I_GetClipboard(text) || text.empty()) {
      status_ = textLine(textMyLevelsEmptyClipboard);
      I_Trace("mylevels paste refused empty");
      return;
    }
    PasteOutcome out = pasteOwnLevel(text);
    if (!out.saved) {
      // No problems means the text was a level but its save failed; otherwise the first reason it
      // is no level is shown.
      status_ = out.problems.empty() ? textLine(textMyLevelsCannotSave) + " " + out.error
                                     : textLine(textMyLevelsNoLevel) + " " + out.problems.front().what();
      I_Trace("mylevels paste refused");
      return;
    }
    // The new file is chosen by matching its list form against each own entry's where.
    reload();
    for (size_t i = 0; i < list_.entries.size(); ++i)
      if (list_.entries[i].own && gamePathsOwnFile(out.file) == list_.entries[i].where) chosen_ = int(i);
    status_ = textLine(textMyLevelsPasted);
    I_Trace("mylevels paste ok %s", out.file.c_str());
  }

  // Turns a saved path into the list's form: "/data/levels/004.txt" gives "levels/004.txt"; with
  // no '/' the npos + 1 wraps to 0 and the whole name is kept.
  static std::string gamePathsOwnFile(const std::string& file) {
    return "levels/" + file.substr(file.find_last_of('/') + 1);
  }

  void drawRow(int i, int y) const {
    const OwnEntry& e = list_.entries[i];
    bool chosen = i == chosen_;
    if (chosen) al_draw_filled_rectangle(rowLeft, y - 1, rowRight, y + rowHeight - 3, al_map_rgb(40, 70, 40));
    int grey = chosen ? 230 : 180;
    ALLEGRO_COLOR text = al_map_rgb(grey, grey, grey), dim = al_map_rgb(130, 150, 130);
    drawText(assets.fontRegular20, text, rowLeft + 8, y, 0, fitText(assets.fontRegular20, e.name(), 300));
    // Where the level lives is drawn only for readable entries.
    if (e.read.ok) drawText(assets.fontRegular20, dim, 380, y, 0, fitText(assets.fontRegular20, e.where, 190));
    bool proven = e.read.ok && e.read.proof.proven();
    ALLEGRO_COLOR proofColour = proven ? al_map_rgb(90, 200, 90) : al_map_rgb(210, 160, 60);
    drawText(assets.fontRegular20, proofColour, 580, y, 0, fitText(assets.fontRegular20, proofWords(e), 160));
    OwnBest best = ownBestOf(e.key);
    // A best is shown only once it holds at least one mug; the star is drawn beside it when the
    // best has one.
    if (best.mugs > 0)
      drawText(assets.fontRegular20, text, 750, y, 0,
               formatTextLine(textLine(textMyLevelsBest), {best.mugs, best.points}));
    if (best.star) drawSheetRegion(99, 686, 26, 26, 930, y - 3);
  }

  void draw() const {
    drawSheetPatch(0, 585, 5, 5, 40, 80, 941, 610);
    if (!I_Drawing()) return;
    al_draw_rectangle(47, 87, 975, 684, al_map_rgb(0, 122, 0), 3);
    drawTextLine(assets.fontBold22, al_map_rgb(80, 180, 180), 512, 99, ALLEGRO_ALIGN_CENTRE, textMyLevelsTitle);
    int count = int(list_.entries.size());
    // Draws at most 17 rows, starting at first_.
    for (int r = 0; r < rowsShown && first_ + r < count; ++r) drawRow(first_ + r, rowTop + r * rowHeight);
    if (count == 0) drawTextLine(assets.fontRegular20, al_map_rgb(180, 180, 180), 512, 300, ALLEGRO_ALIGN_CENTRE,
                                 textMyLevelsNone);
    drawText(assets.fontRegular20, al_map_rgb(220, 200, 120), 512, statusY, ALLEGRO_ALIGN_CENTRE,
             fitText(assets.fontRegular20, validUtf8(status_), 880));
    drawTextLine(assets.fontRegular20, al_map_rgb(160, 160, 160), 512, keysY, ALLEGRO_ALIGN_CENTRE,
                 textMyLevelsKeys);
  }

  ScreenScope scope_;
  TraceScreen traced_{"mylevels"};
  OwnList list_;
  // chosen_ indexes entries; first_ is the entry drawn on the top row.
  int chosen_ = 0, first_ = 0;
  int pointerX_ = -1, pointerY_ = -1;
  bool armed_ = false;  // the click that opened the page is up
  std::string status_;
};

}  // namespace

std::unique_ptr<FrameState> myLevelsPage() { return std::make_unique<MyLevels>(); }

MyLevelsPlay playFromMyLevels(const OwnEntry& entry) {
  OwnPlayEnd end = playOwnLevel(entry.read.level, true, entry.starPoints());
  // A win needs both the door and every mug: the door with 2 of 3 mugs gives won false, while mugs
  // 2 and the points still pass on.
  return {end.won && end.mugs == end.mugsToTake, end.mugs, end.points, end.steps};
}
