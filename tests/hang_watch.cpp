// CTest kills a test that hangs and says nothing of where it stood. Well
// before it would, this writes every thread's stack to stderr: on a loaded
// machine gdb takes many seconds to attach and print.
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Well under the 600 s CTest gives a unit test that has no limit of its own.
int hangSeconds() {
  const char* s = std::getenv("MUGCELLAR_HANG_SECONDS");
  int n = s ? std::atoi(s) : 0;
  return n > 0 ? n : 420;
}

std::string commandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string line, part;
  while (std::getline(in, part, '\0')) line += (line.empty() ? "" : " ") + part;
  return line;
}

std::string threadStacks() {
  std::string command = "gdb -p " + std::to_string(getpid()) + " -batch -nx -ex 'thread apply all bt' 2>&1";
  std::string out;
  if (std::FILE* gdb = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, gdb)) out.append(buffer, n);
    pclose(gdb);
  }
  return out.empty() ? "(no stacks: gdb is missing or cannot attach)\n" : out;
}

void reportHang(int seconds) {
  std::ostringstream report;
  report << "HUNG: " << commandLine() << " has run for " << seconds << " s, near its time limit; its threads:\n"
         << threadStacks();
  std::fputs(report.str().c_str(), stderr);
  std::fflush(stderr);
}

[[maybe_unused]] const bool watching = [] {
  // gdb, a child, may attach where ptrace is limited to ancestors.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  std::thread([] {
    int seconds = hangSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    reportHang(seconds);
  }).detach();
  return true;
}();

}  // namespace
