/*
 * Starts Openbox and polls the display every 20 ms until a window manager shows up, the process
 * ends or the time limit passes. Only success sets pid_, which running() and the destructor rely
 * on.
 */
#include "WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "X11Windows.h"

extern char** environ;

namespace {
constexpr auto kStartLimit = std::chrono::seconds(20);
}  // namespace

WindowManager::WindowManager() {
  // No session manager: the display's own window manager, nothing else.
  const char* arguments[] = {"openbox", "--sm-disable", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, "openbox", &actions, nullptr,
                                   const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;
  const X11Connection x;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  bool ended = false;
  // WNOHANG makes this a check without waiting; when it returns pid, the child has been reaped.
  while (x.connected() && !x.windowManagerRuns() && std::chrono::steady_clock::now() < deadline &&
         !(ended = waitpid(pid, nullptr, WNOHANG) == pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A reaped pid may be reused by the system, so it must not be signalled or waited for again.
  if (ended) return;
  if (!x.connected() || !x.windowManagerRuns()) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return;
  }
  pid_ = pid;
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
