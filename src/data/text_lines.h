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

// The level grid's way to My levels, and that page's lines.
constexpr int textGridMyLevels = 159;
constexpr int textMyLevelsTitle = 160;
constexpr int textMyLevelsProven = 161;
constexpr int textMyLevelsUnproven = 162;
constexpr int textMyLevelsKeys = 163;
constexpr int textMyLevelsNone = 164;
constexpr int textMyLevelsCopied = 165;
constexpr int textMyLevelsPasted = 166;
constexpr int textMyLevelsNoLevel = 167;
constexpr int textMyLevelsEmptyClipboard = 168;
constexpr int textMyLevelsCannotSave = 169;
constexpr int textMyLevelsCannotCopy = 170;
constexpr int textMyLevelsBest = 171;  // mugs, points
constexpr int textNoPack = 172;        // the path follows

// The level editor: the menu's item; the proof badge (174 with the steps;
// 178..181 the reasons); saving refused, done or failed; leaving unsaved;
// the field, the name, the keys; the board's problems (192..201, in the
// order of the check's kinds from noKeeper); a file that is no level.
constexpr int textEditorMenuItem = 173;
constexpr int textBadgeProven = 174;
constexpr int textBadgeSearching = 175;
constexpr int textBadgeBudget = 176;
constexpr int textBadgeCannot = 177;
constexpr int textBadgeKeyWalledIn = 178;
constexpr int textBadgeMugWalledIn = 179;
constexpr int textBadgeDoorWalledIn = 180;
constexpr int textBadgeProblems = 181;
constexpr int textSaveNoProof = 182;
constexpr int textSaveProofFails = 183;
constexpr int textSaved = 184;
constexpr int textSaveFailed = 185;
constexpr int textEditorLeave = 186;
constexpr int textFieldFramed = 187;
constexpr int textFieldFull = 188;
constexpr int textEditorName = 189;
constexpr int textEditorKeys1 = 190;
constexpr int textEditorKeys2 = 191;
constexpr int textProblemNoKeeper = 192;
constexpr int textProblemUnknownCell = 201;
constexpr int textNoLevelFile = 202;
constexpr int textEditorButtons = 203;  // play, then save

// One past the last line.
constexpr int textLinesEnd = 205;
