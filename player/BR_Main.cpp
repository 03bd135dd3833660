#include "BR_Main.h"

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {}

TfrmMain::~TfrmMain() = default;
