#include "platform/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/platform.h"

void openStandardDescriptors() {
  // A closed 0, 1 or 2 would be handed to the next file opened (the X
  // connection, a save), and messages meant for stderr would land in it.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd) std::_Exit(1);
}

bool lockFolder(const std::string& folder) {
  // The folder itself, not a file in it: this works on a read-only folder
  // and leaves nothing behind. The descriptor stays open for the whole run.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // no folder, nothing to guard: start-up says what is missing
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK)
    I_Warning("the game is already running on the folder %s: only one copy may play there at a time", folder.c_str());
  else
    I_Warning("cannot lock the folder %s (%s)", folder.c_str(), std::strerror(err));
  return err != EWOULDBLOCK;
}
