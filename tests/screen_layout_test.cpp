// The game's own texts in the game's own fonts fit the places the screens
// give them: inside their panels and clear of their neighbours.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "data/paths.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/text_line.h"
#include "play/game.h"
#include "play/stuck_watch.h"
#include "screens/result.h"
#include "screens/action_keys.h"
#include "screens/screens.h"
#include "support/screen_driver.h"

namespace {

// Horizontal pixel extent of a drawn text, compared end by end against the room a screen gives it.
struct Span {
  int left, right;
};

// Where a text line lands: x is its left end, or its centre when centred.
Span spanOf(const ALLEGRO_FONT* font, int line, int x, bool centred, std::initializer_list<int> args = {}) {
  // The line is filled with args before measuring, so a case can pass the largest numbers it must
  // hold and measure that text.
  int w = al_get_text_width(font, formatTextLine(textLine(line), args).c_str());
  // Odd widths put the extra pixel on the right: w = 101 at x = 512 gives 462..563, which keeps
  // the width exactly 101.
  return centred ? Span{x - w / 2, x + w - w / 2} : Span{x, x + w};
}

// For texts built at run time from bindings rather than taken from the table.
int widthOf(const ALLEGRO_FONT* font, const std::string& text) { return al_get_text_width(font, text.c_str()); }

// Runs check once with each language's table in place, named for messages.
void forEachTable(const std::function<void(const std::string&)>& check) {
  for (const std::string* path : {&gamePaths.texts, &gamePaths.textsEnglish}) {
    // Empties the global table before each read, so nothing from the previous language stays in
    // it.
    textTable = TextTable{};
    readTextTable(path->c_str());
    // Every failure inside check carries the table's path; the path is also handed to check so a
    // test can tell the languages apart.
    SCOPED_TRACE(*path);
    check(*path);
  }
}

}  // namespace

class ScreenLayout : public ScreenTest {};

