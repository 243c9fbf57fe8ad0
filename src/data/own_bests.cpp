/*
 * Keeps the player's bests of non-campaign levels in a sorted map keyed by 16-digit hexadecimal
 * keys, so the file is written in key order. readOwnBests reloads the map from disk, dropping and
 * counting malformed lines. recordOwnPlay raises figures and marks the map changed. writeOwnBests
 * saves through a temporary only when something changed, and clears the mark after a successful
 * write.
 */
#include "data/own_bests.h"

#include <algorithm>
#include <map>

#include "data/files.h"
#include "data/paths.h"
#include "data/problems.h"

namespace {

constexpr size_t ownBestsFileCap = 512 * 1024;  // ownBestsCap lines of about 60 bytes, and room
constexpr const char* heading = "# the player's bests of own levels and packs, by a hash of the board";
constexpr int figureCap = 999999;

struct OwnBests {
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, OwnBest, std::less<>> byKey;
  bool changed = false;
};

OwnBests own;

// Digits only, no more than six of them.
bool takeNumber(std::string_view& rest, int& value) {
  size_t n = 0;
  long v = 0;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9' && n < 7) v = v * 10 + (rest[n++] - '0');
  if (n == 0 || n == 7 || v > figureCap) return false;
  value = static_cast<int>(v);
  rest.remove_prefix(n);
  return true;
}

bool takeField(std::string_view& rest, std::string_view word, int& value) {
  // Each field must appear as exactly a space, the word and a space, in the fixed order mugs,
  // points, star, steps.
  if (rest.substr(0, word.size() + 2) != std::string(" ") + std::string(word) + " ") return false;
  rest.remove_prefix(word.size() + 2);
  return takeNumber(rest, value);
}

bool parseRecord(std::string_view line, std::string& key, OwnBest& best) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < 16 || !isOwnKey(line.substr(0, 16))) return false;
  key = std::string(line.substr(0, 16));
  std::string_view rest = line.substr(16);
  int star = 0;
  if (!takeField(rest, "mugs", best.mugs) || !takeField(rest, "points", best.points) ||
      !takeField(rest, "star", star) || !takeField(rest, "steps", best.steps))
    return false;
  best.star = star == 1;
  // Text left after steps, or a star above 1, makes the line no record.
  return rest.empty() && star <= 1;
}

bool ignorable(std::string_view line) { return line.empty() || line == "\r" || line[0] == '#'; }

bool ownText(std::string& bytes) {
  const std::string& path = gamePaths.ownBests;
  if (!readDataFile(path.c_str(), ownBestsFileCap, bytes)) return false;
  const char* why = nullptr;
  // A file that is empty or holds a NUL byte gives no records.
  if (bytes.empty()) why = "is empty";
  else if (bytes.find('\0') != std::string::npos) why = "is not a text file";
  if (!why) return true;
  reportProblem(path + " " + why + ": no bests of own levels read from it");
  return false;
}

}  // namespace

bool isOwnKey(std::string_view key) {
  return key.size() == 16 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void readOwnBests() {
  own = OwnBests{};
  std::string bytes;
  if (!ownText(bytes)) return;
  int dropped = 0;
  // Lines past ownBestsCap + 100 are never seen, and so are not counted as dropped.
  for (const std::string& line : splitLines(bytes, ownBestsCap + 100)) {
    std::string key;
    OwnBest best;
    if (ignorable(line)) continue;
    // A repeated key takes its later line. Records past the cap are counted as dropped.
    if (parseRecord(line, key, best) && own.byKey.size() < ownBestsCap) own.byKey[key] = best;
    else ++dropped;
  }
  if (dropped > 0)
    reportProblem(gamePaths.ownBests + ": " + std::to_string(dropped) + " lines are no level's bests: ignored");
}

std::string ownBestsFileText() {
  std::string out = std::string(heading) + "\n";
  for (const auto& [key, b] : own.byKey)
    out += key + " mugs " + std::to_string(b.mugs) + " points " + std::to_string(b.points) + " star " +
           (b.star ? "1" : "0") + " steps " + std::to_string(b.steps) + "\n";
  return out;
}

bool writeOwnBests(std::string& error) {
  if (!own.changed) return true;
  if (!saveFilesTogether({{gamePaths.ownBests, ownBestsFileText()}}, error)) return false;
  own.changed = false;
  return true;
}

void recordOwnPlay(std::string_view key, bool won, int mugs, int points, int steps, int starPoints) {
  // Keys not of the expected form, and attempts with no mugs, record nothing.
  if (!isOwnKey(key) || mugs <= 0) return;
  auto it = own.byKey.find(key);
  if (it == own.byKey.end()) {
    // When the map is full, a new key is refused, but existing keys still improve.
    if (own.byKey.size() >= ownBestsCap) return;
    it = own.byKey.emplace(std::string(key), OwnBest{}).first;
    own.changed = true;
  }
  OwnBest& b = it->second;
  OwnBest before = b;
  // Figures are clamped to figureCap so the file reads back through takeNumber.
  b.mugs = std::max(b.mugs, std::min(mugs, figureCap));
  if (won) {
    b.points = std::max(b.points, std::min(points, figureCap));
    // Steps of 0 mean none yet, so any positive count fills it; for example, a best of 40 and a
    // new 35 give 35.
    if (steps > 0 && (b.steps == 0 || steps < b.steps)) b.steps = std::min(steps, figureCap);
    // A star once earned stays, and needs a positive starPoints.
    b.star = b.star || (starPoints > 0 && points >= starPoints);
  }
  own.changed = own.changed || b.mugs != before.mugs || b.points != before.points || b.star != before.star ||
                b.steps != before.steps;
}

OwnBest ownBestOf(std::string_view key) {
  auto it = own.byKey.find(key);
  return it == own.byKey.end() ? OwnBest{} : it->second;
}
