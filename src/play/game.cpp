#include "play/game.h"

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "data/files.h"
#include "data/level_file.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/solutions.h"
#include "data/text_table.h"
#include "draw/draw.h"
#include "draw/screen_surface.h"
#include "platform/display.h"
#include "platform/trace.h"

Assets assets{};
GameState game{0, 50, 0, 0, 0, 0, 0};

namespace {

GamePaths pathsIn(const std::string& mediaDir, const std::string& dataDir) {
  return {mediaDir,
          dataDir,
          dataDir + "data.txt",
          dataDir + "dataXX.txt",
          dataDir + "dataB.txt",
          dataDir + "dataC.txt",
          mediaDir + "teksty_100.txt",
          mediaDir + "texts_en.txt",
          dataDir + "settings.txt",
          mediaDir + "solutions.txt"};
}

}  // namespace

// Until findGameFolders runs (and in tests), media/ under the working directory.
GamePaths gamePaths = pathsIn("media/", "media/");

void useGameFolders(const std::string& mediaDir, const std::string& dataDir) {
  gamePaths = pathsIn(mediaDir, dataDir);
}

namespace {

// Every file start-up loads. Pictures and fonts are required: without one the
// game cannot draw and says so. Samples are optional: a missing one is silence.
struct PictureEntry {
  ALLEGRO_BITMAP* Assets::*slot;
  const char* name;  // within the media folder
  bool magentaToAlpha;
};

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
  if (al_get_bitmap_width(assets.atlas) < 830 || al_get_bitmap_height(assets.atlas) < 995)
    I_Error("the picture %sgraf1.png is smaller than 830 x 995", gamePaths.mediaDir.c_str());
  al_convert_mask_to_alpha(assets.atlas, al_map_rgb(255, 0, 255));
  al_convert_mask_to_alpha(assets.imageGs, al_map_rgb(255, 0, 255));
  assets.canvasA = makeCanvas(1024, 768);
  assets.canvasB = makeCanvas(1024, 768);
  assets.canvasSnapshot = makeCanvas(1024, 768);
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
  if (!assets.audio) return;
  for (int i = 0; i < sfxCount; ++i)
    if (!assets.sounds[i]) assets.sounds[i] = al_load_sample((gamePaths.mediaDir + sampleNames[i]).c_str());
}

// A save killed half-way leaves its temporary file beside the whole old one.
void removeLeftoverTempFiles() {
  for (const std::string* path :
       {&gamePaths.storedLevels, &gamePaths.plainLevels, &gamePaths.bestMugs, &gamePaths.stars, &gamePaths.settings})
    std::remove(tempPathFor(path->c_str()).c_str());
}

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
  if (!assets.display || !I_Drawing()) return;
  ScreenScope scope;
  targetScreen();
  drawSaveFailedPanel();
  showScreenFrame();
  I_Rest(saveNoticeSeconds);
}

void tearDown(bool removePlainLevels) {
  if (game.currentLevel > game.levelCount) {
    game.unlockedLevel = 1;
    game.currentLevel = 1;
    game.levelLoaded = 0;
  }
  saveProgress();
  if (removePlainLevels) std::remove(gamePaths.plainLevels.c_str());
  if (removePlainLevels && saveFailedAt >= 0) showSaveFailure();
  if (assets.display && I_Drawing()) fadeToBlack();
  closeDisplay();
  if (!saveSettings()) std::fprintf(stderr, "cannot save the window settings to %s\n", gamePaths.settings.c_str());
  for (ALLEGRO_BITMAP** b : {&assets.atlas, &assets.imageGs, &assets.imageGe, &assets.canvasA, &assets.canvasB,
                             &assets.canvasSnapshot, &assets.cellCanvas, &assets.imagePijak, &assets.imagePromienie})
    destroyBitmap(*b);
  for (ALLEGRO_FONT** f : {&assets.fontBold22, &assets.fontRegular20, &assets.fontBold30, &assets.fontBold40,
                         &assets.fontBold13})
    destroyFont(*f);
}

}  // namespace

bool firstStart = false;

void readLanguageTexts() {
  textTable = TextTable{};
  readTextTable((settings.language == Language::polish ? gamePaths.texts : gamePaths.textsEnglish).c_str());
}

void switchLanguage() {
  settings.language = settings.language == Language::polish ? Language::english : Language::polish;
  readLanguageTexts();
  if (!saveSettings()) std::fprintf(stderr, "cannot save the language to %s\n", gamePaths.settings.c_str());
  I_Trace("language %s", settings.language == Language::polish ? "pl" : "en");
}

void startUp() {
  I_StartLibrary();
  al_install_keyboard();
  al_install_mouse();
  al_init_image_addon();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  al_init_font_addon();
  al_init_ttf_addon();
  assets.audio = I_StartSound(13);
  al_init_primitives_addon();

  removeLeftoverTempFiles();
  readSettings();
  if (settings.language == Language::unset)
    settings.language = languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  game.displayMode = settings.fullScreen;
  openDisplay();
  loadPictures();
  loadFonts();
  loadSamples();

  decodeStoredLevelFile();
  readLanguageTexts();
  readSolutions(gamePaths.solutions.c_str());
  firstStart = ::access(gamePaths.bestMugs.c_str(), F_OK) != 0;
  readProgress();
  I_Trace("start unlocked %d", game.unlockedLevel);
}

void shutDown() { tearDown(true); }

void playSound(Sfx number, float gain, float pan, float speed) {
  if (number < 0 || number >= sfxCount) return;
  I_PlaySample(assets.audio ? assets.sounds[number] : nullptr, number, gain, pan, speed);
}

void openStandardDescriptors() {
  // A closed 0, 1 or 2 would be handed to the next file opened (the X
  // connection, a save), and messages meant for stderr would land in it.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd) std::_Exit(1);
}

bool lockDataFolder() {
  const std::string& folder = gamePaths.dataDir;
  // The folder itself, not a file in it: this works on a read-only folder
  // and leaves nothing behind. The descriptor stays open for the whole run.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // no folder, nothing to guard: start-up says what is missing
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK)
    I_Warning("the game is already running on the folder %s: only one copy may play there at a time", folder.c_str());
  else
    I_Warning("cannot lock the folder %s (%s)", folder.c_str(), std::strerror(err));
  return err != EWOULDBLOCK;
}
