// The process-wide records of the game shell: the assets every screen draws
// with and where the player is in the game.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <string>

#include "platform/platform.h"

struct Assets {
  ALLEGRO_DISPLAY* display;         // the window or full screen; see platform/display.h
  ALLEGRO_BITMAP* atlas;            // sprite sheet graf1.png; also drawn into
  ALLEGRO_BITMAP* imageGs;          // player pictures gs.png
  ALLEGRO_BITMAP* imageGe;          // movable things and result pictures ge.png
  ALLEGRO_BITMAP* canvasA;          // off-screen 1024 x 768: level fade-in, final, about
  ALLEGRO_BITMAP* cellCanvas;       // off-screen 60 x 60: result screen's mug icon
  ALLEGRO_BITMAP* canvasB;          // off-screen 1024 x 768: darkened level, pages
  ALLEGRO_BITMAP* canvasSnapshot;   // scratch copy: of canvasB while smearing, of the screen while fading
  ALLEGRO_BITMAP* imagePijak;       // the all-stars ending's picture
  ALLEGRO_BITMAP* imagePromienie;   // the rays behind a won star
  ALLEGRO_FONT* fontBold22;         // top bar, clock, menus
  ALLEGRO_FONT* fontBold30;         // titles, large numbers
  ALLEGRO_FONT* fontBold40;         // result and final screens
  ALLEGRO_FONT* fontRegular20;      // counters and running text
  ALLEGRO_FONT* fontBold13;         // the top bar's button labels
  ALLEGRO_SAMPLE* sounds[sfxCount]; // samples by Sfx number; null plays nothing
  bool audio;                       // a sound device was found
};

extern Assets assets;

struct GameState {
  int currentLevel;    // the level being played; levelCount + 1 before the final screen
  int levelCount;      // 50, never changes
  int unlockedLevel;   // highest level the grid offers; saved with the progress
  int campaignLevel;   // where the game goes back to after a level from the grid
  int levelLoaded;     // 0 asks the main loop to load currentLevel
  int chosenFromGrid;  // 1 while the current level was picked in the grid
  int displayMode;     // 0 window, 1 full screen; F11 toggles it
};

extern GameState game;

void startUp();
void shutDown();

// Fills the text table from the file of the settings' language.
void readLanguageTexts();
// The main menu's language item: the other language, at once and kept.
void switchLanguage();

// No progress was found at start-up: a fresh data folder, a new player.
extern bool firstStart;

// Plays a sample by number, fire and forget.
void playSound(Sfx number, float gain, float pan, float speed);

// Where the game's files are: the read-only media (pictures, fonts, sounds,
// texts, the pristine levels) and the player's writable data folder (the
// levels with the highest level reached, the progress). findGameFolders
// settles both once at start; until then, as in tests, both are media/
// under the working directory. Folder names end in '/'.
struct GamePaths {
  std::string mediaDir;
  std::string dataDir;
  std::string storedLevels;  // data.txt in the data folder
  std::string plainLevels;   // dataXX.txt in the data folder, while the game runs
  std::string bestMugs;      // dataB.txt in the data folder
  std::string stars;         // dataC.txt in the data folder
  std::string texts;         // teksty_100.txt among the media: the Polish texts
  std::string textsEnglish;  // texts_en.txt among the media
  std::string settings;      // settings.txt in the data folder: the window
  std::string solutions;     // solutions.txt among the media
};

extern GamePaths gamePaths;

// Points every path at the two folders.
void useGameFolders(const std::string& mediaDir, const std::string& dataDir);

// First thing in main: descriptors 0, 1 and 2 open, on /dev/null if closed.
void openStandardDescriptors();

// Only one game may run on a data folder: the other would save the progress
// it started with over what this one reaches. Held until the process ends;
// false (and a line on stderr) when another copy holds it.
bool lockDataFolder();
