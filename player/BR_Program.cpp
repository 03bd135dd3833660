#include "BR_Program.h"

#include "Application.h"
#include "BR_Forms.h"

int ProgramMain(int argc, char** argv) {
  TApplication application(argc, argv);
  CreateForms();
  ShowMainForm();
  application.exec();
  DestroyForms();
  return 0;
}
