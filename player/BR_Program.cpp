#include "BR_Program.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_SystemBeep.h"
#include "base/FileUtils.h"
#include "base/ProgramParameters.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "ui/WindowClassRegistration.h"
#include "winapi/AtomTable.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"
#include "winapi/PerUserFolder.h"
#include "winapi/PlaybackVolume.h"
#include "winapi/WindowMessages.h"

std::string CommandLine;
int CommandAtom = 0;

namespace {

// A Linux path and the blank before it; the atom table holds names of that length.
constexpr size_t kMaxCommandLineLength = kMaxAtomNameLength;
// The running instance takes the lock a moment before its window can be reached.
constexpr auto kWindowWait = std::chrono::seconds(5);
constexpr auto kWindowRetry = std::chrono::milliseconds(20);

// Shows message in the error box (and on stderr, for a start from a terminal) and gives the exit
// code 1. No window of this process exists at this point.
int ReportFailure(int argc, char** argv, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  TApplication application(argc, argv);
  SetApplicationTitle(kProgramCaption);
  ShowErrorBox(message);
  return 1;
}

// Without the lock or a reachable window no start can tell whether it is the first, so none may
// run: the user learns which folder or file is at fault.
int ReportCannotStart(int argc, char** argv, const std::string& fallback) {
  const std::string refusal = PerUserRefusal();
  return ReportFailure(argc, argv,
                       "QM-Brindle cannot start: " + (refusal.empty() ? fallback : refusal) + ".");
}

void RunFirstInstance(int argc, char** argv) {
  // The sound server's handshake runs while the window is built; start-up step 3 reads the volume.
  OpenPlaybackVolumeAhead();
  TApplication application(argc, argv);
  RememberSystemBeep();
  CreateForms();
  ShowMainForm();
  application.exec();
  // The main window stops being reachable before the next start may become the first instance.
  DestroyForms();
}

// The running instance's main window; a start that comes between its lock and its window waits
// for the window, within kWindowWait. Null when none answered.
HWND WaitForMainWindow() {
  const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
  for (;;) {
    if (HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr)) return window;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(kWindowRetry);
  }
}

// The second instance needs no application object: it only talks to the running one, and creates
// one only to show why its parameters could not be handed over. Returns the exit code.
int HandOverToFirstInstance(int argc, char** argv) {
  const std::string noWindow =
      "QM-Brindle is running, but its window did not answer within 5 seconds; the command line "
      "was not handed over.";
  HWND window = WaitForMainWindow();
  if (window == nullptr) return ReportFailure(argc, argv, noWindow);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  window = WaitForMainWindow();
  if (window == nullptr) return ReportFailure(argc, argv, noWindow);

  // The shell has already split the command line and removed its quotes.
  CommandLine.clear();
  for (int i = 1; i <= ParamCount(); ++i) {
    CommandLine += ' ';
    CommandLine += CommandLinePath(ParamStr(i));
  }
  if (CommandLine.empty()) return 0;
  if (CommandLine.size() > kMaxCommandLineLength)
    return ReportFailure(argc, argv,
                         "The command line is too long (" + std::to_string(CommandLine.size()) +
                             " bytes; at most " + std::to_string(kMaxCommandLineLength) +
                             " can be handed over).");
  CommandAtom = GlobalAddAtomA(CommandLine.c_str());
  if (CommandAtom == 0) {
    const std::string refusal = PerUserRefusal();
    return ReportFailure(
        argc, argv,
        "QM-Brindle cannot hand the command line over: " +
            (refusal.empty() ? std::string("the atom table cannot be written") : refusal) + ".");
  }
  SendMessageA(window, WM_ACTIVATEQMBR, CommandLine.size(), CommandAtom);
  GlobalDeleteAtom(static_cast<ATOM>(CommandAtom));
  return 0;
}

}  // namespace

std::string CommandLinePath(const std::string& parameter) {
  if (parameter.empty() || parameter.front() == '/' || !FileExists(parameter)) return parameter;
  return AbsolutePath(parameter);
}

int ProgramMain(int argc, char** argv) {
  // Taken before the application object, which removes the options it knows from argv.
  SetProgramParameters(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                                : std::vector<std::string>());
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "QM-Brindle");
  if (mutex == nullptr)
    return ReportCannotStart(argc, argv, "the single-instance lock cannot be taken");
  int exitCode = 0;
  if (GetLastError() != ERROR_SUCCESS) {
    exitCode = HandOverToFirstInstance(argc, argv);
  } else if (!ReserveWindowClass("TfrmMain")) {
    // A first instance that no later start could reach would leave their files undelivered.
    CloseHandle(mutex);
    return ReportCannotStart(argc, argv, "its window cannot be registered");
  } else {
    RunFirstInstance(argc, argv);
  }
  CloseHandle(mutex);
  return exitCode;
}