TEST_F(ScreenLayout, EveryTextFitsItsPanel) {
  const ALLEGRO_FONT *b22 = assets.fontBold22, *b30 = assets.fontBold30, *b40 = assets.fontBold40,
                     *r20 = assets.fontRegular20;
  // where labels failures; x is the anchor; args fill the line's placeholders; left and right are
  // inclusive bounds, so a span touching an edge still passes.
  struct Case {
    const char* where;
    const ALLEGRO_FONT* font;
    int line, x;
    bool centred;
    std::initializer_list<int> args;
    int left, right;  // the room it has
  } cases[] = {
      {"menu title", b22, 4, 515, true, {}, 334, 692},
      {"menu item 0", b22, 5, 512, true, {}, 378, 648},
      {"menu item 1", b22, 6, 512, true, {}, 378, 648},
      {"menu item 2", b22, 7, 512, true, {}, 378, 648},
      {"menu item 3", b22, 8, 512, true, {}, 378, 648},
      {"menu item 4", b22, 9, 512, true, {}, 378, 648},
      {"menu dead-end item, on", b22, textStuckWarnOn, 512, true, {}, 378, 648},
      {"menu dead-end item, off", b22, textStuckWarnOff, 512, true, {}, 378, 648},
      {"dead-end line, steps back", r20, textStuckStepsBack, 512, true, {999}, stuckPanelLeft + 8, stuckPanelRight - 8},
      {"dead-end line, restart", r20, textStuckRestart, 512, true, {}, stuckPanelLeft + 8, stuckPanelRight - 8},
      {"grid title", b22, 6, 512, true, {}, 50, 972},
      {"grid back label", r20, 5, 512, true, {}, 50, 972},
      {"full-set banner strip", b40, 10, 202, true, {}, 2, 402},
      {"continue label", r20, 13, 512, true, {}, 172, 852},
      {"clock box caption", r20, 70, 757, true, {}, 702, 814},
      {"next level verdict", b30, 76, 512, true, {50}, 172, 852},
      {"summary heading", b40, 81, 512, true, {}, 197, 827},
      {"summary mugs, all", b22, 72, 512, true, {}, 197, 827},
      {"summary mugs", b22, 73, 512, true, {209, 1}, 197, 827},
      {"summary stars", b22, 75, 512, true, {50}, 197, 827},
      {"summary thanks", b30, 82, 512, true, {}, 197, 827},
      {"summary last line", b22, 30, 540, true, {}, 197, 827},
      {"all-stars heading", b40, 71, 520, true, {}, 100, 920},
      {"all-stars mugs", b30, 72, 520, true, {}, 100, 920},
      {"all-stars round", b30, 74, 520, true, {}, 100, 920},
      {"help title", b30, 46, 512, true, {}, 214, 810},
      {"help rule: where keys and buttons change", r20, 1, 512, true, {}, 214, 810},
      {"help back label", r20, 5, 512, true, {}, 214, 810},
      {"about title", b30, 14, 512, true, {}, 114, 910},
      {"about back label", r20, 5, 512, true, {}, 114, 910},
      {"about closing heading", r20, 31, 150, false, {}, 114, 910},
      {"about closing line", r20, 32, 150, false, {}, 114, 910},
      {"about column heading", r20, 40, 530, false, {}, 512, 910},
      {"about column line", r20, 41, 530, false, {}, 512, 910},
  };
  forEachTable([&](const std::string&) {
    for (const Case& c : cases) {
      Span s = spanOf(c.font, c.line, c.x, c.centred, c.args);
      EXPECT_GE(s.left, c.left) << c.where << ": " << textLine(c.line);
      EXPECT_LE(s.right, c.right) << c.where << ": " << textLine(c.line);
    }
    for (int line = 15; line <= 22; ++line) EXPECT_LE(spanOf(r20, line, 150, false).right, 910) << textLine(line);
    for (int line = 23; line <= 30; ++line) EXPECT_LT(spanOf(r20, line, 150, false).right, 275) << textLine(line);
    // Beside the rule and the legend; the last row stands below them.
    for (int line = 33; line <= 38; ++line) EXPECT_LT(spanOf(r20, line, 280, false).right, 505) << textLine(line);
    EXPECT_LE(spanOf(r20, 39, 280, false).right, 910) << textLine(39);
    for (int line = 42; line <= 45; ++line) EXPECT_LE(spanOf(r20, line, 580, false).right, 910) << textLine(line);
    EXPECT_LE(spanOf(r20, 111, 150, false).right, 910) << textLine(111);
    // The counters' labels end before the widest numbers they stand beside.
    EXPECT_LT(spanOf(r20, 107, 216, false).right, 312 - al_get_text_width(r20, "210")) << textLine(107);
    // 312 minus the number's width is where a number ending at x 312 would start; the label must
    // end strictly before it.
    EXPECT_LT(spanOf(r20, 108, 216, false).right, 312 - al_get_text_width(r20, "51")) << textLine(108);
    // Each top-bar button's label inside its 88 px.
    for (int i = 0; i < 3; ++i) {
      // Button i spans 660 + 88i to 660 + 88(i + 1), with its label centred 44 px in; for i = 1
      // and w = 60 the label covers 762..822 inside the allowed 750..834.
      int w = al_get_text_width(assets.fontBold13, topBarButtonLabel(i).c_str());
      EXPECT_GT(660 + 88 * i + 44 - w / 2, 660 + 88 * i + 2) << topBarButtonLabel(i);
      EXPECT_LT(660 + 88 * i + 44 + w - w / 2, 660 + 88 * (i + 1) - 2) << topBarButtonLabel(i);
    }
    // The top bar's steps, four digits, right of the stars and left of the
    // clock's box, whose hours grow leftwards past 99 only after four days of play.
    Span steps = spanOf(r20, textTopBarSteps, stepCountLeft, false, {9999});
    // The left limit is x 300 plus the width of " 51 " in bold 22, spaces included.
    EXPECT_GT(steps.left, 300 + al_get_text_width(b22, " 51 ")) << textLine(textTopBarSteps);
    // stepCountRoomEnd takes the clock's time, so the room is checked at the largest time the
    // comment above allows before the box widens.
    EXPECT_LE(steps.right, stepCountRoomEnd(99 * 3600)) << textLine(textTopBarSteps);
    // The result's steps column, four digits, inside the panel and right of the
    // continue label's box, below the verdict.
    int continueRight = 520 + textLineWidth(r20, 13) - textLineWidth(r20, 13) / 2;
    // The column's top must sit at least one bold-30 line below y 490.
    EXPECT_GE(stepsColumnTop, 490 + al_get_font_line_height(b30));
    for (int line : {textResultSteps, textResultBestSteps, textResultShortestSteps}) {
      Span s = spanOf(r20, line, stepsColumnRight, false, {9999});
      // Only the width is used; the checks treat the column as ending at stepsColumnRight, so its
      // left end is stepsColumnRight - w.
      int w = s.right - s.left;
      EXPECT_LE(w, stepsColumnRoom) << textLine(line);
      EXPECT_GT(stepsColumnRight - w, continueRight + 10) << textLine(line);
    }
    // Three rows of the column must end by y 606.
    EXPECT_LE(stepsColumnTop + 3 * stepsLineHeight, 606);
    // The language item in the menu's highlight bar.
    Span item = spanOf(b22, 115, 512, true);
    EXPECT_GE(item.left, 378) << textLine(115);
    EXPECT_LE(item.right, 648) << textLine(115);
  });
}

