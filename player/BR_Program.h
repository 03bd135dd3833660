#pragma once

// The program entry: one running instance per user; a second start brings the running main window
// to the front, hands its parameters over and ends. The first instance registers its main window's
// class right after taking the lock, so that a second start can reach it from the beginning.

#include <string>

#include "winapi/WinTypes.h"

// The hand-over message to the running main window: wParam the length of the text in bytes,
// lParam the global atom whose name is the text.
constexpr UINT WM_ACTIVATEQMBR = WM_USER + 101;

// A second start's parameters, each preceded by one blank.
extern std::string CommandLine;
// The global atom that carries CommandLine while the hand-over message is sent; 0 when none.
extern int CommandAtom;

// A command-line parameter as the running instance must read it: a relative parameter that names
// an existing file becomes its absolute path (it was typed in another folder); any other
// parameter stays as typed.
std::string CommandLinePath(const std::string& parameter);

// Runs the program with the process's arguments. Returns the exit code: 0, or 1 after an error box
// (its text on stderr too) when
// - the single-instance mutex cannot be taken or the main window's class cannot be registered
//   (the per-user folder, a lock file or the socket is unusable): no window is made;
// - a second start finds no running main window within 5 seconds, its command line is longer than
//   4,096 bytes, or its atom cannot be made: nothing is handed over.
int ProgramMain(int argc, char** argv);
