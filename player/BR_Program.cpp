#include "BR_Program.h"

#include "Application.h"

int ProgramMain(int argc, char** argv) {
  TApplication application(argc, argv);
  application.exec();
  return 0;
}