TEST_F(ScreenLayout, TheHowToPlayCardAndTheHelpPagesKeysHoldTheirLines) {
  const ALLEGRO_FONT *b22 = assets.fontBold22, *b30 = assets.fontBold30, *r20 = assets.fontRegular20;
  forEachTable([&](const std::string&) {
    // The first pair fixes the list's element type, so the bare braces that follow become pairs of
    // font and line too.
    for (auto [font, line] : {std::pair{b30, 116}, {r20, 117}, {r20, 118}, {r20, 123}}) {
      Span s = spanOf(font, line, 512, true);
      EXPECT_GE(s.left, cardLeft + 12) << textLine(line);
      EXPECT_LE(s.right, cardRight - 12) << textLine(line);
    }
    // Each row is checked on the card, where the key must end 8 px before the action column, and
    // in help's key column, where both key and action start at helpKeysText.
    for (const HowToPlayKey& k : howToPlayKeys) {
      EXPECT_LT(spanOf(b22, k.key, cardKeyX, false).right, cardActionX - 8) << textLine(k.key);
      EXPECT_LE(spanOf(r20, k.action, cardActionX, false).right, cardRight - 12) << textLine(k.action);
      // and in the help page's key column
      EXPECT_LE(spanOf(b22, k.key, helpKeysText, false).right, helpKeysRight - 6) << textLine(k.key);
      EXPECT_LE(spanOf(r20, k.action, helpKeysText, false).right, helpKeysRight - 6) << textLine(k.action);
    }
    EXPECT_LE(spanOf(b22, 23, helpKeysText, false).right, helpKeysRight - 6) << textLine(23);
    EXPECT_LE(spanOf(b22, helpPadName, helpKeysText, false).right, helpKeysRight - 6) << textLine(helpPadName);
    for (int line : helpPadRowLines)
      EXPECT_LE(spanOf(r20, line, helpKeysText, false).right, helpKeysRight - 6) << textLine(line);
    // The column left of the panel, with the default keys and buttons.
    for (int line : {textHelpMenusTitle, helpPadName})
      EXPECT_LE(spanOf(b22, line, helpMenusText, false).right, helpMenusRight - 6) << textLine(line);
    // helpMenuKeys is built from bindings, not taken from the table, so its width is added to the
    // column's start by hand.
    for (int i = 0; i < helpMenuRows; ++i)
      EXPECT_LE(helpMenusText + widthOf(b22, helpMenuKeys(i)), helpMenusRight - 6) << helpMenuKeys(i);
    for (int line : {textHelpMove, textHelpChoose, textHelpBack, textHelpFullScreen, textHelpFullScreenCard})
      EXPECT_LE(spanOf(r20, line, helpMenusText, false).right, helpMenusRight - 6) << textLine(line);
    for (int i = 0; i < helpMenuPadLines; ++i)
      EXPECT_LE(helpMenusText + widthOf(r20, helpMenuPadRow(i)), helpMenusRight - 6) << helpMenuPadRow(i);
  });
  // Both columns stand clear of the panel between them.
  EXPECT_LT(helpMenusRight + 3, 209);
  // These two run once, outside forEachTable: they compare fixed positions, not texts.
  EXPECT_GT(helpKeysLeft - 3, 815);
}

