/*
 * Data-file helpers. A capped read never blocks and treats anything but a regular file as missing.
 * A line splitter and a strict integer reader parse the bytes. A grouped save writes each file to
 * a fresh temporary beside its target, syncs it, and renames it into place only after all
 * temporaries are written, then syncs the folders. A folder lister returns sorted names with a
 * bounded walk.
 */
#include "data/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "data/problems.h"

bool readDataFile(const char* path, size_t cap, std::string& bytes) {
  // Cleared first, so every false return leaves bytes empty.
  bytes.clear();
  // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is silent; any other open failure is reported.
    if (errno != ENOENT) reportProblem(std::string("cannot read ") + path + " (" + std::strerror(errno) + "): taken as missing");
    return false;
  }
  struct stat st;
  // The type is checked on the opened descriptor, so the file checked is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reportProblem(std::string(path) + " is not a regular file: taken as missing");
    return false;
  }
  // One byte more than the cap tells a long file from one of exactly cap bytes.
  bytes.resize(cap + 1);
  size_t got = 0;
  // Short reads loop until cap + 1 bytes or end of file; EINTR retries the read.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      bytes.clear();
      reportProblem(std::string("cannot read ") + path + " (" + std::strerror(err) + "): taken as missing");
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // With cap 4096, a read of 4097 bytes is cut to 4096 and reported.
  if (got > cap) {
    reportProblem(std::string(path) + " is longer than " + std::to_string(cap) + " bytes: only its start is read");
    got = cap;
  }
  bytes.resize(got);
  return true;
}

std::vector<std::string> splitLines(const std::string& bytes, size_t maxLines) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Empty bytes give no lines, and a final LF adds no empty line: "a\n\nb\n" gives "a", "", "b". A
  // CR is trimmed only before an LF.
  while (start < bytes.size() && lines.size() < maxLines) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    size_t contentEnd = (lf != std::string::npos && end > start && bytes[end - 1] == '\r') ? end - 1 : end;
    lines.emplace_back(bytes, start, contentEnd - start);
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::string saveTargetFor(const char* path) {
  struct stat st;
  // If lstat fails or the path is no link, the path itself is used.
  if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  // A link to a device or to nothing is replaced by the file itself.
  if (!::realpath(path, resolved) || ::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return path;
  return resolved;
}

std::string tempPathFor(const char* path) { return saveTargetFor(path) + ".tmp"; }

namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a/b" gives "a", "/x" gives "/", and "x" gives ".".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh file, never one found under the temporary's name: a leftover link
// there must not lead the write anywhere else.
bool writeTemporary(const std::string& temp, const std::string& target, const std::string& bytes, std::string& error) {
  struct stat st;
  // The temporary takes the target's permission bits when the target is a regular file, otherwise
  // 0644.
  mode_t mode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : 0644;
  ::unlink(temp.c_str());
  // O_EXCL with O_NOFOLLOW refuses anything already at the name, so the unlink above must come
  // first.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // A full disk may show itself only when the data reaches it.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool saveFilesTogether(const std::vector<FileToSave>& files, std::string& error) {
  std::vector<std::string> targets, temps;
  for (const FileToSave& f : files) {
    targets.push_back(saveTargetFor(f.path.c_str()));
    temps.push_back(targets.back() + ".tmp");
  }
  auto discardFrom = [&](size_t first) {
    for (size_t i = first; i < temps.size(); ++i) ::unlink(temps[i].c_str());
  };
  // Every temporary is written before any rename, so a failure here leaves all targets untouched.
  for (size_t i = 0; i < files.size(); ++i) {
    if (!writeTemporary(temps[i], targets[i], files[i].bytes, error)) {
      error = files[i].path + ": " + error;
      discardFrom(0);
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Temporaries before i have already been renamed, so only those from i on are removed.
    if (std::rename(temps[i].c_str(), targets[i].c_str()) != 0) {
      error = files[i].path + ": " + std::strerror(errno);
      discardFrom(i);
      return false;
    }
  }
  // The renames themselves survive a power cut only once their folders are synced.
  std::set<std::string> folders;
  // The set makes each folder open once. A folder that cannot be opened or synced does not fail
  // the save.
  for (const std::string& t : targets) folders.insert(folderOf(t));
  for (const std::string& folder : folders) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return true;
}

bool IntReader::next(int& value) {
  if (failed_) return false;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                 text_[pos_] == '\n' || text_[pos_] == '\v' || text_[pos_] == '\f'))
    ++pos_;
  size_t p = pos_;
  bool negative = false;
  if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
  // A sign with no digit after it fails without moving pos_.
  if (p >= text_.size() || text_[p] < '0' || text_[p] > '9') return failed_ = true, false;
  long long v = 0;
  while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
    v = v * 10 + (text_[p++] - '0');
    // Stopping past 2147483648 keeps a long digit run from overflowing. 2147483648 itself passes
    // here so that -2147483648 fits, and the positive value is then refused below.
    if (v > 2147483648LL) return failed_ = true, false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return failed_ = true, false;
  value = static_cast<int>(v);
  // pos_ moves only on success; once failed_ is set, every later call returns false.
  pos_ = p;
  return true;
}

std::vector<std::string> folderNames(const std::string& folder, size_t cap, bool withFolders, bool& cut) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // seen counts skipped entries too, so cap 50 stops the walk after 5000 entries. An iteration
  // error ends the walk quietly.
  for (size_t seen = 0; !ec && it != end && seen < 100 * cap; it.increment(ec), ++seen) {
    std::string name = it->path().filename().string();
    std::error_code kind;
    // With an error code, is_directory gives false on error instead of throwing.
    if (name.empty() || name[0] == '.' || (!withFolders && it->is_directory(kind))) continue;
    names.push_back(name);
  }
  // Sorting before the cut keeps the first cap names, in name order, of those seen.
  std::sort(names.begin(), names.end());
  if (names.size() > cap) {
    names.resize(cap);
    cut = true;
  }
  return names;
}
