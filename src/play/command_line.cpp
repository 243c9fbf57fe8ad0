/*
 * Handles the command-line options before the game starts: handleCommandLine scans every argument,
 * then answers help, version or export in that order of precedence and returns the exit status, or
 * -1 when the game should go on. Answers that name keys or need a language first read the player's
 * settings, so the help shows the player's own bindings in English or Polish. Each language has
 * one HelpWords table, whose {name} marks filled replaces with key labels and pad button numbers.
 */
#include "play/command_line.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/platform.h"
#include "data/files.h"
#include "play/data_folder.h"
#include "play/level_export.h"
#include "play/own_list.h"
#include "screens/action_keys.h"
#include "screens/saving.h"

#ifndef MUGCELLAR_VERSION
// Builds that do not define the version report it as unknown.
#define MUGCELLAR_VERSION "unknown"
#endif

namespace {

// The answer in one language; {name} marks stand for the player's keys
// and buttons.
struct HelpWords {
  // The field order is the order in which both tables below fill them in, so a new field goes at
  // the same place in both.
  const char *usage, *keys, *pad, *changed, *folders;
  const char *arrows, *undoKeys, *restartKeys;
  const char *exportNeeds, *noSuchLevel, *noLevels, *cannotWrite, *packNeeds;
};

constexpr HelpWords english{
    "Usage: mugcellar [--help | --version | --export N FILE | --pack PATH |\n"
    "                  --edit [FILE]]\n"
    "Mug Cellar, a puzzle game: collect the mugs, take the exit key and leave\n"
    "through the door.\n"
    "\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "  --export N FILE  write level N (1..50) as text to FILE (- for the standard\n"
    "                   output) and exit\n"
    "  --pack PATH      play with the levels of the pack PATH (a file of level\n"
    "                   texts or a folder of them) in My levels, for this run\n"
    "  --edit [FILE]    open the level editor on the level text FILE (a new level\n"
    "                   when FILE is missing or not given)\n"
    "\n",
    "Keys: {walk} move, {undo} takes a step back, {restart} restarts\n"
    "the level, {help} help, {menu} menu, {hint} shows the way, {full} window or full screen,\n"
    "{quit} quits.\n",
    "Gamepad: the left stick or the d-pad moves; button {pad undo} takes a step back,\n"
    "{pad restart} restarts, {pad hint} shows the way, {pad help} help, {pad menu} menu; in the menus {pad choose} chooses,\n"
    "{pad back} goes back.\n",
    "Keys and buttons are changed in the main menu ({menu}), on its Keys and Gamepad pages.\n",
    "\n"
    "An installed game keeps the player's progress in $XDG_DATA_HOME/mug-cellar/\n"
    "(by default ~/.local/share/mug-cellar/); one run from its build tree keeps\n"
    "it in the media/ folder beside the executable.\n",
    "arrows",
    "Z or Backspace",
    "Space or R",
    "--export needs a level number (1..50) and a file, or - for the standard output",
    "there is no level '{level}': the levels are 1..50",
    "cannot read the game's levels from {file}",
    "cannot write the level to {why}",
    "--pack needs a pack: a file of level texts or a folder of them",
};

// The Polish twin of english, field by field; words() picks it only when the settings' language is
// Polish.
constexpr HelpWords polish{
    "Użycie: mugcellar [--help | --version | --export N PLIK | --pack ŚCIEŻKA |\n"
    "                   --edit [PLIK]]\n"
    "Piwnica pełna kufli, gra logiczna: zbierz kufle, weź klucz wyjścia i wyjdź\n"
    "przez drzwi.\n"
    "\n"
    "  --help           pokazuje ten tekst i kończy\n"
    "  --version        pokazuje wersję i kończy\n"
    "  --export N PLIK  zapisuje poziom N (1..50) jako tekst w PLIKU (- to wyjście\n"
    "                   standardowe) i kończy\n"
    "  --pack ŚCIEŻKA   gra z poziomami paczki ŚCIEŻKA (pliku tekstów poziomów\n"
    "                   lub folderu z nimi) w Moich poziomach, w tym uruchomieniu\n"
    "  --edit [PLIK]    otwiera edytor poziomów na tekście poziomu PLIK (nowy\n"
    "                   poziom, gdy PLIKU nie ma lub nie podano)\n"
    "\n",
    "Klawisze: {walk} – ruch, {undo} cofa krok, {restart} zaczyna\n"
    "poziom od nowa, {help} pomoc, {menu} menu, {hint} pokazuje drogę, {full} okno lub pełny ekran,\n"
    "{quit} kończy grę.\n",
    "Pad: lewa gałka lub krzyżak – ruch; przycisk {pad undo} cofa krok,\n"
    "{pad restart} zaczyna od nowa, {pad hint} pokazuje drogę, {pad help} pomoc, {pad menu} menu; w menu {pad choose} wybiera,\n"
    "{pad back} wraca.\n",
    "Klawisze i przyciski zmienisz w menu głównym ({menu}), na jego stronach Klawisze i Pad.\n",
    "\n"
    "Zainstalowana gra trzyma postępy gracza w $XDG_DATA_HOME/mug-cellar/\n"
    "(domyślnie ~/.local/share/mug-cellar/); uruchomiona z drzewa budowania\n"
    "trzyma je w folderze media/ obok pliku wykonywalnego.\n",
    "strzałki",
    "Z lub Backspace",
    "Spacja lub R",
    "--export potrzebuje numeru poziomu (1..50) i pliku albo - dla wyjścia standardowego",
    "nie ma poziomu '{level}': poziomy to 1..50",
    "nie można odczytać poziomów gry z {file}",
    "nie można zapisać poziomu do {why}",
    "--pack potrzebuje paczki: pliku tekstów poziomów lub folderu z nimi",
};

struct Mark {
  const char* name;
  std::string value;
};

std::string filled(std::string text, const std::vector<Mark>& marks) {
  for (const Mark& m : marks) {
    std::string mark = std::string("{") + m.name + "}";
    // The search resumes after the inserted value, so a value that contains its own mark is not
    // expanded again: {walk} becomes the label once and the scan moves past it.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + m.value.size()))
      text.replace(at, mark.size(), m.value);
  }
  return text;
}

// The bound button's number as decimal text.
std::string padButton(PadAction a) { return std::to_string(padBindings.buttons[int(a)]); }

std::vector<Mark> bindingMarks(const HelpWords& w) {
  return {{"walk", keysLabel(Action::walkUp, 4, w.arrows)},
          {"undo", keysLabel(Action::undo, 1, w.undoKeys)},
          {"restart", keysLabel(Action::restart, 1, w.restartKeys)},
          {"help", keysLabel(Action::help, 1, "I")},
          {"menu", keysLabel(Action::menu, 1, "M")},
          {"hint", keysLabel(Action::hint, 1, "H")},
          {"full", keysLabel(Action::fullScreen, 1, "F11")},
          {"quit", keysLabel(Action::quit, 1, "Escape")},
          {"pad undo", padButton(PadAction::undo)},
          {"pad restart", padButton(PadAction::restart)},
          {"pad hint", padButton(PadAction::hint)},
          {"pad help", padButton(PadAction::help)},
          {"pad menu", padButton(PadAction::menu)},
          {"pad choose", padButton(PadAction::choose)},
          {"pad back", padButton(PadAction::back)}};
}

const HelpWords& words() { return settings.language == Language::polish ? polish : english; }

std::string helpText() {
  const HelpWords& w = words();
  // Only the keys, pad and changed paragraphs carry marks; the usage and folders paragraphs are
  // printed as they stand.
  return w.usage + filled(std::string(w.keys) + w.pad + w.changed, bindingMarks(w)) + w.folders;
}

// The player's keys, buttons and language. The keys' names are the
// keyboard driver's: without a display, the default keys.
void readPlayersSettings(const char* argv0) {
  // The language is settled here, before any caller asks words() for its text.
  lookAtGameFolders(argv0);
  readSettings();
  tellProblems();
  settleLanguage();
  // Without the library or a keyboard driver the stored key lines are dropped, so the keys used
  // are the defaults.
  if (!al_init() || !al_install_keyboard()) settings.keyLines = {};
  useSettingsKeys();
}

// A --help piped into a full disk or a closed pipe is a failure, not a success.
int finish(std::FILE* stream) {
  // 0 only when everything buffered reached the stream; otherwise a warning and status 1.
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return 0;
  I_Warning("cannot write the answer");
  return 1;
}

// Level numbers as a person types them: digits only, 1..50.
int levelNumber(const char* text) {
  int n = 0;
  for (const char* p = text; *p; ++p) {
    // Stopping once n passes 50 keeps long digit strings from overflowing. Examples: 7 and 050
    // give 7 and 50; 51, 500, 5a and the empty string give 0, which the caller treats as no such
    // level.
    if (*p < '0' || *p > '9' || n > 50) return 0;
    n = n * 10 + (*p - '0');
  }
  return n <= 50 ? n : 0;
}

// Bad arguments and a file that cannot be written end as a wrong option does.
int exportLevel(const char* argv0, const char* number, const char* file) {
  readPlayersSettings(argv0);
  const HelpWords& w = words();
  int n = levelNumber(number);
  std::string text, error;
  // Every bad-input failure warns with the filled message and gives status 2.
  auto fail = [](const char* words, const std::vector<Mark>& marks) {
    I_Warning("%s", filled(words, marks).c_str());
    return 2;
  };
  if (n == 0) return fail(w.noSuchLevel, {{"level", number}});
  if (!shippedLevelText(n, text, error)) return fail(w.noLevels, {{"file", error}});
  // A - sends the text to standard output, whose write errors finish turns into status 1.
  if (std::strcmp(file, "-") == 0) {
    std::fputs(text.c_str(), stdout);
    return finish(stdout);
  }
  if (!saveFilesTogether({{file, text}}, error)) return fail(w.cannotWrite, {{"why", error}});
  return 0;
}

}  // namespace

// Filled from --edit while the arguments are scanned; handleCommandLine never reads it itself.
EditAsk editAsk;

int handleCommandLine(int argc, char** argv) {
  bool help = false, version = false;
  // Export's level number and file, kept until every argument is scanned; a later --export
  // overrides an earlier one.
  const char* exportArgs[2] = {};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      help = true;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      version = true;
    } else if (std::strcmp(argv[i], "--export") == 0) {
      // --export needs two more arguments; with fewer, the warning is given in the player's
      // language, with status 2.
      if (i + 2 >= argc) {
        readPlayersSettings(argv[0]);
        I_Warning("%s", words().exportNeeds);
        return 2;
      }
      exportArgs[0] = argv[++i];
      exportArgs[1] = argv[++i];
    } else if (std::strcmp(argv[i], "--pack") == 0) {
      // An empty path counts as missing.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        readPlayersSettings(argv[0]);
        I_Warning("%s", words().packNeeds);
        return 2;
      }
      // The game may look for its folders from elsewhere: the path as typed here.
      std::error_code ec;
      // Made absolute against the current folder now; if that fails the text is passed on as
      // typed. The pack is taken here, during the scan, even if a later --help ends the run.
      std::filesystem::path path = std::filesystem::absolute(argv[++i], ec);
      useCommandLinePack(ec ? argv[i] : path.string());
    } else if (std::strcmp(argv[i], "--edit") == 0) {
      editAsk.asked = true;
      // The file is optional: a following argument that starts with -- is an option, not the file.
      if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) editAsk.file = argv[++i];
    } else {
      // Any other argument ends the scan at once, with the usage on stderr and status 2, so
      // options after it are not looked at.
      I_Warning("unknown option '%s'", argv[i]);
      readPlayersSettings(argv[0]);
      std::fputs(helpText().c_str(), stderr);
      return 2;
    }
  }
  // Help wins over version and export, wherever each appears among the arguments.
  if (help) {
    readPlayersSettings(argv[0]);
    std::fputs(helpText().c_str(), stdout);
    return finish(stdout);
  }
  if (version) {
    // The version needs no settings, so none are read.
    std::fputs("Mug Cellar " MUGCELLAR_VERSION "\n", stdout);
    return finish(stdout);
  }
  if (exportArgs[0]) return exportLevel(argv[0], exportArgs[0], exportArgs[1]);
  // -1: no option answered, so the caller goes on to the game.
  return -1;
}
