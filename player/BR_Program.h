#pragma once

// The program entry: one running instance; a second start hands its parameters to the first.
// Returns the process exit code, 0 on every path.
int ProgramMain(int argc, char** argv);
