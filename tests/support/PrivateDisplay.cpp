/*
 * Starts an Xvfb of its own, learns its display number through a pipe, and points DISPLAY at it
 * until the object is destroyed. The constructor returns early on failure, with pid_ still -1 and
 * DISPLAY untouched, and the destructor then does nothing. DISPLAY is process-wide, so it affects
 * connections opened afterwards, including the one SystemBeepOn reads through.
 */
#include "PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "winapi/SystemParameters.h"

extern char** environ;

namespace {

// Reads the display number Xvfb writes once it accepts clients; empty after the time limit.
std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes round again; the remaining time is worked out afresh,
    // so retries never extend the limit.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[32];
    const ssize_t count = read(fd, chunk, sizeof chunk);
    // End of file before a newline means that no write end is open any more, as when Xvfb exits
    // early.
    if (count <= 0) return {};
    text.append(chunk, static_cast<size_t>(count));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
  int channel[2];
  if (pipe(channel) != 0) return;
  const std::string fd = std::to_string(channel[1]);
  // -noreset: a test's short-lived connections must not reset the server's settings.
  const char* arguments[] = {"Xvfb",     "-displayfd", fd.c_str(), "-nolisten",  "tcp",
                             "-noreset", "-screen",    "0",        "320x240x24", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned =
      posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, read could not report end of file, and an early exit of
  // Xvfb would cost the whole 20 seconds.
  close(channel[1]);
  if (spawned != 0) {
    close(channel[0]);
    return;
  }
  const std::string number = readDisplayNumber(channel[0], std::chrono::seconds(20));
  close(channel[0]);
  if (number.empty()) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return;
  }
  pid_ = pid;
  const char* previous = std::getenv("DISPLAY");
  hadDisplay_ = previous != nullptr;
  if (hadDisplay_) previousDisplay_ = previous;
  // Xvfb picks the number: "99\n" on the pipe becomes ":99" here.
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  if (hadDisplay_)
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
  ::kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

BOOL SystemBeepOn() {
  // The -1 remains if the call fails without writing to on.
  BOOL on = -1;
  SystemParametersInfoA(SPI_GETBEEP, 0, &on, 0);
  return on;
}
