// The built media/ as files: what the game ships, read the way it reads them.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A file of the run directory's media/.
std::string mediaPath(const std::string& name);

// The whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// Allegro and its picture and font add-ons started once for the suite; no
// display.
class MediaFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
};
