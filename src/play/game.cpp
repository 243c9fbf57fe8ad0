/*
 * Starts the game up and tears it down again. startUp starts the library and its addons, clears
 * temporary files left by a killed save, reads the settings and the player's keys, opens the
 * display, and loads every picture, font and sample from the media folder. Only then does it read
 * the levels, texts, solutions, progress and bests, telling the problems each group of reads met.
 * The entry tables hold pointers to members of the shared assets, so one loop fills each slot.
 * shutDown saves progress, deletes the plain level file, fades out, keeps the window's shape in
 * the settings and frees every picture and font.
 */
#include "play/game.h"
#include "play/ticker.h"

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "data/files.h"
#include "data/level_file.h"
#include "data/paths.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/solutions.h"
#include "data/own_bests.h"
#include "data/step_bests.h"
#include "data/text_lines.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/rule_pictures.h"
#include "draw/screen_surface.h"
#include "draw/sound_bank.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/trace.h"
#include "play/game_identity.h"
#include "play/my_levels.h"
#include "screens/action_keys.h"
#include "screens/language.h"
#include "screens/saving.h"
#include "screens/screens.h"

namespace {

// Every file start-up loads. Pictures and fonts are required: without one the
// game cannot draw and says so. Samples are optional: a missing one is silence.
struct PictureEntry {
  // A member of the shared assets, filled through assets.*slot once its picture has loaded.
  ALLEGRO_BITMAP* Assets::*slot;
  const char* name;  // within the media folder
  bool magentaToAlpha;
};

// Each picture is loaded from the media folder plus its name; any that fails to load ends the game
// with an error.
constexpr PictureEntry pictures[] = {
    {&Assets::atlas, "graf1.png", true},
    {&Assets::imageGs, "gs.png", true},
    {&Assets::imageGe, "ge.png", false},
    {&Assets::imagePijak, "pijak.jpg", false},
    {&Assets::imagePromienie, "promienie.png", false},
};

struct FontEntry {
  ALLEGRO_FONT* Assets::*slot;
  const char* name;
  int size;
};

constexpr FontEntry fonts[] = {
    {&Assets::fontBold22, "arialbd.ttf", 22},
    {&Assets::fontBold30, "arialbd.ttf", 30},
    {&Assets::fontBold40, "arialbd.ttf", 40},
    {&Assets::fontRegular20, "arial.ttf", 20},
    {&Assets::fontBold13, "arialbd.ttf", 13},
};

// Indexed by sound number, one name for each of the sfxCount sounds.
constexpr const char* sampleNames[sfxCount] = {
    "samp/s0.wav",  "samp/s1.wav",  "samp/s2.wav",
    "samp/s3.wav",  "samp/s4.wav",  "samp/s5.wav",
    "samp/s6.wav",  "samp/s7.wav",  "samp/s8.wav",
    "samp/s9.wav",  "samp/Jeszcze po kropelce.ogg",
    "samp/s11.wav", "samp/s12.wav", "samp/s13.wav",
};

ALLEGRO_BITMAP* makeCanvas(int w, int h) {
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(w, h);
  if (!bitmap) I_Error("cannot create a %d x %d off-screen picture", w, h);
  return bitmap;
}

void loadPictures() {
  for (const PictureEntry& p : pictures) {
    std::string path = gamePaths.mediaDir + p.name;
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path.c_str());
    if (!bitmap) I_Error("cannot load the picture %s", path.c_str());
    assets.*p.slot = bitmap;
  }
  // The atlas is checked before anything draws from it: a sheet narrower than 830 or lower than
  // 995 ends the game.
  if (al_get_bitmap_width(assets.atlas) < 830 || al_get_bitmap_height(assets.atlas) < 995)
    I_Error("the picture %sgraf1.png is smaller than 830 x 995", gamePaths.mediaDir.c_str());
  // Magenta pixels in the atlas and in gs.png become transparent.
  al_convert_mask_to_alpha(assets.atlas, al_map_rgb(255, 0, 255));
  al_convert_mask_to_alpha(assets.imageGs, al_map_rgb(255, 0, 255));
  forgetSheetRewrites();
  assets.canvasA = makeCanvas(gamePictureWidth, gamePictureHeight);
  assets.canvasB = makeCanvas(gamePictureWidth, gamePictureHeight);
  assets.canvasSnapshot = makeCanvas(gamePictureWidth, gamePictureHeight);
  assets.cellCanvas = makeCanvas(60, 60);
}

void loadFonts() {
  for (const FontEntry& f : fonts) {
    std::string path = gamePaths.mediaDir + f.name;
    ALLEGRO_FONT* font = al_load_ttf_font(path.c_str(), f.size, 0);
    if (!font) I_Error("cannot load the font %s", path.c_str());
    assets.*f.slot = font;
  }
}

void loadSamples() {
  // With no audio started, no sample is loaded. A slot that already holds a sample keeps it.
  if (!sounds.audio) return;
  for (int i = 0; i < sfxCount; ++i)
    if (!sounds.samples[i]) sounds.samples[i] = al_load_sample((gamePaths.mediaDir + sampleNames[i]).c_str());
}

