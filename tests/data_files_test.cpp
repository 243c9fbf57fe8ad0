#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "data/files.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

// Every data file is read the same way: without blocking, regular files
// only, never more than its cap. A FIFO once hung start-up for ever, a link
// to /dev/zero ate memory without bound, a 200 MB file froze the first picture.
TEST(DataFiles, OnlyRegularFilesAreReadAndNeverPastTheCap) {
  ScratchMedia media;
  const size_t cap = 100;
  struct Case {
    const char* name;
    void (*make)(const std::string& path, const std::string& dir);
    bool read;
    size_t size;
  } cases[] = {
      {"regular file", [](const std::string& p, const std::string&) { std::ofstream(p) << "1 2 3"; }, true, 5},
      {"exactly the cap", [](const std::string& p, const std::string&) { std::ofstream(p) << std::string(100, '7'); },
       true, 100},
      {"past the cap",
       [](const std::string& p, const std::string&) {
         std::ofstream(p) << "";
         fs::resize_file(p, 200u << 20);  // 200 MB, sparse
       },
       true, 100},
      {"link to a regular file",
       [](const std::string& p, const std::string& d) {
         std::ofstream(d + "/real") << "42 ";
         fs::create_symlink(d + "/real", p);
       },
       true, 3},
      {"missing", [](const std::string&, const std::string&) {}, false, 0},
      {"FIFO", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0644); }, false, 0},
      {"link to /dev/zero", [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }, false,
       0},
      {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, false, 0},
      {"dangling link", [](const std::string& p, const std::string& d) { fs::create_symlink(d + "/gone", p); }, false,
       0},
  };
  for (const Case& c : cases) {
    std::string path = media.path("case.txt");
    fs::remove_all(path);
    c.make(path, media.dir());
    std::string bytes = "left over";
    EXPECT_EQ(readDataFile(path.c_str(), cap, bytes), c.read) << c.name;
    EXPECT_EQ(bytes.size(), c.size) << c.name;
  }
}