TEST_F(ScreenLayout, HelpNamesClearTheirDescriptions) {
  struct Entry {
    // nameLine is drawn at nameX in bold 22, and its description nameLine + 1 at descriptionX;
    // two-line entries add line nameLine + 2 at nameX.
    int nameLine, nameX, descriptionX, lines;
  } entries[] = {{47, 310, 430, 2}, {50, 310, 415, 2}, {53, 310, 370, 1}, {55, 360, 450, 2},
                 {58, 310, 415, 2}, {61, 365, 430, 2}, {64, 475, 645, 2}, {67, 475, 560, 2},
                 {101, 250, 365, 1}, {105, 250, 365, 1}};
  forEachTable([&](const std::string&) {
    for (const Entry& e : entries) {
      EXPECT_LT(spanOf(assets.fontBold22, e.nameLine, e.nameX, false).right, e.descriptionX) << textLine(e.nameLine);
      // helpLine is used rather than textLine, so the width measured is the description as help
      // shows it with the current bindings.
      EXPECT_LE(e.descriptionX + al_get_text_width(assets.fontRegular20, helpLine(e.nameLine + 1).c_str()), 810)
          << helpLine(e.nameLine + 1);
      if (e.lines == 2) {
        EXPECT_LE(spanOf(assets.fontRegular20, e.nameLine + 2, e.nameX, false).right, 810) << textLine(e.nameLine + 2);
      }
    }
  });
}

TEST_F(ScreenLayout, ResetDialogHoldsItsQuestionAndAnswers) {
  forEachTable([](const std::string&) {
  // The panel's width follows the question's first line.
  int h = al_get_text_width(assets.fontBold22, textLine(77).c_str()) / 2;
  Span panel{516 - (h + 30), 516 - (h + 30) + 2 * h + 52};
  Span second = spanOf(assets.fontBold22, 83, 512, true);
  EXPECT_GE(second.left, panel.left) << textLine(83);
  EXPECT_LE(second.right, panel.right) << textLine(83);
  Span yes = spanOf(assets.fontBold22, 78, 430, true), no = spanOf(assets.fontBold22, 79, 590, true);
  EXPECT_GE(yes.left, panel.left);
  EXPECT_LE(no.right, panel.right);
  // Each answer's hover box (58 wide) lies on its word.
  EXPECT_LE(yes.left, 459);
  EXPECT_GE(yes.right, 401);
  EXPECT_LE(no.left, 629);
  EXPECT_GE(no.right, 571);
  });
}

namespace {

class KeyTexts : public ScreenTest {
 protected:
  // The tests rebind the global key and pad bindings, so defaults are restored before the base
  // teardown and later tests start from them.
  void TearDown() override {
    keyBindings = defaultKeyBindings();
    padBindings = defaultPadBindings();
    ScreenTest::TearDown();
  }
};

// forEachTable passes the path, so comparing it with the English file's path tells which language
// is loaded.
bool english(const std::string& table) { return table == gamePaths.textsEnglish; }

}  // namespace

