// The text lines added after the first 124, by name: a branch that appends
// lines of its own renumbers them here and in the tables' sources alone.
#pragma once

// The pad page: a button as the rows name it (one number), the names of the
// menus' two actions, the rule under the title, the defaults item, what the
// page waits for, and the line while no pad is connected.
constexpr int textPadButton = 124;
constexpr int textPadChoose = 125;
constexpr int textPadBack = 126;
constexpr int textPadRule = 127;
constexpr int textPadDefaults = 128;
constexpr int textPadWaiting = 129;
constexpr int textPadSwap = 130;
constexpr int textPadNone = 131;

// The help page: the undo keys' default words, and the pad's two lines of
// buttons once the player has chosen others (two numbers each).
constexpr int textUndoKeysWords = 132;
constexpr int textPadUndoRestart = 133;
constexpr int textPadMenuHint = 134;

// The pad page: the answers to its swap question, with the choose and back
// buttons (two numbers).
constexpr int textPadAnswers = 135;

// The steps: the top bar's count of this attempt, and the result screen's
// three lines, the attempt's, the player's fewest and the stored solution's
// (one number each).
constexpr int textTopBarSteps = 136;
constexpr int textResultSteps = 137;
constexpr int textResultBestSteps = 138;
constexpr int textResultShortestSteps = 139;

// The help page's column left of its panel: the heading, the keys that move
// the menus' choice (the walking keys' words beside Tab) and what they do,
// the choosing keys and what they do, what the back keys do, the pad's two
// lines for the menus (the second with the player's buttons: two numbers),
// and F11's two lines.
constexpr int textHelpMenusTitle = 140;
constexpr int textHelpMoveKeys = 141;
constexpr int textHelpMove = 142;
constexpr int textHelpChooseKeys = 143;
constexpr int textHelpChoose = 144;
constexpr int textHelpBack = 145;
constexpr int textHelpPadMove = 146;
constexpr int textHelpPadChooseBack = 147;
constexpr int textPadChooseBack = 148;
constexpr int textHelpFullScreen = 149;
constexpr int textHelpFullScreenCard = 150;

// The keys column's fourth pad line, and with the player's button (one number).
constexpr int textHelpPadHelp = 151;
constexpr int textPadHelp = 152;

// H from here: the sign while the search thinks (its dots drawn after it)
// and the note when it finds no way.
constexpr int textHintThinking = 153;
constexpr int textHintNoWay = 154;

// Over the board when the level can no longer be won: the steps to take
// back (one number), or the restart; the menu's item that turns it on or off.
constexpr int textStuckStepsBack = 155;
constexpr int textStuckRestart = 156;
constexpr int textStuckWarnOn = 157;
constexpr int textStuckWarnOff = 158;

// The level editor: the menu's item; the proof badge (160 with the steps;
// 164..167 the reasons); saving refused, done or failed; leaving unsaved;
// the field, the name, the keys; the board's problems (178..187, in the
// order of the check's kinds from noKeeper); a file that is no level.
constexpr int textEditorMenuItem = 159;
constexpr int textBadgeProven = 160;
constexpr int textBadgeSearching = 161;
constexpr int textBadgeBudget = 162;
constexpr int textBadgeCannot = 163;
constexpr int textBadgeKeyWalledIn = 164;
constexpr int textBadgeMugWalledIn = 165;
constexpr int textBadgeDoorWalledIn = 166;
constexpr int textBadgeProblems = 167;
constexpr int textSaveNoProof = 168;
constexpr int textSaveProofFails = 169;
constexpr int textSaved = 170;
constexpr int textSaveFailed = 171;
constexpr int textEditorLeave = 172;
constexpr int textFieldFramed = 173;
constexpr int textFieldFull = 174;
constexpr int textEditorName = 175;
constexpr int textEditorKeys1 = 176;
constexpr int textEditorKeys2 = 177;
constexpr int textProblemNoKeeper = 178;
constexpr int textProblemUnknownCell = 187;
constexpr int textNoLevelFile = 188;
constexpr int textEditorButtons = 189;  // play, then save

// One past the last line.
constexpr int textLinesEnd = 191;
