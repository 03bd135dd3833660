#pragma once

// The run-time library's command-line parameters: the program entry records them once, before
// anything else runs; everything else reads them. Parameters are bytes, as the system gave them.

#include <string>
#include <vector>

// The parameters after the program's own path, in order.
void SetProgramParameters(std::vector<std::string> parameters);

// The number of parameters recorded (0 before any were).
int ParamCount();
// Parameter index, counted from 1; "" for an index outside 1 .. ParamCount().
std::string ParamStr(int index);