// Untouched keys read as the words the texts always had; a bound key is named
// wherever its action's keys are.
TEST_F(KeyTexts, NameThePlayersKeysAndTheDefaultsInTheirOwnWords) {
  useSettingsKeys();
  forEachTable([](const std::string& table) {
    bool en = english(table);
    // With default bindings, each label ends in two spaces and its key; the menu label is the same
    // in both languages.
    EXPECT_EQ(topBarButtonLabel(0), en ? "Help  I" : "Pomoc  I");
    EXPECT_EQ(topBarButtonLabel(1), en ? "Restart  R" : "Od nowa  R");
    EXPECT_EQ(topBarButtonLabel(2), "Menu  M");
    EXPECT_EQ(helpLine(102), en ? "press H and the cellar shows the way from here." : "wciśnij H, a piwnica pokaże ci drogę stąd.");
    EXPECT_EQ(helpLine(106), en ? "press Z or Backspace to take back the last step."
                                : "wciśnij Z lub Backspace, a cofniesz ostatni krok.");
    for (int k = 0; k < 6; ++k) EXPECT_EQ(aboutKeysRow(k), textLine(24 + k));
    for (int i = 0; i < helpPadLines; ++i) EXPECT_EQ(helpPadRow(i), textLine(helpPadRowLines[i]));
    EXPECT_EQ(helpPadRow(3), en ? "Back help" : "Back pomoc");
    EXPECT_EQ(helpMenuKeys(0), en ? "Arrows, Tab" : "Strzałki, Tab");
    EXPECT_EQ(helpMenuKeys(1), en ? "Enter, Space" : "Enter, Spacja");
    EXPECT_EQ(helpMenuKeys(2), "Esc");
    EXPECT_EQ(helpMenuKeys(3), "F11");
    EXPECT_EQ(helpMenuPadRow(1), en ? "A choose, B back" : "A wybór, B powrót");
  });
  // Only the action's first key is replaced, so other keys remain: undo shows "U, Backspace". The
  // shows string must occur anywhere in the text, and " W" needs a space before the W, so a W
  // inside a word does not count.
  struct Case {
    Action action;
    int key;
    std::string (*text)();
    const char* shows;
  } cases[] = {
      {Action::help, ALLEGRO_KEY_F5, [] { return topBarButtonLabel(0); }, "F5"},
      {Action::restart, ALLEGRO_KEY_Q, [] { return topBarButtonLabel(1); }, "Q"},
      {Action::menu, ALLEGRO_KEY_TAB, [] { return topBarButtonLabel(2); }, "Tab"},
      {Action::hint, ALLEGRO_KEY_W, [] { return helpLine(102); }, " W"},
      {Action::undo, ALLEGRO_KEY_U, [] { return helpLine(106); }, "U, Backspace"},
      {Action::restart, ALLEGRO_KEY_Q, [] { return aboutKeysRow(1); }, "Q"},
      {Action::quit, ALLEGRO_KEY_F12, [] { return aboutKeysRow(5); }, "F12"},
      {Action::walkUp, ALLEGRO_KEY_W, [] { return howToPlayKeyLabel(howToPlayKeys[0]); }, "W, Down"},
      // the menus move with the walking keys and go back with the quit keys
      {Action::walkUp, ALLEGRO_KEY_W, [] { return helpMenuKeys(0); }, "W, Down, Left, Right, Tab"},
      {Action::quit, ALLEGRO_KEY_F12, [] { return helpMenuKeys(2); }, "F12"},
      {Action::fullScreen, ALLEGRO_KEY_F10, [] { return helpMenuKeys(3); }, "F10"},
  };
  forEachTable([&](const std::string&) {
    for (const Case& c : cases) {
      // Each case starts from the defaults, so no earlier binding carries over.
      keyBindings = withFirstKey(defaultKeyBindings(), c.action, c.key);
      std::string text = c.text();
      EXPECT_NE(text.find(c.shows), std::string::npos) << actionSettingName(c.action) << ": " << text;
    }
  });
  keyBindings = defaultKeyBindings();
  // Only undo moves to button 4; row 0 stays the plain table line.
  padBindings = withPadButton(defaultPadBindings(), PadAction::undo, 4);
  EXPECT_EQ(helpPadRow(1).substr(0, 2), "4 ") << helpPadRow(1);
  EXPECT_EQ(helpPadRow(0), textLine(helpPadRowLines[0]));
  EXPECT_EQ(helpPadRow(3).substr(0, 2), "6 ") << helpPadRow(3);
  // The menus' buttons, once chosen, by their numbers too; the help button
  // may share a number with the back one, as they work in different places.
  padBindings = withPadButton(withPadButton(defaultPadBindings(), PadAction::choose, 5), PadAction::back, 6);
  EXPECT_EQ(helpMenuPadRow(1).substr(0, 2), "5 ") << helpMenuPadRow(1);
  EXPECT_NE(helpMenuPadRow(1).find(", 6 "), std::string::npos) << helpMenuPadRow(1);
  EXPECT_EQ(helpMenuPadRow(0), textLine(textHelpPadMove));
  // The pad page's swap question names the menus' buttons that answer it.
  forEachTable([](const std::string& table) {
    bool en = english(table);
    // Reset in each language, because the rebinding below would otherwise carry into the next
    // pass.
    padBindings = defaultPadBindings();
    EXPECT_EQ(padSwapAnswers(), en ? "Y, Enter or button 0: yes     N, Escape or button 1: no"
                                   : "Y, T, Enter lub przycisk 0: tak     N, Escape lub przycisk 1: nie");
    padBindings = withPadButton(withPadButton(defaultPadBindings(), PadAction::choose, 5), PadAction::back, 6);
    EXPECT_EQ(padSwapAnswers(), en ? "Y, Enter or button 5: yes     N, Escape or button 6: no"
                                   : "Y, T, Enter lub przycisk 5: tak     N, Escape lub przycisk 6: nie");
  });
}

