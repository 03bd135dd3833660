#include "BR_Program.h"

#include <cstdio>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_SystemBeep.h"
#include "base/FileUtils.h"
#include "base/ProgramParameters.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"
#include "winapi/PerUserFolder.h"
#include "winapi/WindowMessages.h"

std::string CommandLine;
int CommandAtom = 0;

namespace {

constexpr size_t kMaxCommandLineLength = 255;

void RunFirstInstance(int argc, char** argv) {
  TApplication application(argc, argv);
  RememberSystemBeep();
  CreateForms();
  ShowMainForm();
  application.exec();
  // The main window stops being reachable before the next start may become the first instance.
  DestroyForms();
}

// The second instance needs no application object: it only talks to the running one.
void HandOverToFirstInstance() {
  HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr);
  if (window == nullptr) return;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr);
  if (window == nullptr) return;

  // The shell has already split the command line and removed its quotes.
  CommandLine.clear();
  for (int i = 1; i <= ParamCount(); ++i) {
    CommandLine += ' ';
    CommandLine += CommandLinePath(ParamStr(i));
  }
  if (CommandLine.empty() || CommandLine.size() > kMaxCommandLineLength) return;
  CommandAtom = GlobalAddAtomA(CommandLine.c_str());
  if (CommandAtom == 0) return;
  SendMessageA(window, WM_ACTIVATEQMBR, CommandLine.size(), CommandAtom);
  GlobalDeleteAtom(static_cast<ATOM>(CommandAtom));
}

// Without the mutex no start can tell whether it is the first, so none may run: the user learns
// which folder is at fault, also from a terminal.
int ReportNoMutex(int argc, char** argv) {
  const std::string refusal = PerUserRefusal();
  const std::string message =
      "QM-Brindle cannot start: " +
      (refusal.empty() ? std::string("the single-instance lock cannot be taken") : refusal) + ".";
  std::fprintf(stderr, "%s\n", message.c_str());
  TApplication application(argc, argv);
  SetApplicationTitle(kProgramCaption);
  ShowErrorBox(message);
  return 1;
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
  if (mutex == nullptr) return ReportNoMutex(argc, argv);
  if (GetLastError() == ERROR_SUCCESS) {
    RunFirstInstance(argc, argv);
  } else {
    HandOverToFirstInstance();
  }
  CloseHandle(mutex);
  return 0;
}
