#include "winapi/ShellExecute.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

HINSTANCE result(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The started program is not waited for, but its end is collected, on a thread of its own that
// lives as long as the program runs and touches nothing else.
void reapWhenEnded(pid_t child) {
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Starts file with arguments; 0 or the error number of the start.
int spawn(const char* file, const std::vector<std::string>& arguments, const char* directory) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(file));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The program starts with every signal at its default and none blocked, whatever this
  // process has set for its own threads.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (directory != nullptr) posix_spawn_file_actions_addchdir_np(&actions, directory);

  pid_t child = 0;
  const int error = posix_spawnp(&child, file, &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) reapWhenEnded(child);
  return error;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> parameters;
  std::string parameter;
  bool inParameter = false, quoted = false;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '\\') {
      const size_t end = std::min(commandLine.find_first_not_of('\\', i), commandLine.size());
      const size_t run = end - i;
      const bool beforeQuote = end < commandLine.size() && commandLine[end] == '"';
      // Before a quotation mark, each pair is one backslash and an odd one makes the mark text.
      parameter.append(beforeQuote ? run / 2 : run, '\\');
      if (beforeQuote && run % 2 == 1) {
        parameter += '"';
        i += run;
      } else {
        i += run - 1;
      }
      inParameter = true;
    } else if (c == '"') {
      quoted = !quoted;
      inParameter = true;
    } else if (!quoted && static_cast<unsigned char>(c) <= ' ') {
      if (inParameter) parameters.push_back(parameter);
      parameter.clear();
      inParameter = false;
    } else {
      parameter += c;
      inParameter = true;
    }
  }
  if (inParameter) parameters.push_back(parameter);
  return parameters;
}

std::string QuotedParameter(const std::string& parameter) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : parameter) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled, and one more makes the mark text.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, '\\');  // before the closing mark
  return quoted + '"';
}

HINSTANCE ShellExecuteA(HWND /*hwnd*/, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, int /*nShowCmd*/) {
  if (lpOperation != nullptr && std::strcmp(lpOperation, "open") != 0)
    return result(SE_ERR_NOASSOC);
  if (lpFile == nullptr || lpFile[0] == '\0') return result(SE_ERR_FNF);
  const int error = spawn(lpFile, SplitCommandLine(lpParameters ? lpParameters : ""), lpDirectory);
  switch (error) {
    case 0:
      return result(33);
    case ENOENT:
    case ENOTDIR:
      return result(SE_ERR_FNF);
    case EACCES:
    case EPERM:
      return result(SE_ERR_ACCESSDENIED);
    default:
      return result(0);
  }
}