// Long names in each row that names keys are cut to its room.
TEST_F(KeyTexts, LongKeyNamesAreCutToTheirRoom) {
  useSettingsKeys();
  auto bindLong = [](Action a) {
    // Starts from the defaults each time, then gives the action two keys with long names.
    keyBindings = defaultKeyBindings();
    keyBindings.keys[int(a)] = {ALLEGRO_KEY_BACKSPACE, ALLEGRO_KEY_PRINTSCREEN};
  };
  const ALLEGRO_FONT *b13 = assets.fontBold13, *b22 = assets.fontBold22, *r20 = assets.fontRegular20;
  forEachTable([&](const std::string&) {
    for (const HowToPlayKey& row : howToPlayKeys) {
      bindLong(row.first);
      std::string label = howToPlayKeyLabel(row);
      SCOPED_TRACE(label);
      // A failed ASSERT returns from the lambda, which skips the rest of this language's checks.
      ASSERT_EQ(label.rfind("Backspace", 0), 0u);
      for (auto [font, room] : {std::pair{b22, cardKeysRoom}, {b22, helpKeysRoom}, {r20, aboutKeysRoom}}) {
        std::string fitted = fitText(font, label, room);
        EXPECT_LE(widthOf(font, fitted), room);
        // The cut keeps the start of the label, so at least "Back" survives in every room.
        EXPECT_EQ(fitted.rfind("Back", 0), 0u) << fitted;
      }
    }
    // Runs with the bindings the loop left behind, those of the last row's action.
    for (int k = 0; k < 6; ++k) EXPECT_LE(widthOf(r20, aboutKeysRow(k)), aboutKeysRoom) << aboutKeysRow(k);
    for (Action a : {Action::help, Action::restart, Action::menu}) {
      bindLong(a);
      // With each action made long in turn, all three labels must still fit their room.
      for (int i = 0; i < 3; ++i) EXPECT_LE(widthOf(b13, topBarButtonLabel(i)), topBarButtonRoom) << topBarButtonLabel(i);
    }
    bindLong(Action::hint);
    // 365 is where entries 101 and 105 of HelpNamesClearTheirDescriptions start their
    // descriptions.
    EXPECT_LE(widthOf(r20, fitText(r20, helpLine(102), helpPanelRight - 365)), helpPanelRight - 365);
  });
  // A cut never splits a character, and text that fits is left whole.
  EXPECT_EQ(fitText(r20, "ąęłńóśźż ąęłńóśźż ąęłńóśźż", 60), validUtf8(fitText(r20, "ąęłńóśźż ąęłńóśźż ąęłńóśźż", 60)));
  EXPECT_EQ(fitText(r20, "Esc", 100), "Esc");
  // With 2 px no part of the word fits, and nothing is kept.
  EXPECT_EQ(fitText(r20, "Backspace", 2), "");
}
