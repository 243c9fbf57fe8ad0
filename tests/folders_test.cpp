/*
 * Checks where the game finds its shared media and its private data folder, and how that data
 * folder is prepared. `gameFoldersFor` takes the folder names, the executable's directory,
 * `XDG_DATA_HOME` and `HOME`. When a `media` folder sits beside the executable, it uses that
 * folder for both. Otherwise it uses the installed `share` tree plus a per-user data folder.
 * `prepareDataFolder` then copies the pristine level file into a new data folder and reports
 * failures by the path at fault. The fixture gives every test its own temporary tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "platform/folders.h"
#include "play/data_folder.h"
#include "play/game_identity.h"

namespace fs = std::filesystem;

namespace {

// A scratch tree for laying out executables and home folders.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` fills in the Xs in place, so `pattern` then holds the name of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "mugcellar-folders-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The `error_code` overload keeps teardown from throwing when removal fails.
    fs::remove_all(root, ec);
  }
  void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode writes CR LF bytes exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root;
};

TEST_F(FoldersTest, BuildTreeOrInstalledTreeTellsWhereTheFilesAre) {
  // A `media` folder beside the executable marks a build tree, where media and data are one folder
  // and the XDG and HOME arguments are not used.
  fs::create_directories(root + "/build/run/media");
  fs::create_directories(root + "/usr/bin");
  GameFolders built = gameFoldersFor(gameFolderNames(), root + "/build/run", "/xdg", "/home/p");
  EXPECT_EQ(built.media, root + "/build/run/media/");
  EXPECT_EQ(built.data, root + "/build/run/media/");

  struct Case {
    const char* label;
    const char* exeDir;
    const char* xdgDataHome;
    const char* home;
    const char* media;  // under the scratch tree
    const char* data;
  };
  // Installed media is `share/mug-cellar` beside the executable's `bin`. Data comes from
  // `XDG_DATA_HOME` only when it is absolute, otherwise from `HOME/.local/share`, without doubling
  // HOME's trailing slash. A missing or relative HOME leaves data empty.
  const Case cases[] = {
      {"XDG_DATA_HOME set", "/usr/bin", "/xdg", "/home/p", "/usr/share/mug-cellar/", "/xdg/mug-cellar/"},
      {"XDG_DATA_HOME unset", "/usr/bin", nullptr, "/home/p", "/usr/share/mug-cellar/",
       "/home/p/.local/share/mug-cellar/"},
      {"XDG_DATA_HOME empty", "/usr/bin", "", "/home/p", "/usr/share/mug-cellar/", "/home/p/.local/share/mug-cellar/"},
      {"XDG_DATA_HOME relative", "/usr/bin", "xdg", "/home/p/", "/usr/share/mug-cellar/",
       "/home/p/.local/share/mug-cellar/"},
      {"a tree moved elsewhere", "/opt/mc/bin", nullptr, "/home/p", "/opt/mc/share/mug-cellar/",
       "/home/p/.local/share/mug-cellar/"},
      {"no HOME", "/usr/bin", nullptr, nullptr, "/usr/share/mug-cellar/", ""},
      {"a relative HOME", "/usr/bin", "rel", "home", "/usr/share/mug-cellar/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameFolders folders = gameFoldersFor(gameFolderNames(), root + c.exeDir, c.xdgDataHome, c.home);
    // Media is expected under the scratch tree, but data is not, since data paths come only from
    // the given variables.
    EXPECT_EQ(folders.media, root + c.media);
    EXPECT_EQ(folders.data, c.data);
  }
}

TEST_F(FoldersTest, FirstStartMakesThePrivateDataFolderWithThePristineLevels) {
  // CR LF content shows the copy is byte for byte.
  write(root + "/share/data.txt", "pristine\r\nlevels\r\n");
  GameFolders folders{root + "/share/", root + "/home/.local/share/mug-cellar/"};
  std::string error;
  ASSERT_TRUE(prepareDataFolder(folders, error)) << error;
  EXPECT_EQ(read(folders.data + "data.txt"), "pristine\r\nlevels\r\n");
  // Each folder made on the way, not only the last, gets mode 0700.
  for (const char* made : {"/home", "/home/.local", "/home/.local/share/mug-cellar"}) {
    struct stat st;
    ASSERT_EQ(stat((root + made).c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  // No file named `data.txt.tmp` may remain once the copy is done.
  EXPECT_FALSE(fs::exists(folders.data + "data.txt.tmp"));
}

TEST_F(FoldersTest, APlayersLevelFileIsNeverReplaced) {
  write(root + "/share/data.txt", "pristine");
  // Existing player files are left as they are, the level file included.
  write(root + "/data/data.txt", "reached level 12");
  write(root + "/data/dataB.txt", "3 ");
  GameFolders folders{root + "/share/", root + "/data/"};
  std::string error;
  ASSERT_TRUE(prepareDataFolder(folders, error)) << error;
  EXPECT_EQ(read(root + "/data/data.txt"), "reached level 12");
  EXPECT_EQ(read(root + "/data/dataB.txt"), "3 ");
}

TEST_F(FoldersTest, ABuildTreeKeepsItsFilesAsTheyAre) {
  // With media and data the same folder, preparing succeeds and copies nothing, even with no
  // `data.txt` there.
  GameFolders folders{root + "/run/media/", root + "/run/media/"};
  fs::create_directories(folders.data);
  std::string error;
  EXPECT_TRUE(prepareDataFolder(folders, error)) << error;
  EXPECT_FALSE(fs::exists(folders.data + "data.txt"));
}

TEST_F(FoldersTest, ADataFolderThatCannotBeMadeIsReportedByName) {
  write(root + "/share/data.txt", "pristine");
  write(root + "/blocker", "a file where a folder should be");
  struct Case {
    const char* label;
    GameFolders folders;
    const char* named;
  };
  // The error names the blocking file, the missing pristine file by its full path, or HOME when no
  // data folder is given.
  const Case cases[] = {
      {"a file on the way", {root + "/share/", root + "/blocker/mug-cellar/"}, "/blocker"},
      {"a file in the folder's place", {root + "/share/", root + "/blocker/"}, "/blocker"},
      {"no pristine levels", {root + "/nowhere/", root + "/data/"}, "/nowhere/data.txt"},
      {"no folder named", {root + "/share/", ""}, "HOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_FALSE(prepareDataFolder(c.folders, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
