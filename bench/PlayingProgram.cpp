// The program as a first start runs it, for the playing benchmark: the six windows over the
// program folder named first, and, when a file is named second, that file appended to the playlist
// and played as a start with an audio file on its command line does. Runs until it is killed.
#include "BR_Forms.h"
#include "BR_Main.h"
#include "base/ProgramFolder.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  SetProgramFolderForTesting(argv[1]);
  TApplication application(argc, argv);
  CreateForms();
  ShowMainForm();
  if (argc > 2) {
    frmMain->AppendTrack(argv[2]);
    frmMain->PlayIndex(0);
  }
  application.exec();
  DestroyForms();
  return 0;
}
