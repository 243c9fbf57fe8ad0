// Small file helpers shared by the data readers and writers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The most a data file may hold; what lies beyond is never read, so a huge
// or endless file costs no more than a whole good one.
constexpr size_t levelFileCap = 32 * 1024;  // 50 records of 544 bytes, and room for hand edits
constexpr size_t progressFileCap = 4 * 1024;
constexpr size_t textFileCap = 32 * 1024;

// Reads at most cap bytes of a data file without ever blocking: a FIFO, a
// device, a directory or an unreadable file is no file (false, with a problem
// reported; a missing file reports none). A longer file gives its first cap
// bytes and a problem.
bool readDataFile(const char* path, size_t cap, std::string& bytes);

// Splits bytes into at most maxLines lines: a line ends at LF, a CR right
// before the LF belongs to the line end, a last line may lack its LF.
std::vector<std::string> splitLines(const std::string& bytes, size_t maxLines);

// Where a save of path lands: the file a symlink points to (so the link stays
// a link), or path itself when it is no link to a regular file.
std::string saveTargetFor(const char* path);

// The temporary file a save writes beside its target; a process killed
// during a save may leave it behind.
std::string tempPathFor(const char* path);

// One file of a save: where it goes and what it holds.
struct FileToSave {
  std::string path;
  std::string bytes;
};

// Writes every temporary first and renames them over their targets only when
// all are written, so a full disk or a read-only folder leaves the old set
// whole. False with the reason in error when nothing was replaced.
bool saveFilesTogether(const std::vector<FileToSave>& files, std::string& error);

// Reads whitespace-separated decimal integers the way a C++ stream does: a
// value that is not a number, or does not fit in 32 bits, ends the reading.
class IntReader {
 public:
  explicit IntReader(std::string_view text) : text_(text) {}
  // True and the value when a number was read; false from the first failure on.
  bool next(int& value);

 private:
  std::string_view text_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// A folder's names in name order, hidden ones left out, folders among them
// only when withFolders; at most cap, and cut set when there were more. The
// walk stops after far more than cap, so a huge folder costs no more.
std::vector<std::string> folderNames(const std::string& folder, size_t cap, bool withFolders, bool& cut);