// A save killed half-way leaves its temporary file beside the whole old one.
void removeLeftoverTempFiles() {
  // Each of these six data files may have a temporary file beside it. Removing one that does not
  // exist simply fails, which is harmless here.
  for (const std::string* path :
       {&gamePaths.storedLevels, &gamePaths.plainLevels, &gamePaths.bestMugs, &gamePaths.stars, &gamePaths.settings,
        &gamePaths.stepBests})
    std::remove(tempPathFor(path->c_str()).c_str());
}

// The pointer is set to null, so a second teardown finds nothing to free.
void destroyBitmap(ALLEGRO_BITMAP*& bitmap) {
  if (bitmap) al_destroy_bitmap(bitmap);
  bitmap = nullptr;
}

void destroyFont(ALLEGRO_FONT*& font) {
  if (font) al_destroy_font(font);
  font = nullptr;
}

// The game is ending and its progress did not reach the disk: the player
// must know before the window goes.
void showSaveFailure() {
  // With no display, or with drawing turned off, the failure is not shown.
  if (!gameDisplay() || !drawingAtAll()) return;
  ScreenScope scope;
  drawThisFrame();
  targetScreen();
  drawSaveFailedPanel();
  showScreenFrame();
  // The picture is held for saveNoticeSeconds, so the notice can be read before the fade.
  I_Rest(saveNoticeSeconds);
}

void tearDown(bool removePlainLevels) {
  // Past the last level, on the final screen, progress is saved as level 1 both unlocked and
  // current. With 50 levels and current level 51, both become 1.
  if (game.currentLevel > game.levelCount) {
    game.unlockedLevel = 1;
    game.currentLevel = 1;
    game.levelLoaded = false;
  }
  saveProgress();
  if (removePlainLevels) std::remove(gamePaths.plainLevels.c_str());
  // The panel appears only when saveFailedAt records a failed save.
  if (removePlainLevels && saveFailedAt >= 0) showSaveFailure();
  if (gameDisplay() && drawingAtAll()) fadeToBlack();
  closeDisplay();
  keepDisplayShape();
  for (ALLEGRO_BITMAP** b : {&assets.atlas, &assets.imageGs, &assets.imageGe, &assets.canvasA, &assets.canvasB,
                             &assets.canvasSnapshot, &assets.cellCanvas, &assets.imagePijak, &assets.imagePromienie})
    destroyBitmap(*b);
  for (ALLEGRO_FONT** f : {&assets.fontBold22, &assets.fontRegular20, &assets.fontBold30, &assets.fontBold40,
                         &assets.fontBold13})
    destroyFont(*f);
}

// A --pack that offers nothing to play is told and the game goes on without it.
void checkCommandLinePack() {
  const std::string& path = commandLinePack();
  if (path.empty()) return;
  // packProblem returns an empty reason for a pack that can be played.
  std::string why = packProblem(readPack(path, gameClockGrain), path);
  if (why.empty()) return;
  I_Warning("--pack: %s", why.c_str());
  I_Trace("pack refused");
  noticeLine = textLine(textNoPack) + " " + validUtf8(path);
  // The pack is dropped, so play goes on with the usual levels.
  useCommandLinePack("");
}

}  // namespace

bool firstStart = false;

void keepDisplayShape() {
  DisplayShape shape = displayShape();
  settings.fullScreen = shape.fullScreen ? 1 : 0;
  settings.windowWidth = shape.windowWidth;
  settings.windowHeight = shape.windowHeight;
  // A failed save of the settings only warns; the game goes on.
  if (!saveSettings()) I_Warning("cannot save the window settings to %s", gamePaths.settings.c_str());
}

// A quit signal holds down the key that quits, as the player chose it.
void quitSignalsHoldQuitKey() {
  ProgramInfo info = I_Program();
  // The first key bound to quit. It is read after useSettingsKeys, so it is the player's own
  // binding.
  info.quitKey = firstKeyOf(Action::quit);
  I_DescribeProgram(info);
}

void startUp() {
  describeGame();
  I_StartLibrary();
  al_install_keyboard();
  al_install_mouse();
  I_StartPad();
  al_init_image_addon();
  al_init_font_addon();
  al_init_ttf_addon();
  sounds.audio = I_StartSound(13);
  al_init_primitives_addon();

  // Leftover temporary files are removed before any data file is read.
  removeLeftoverTempFiles();
  readSettings();
  useSettingsKeys();
  quitSignalsHoldQuitKey();
  tellProblems();
  settleLanguage();
  // The display opens in the saved mode and size, held to the smallest allowed window.
  openDisplay({settings.fullScreen != 0, settings.windowWidth, settings.windowHeight}, smallestWindowWidth,
              smallestWindowHeight);
  loadPictures();
  loadFonts();
  loadSamples();

  decodeStoredLevelFile();
  tellProblems();
  readLanguageTexts();
  readSolutions(gamePaths.solutions.c_str());
  tellProblems();
  // A first start is one with no best-mugs file yet, checked before readProgress runs.
  firstStart = ::access(gamePaths.bestMugs.c_str(), F_OK) != 0;
  readProgress();
  readStepBests();
  readOwnBests();
  tellProblems();
  useMyLevelsPage(myLevelsPage);
  checkCommandLinePack();
  I_Trace("start unlocked %d", game.unlockedLevel);
}

// Shutdown always deletes the plain level file and shows a failed save.
void shutDown() { tearDown(true); }

