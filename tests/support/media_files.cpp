/*
 * Supports tests of the built media files: paths under the built media directory, whole-file
 * reads, and a suite fixture that starts Allegro and its image, font and TTF add-ons once.
 */
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>
#include <fstream>
#include <sstream>

#include "support/media_files.h"
#include "support/test_env.h"

std::string mediaPath(const std::string& name) { return builtMediaDir() + "/" + name; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void MediaFilesTest::SetUpTestSuite() {
  ASSERT_TRUE(al_init());
  ASSERT_TRUE(al_init_image_addon());
  ASSERT_TRUE(al_init_font_addon());
  ASSERT_TRUE(al_init_ttf_addon());
}
