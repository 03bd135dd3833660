#pragma once

// The shell's ShellExecuteA, for the one use the player has: starting a program with parameters.
// The program is looked up on PATH (or taken as a path when it holds a "/") and started without a
// shell and without waiting; its parameters are split as a command line (SplitCommandLine), so no
// text of theirs is ever read by a shell. The started program is reaped when it ends, so it never
// stays behind as a zombie.

#include <string>
#include <vector>

#include "winapi/WinTypes.h"

// The command line's parameters, split by Windows' rules: separated by blanks and control
// characters outside double quotes; double quotes group and are removed ("/U \"/opt/My
// Player/dlls/cm.dll\"" gives "/U" and "/opt/My Player/dlls/cm.dll"). Before a double quote, 2n
// backslashes give n backslashes and the quote groups, 2n + 1 give n backslashes and a literal
// quote (\" is "); backslashes anywhere else, and every other character, are taken as they are.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// parameter in double quotes so that SplitCommandLine gives it back as one parameter, exactly:
// every double quote written as \", and the backslashes before it or before the closing quote
// doubled.
std::string QuotedParameter(const std::string& parameter);

// Starts lpFile with the parameters of lpParameters (none when null), in the folder lpDirectory
// (the caller's when null). lpOperation must be "open" or null; hwnd and nShowCmd are not used:
// the started program shows its own windows. Returns a value above 32 once the program runs, else
// SE_ERR_FNF when there is no such program on PATH, SE_ERR_ACCESSDENIED when it may not be
// started, SE_ERR_NOASSOC for any other operation.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, int nShowCmd);
