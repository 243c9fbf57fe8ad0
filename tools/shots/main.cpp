// Pictures of every screen and of the rules at work, for a person to look at:
//
//   shots DIR [en]
//
// writes screens-*.png and rules-*.png into DIR, the screens in Polish or, with
// `en` (or MUGCELLAR_SHOTS_LANG=en), in English. It opens the game's window,
// so it needs a display: scripts/with_display.sh gives it one. Each picture is
// staged by a GoogleTest case, so --gtest_filter=ScreenShots.Help takes one.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display.h"
#include "shots.h"

namespace {

std::string outDir;
bool english = false;

}  // namespace

const std::string& shotsDir() { return outDir; }

bool inEnglish() { return english; }

bool saveBackBuffer(const std::string& name) {
  std::string path = outDir + "/" + name + ".png";
  bool saved = al_save_bitmap(path.c_str(), al_get_backbuffer(gameDisplay()));
  if (!saved) std::fprintf(stderr, "shots: cannot write %s\n", path.c_str());
  return saved;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "en")) {
    std::fprintf(stderr, "usage: shots DIR [en]\n");
    return 2;
  }
  std::error_code error;
  outDir = std::filesystem::absolute(argv[1], error).string();
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "shots: cannot make %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  const char* language = std::getenv("MUGCELLAR_SHOTS_LANG");
  english = argc == 3 || (language && std::string(language) == "en");
  return RUN_ALL_TESTS();
}
