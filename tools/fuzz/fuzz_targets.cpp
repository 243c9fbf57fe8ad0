// Fuzz targets for everything the game reads from files a player can edit.
// Built only with -DFUZZ=ON (clang); one binary per target, chosen by macro.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "board/board.h"
#include "board/level_load.h"
#include "board/level_text.h"
#include "board/moves.h"
#include "data/files.h"
#include "data/level_file.h"
#include "data/paths.h"
#include "data/progress.h"
#include "data/settings.h"
#include "data/solutions.h"
#include "data/step_bests.h"
#include "data/text_table.h"
#include "platform/platform.h"
#include "play/game.h"
#include "screens/saving.h"
#include "solve/level_pack.h"

namespace {

[[maybe_unused]] void writeFile(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Runs in a scratch directory of its own so media/ paths resolve there.
struct ScratchDir {
  ScratchDir() {
    char pattern[] = "/tmp/mugcellar-fuzz-XXXXXX";
    if (mkdtemp(pattern) && chdir(pattern) == 0) std::system("mkdir -p media");
  }
};

// Decodes code point by code point, apart from the reader's own check:
// no surrogates, nothing above U+10FFFF, no overlong or cut sequences.
[[maybe_unused]] bool wellFormedUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    unsigned cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      unsigned b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const unsigned shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchDir scratch;
  std::string bytes(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_LEVEL_FILE)
  // The stored file decoded, every level loaded, then saved back.
  writeFile(gamePaths.storedLevels.c_str(), data, size);
  decodeStoredLevelFile();
  static Board board;
  for (int level = 0; level <= 51; ++level) {
    game.currentLevel = level;
    int col = 0, row = 0, kind = 0;
    loadLevel(board, col, row, kind);
  }
  std::string saved;
  if (!storedLevelFileText(3, saved) || splitLines(saved, levelFileLines + 1).size() != levelFileLines)
    __builtin_trap();
#elif defined(FUZZ_LEVEL_RECORD)
  static Board board;
  int col = 0, row = 0, kind = 0;
  clearBoard(board);
  loadLevelFromRecord(board, bytes, col, row, kind);
#elif defined(FUZZ_PROGRESS)
  // The same bytes as every progress file and as the plain level lines.
  usePlainLevelText(bytes);
  writeFile(gamePaths.bestMugs.c_str(), data, size);
  writeFile(gamePaths.stars.c_str(), data, size);
  writeFile(gamePaths.stepBests.c_str(), data, size);
  progress = Progress{};
  readProgress();
  readStepBests();
  for (int i = 1; i <= 50; ++i)
    if (fewestSteps(i) < 0 || fewestSteps(i) > maxStoredSteps) __builtin_trap();
  StepBests bests = stepBests;
  stepBests.changed = true;
  if (game.currentLevel < 1 || game.currentLevel > 51) __builtin_trap();
  for (int i = 1; i <= 50; ++i)
    if (progress.bestMugs[i] < 0 || progress.bestMugs[i] > mugsInLevel(i) || progress.starTaken[i] < 0 ||
        progress.starTaken[i] > 1)
      __builtin_trap();
  if (progress.playSeconds < 0 || progress.playSeconds > maxPlaySeconds) __builtin_trap();
  // What was read is saved and read back unchanged: no drift from start to start.
  Progress read = progress;
  saveProgress();
  progress = Progress{};
  readProgress();
  if (std::memcmp(&read, &progress, sizeof read) != 0) __builtin_trap();
  readStepBests();
  if (std::memcmp(bests.fewest, stepBests.fewest, sizeof bests.fewest) != 0) __builtin_trap();
#elif defined(FUZZ_TEXT_TABLE)
  // Bytes of any length, cut at the file cap, every line valid UTF-8 within
  // the line cap: what the font functions are given can never hang them.
  writeFile(gamePaths.texts.c_str(), data, size);
  std::string read;
  if (readDataFile(gamePaths.texts.c_str(), textFileCap, read) && read.size() > textFileCap) __builtin_trap();
  textTable = TextTable{};
  readTextTable(gamePaths.texts.c_str());
  for (int i = 0; i < textLineCount; ++i) {
    if (textLine(i).size() > textLineCap || !wellFormedUtf8(textLine(i))) __builtin_trap();
    if (!wellFormedUtf8(formatTextLine(textLine(i), {1, 2}))) __builtin_trap();
  }
  if (!wellFormedUtf8(validUtf8(bytes))) __builtin_trap();
#elif defined(FUZZ_LEVEL_TEXT)
  // A text is a level or has reasons, never both; a level read back from
  // what it writes is the same level, and its board holds only legend codes.
  LevelTextRead read = readLevelText(bytes);
  if (read.ok != read.problems.empty()) __builtin_trap();
  for (const LevelProblem& p : read.problems)
    if (p.what().empty()) __builtin_trap();
  if (read.ok) {
    LevelTextRead again = readLevelText(writeLevelText(read.level));
    if (!again.ok || again.level.codes != read.level.codes || again.level.proof != read.level.proof ||
        again.level.name != read.level.name || again.level.idea != read.level.idea)
      __builtin_trap();
    for (const auto& row : read.level.codes)
      for (int code : row)
        if (!legendOf(code)) __builtin_trap();
  }
#elif defined(FUZZ_LEVEL_PACK)
  // Pieces lie in order inside the text; each entry is a level or has its
  // reasons; a proven proof took every mug; the cap holds.
  size_t end = 0;
  for (const PackPiece& piece : packPieces(bytes)) {
    if (piece.offset < end || piece.offset + piece.size > bytes.size() || piece.size == 0) __builtin_trap();
    end = piece.offset + piece.size;
  }
  Pack pack = readPackText(bytes, "fuzz", gameClockGrain);
  if (pack.entries.size() > packLevelCap) __builtin_trap();
  for (const PackEntry& e : pack.entries) {
    if (e.ok != e.problems.empty()) __builtin_trap();
    if (e.proof.proven() && (!e.ok || e.proof.mugs != e.proof.mugsToTake)) __builtin_trap();
  }
#elif defined(FUZZ_SOLUTIONS)
  // Only moves come through, whatever the file holds.
  writeFile(gamePaths.solutions.c_str(), data, size);
  readSolutions(gamePaths.solutions.c_str());
  for (int level = 0; level <= 51; ++level)
    for (char ch : solutionOf(level))
      if (!isMove(ch)) __builtin_trap();
#elif defined(FUZZ_TEXT_FORMAT)
  // Any line with any argument count is safe to format.
  int a = size > 0 ? data[0] : 0;
  (void)formatTextLine(bytes, {});
  (void)formatTextLine(bytes, {a});
  (void)formatTextLine(bytes, {a, -a});
#elif defined(FUZZ_SETTINGS)
  // Whatever the file holds, the window asked for is one the game can make,
  // and what is saved reads back the same.
  auto sane = [](const Settings& s) {
    return s.windowWidth >= smallestWindowWidth && s.windowWidth <= 16384 &&
           s.windowHeight >= smallestWindowHeight && s.windowHeight <= 16384 &&
           (s.fullScreen == 0 || s.fullScreen == 1) &&
           (s.language == Language::unset || s.language == Language::polish || s.language == Language::english);
  };
  writeFile(gamePaths.settings.c_str(), data, size);
  settings = Settings{};
  readSettings();
  Settings parsed = parseSettings(bytes);
  if (!sane(settings) || !sane(parsed)) __builtin_trap();
  Settings read = settings;
  if (!saveSettings()) __builtin_trap();
  settings = Settings{};
  readSettings();
  // Field by field: the key lines are strings, whose bytes hold pointers.
  if (!(read == settings)) __builtin_trap();
#endif
  return 0;
}
