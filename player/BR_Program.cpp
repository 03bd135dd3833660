#include "BR_Program.h"

#include "BR_Forms.h"
#include "BR_SystemBeep.h"
#include "base/FileUtils.h"
#include "base/ProgramParameters.h"
#include "ui/Application.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/LastError.h"
#include "winapi/NamedMutex.h"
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
  if (mutex != nullptr && GetLastError() == ERROR_SUCCESS) {
    RunFirstInstance(argc, argv);
    CloseHandle(mutex);
  } else {
    HandOverToFirstInstance();
  }
  return 0;
}
